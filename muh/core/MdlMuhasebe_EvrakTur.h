#pragma once
// The office's document types (GNL_EvrakTur of the common definitions): a
// name, the name the printed books show, the e-ledger document type, the
// withholding payment kind and the VAT document kind. A type the system
// supplies carries State bits: any bit locks its name and its delete, bit 1
// also the withholding, 2 the e-ledger type, 4 the VAT kind. The service
// refuses a locked change; the card only greys it.

#include "common/data/DbConnection.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

enum EvrakTurKilit { EvrKilitStopaj = 1, EvrKilitEDefter = 2, EvrKilitKdv = 4 };

struct EvrakTuru {
    qint32 ref = 0;
    QString adi, matbuDefter;
    QString eDefter = QStringLiteral("other");
    QVariant stopaj = 0;
    QVariant kdv;
    qint32 state = 0;
    // Whether the card may change a field ("Adı", "Stopaj", "E-Defter", "Kdv").
    [[nodiscard]] bool alanAcik(const QString &field) const;
};

// The row of a key; false (and a new type's values) when none has it.
bool evrakTuruOku(const qx::DbConnectionPtr &cn, qint32 ref, EvrakTuru *out);

// Saves a card. A new type takes the highest key + 1 (1 in an empty table);
// the name must be unused by any other type, checked in the same transaction
// as the write. For an existing type the stored State stays and the fields it
// locks must stay as stored. The saved key, 0 with the Turkish reason.
qint32 evrakTuruKaydet(const qx::DbConnectionPtr &cn, const EvrakTuru &t, bool isNew, QString *error);

// Deletes the user's own types among the keys; system types stay. The
// number deleted, -1 when the delete failed (nothing deleted then).
int evrakTuruSil(const qx::DbConnectionPtr &cn, const QList<qint32> &refs, QString *error = nullptr);
// Whether any of the States lets a delete go on.
[[nodiscard]] bool evrakTuruSilinebilir(const QList<qint32> &states);

}  // namespace MdlMuhasebe
