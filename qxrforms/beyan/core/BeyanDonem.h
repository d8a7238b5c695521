#pragma once
// The period lists of the workbench: one row a declaration period of the
// working year for the kind and its period setting. A row's period number is
// its place in the list; every declaration table keys its rows by it.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace BeyanDonem {

// One period row. `ilk`/`son` are the columns "İlk Tarih"/"Son Tarih"
// ("monthStart1"/"monthEnd1" for kind 1), `ilk3`/`son3` kind 1's declared
// span ("monthStart3"/"monthEnd3"), `xxIlk` kind 2's first day of the
// quarter alone, `bilgi` the range text ("InfoCol", kind 1 "preview").
struct Satir {
    int no = 0;
    QString adi;
    QDate xxIlk;
    QDate ilk, son;
    QDate ilk3, son3;
    QString bilgi;
    int readType = 1;
};

// The period setting of the kind from the firm values ("Kdv Dönem" for
// kinds 0 and 4, "Stopaj Dönem" for 1, always 1 for 2 and 0 for 3 and 5).
int donemAyari(int tip);

// The rows of the kind and setting in `yil`; nullopt when the setting has no
// filler (the shown list then keeps the rows it had).
std::optional<QList<Satir>> DonemDoldur(int tip, int ayar, int yil);

QList<Satir> DonemDoldurAylik(int yil);
QList<Satir> DonemDoldurUcAylikDiger(int yil);
QList<Satir> DonemDoldurUcAylikGecici(int yil);
QList<Satir> DonemDoldurYillik(int yil);
QList<Satir> DonemDoldurMuhtasarAylik(int yil);
QList<Satir> donemDoldurMuhtasar3Aylik(int yil);
QList<Satir> donemDoldurMuhtasar3AylikIsci(int yil);

// The initial maximum of the progress bar.
int AyDonemSayisi(int tip, int ayar);

// The range text of a span, "dd.mm.yyyy - dd.mm.yyyy" (kind 1's worker mode joins with "-").
QString aralik(const QDate &ilk, const QDate &son, const QString &ayrac = QStringLiteral(" - "));

// The last day of month `ay` of `yil`.
QDate aySonu(int yil, int ay);

}  // namespace BeyanDonem
