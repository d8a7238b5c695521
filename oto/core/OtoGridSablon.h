#pragma once
// The column sets the office's list and card windows copy (the main window's
// template grids): field, caption, kind, value-list source, separator,
// default and tag, one set by template name. They are data, not widgets;
// the windows that show them make their own grids from them.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace OtoGrid {

enum class Tur { Metin, Sayi, Tarih, Mantik, Liste };

struct Kolon {
    QString alan;         // the field (or the separator's key)
    QString baslik;       // the caption
    Tur tur = Tur::Metin;
    QString liste;        // value-list source: an SQL text, or items "a|b" for a fixed list
    int listeBaglanti = 0;  // the value list's connection kind (1 the tax file, 2 the common database)
    bool ayirac = false;  // a separator (section heading) of a card
    QString varsayilan;
    QString etiket;       // a format or display tag ("TCKimlik", "VergiNo" …)
    bool gizli = false;
};

// The template names: GridVrgDaire, GridSskDaire, GridVergiTurleri,
// GridMukellef, GridGrup, GridCariHareket, GridKasa, GridMusavir,
// GridMakbuz, GridFaturaGiris, GridMakbuzGiris, GridNoter.
QStringList adlar();
// The columns of a template; empty for an unknown name.
QList<Kolon> kolonlar(const QString &sablon);
// The column of a field in a template, nullptr when it has none.
const Kolon *kolon(const QList<Kolon> &kolonlar, const QString &alan);

}  // namespace OtoGrid
