#pragma once
// The second VAT declaration (kind 4, withholding VAT of the buyer) without
// windows: the work table of a reading in the VAT work database, the two
// pages of a period written from it (the kinds into the template's lines,
// the sellers onto the second page), the totals of the first page and the
// check of the two pages against each other.

#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace BeyanKdv2 {

// One purchase line of the work table BynKd2_Tmp.
struct IsSatiri {
    int Tur = 0;          // withholding kind (BYN_Tevkifat.RowId)
    QString TurKod, TurAck;
    QString Ack;          // the line's description (the seller)
    double Mtrh = 0;      // base
    double oKdv = 0;      // VAT rate in percent
    double oTvk = 0;      // withheld share as a number
    QVariant KdvTutar;    // the VAT recorded in the ledger (first line of a definition), else null
    QString cTvk;         // withheld share as a fraction text
    double Vrg = 0;       // withheld VAT
};

// The VAT work database the open workbench keeps (set by the window, null
// while none is open).
void setIsVeritabani(const ServiceDb::Connection &cn);
ServiceDb::Connection isVeritabani();

// Creates BynKd2_Tmp in `tmp` or empties it.
BeyanDongu::Sonuc isTablosuHazirla(const ServiceDb::Connection &tmp);
BeyanDongu::Sonuc isSatirlariEkle(const ServiceDb::Connection &tmp, const QList<IsSatiri> &satirlar);

// Writes period `donem` from the work table: each group's kinds (full
// withholding into the "TTU_01" lines, partial into "KTU_01", in the
// template's order, the kinds beyond the lines not shown), line 37 when the
// withholding on the recorded VAT exceeds that on the computed VAT, and the
// second page rebuilt by seller, kind and rates with the party register's
// name and numbers (`taraf`; none: "Bulunamadı").
BeyanDongu::Sonuc prKdv2Read(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak, const ServiceDb::Connection &tmp,
                             const ServiceDb::Connection &taraf, int donem);
// The totals of the first page: 12, 34, 35, 36 and 38.
BeyanDongu::Sonuc Kd2Calc(const ServiceDb::Connection &yil, int donem);
// 1 when line 35 equals the second page's base and line 36 its withheld
// VAT; else 0 with the message.
int prKdv2exportChecked_int(const ServiceDb::Connection &yil, int donem, QString *mesaj);

// The parameters the templates of the declaration take.
clsBeyanExport::Parametreler kdv2Parametreleri(int donem, const QDate &ilk, const QDate &son, bool beyanYok, bool duzeltme);

// The declaration of period `donem` (first day `ilk`, last `son`) for the
// target `hedef` (0 our XML file, 1 the portal's JSON) from its templates:
// "" with the check's message in `mesaj` when the two pages disagree, else
// the exporter's text ("" when it failed; its own messages show with it).
QString prExportKdv2_str(const ServiceDb::Connection &yil, int donem, const QDate &ilk, const QDate &son, bool beyanYok,
                         bool duzeltme, int hedef, QString *mesaj);

// The group of a first-page line: 1 for the full-withholding lines 2 to
// 11, 2 for the partial ones 14 to 33, else 0.
int islmRefGrubu(int ref);
// The kinds (BYN_Tevkifat.RowId) the kind list of line `ref` offers: those
// whose Tip is the line's group, and those with none (Tip 0).
QSet<int> prKdv2IslmRefFilter(const ServiceDb::Connection &ortak, int ref);

}  // namespace BeyanKdv2
