#pragma once
// The stock lines of a book row as the books reach them: the line window
// over the taxpayer-year connection, then the count and total of the row's
// lines of its side.

#include "muh/core/MdlMuhasebe_StokIslem.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <functional>

class QWidget;

namespace IslStok {

// The line window of one book row: kind 1 entries (purchase lines of an
// expense row), 2 exits (sale lines of an income row), 0 the opening lines;
// `rowId` the row's number, -1 for a row not stored yet. Shown modally; it
// writes each line on the taxpayer-year connection, inside any transaction
// the caller holds there.
using HareketPenceresi = std::function<void(int kind, qint32 rowId, QWidget *parent)>;
void setHareketPenceresi(HareketPenceresi window);
bool hareketPenceresiVar();

// Shows the line window, then counts the row's lines of its side: 1 with
// lines (*total their amount), 0 without (*total 0), -1 when they could not
// be read (said).
int ISL_StokHareket(double *total, int kind, qint32 rowId, QWidget *parent);

// The tool window's new-card mode over `parent` with the card's values as
// proposals: true when confirmed, the card then holding the typed values.
[[nodiscard]] bool STK_YeniKartAL(MdlMuhasebe::StokKart &card, bool codeEditable, QWidget *parent);
// STK_YeniKartAL, then the card stored (said when refused or failed); true
// only when a card was written.
[[nodiscard]] bool STK_KartKayit(MdlMuhasebe::StokKart &card, bool codeEditable, QWidget *parent);
// The monthly detail of a card in the tool window, with its chart.
void STK_DetayDeger(const QString &code, QWidget *parent);
// The line move's dialog over the working year: true when confirmed.
[[nodiscard]] bool stokTasiSor(QString &source, QString &target, QDate &first, QDate &last, QWidget *parent);
// The card list in picking mode: the picked code, "" when none was picked.
QString ISL_StokListe(const QString &initialText, QWidget *parent);
// The shared stock reports over this module's stock work database
// (MdlIsletme::StkTmp_CN): the movements of a card ("" all) between two day
// numbers (0: the period window's ends) of kinds 1 opening, 2 period, 3
// both; the inventory of a kind at a date. False when nothing was shown.
bool STK_RprHareketDetay(const QString &code, qint32 firstDay, qint32 lastDay, qint16 types);
bool STK_RprEnvanter(const QVariant &date, qint16 kind, QWidget *parent);
// The main window's stock report of a kind (1 "Stok Durum", 2 "Stok
// Envanter", 3 "Detaylı Stok Maliyet") at a date asked for, proposed inside
// the period window.
void stokRaporuTarihli(qint16 kind, QWidget *parent);
// Every card's movements over a range asked for in "Tarih Aralıkları".
void tumStokHareketleri();

// The withholding rates (mode 0) and the withholding-VAT rates (mode 1), edited in place.
void StpOranIslem(QWidget *parent);
void TevkOranIslem(QWidget *parent);

}  // namespace IslStok
