#pragma once
// The read and calculate cycle of the workbench. Each kind plugs in its
// steps (reader, calculation, the declaration text builder) under one
// contract; the module that opens the workbench registers them, so the
// shared window never links a ledger's core. Reading a period is one unit of
// work: the stored screen clear of the period and its reader commit
// together, and a failed read leaves the period's previous values.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <utility>

namespace BeyanDongu {

struct [[nodiscard]] Sonuc {
    bool ok = true;
    QString hata;  // Turkish, for the message box
    static Sonuc basarisiz(const QString &h) { return Sonuc{false, h}; }
};

using Adim = std::function<Sonuc(int donem)>;

// Builder targets of a declaration text.
enum Hedef { XmlDosyasi = 0, PortalJson = 1, DefterBeyanJson = 2 };

// What a kind plugs in. A reader fills the kind's tables of the taxpayer-year
// database for the period from the books and the definitions, after the
// screen clear of that period ran and the period list stands on its row; it
// must not depend on what the page grids show. A calculation derives the
// totals and results of the period from what is stored. A text builder
// returns the declaration text for a target ("" builds nothing).
struct TurAdimlari {
    Adim oku;
    Adim hesapla;
    std::function<QString(int donem, int hedef)> metin;
};

void kaydet(int tip, TurAdimlari adimlar);
void kaydiSil(int tip);
// nullptr while the kind has registered nothing.
const TurAdimlari *adimlar(int tip);

// The stored screen-clear query of the kind ("byn_kdv1_screenClear", …).
QString ekranTemizlemeAnahtari(int tip);

using Degerler = QList<std::pair<QString, QVariant>>;

// Runs the kind's screen clear of the period on `cn`: the stored text split
// at "<|>", each statement in order with its placeholders ("{period_int}"
// and those in `ek`) bound as values. A missing query runs nothing.
Sonuc ps_xxx_screenClear(const ServiceDb::Connection &cn, int tip, int donem, const Degerler &ek = {});

// Whether the pages of the period hold nothing (VAT 1 and VAT 2 only; the
// other kinds are never empty). `ortak` qualifies the common database inside
// SQL on `cn` (kind 4's page template).
struct EkranBos {
    bool ok = true;
    bool bos = false;
    QString hata;
};
[[nodiscard]] EkranBos BynIsEkranbos(const ServiceDb::Connection &cn, int tip, int donem, const QString &ortak = QString());

// One cycle of the open workbench.
class Dongu
{
public:
    struct Baglam {
        int tip = 0;
        ServiceDb::Connection cn;
        // The screen clear's further placeholders of a period.
        std::function<Degerler(int donem)> ekDegerler;
        // Moves the period list to row `satir` (the period's number).
        std::function<void(int satir)> satiraGit;
        // The period's name for messages.
        std::function<QString(int satir)> donemAdi;
        // One step of a run with its text.
        std::function<void(const QString &metin)> ilerleme;
    };

    explicit Dongu(Baglam b) : b_(std::move(b)) {}

    // Clear and read one period (the annual kind's one period too).
    Sonuc BynRead(int donem);
    Sonuc BynCalc(int donem);
    // Every row 1 .. `satirSayisi` in order, then back to `seciliSatir`;
    // the first failure stops the run there.
    Sonuc BynReadALL(int satirSayisi, int seciliSatir);
    Sonuc BynCalcALL(int satirSayisi, int seciliSatir);

    // Whether the kind can read or calculate, and what it says when it cannot.
    [[nodiscard]] bool okuyabilir() const;
    [[nodiscard]] bool hesaplayabilir() const;
    QString eksikMesaji(bool okuma) const;

private:
    Sonuc birim(int donem, bool okuma);
    Sonuc hepsi(int satirSayisi, int seciliSatir, bool okuma);

    Baglam b_;
};

}  // namespace BeyanDongu
