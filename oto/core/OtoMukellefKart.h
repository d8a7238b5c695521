#pragma once
// The rules of the office's client card without its window: the proposed
// code of a new client, the tax-type rows the card shows (a new client's
// from the tax types, an existing one's from its obligations), the defaults
// a saved row takes, and the two writes: a new client with its twelve
// obligation rows per tax type, and an update of the row and the tracked
// months, each in one transaction on the office's tax file.

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <array>
#include <functional>

namespace MdlOto {

// One row of the card's tax-type grid.
struct KartVergisi {
    QString kodu;
    QString adi;  // code + " - " + the tax type's name
    std::array<bool, 12> aylar{};  // the tracked months, January first
    bool tahsilatOdeme = true;     // collect and pay
    double tahsilatFarki = 0;
    int entegrasyon = 0;
};

// "yyyymmdd-" of `today` and the count of client codes beginning with it
// plus one, as "0000" ("20240315-0003" for the third of that day); "" with
// `error` when the count cannot be read.
QString mukellefKodOnerisi(const ServiceDb::Connection &taxFile, const QDate &today, QString *error = nullptr);

// A new client's grid: every tax type in code order, its months from the
// type's month flags, collect-and-pay on, no difference. An existing one's:
// its obligations, twelve rows of a code into one grid row (collect-and-pay
// and the difference from month 1). False with `error` when unreadable.
[[nodiscard]] bool yeniKartVergileri(const ServiceDb::Connection &taxFile, QList<KartVergisi> *out, QString *error);
[[nodiscard]] bool kayitliKartVergileri(const ServiceDb::Connection &taxFile, const QString &code, QList<KartVergisi> *out,
                                        QString *error);

// The integration description a row without one takes: "Soyadı (Ünvanı)" + " " + "Adı".
QString entegrasyonAciklamasi(const QString &soyadiUnvani, const QString &adi);
// The e-ledger expense codes a row takes by its own integration (2 "4"/"179",
// 5 "3"/"180"; others none) and, on a new row, the document-type codes by the
// office's integration (3 "1", 5 "13"; others none) with the purchase kind "1".
void eDefterKodlari(const QVariant &entegrasyon, QVariantMap *row);
void yeniKayitKodlari(int officeIntegration, QVariantMap *row);

// Which integrator fields of the office's own record may be typed: none
// without an integrator, the API key alone for "NES", else user name and
// password.
struct EntegratorAlanlari {
    bool kullaniciParola = false;
    bool apiKey = false;
};
EntegratorAlanlari entegratorKurali(const QString &integrator);
// The integrator password as it is stored: enciphered with the
// installation's field cipher ("" stays ""); false when it cannot be
// enciphered (it is then not stored at all).
[[nodiscard]] bool entegratorParolasi(const QString &typed, QString *stored);

// Writes a new client: its Mukellef row (`row` by field name, "Yıl" the
// working year, the codes above, the integration description defaulted) and
// twelve Vergi_Hareketleri rows per grid row (ISIslem the month, the stages
// 0, collect-and-pay and the difference of the row), in one transaction.
// A code in use is refused ("Bu kod daha önce kullanılmış!"). `progress`
// (done, total) a row at a time. False with `error`, nothing written.
[[nodiscard]] bool mukellefEkle(const ServiceDb::Connection &taxFile, QVariantMap row, const QList<KartVergisi> &vergiler,
                                int workingYear, int officeIntegration, const std::function<void(int done, int total)> &progress,
                                QString *error);
// The opening balance of a new client's current account ("Devreden Bakiye").
struct AcilisBakiyesi {
    double tutar = 0;
    int ba = 0;    // the side of the client's movement: 0 debit, 1 credit
    QDate tarih;   // "Kayıt Tarihi (SM veya SMMM)", else the working period's first day
};
// A new client as mukellefEkle writes it and, with a balance above 0, the
// balance posted as a type 1 movement on its side with its cash twin of
// kind 3, in one unit of work over the broker's tax file (kind 1) and the
// cash year's money and log files (kinds 7, 8): all of it or nothing. A
// balance of 0 posts nothing and needs no money file.
[[nodiscard]] bool yeniMukellefKaydet(QVariantMap row, const QList<KartVergisi> &vergiler, int workingYear, int officeIntegration,
                                      const AcilisBakiyesi &bakiye, const std::function<void(int done, int total)> &progress,
                                      QString *error);
// Updates a client: its row (the expense codes set again; "Yıl" and the
// document-type codes kept) and, of its obligations, only the tracked month,
// collect-and-pay and the difference from the grid; stages and amounts stay.
// One transaction; false with `error`, nothing written.
[[nodiscard]] bool mukellefGuncelle(const ServiceDb::Connection &taxFile, const QString &code, QVariantMap row,
                                    const QList<KartVergisi> &vergiler, QString *error);

}  // namespace MdlOto
