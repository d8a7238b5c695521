#pragma once
// The annual income or corporate tax declaration's e-declaration XML,
// element by element from the year's amounts of Byn_Yillik_20: the
// commercial income, deductions, income and tax blocks of the income
// variant, the past losses and tables 05 to 07 of the corporate variant, and
// the place of the attachments.

#include "common/services/ServiceDb.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace BeyanYillik {

struct YilXmlGirdi
{
    int varyant = 0;  // 0 income, 1 corporate
    int defter = 0;   // BeyanTur::Defter
    bool gonderen = false;
    int yil = 0;
    QString faaliyetKodlari;  // the firm's activity codes (income variant)
    bool faydalaniciOnceki = false;  // "menu_faydalaniciChecked"
};

// The document, or "" when the collection holds a message at the end.
QString prYilXml_str(const ServiceDb::Connection &cn, const YilXmlGirdi &g, const QString &kodVer, QStringList &mesajlar);

// Income body (true from the first when it refused: nothing written).
[[nodiscard]] bool Yil_XML_Gelir_TicariKazancBildirimi(const QHash<long, double> &d, const YilXmlGirdi &g, QStringList &mesajlar);
void Yil_XML_Gelir_DigerIstisnaIndirimBildirimi(const QHash<long, double> &d);
void Yil_XML_Gelir_GecmisYilKazancBildirimi(const QHash<long, double> &d, int yil);
void Yil_XML_Gelir_KazanctanIndirimler(const QHash<long, double> &d);
void Yil_XML_Gelir_GelirBildirimi(const QHash<long, double> &d);
void Yil_XML_Gelir_VergiBildirimi(const QHash<long, double> &d);
// Corporate body.
void Yil_XML_Kurum_GecmisYilKazancBildirimi(const QHash<long, double> &d, int yil);
void Yil_XML_Tablo05_Kurum_Hallet(const QHash<long, double> &d);
void Yil_XML_Tablo06_Kurum_Hallet(const QHash<long, double> &d);
void Yil_XML_Tablo07_Kurum_Hallet(const QHash<long, double> &d);
// The attachments: in the general ledger "ekler" by variant (Yil_XML_Ekler);
// the business ledger's account summary comes with that ledger.
void Yil_XML_Ekler_Hallet(const ServiceDb::Connection &cn, const YilXmlGirdi &g, QStringList &mesajlar);
// "ekler" of the general ledger. Income: the balance sheet with its notes and
// the income statement with its notes inside "ayrintiliBilancoGelirTablosu",
// then the workplace block. Corporate: the balance sheet, the income
// statement with its notes, then partners, non-deductible expenses and
// beneficiaries.
void Yil_XML_Ekler(const ServiceDb::Connection &cn, const YilXmlGirdi &g, QStringList &mesajlar);
// The blocks taken from the firm's own records: the income variant's
// workplace and rent block after its statements; the corporate variant's
// partners, non-deductible expenses and beneficiaries after its income
// statement; the business ledger's whole "ekler".
void Yil_XML_Ekler_Gelir_Isyeri(const ServiceDb::Connection &cn, const YilXmlGirdi &g, QStringList &mesajlar);
void Yil_XML_Ekler_Kurum_Kayitlar(const ServiceDb::Connection &cn, const YilXmlGirdi &g, QStringList &mesajlar);
void Yil_XML_Ekler_Isletme(const ServiceDb::Connection &cn, const YilXmlGirdi &g, QStringList &mesajlar);

// The row numbers the writer reads of each variant, for the definition check.
QList<long> yilXmlSatirlari(int varyant);

}  // namespace BeyanYillik
