#pragma once
// Wizard groups (MUH_SihirbazGrup of the common definitions): journal
// templates are sorted into them and keep the group's Ref in [Evrak Tipi].
// Group 1 is the default group of new templates and is never deleted;
// deleting a group leaves the templates' numbers as they are.

#include "common/data/DbConnection.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

struct SihirbazGrupKaydi {
    qint32 ref = 0;  // 0: a new group
    QString adi, aciklama, ozelKod1, ozelKod2, ozelKod3;
};

// The group's row; a missing row (or Ref 0) gives an empty card with Ref 0.
// False only when the table could not be read.
[[nodiscard]] bool sihirbazGrupOku(const qx::DbConnectionPtr &cn, qint32 ref, SihirbazGrupKaydi *out, QString *error = nullptr);

// Stores the card: a new row for Ref 0 (or a row deleted meanwhile), else
// that row. The saved row's Ref, or why none was saved.
struct [[nodiscard]] SihirbazGrupRef {
    qint32 ref = 0;  // at least 1 when ok()
    QString error;
    [[nodiscard]] bool ok() const { return ref > 0; }
};
SihirbazGrupRef sihirbazGrupKaydet(const qx::DbConnectionPtr &cn, const SihirbazGrupKaydi &card);

// Group 1 can not be deleted.
[[nodiscard]] bool sihirbazGrupSilinebilir(qint32 ref);
// Deletes a group (never group 1); the templates keep its number.
[[nodiscard]] bool sihirbazGrupSil(const qx::DbConnectionPtr &cn, qint32 ref, QString *error = nullptr);

// The value list of a group column: Ref and Adı (a "," shown as a blank), as the table returns them.
QList<QPair<QVariant, QString>> sihirbazGrupListesi(const qx::DbConnectionPtr &cn);

}  // namespace MdlMuhasebe
