#pragma once
// The provisional declaration's e-declaration XML of one quarter, element by
// element from the stored amounts of Byn_Gec_On_20: the checks, the value
// load, the base and tax tables of the income or corporate variant with the
// earnings distribution, and the place of the attachments.

#include "common/services/ServiceDb.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>


namespace BeyanGecici {

struct GecXmlGirdi
{
    int donem = 1;
    int varyant = 0;  // 0 income, 1 corporate
    int defter = 0;   // BeyanTur::Defter
    bool gonderen = false;  // "XML_Gönderen"
    int ay = 3;       // month of the quarter's last day
    int yil = 0;      // the working year (0: the data layer's)
    bool bilancoEk = false;           // "bilancoEk": the balance sheet attached
    bool faydalaniciOnceki = false;   // "menu_faydalaniciChecked"
};

// The document, or "" with the reasons in `mesajlar` when a check failed.
QString prGecXml_str(const ServiceDb::Connection &cn, const GecXmlGirdi &g, const QString &kodVer, QStringList &mesajlar);

// The visible lines of the variant for the quarter (an empty amount is 0).
// In the general ledger the income statements' formula lines of the previous
// and the working year's quarter 4 are computed first.
[[nodiscard]] bool Gec_XMLDegerDoldur(const ServiceDb::Connection &cn, const GecXmlGirdi &g, QHash<long, double> *deger,
                        QString *hata = nullptr);

// The body tables into the shared XML writer, from the value store.
void Gec_XML_Tablo01_Gelir_Hallet(const QHash<long, double> &d, int defter);
void Gec_XML_Tablo02_Gelir_Hallet(const ServiceDb::Connection &cn, const QHash<long, double> &d, int donem, int defter);
void Gec_XML_Tablo01_Kurum_Hallet(const QHash<long, double> &d);
void Gec_XML_Tablo02_Kurum_Hallet(const ServiceDb::Connection &cn, const QHash<long, double> &d, int donem, int defter);
void Gec_XML_BrutKazancDagilimi(const ServiceDb::Connection &cn, int donem, bool kimlik);

// The attachments of the quarter, "ekler" (written even when empty): the
// ledger's content. A failed statement computation is a message.
void Gec_XML_Ekler_Hallet(const ServiceDb::Connection &cn, const GecXmlGirdi &g, const QHash<long, double> &d,
                          QStringList &mesajlar);
// The general ledger's: income statement with notes, the balance sheet when
// attached and present, exemptions (income) or non-deductible expenses and
// beneficiaries (corporate).
void Gec_XML_MUH_Ekler(const ServiceDb::Connection &cn, const GecXmlGirdi &g, const QHash<long, double> &d,
                       QStringList &mesajlar);
// The balance-sheet table of the year exists and its quarter's column sums to non-zero.
[[nodiscard]] bool Gec_BilancoVar_bln(int yil, int donem);
// The income statement of the quarter with its notes; true when no statement line was written.
bool Gec_XML_GelirTablosu(int yil, int donem, int varyant, QStringList &mesajlar);
// The income-statement notes of the quarter; true when a note line was written.
[[nodiscard]] bool Gec_XML_GTDipnot(int donem, int varyant, int defter);
[[nodiscard]] bool Gec_XML_Gelir_GTDipnot(int donem);
[[nodiscard]] bool Gec_XML_Kurum_GTDipnot(int donem);
// "title : value", the value cut to 152 characters, the whole to 255.
QString Gec_DipnotDeger_str(const QString &kodu, const QString &deger);
// "istisnalar" from the value store; true when no exemption was written.
bool Gec_XML_XXX_Ekler_Gelir_Istisna(const QHash<long, double> &d);
// Non-deductible expenses of the quarter; true when no expense line was written.
bool Gec_XML_MUH_Ekler_Kurum_KKEG(const ServiceDb::Connection &cn, int donem);
// The business and freelance ledgers' account summaries come with those
// ledgers; until then they write nothing.
void Gec_XML_ISL_Ekler_HspOzet(const ServiceDb::Connection &cn, const GecXmlGirdi &g);
void Gec_Smd_XML_Ekler_HspOzet_Hallet(const ServiceDb::Connection &cn, const GecXmlGirdi &g);
// The corporate variant's beneficiaries block, after the non-deductible expenses.
void Gec_XML_Ekler_KurumFaydalanici(const ServiceDb::Connection &cn, const GecXmlGirdi &g, QStringList &mesajlar);

// The line numbers the writer reads of each variant, for the definition check
// (the attachments' exemption and expense lines included).
QList<long> gecXmlSatirlari(int varyant);

}  // namespace BeyanGecici
