#pragma once
// The e-ledger rent contracts of a taxpayer-year (a contract and its twelve
// monthly lines) and the monthly rent run that turns the due lines of a
// month into expense documents, for one or many taxpayers. Shared by the
// business (module kind 2) and freelance (5) ledgers; no widgets.

#include "common/services/ServiceDb.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

namespace DftrBynKira {

using Satir = QHash<QString, QVariant>;

// The key of a card never saved.
QString bosAnahtar();

// A contract with its lines in month order.
struct Kart {
    Satir mac;
    QList<Satir> satirlar;
};

// A new card: the all-zero key, "Durum" on, twelve default lines.
Kart yeniKart(int moduleKind);
// The default line of a month under a contract key.
Satir varsayilanSatir(int moduleKind, int month, const QString &macRef);

// Whether `day` may be the record day of a line of `month` in `year`.
bool gunGecerli(int year, int month, int day);
// The sub-type that goes with a record type: 3 → 1, 4 → 165 ("" else).
QString altTurOf(const QString &kayitTuru);
// The type a sub-type belongs to: 1 → 3, 165 → 4 ("" else).
QString turOfAltTur(const QString &altTur);

// The column rules after `column` of a line changed, then its amounts:
// the withholding code brings its rate (from `stopajOranlari`, code →
// rate), the record type its sub-type, "Kdv'siz" zeroes the VAT; VAT and
// withholding are recomputed from the amount and the rates.
void satirKurali(Satir &line, const QString &column, const QHash<QString, double> &stopajOranlari);
// "Kontrat bilgilerini kopyala": the value into `column` of line `from`
// (0-based) and of every later line, each line's rules run after it.
void asagiKopyala(QList<Satir> &lines, int from, const QString &column, const QVariant &value,
                  const QHash<QString, double> &stopajOranlari);

// The rent withholding codes offered in the ledger (group 'Kira', allowed
// for the module kind), code → rate. False with the error when unreadable.
[[nodiscard]] bool stopajOranlari(const ServiceDb::Connection &common, int moduleKind, QHash<QString, double> *out,
                                  QString *error);

// Reads the card of a key; false (with the error) on a failed read or an
// unknown key.
[[nodiscard]] bool kartOku(const ServiceDb::Connection &cn, const QString &ref, Kart *out, QString *error);
// Saves the contract and its lines in one transaction: a card still under
// the all-zero key gets a new GUID first, written into its lines. On a
// failure nothing is stored and the card keeps its key.
[[nodiscard]] bool kartKaydet(const ServiceDb::Connection &cn, Kart &card, QString *error);
// Deletes the lines, then the contract, in one transaction.
[[nodiscard]] bool kartSil(const ServiceDb::Connection &cn, const QString &ref, QString *error);
// A hook called before each line is written (test seams for a failure half
// way); false stops the save.
void setSatirKancasi(std::function<bool(int month)> hook);

// 1 when the file has a due rent line in the month (contract and line on,
// amount above 0; a month outside 1..12 counts all), 0 when none or `year`
// is 2018 or earlier, -1 with the error when the count failed.
int pf_lng_kira(const ServiceDb::Connection &cn, int month, int year, QString *error = nullptr);

// The windows' options in the common definitions' parameters (section,
// key): the stored text, `defaultValue` when none; the write says whether it held.
QString ps_xxx_regRead(const QString &section, const QString &key, const QString &defaultValue);
bool ps_xxx_regWrite(const QString &section, const QString &key, const QString &value);

// The name of the messages: padded with blanks to 50, or cut to 47 + "...".
QString adAlani(const QString &name);

// One taxpayer the run may work on.
struct Aday {
    QString ad;    // the list name
    QString yol;   // the year file
    bool isaretli = false;
};
struct AdayListesi {
    QList<Aday> adaylar;
    QStringList mesajlar;
};
// The taxpayers offered for the month: the open taxpayer (`openFolder`)
// first and ticked, then with `toplu` every other taxpayer in force that
// holds the year, unticked; only those with a due line. A file that cannot
// be opened or whose rent tables cannot be read gives its message.
AdayListesi adaylar(int moduleKind, int year, int month, const QString &openFolder, bool toplu);

struct Calisma {
    QStringList mesajlar;  // each once, in order of first addition
    int belgeler = 0;      // documents written
};
// The run of the month over the ticked taxpayers: each one's documents in
// one transaction; a taxpayer without activity codes, out of its period,
// without due lines or whose write fails is skipped with its message.
Calisma calistir(int moduleKind, int year, int month, const QList<Aday> &taxpayers);
// The same for one open year file; `ad` names it in the messages.
void mukellefCalistir(const ServiceDb::Connection &cn, int moduleKind, int year, int month, const QString &ad,
                      Calisma *run);

}  // namespace DftrBynKira
