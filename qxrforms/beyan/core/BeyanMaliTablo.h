#pragma once
// The financial statements attached to the provisional and annual
// declarations: the detailed balance sheet (income-tax and corporate forms),
// the detailed income statement and their notes, written into the shared XML
// writer from the statements database (kind 6) and its templates.
//
// The statements are computed by the general ledger; it registers its
// computations and note texts here at start, so this library never links a
// ledger's core. Without a registration (the other ledgers, tests) the
// tables are read as they stand and the note texts are empty.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace BeyanYillik {

struct MaliTabloKaynak
{
    // Tablo_GelirHesapla: the formula lines of the year's income statement in the period's column.
    std::function<bool(int yil, int donem, QString *hata)> gelirHesapla;
    // Tablo_BilancoHesapla: the totals of the previous year's (0 none) and the year's balance sheet.
    std::function<bool(int oncekiYil, int yil, int donem, QString *hata)> bilancoHesapla;
    // Bilanco_DipNotText and GelirTablo_DipNotText.
    std::function<QString(int donem, const QString &ayrac, const QString &dolgu)> bilancoDipNot;
    std::function<QString(int donem, int genislik)> gelirDipNot;
};

void maliTabloKaynagiKaydet(MaliTabloKaynak k);
void maliTabloKaynagiSil();
const MaliTabloKaynak &maliTabloKaynagi();
// The registered income-statement computation of a year's period, when the
// year has its table; false with the reason in `mesajlar` when it failed.
[[nodiscard]] bool maliTabloGelirHesapla(int yil, int donem, QStringList &mesajlar);
// Whether the statements database holds the values table.
[[nodiscard]] bool maliTabloVar(const QString &tablo);

// The income-tax form of the detailed balance sheet ("ayrintiliBilanco",
// one ABsatiri a row) of `yil` in the period's column, the previous year's
// column beside it when `oncekiYil`, followed by the balance-sheet notes of
// the period; `vkn` writes the firm's tax number in each row (provisional).
void Yil_XML_Gelir_Bilanco(int yil, bool oncekiYil, int donem, QStringList &mesajlar, bool vkn = false);
// The corporate form: "tdhpAktif", the asset notes "tdhpAktifDipnot", "tdhpPasif".
void Yil_XML_Kurum_Bilanco(int yil, bool oncekiYil, int donem, QStringList &mesajlar);
// The balance-sheet notes of the period as elements "dipnot1" … "dipnot5".
void prXmlBilancoGelirDipNot(int donem);

// The detailed income statement of `yil` at period 4 with the previous
// year's values: "ayrintiliGelirTablosu" (income tax) or "tdhpGelirTablosu"
// with its notes (corporate).
void Yil_XML_Gelir_GelirTablosu(int yil, QStringList &mesajlar);
void Yil_XML_Kurum_GelirTablosu(int yil, QStringList &mesajlar);
// The income-statement notes of the income-tax form ("AGTDipnot").
void Yil_XML_MUH_Gelir_Ekler_GTdipNot();

// The lines of a note text (CR LF separated) that hold more than blanks.
QStringList maliTabloNotSatirlari(const QString &metin);

}  // namespace BeyanYillik
