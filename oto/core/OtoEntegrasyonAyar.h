#pragma once
// The integration settings of the office and its clients without windows:
// the window's forms as data by record and linked ledger kind, the value
// lists with their code filters, the account check of a ledger code, the
// "Kaydet" rule, the office save (OTO_Firma and the mapped expense kind
// on every client, in one transaction), a client's save, the clients'
// receivable accounts and the copy to the clients without one.

#include "common/services/ServiceDb.h"
#include "oto/core/OtoGridSablon.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlOto {

struct AyarFormu {
    QString grid;      // gridMusavirMuh, gridMusavirDftbyn, gridMukellefMuh, gridMukellefDftbyn, gridMusavirCari
    QString ayarKey;   // the settings key
    QString tablo;     // OTO_Firma or Mukellef
    QList<OtoGrid::Kolon> kolonlar;  // headings are separators; account columns default to "{hesapkod}"
};
// The form of a record: the office's own (`ofis`) or a client's, by the
// record's linked kind (2, 3, 5) and, for a client, the office's own
// integration (3 invoices, 5 receipts) that filters its document kinds.
// entType 1 is the clients' receivable list. Empty grid for none.
AyarFormu entegrasyonFormu(int entType, bool ofis, int bagliTur, int ofisEntegrasyon);

// The expense document kind of the clients for the office's income kind.
QString giderBelgeTuru(const QString &gelirBelgeTuru);

// The account check of a typed code on a general-ledger chart: "" when it
// is a detail account, else the two-line refusal.
QString hesapKoduMesaji(const QString &code, const ServiceDb::Connection &chart);

// "Kaydet": every shown column but the headings holds a value (numbers not 0, texts not empty).
bool kaydetEtkin(const AyarFormu &f, const QHash<QString, QVariant> &values);

// The availability text of the integration bits (1 office, 2 client); "" when both.
QString entegrasyonDurumMesaji(int bits);

// Reads the record's values of the form's columns (office: the first
// OTO_Firma row; client: its Mukellef row).
[[nodiscard]] bool ayarOku(const ServiceDb::Connection &cn, const AyarFormu &f, const QString &kod, QHash<QString, QVariant> *out,
                           QString *error);
// Writes them; the office's save also sets every Mukellef row's expense
// document kind from the saved income kind. One transaction.
[[nodiscard]] bool ayarKaydet(const ServiceDb::Connection &cn, const AyarFormu &f, const QString &kod,
                              const QHash<QString, QVariant> &values, QString *error);

// The clients' receivable accounts (kind 1): code → account, written in one transaction.
[[nodiscard]] bool cariKodlariKaydet(const ServiceDb::Connection &cn, const QList<QPair<QString, QString>> &changes, QString *error);
// "Tüm Mükelleflere Kopyala": the rows without an account get `hesap`;
// the indexes of the rows it changed.
QList<int> tumuneKopyala(QList<QString> *accounts, const QString &hesap);

}  // namespace MdlOto
