#pragma once
// The general ledger's reading of the first VAT declaration: one period's
// lines of Byn_Kdv, its partial-withholding list and its special-base rows,
// filled from the confirmed vouchers through the definitions of
// Byn_Kdv_Tanim. Every table's definitions are summed from one grouped pass
// over the period's lines (BynToplamlar), not a query per definition. The
// caller holds the transaction: a failure leaves the rows half written and
// the caller rolls back.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

struct Kdv1Baglam {
    ServiceDb::Connection yil;    // the taxpayer-year file (Byn_Kdv, the vouchers)
    ServiceDb::Connection ortak;  // the common database (BYN_Tevkifat, Byn_Kdv1_BlgTur)
    ServiceDb::Connection tanim;  // the common definitions (GNL_EvrakTur)
    ServiceDb::Connection taraf;  // the party register (GNL_Aciklama); none: every buyer "Bulunamadı"
};

struct [[nodiscard]] Kdv1Sonuc {
    bool ok = true;
    QString hata;               // Turkish, naming the line or definition
    bool bekleyenEvrak = false;  // the document wizard still holds documents of the period
};

// One row of the special-base page, its seven columns in order.
struct OzelMatrahSatiri {
    QString islemTuru;
    double islemBedeli = 0, matrahDusulecek = 0, matrah = 0, kdvOran = 0, vergi = 0, dahilOlmayan = 0;
};

// The column names of the special-base page's CSV text.
QStringList ozelMatrahSutunlari();
// The rows as the page's CSV text (";" between fields, the header first,
// numbers with "." as the decimal point).
QString ozelMatrahCsv(const QList<OzelMatrahSatiri> &rows);

// Reads period `donem` spanning the day numbers `ilk` .. `son`: the
// special-base rows come back in `ozelMatrah` (the caller stores the page).
Kdv1Sonuc prKdv1Read(const Kdv1Baglam &b, int donem, qint32 ilk, qint32 son, QList<OzelMatrahSatiri> *ozelMatrah);

// The special-base rows of the span from the table 12 definitions.
Kdv1Sonuc Kdv_Muh_Tablo12_Oku(const Kdv1Baglam &b, qint32 ilk, qint32 son, QList<OzelMatrahSatiri> *out);
// Rebuilds the partial-withholding list of the period.
Kdv1Sonuc Kdv_Muh_KsmTvkft_Oku(const Kdv1Baglam &b, int donem, qint32 ilk, qint32 son);

// The condition on a line's account of every code of the expression
// (whatever its sign): a detail account itself, a group the codes below it;
// "False" when none is in the chart; "" when the chart could not be read.
// Literals are codes of the chart only.
[[nodiscard]] QString prHesapKosul_str(const QString &expression, const ServiceDb::Connection &cn);

// The VAT carried into the year: the definition with Kod 32 summed over the
// opening vouchers (types 100 and 1, any date). `degisti` false (value 0)
// when there is no such definition or its tax expression is empty.
struct DonembasiKdv {
    bool ok = true;
    bool degisti = false;
    double tutar = 0;
    QString hata;
};
DonembasiKdv Kdv_DonembasiATA(const ServiceDb::Connection &yil);

}  // namespace MdlMuhasebe
