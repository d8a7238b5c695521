#pragma once
// The transfer from the maker's trade program (Kestrane) into a ledger's
// taxpayer-year database, as one text: the sender side packs the new,
// changed and deleted movements and the stock cards of a Kestrane database
// and keeps what it wrote; the receiving side stages the records in
// TRF_Hareket_Ana / TRF_Hareket_Detay, opens missing stock cards and, for the
// general ledger, the default code maps; the sender then marks as sent what
// the receiver accepted. Used in the order Reset, text, receive, mark.
//
// Separator characters inside a text field travel escaped ("%" and the two
// hex digits of the character), so a name holding one never breaks a record.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace MdlQuxorTransfer {

// Separators of the text.
inline const QString kBolum = QStringLiteral("ø");      // sections
inline const QString kHareket = QStringLiteral("¤");    // movement records
inline const QString kKalemBas = QStringLiteral("æ");   // a movement's fields from its items
inline const QString kKalem = QStringLiteral("®");      // items and records of sections 2-4
inline const QString kAlan = QStringLiteral("©");       // fields
inline const QString kTaraf = QStringLiteral("¡");      // debit-side from credit-side group

// Ledger kinds.
enum { DefterIsletme = 1, DefterMuhasebe = 2 };

// --- sender ---------------------------------------------------------------------
void gTransfer_SetSeriNo(const QString &serialNumber);
QString gTransfer_SeriNo();
void gTransfer_Qux_Reset();
// The text of the Kestrane database at the path for the ledger kind; every
// movement and stock code written joins the sent lists. "" with `ok` false
// when the database cannot be read.
QString gTransfer_Qux_Text(const QString &kestranePath, int ledgerKind, bool *ok = nullptr);
// What the sent lists hold now.
QList<qint64> gTransfer_SentMovements();
QStringList gTransfer_SentStockCodes();

// What a receiver staged: the Kestrane movement RowIds and stock codes.
struct Kabul {
    QSet<qint64> movements;
    QSet<QString> stockCodes;
    bool received = false;  // the text was taken in and committed
    QString error;          // why not, naming the record that was refused
};

// Marks, in one transaction on the Kestrane database, the sent movements and
// stock cards that the receiver accepted. False when nothing could be written.
[[nodiscard]] bool gTransfer_Qux_SendOK(const QString &kestranePath, const Kabul &accepted);

// Section builders (the open Kestrane connection).
QString TransferText_Qux_Yeni_Muh(const ServiceDb::Connection &cn);
QString TransferText_Qux_Yeni_Isl(const ServiceDb::Connection &cn);
QString TransferText_Qux_SilDeg(const ServiceDb::Connection &cn, int state, int ledgerKind);
QString TransferText_Qux_StokKart(const ServiceDb::Connection &cn);

// A VAT group of a business-ledger invoice.
struct KdvGrup {
    double rate = 0, amount = 0, vat = 0;
    QStringList items;  // goods items "code©quantity©price"
};
// The index of the group with the rate; a new group (rate set by the
// caller) appended when there is none.
int KdvGrupBul(QList<KdvGrup> &groups, double rate);

// The pieces between separators and one empty piece after the last (as if
// one separator were appended); an empty separator means a blank.
QStringList xxSplit(const QString &text, const QString &separator = QString(), int limit = -1, int compare = 0);

// Field escaping of the text.
QString gTransfer_Escape(const QString &field);
QString gTransfer_Unescape(const QString &field);

// --- receiver -------------------------------------------------------------------
// Receives a whole text into the ledger database (an open connection or a
// path opened and closed here) in one transaction; a text of other than four
// sections, or a failed statement, stages nothing.
[[nodiscard]] Kabul TrnsfrKestraneToQxr(const QString &text, const ServiceDb::DbRef &ledger, int ledgerKind);

[[nodiscard]] bool Transfer_Quxor_StokKart_Hallet(const QString &section, const ServiceDb::Connection &cn, Kabul &accepted,
                                    int ledgerKind = DefterMuhasebe);
[[nodiscard]] bool Transfer_Quxor_GuncelSil_Hallet(const QString &section, const ServiceDb::Connection &cn, int state, int ledgerKind,
                                     Kabul &accepted);
[[nodiscard]] bool Transfer_Quxor_Yeni_Hallet_Muh(const QString &section, const ServiceDb::Connection &cn, Kabul &accepted);
bool Transfer_Quxor_Yeni_Hallet_Isl(const QString &section, const ServiceDb::Connection &cn, Kabul &accepted);
[[nodiscard]] bool Transfer_Quxor_Yeni_GdrGlr_Isl(const QString &group, const ServiceDb::Connection &cn, int side, Kabul &accepted);

// The account of a code map: side 0 the (B) column, 1 the (A) column; kind
// 0 counterparty, 1 stock, 2 cash, 3 stock VAT. "" unless exactly one row
// matches. An empty serial number means the module's.
QString Transfer_Quxor_HesapKod(const ServiceDb::Connection &cn, int side, int kind, const QString &code,
                                const QString &serialNumber = QString());

// True when a row was added; an existing row is never changed. A failed
// read or write fails the running receive (its end reports it), so the
// result is no failure report of its own.
bool Quxor_StokKart_Kayit(const ServiceDb::Connection &cn, const QString &code, const QString &name,
                          const QString &unit, double vatRate, double purchasePrice, double salesPrice);
bool Quxor_StokMuhKod_Kayit(const ServiceDb::Connection &cn, const QString &code);
bool Quxor_CariMuhKod_Kayit(const ServiceDb::Connection &cn, const QString &code);
bool Quxor_KasaMuhKod_Kayit(const ServiceDb::Connection &cn);

// The first free RowId: kind 0 TRF_Hareket_Ana, 1 TRF_Hareket_Detay; -1
// when the table cannot be read.
qint64 prNewRowId_lng(int tableKind, const ServiceDb::Connection &cn);

}  // namespace MdlQuxorTransfer
