#pragma once
// A receipt or invoice of the office posted on its two sides: as income in
// the office's own linked ledger (a journal voucher for a general-ledger
// office, an e-ledger income document for a freelance one) and as an
// expense in the client's linked ledger (a voucher, or an e-ledger expense
// document of a business or freelance company). Each posting's id goes
// into the document's Mus_Ent_RowId / Muk_Ent_RowId, so that posting again
// rewrites it and deleting the document removes it.

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlOto {

// A row of Musavir_Gelir_Hareket (or a card holding its fields), by field name.
using BelgeSatiri = QHash<QString, QVariant>;
// A Mukellef (or OTO_Firma) row by field name.
using KayitSatiri = QHash<QString, QVariant>;

struct EntegrasyonOrtami {
    ServiceDb::Connection ofis;     // the office year database
    ServiceDb::Connection musavir;  // the office's linked ledger company (the window opens it); null: none
    int ofisEntegrasyon = 0;        // 3 invoices (general ledger), 5 receipts (freelance ledger)
};

// Mukellef row of a code, and the first OTO_Firma row; empty on none.
[[nodiscard]] bool mukellefKaydi(const ServiceDb::Connection &ofis, const QString &kod, KayitSatiri *out, QString *error);
[[nodiscard]] bool ofisAyarlari(const ServiceDb::Connection &ofis, KayitSatiri *out, QString *error);

// "series-number", or the one that is not empty.
QString belgeNumarasi(const BelgeSatiri &b);

// The account check (kind 1 office voucher on the office chart, kind 2
// client voucher on the client chart): every account a detail account of
// the chart on `chart`; the first that is not appends the heading and its
// reason to `mesaj`.
[[nodiscard]] bool prEntegrationCodeCheck_bln(int kind, int ofisEntegrasyon, const KayitSatiri &ofisFirma,
                                              const KayitSatiri &mukellef, const ServiceDb::Connection &chart, QString *mesaj);

// Each side: the posting's id (1 for the office voucher, as its caller
// knows the id from the row), 0 when refused, negative on a failed write;
// its messages appended to `mesaj`. `yeniId` gets the id to store.
qint64 prMusavirEntegrasyon_lng(const EntegrasyonOrtami &o, const BelgeSatiri &b, QString *mesaj, qint64 *yeniId);
qint64 prMukellefEntegrasyon_lng(const EntegrasyonOrtami &o, const BelgeSatiri &b, QString *mesaj, qint64 *yeniId);

// Removal of an e-ledger posting: side 1 office (income), 2 client (kind 2
// business, 5 freelance expense). Never sent: header and lines deleted;
// sent: the header flagged deleted. Runs in the caller's transaction when
// one is open on `cn`.
[[nodiscard]] bool prEDefterSil(const ServiceDb::Connection &cn, int kind, qint64 id, int side, QString *error);

struct EntegrasyonSonucu {
    qint64 musavir = 0, mukellef = 0;  // each side's result
    QString mesaj;                     // the collected messages
};
// Posts the document held in `b` on the ticked sides and writes the ids of
// the sides that posted into its row (a refused side keeps its link).
// `b` takes the new ids too.
EntegrasyonSonucu pf_str_entegrasyon(const EntegrasyonOrtami &o, BelgeSatiri *b, bool musavir, bool mukellef);

// Removes a document's postings: the office posting, then the client's,
// each checked and its link cleared once it is gone. A failure keeps the
// document with the links still standing and names the side.
[[nodiscard]] bool entegrasyonlariSil(const EntegrasyonOrtami &o, qint32 rowId, QString *error);
// The same, then the document; the document goes only when both are gone.
[[nodiscard]] bool belgeVeEntegrasyonSil(const EntegrasyonOrtami &o, qint32 rowId, QString *error);

}  // namespace MdlOto
