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
};

// The document, or "" with the reasons in `mesajlar` when a check failed.
QString prGecXml_str(const ServiceDb::Connection &cn, const GecXmlGirdi &g, const QString &kodVer, QStringList &mesajlar);

// The visible lines of the variant for the quarter (an empty amount is 0).
bool Gec_XMLDegerDoldur(const ServiceDb::Connection &cn, int donem, int varyant, QHash<long, double> *deger,
                        QString *hata = nullptr);

// The body tables into the shared XML writer, from the value store.
void Gec_XML_Tablo01_Gelir_Hallet(const QHash<long, double> &d, int defter);
void Gec_XML_Tablo02_Gelir_Hallet(const ServiceDb::Connection &cn, const QHash<long, double> &d, int donem, int defter);
void Gec_XML_Tablo01_Kurum_Hallet(const QHash<long, double> &d);
void Gec_XML_Tablo02_Kurum_Hallet(const ServiceDb::Connection &cn, const QHash<long, double> &d, int donem, int defter);
void Gec_XML_BrutKazancDagilimi(const ServiceDb::Connection &cn, int donem, bool kimlik);

// The attachments of the quarter (financial statements and the like); they
// come with their own builder, until then nothing is written.
void Gec_XML_Ekler_Hallet(const ServiceDb::Connection &cn, const GecXmlGirdi &g);

// The line numbers the writer reads of each variant, for the definition check.
QList<long> gecXmlSatirlari(int varyant);

}  // namespace BeyanGecici
