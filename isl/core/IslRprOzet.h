#pragma once
// The business ledger's account-summary window without widgets: the
// labels of its 11 × 5 array (the figures are ISLHesapOzet's), the cells
// whose rows can be listed and the statement that lists them, and the
// template's variables of a period.

#include "isl/ortak/core/DefterDokum.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVector>

#include <optional>

namespace IslRprOzet {

// [row][column], rows 1 to 11 and columns 1 to 5 as the window shows them.
using Dizi = QVector<QVector<QVariant>>;
constexpr int kSatir = 11, kSutun = 5;

// A new array with the labels in columns 1 and 4 and no figures.
Dizi etiketler();

// The rows behind the figure at (`satir`, `sutun`; 2 the left figures, 5
// the right ones) dated in [ilk, son] (day numbers), labelled by `etiket`
// (the cell left of it). None for a cell without a list.
std::optional<DefterDokum::OzetDetay> detay(int satir, int sutun, const QString &etiket, qint32 ilk, qint32 son);

// The template's variables of the array, the period's text and the firm.
struct Firma {
    QString adi, soyadi, vergiDaire, vergiNo;
};
QList<QPair<QString, QVariant>> degiskenler(const Dizi &d, const QString &donem, const Firma &f);

}  // namespace IslRprOzet
