#pragma once
// The reverse-balance check: the detail accounts whose balance at a date
// stands on the side opposite to the one their main account normally has
// (MUH_Hesap_BA_Karakter of the common database: "B" debit, "A" credit).
// Active vouchers of the opening, collection, payment and journal types up
// to the date count; closing vouchers do not.

#include "common/data/DbConnection.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

namespace MdlMuhasebe {

struct TersBakiyeKart {
    QDate tarih;
    bool bilanco = true;  // classes 1 to 5
    bool gelir = true;    // class 6
    bool gider = true;    // class 7
};

// The account-class pattern of the card: "[" + "12345" + "6" + "7" + "]%"
// for the ticked classes.
QString tersBakiyeDesen(const TersBakiyeKart &k);

struct TersBakiyeSatir {
    QString hKod, hAd;
    double borc = 0, alck = 0, baky = 0;  // baky = borc - alck
};
// The listed accounts in code order, from one grouped read of the lines up
// to the date. False with the reason when a database could not be read.
[[nodiscard]] bool tersBakiyeListe(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, const TersBakiyeKart &k,
                     QList<TersBakiyeSatir> *out, QString *error = nullptr);
// The list as table CHK_HPlan (HKod, HAd, Borc, Alck, Baky, BA) of a new
// temporary database on the year's engine; its path, "" with the reason.
QString tersBakiyeHazirla(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, const TersBakiyeKart &k,
                          QString *error = nullptr);

}  // namespace MdlMuhasebe
