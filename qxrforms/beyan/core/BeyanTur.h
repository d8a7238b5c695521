#pragma once
// The six declaration kinds of the workbench (`BeyanTip` 0 VAT 1, 1 MUHSGK,
// 2 provisional, 3 annual, 4 VAT 2, 5 VAT 4): captions, pages and their
// panes, which menu items and shortcut keys each kind and ledger offers,
// the help topics, and the page rules that depend on nothing but values.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace BeyanTur {

// The library that opens the workbench.
enum Defter { GenelMuhasebe = 0, Isletme = 1, SMDefter = 2 };

// One page of a kind: a pane holding a container with one grid.
struct Sayfa {
    int no = 0;          // the pane's number (1 ..)
    QString baslik;      // pane title
    QString kap;         // container name
    QString grid;        // grid name; its wrapper's name is this in lower case
    QString editor;      // in-cell numeric editor
    QString etiket;      // pane tag (the container's special tag)
    bool sayilir = true; // counted as a page (kind 2's earnings pane is not)
    bool alta = false;   // docked at the bottom instead of tabbed beside page 1
};

[[nodiscard]] bool gecerli(int tip);
// Window caption; `vergiTur` is the tax variant of kinds 2 and 3 (0 income, 1 corporate).
QString baslik(int tip, int vergiTur = 0);
// Caption of "Beyan_Tanımlamaları".
QString tanimBaslik(int tip, int vergiTur = 0);
int sayfaSayisi(int tip, int vergiTur = 0);
// Every pane of the kind in page order, kind 2's earnings pane last.
QList<Sayfa> sayfalar(int tip, int vergiTur = 0);
// The period grid of the kind.
QString donemGrid(int tip);

// The tax variant's output text: the declaration code handed to the file step.
QString beyanKodu(int tip, int vergiTur);

// Whether a menu item of the workbench shows for the kind, ledger and variant
// (the item keys as the menu carries them; separators by their key too).
[[nodiscard]] bool menuGorunur(const QString &key, int tip, Defter defter, int vergiTur);
// Every item key the menu table knows.
QStringList menuAnahtarlari();

// Shortcut keys of the kind, enabled at load.
QStringList kisayollar(int tip);
// The question or notice shown after a shortcut key (task-dialog markup).
QString kisayolEtiketi(const QString &key);

// Help topic of the window, 0 for none.
int yardimNo(int tip, Defter defter);

// Caption head of the "XML" item.
QString xmlBaslikBasi(int tip, Defter defter, int yil);

// Kind 1's SGK notifications pane: `yil` the working year, `ay` the month of
// the chosen period (12 when none is chosen), `ilKodu` the three-digit
// province code of the firm's tax office.
[[nodiscard]] bool sgkSayfasiAcik(int yil, int ay, const QString &ilKodu);

// The page reached from `aktif` by `adim` (its sign; 0 counts as +1): pages
// wrap from the last to the first and back, disabled panes are skipped. A
// kind whose every page is disabled stays where it is.
int sayfaGit(int aktif, int adim, int sayfaSayisi, const std::function<bool(int)> &acik);

}  // namespace BeyanTur
