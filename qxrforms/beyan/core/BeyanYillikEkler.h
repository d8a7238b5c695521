#pragma once
// The attachments of the annual declaration taken from the firm's own
// records: the partners and board members, the non-deductible expenses and
// the ultimate beneficiaries of the corporate declaration (the beneficiaries
// also in the provisional one), the workplace with its rent payments of the
// income declaration. Each writes into the open declaration document.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace BeyanYillik {

// "kurumOrtaklariYKuruluUyeleri" from Muh_Ortaklar; without any row the
// block is left out and "Ortak Bilgileri Girilmeli!." goes into the
// collection, which stops the declaration.
void Yil_XML_MUH_Kurum_Ekler_Ortk(const ServiceDb::Connection &cn, QStringList &mesajlar);

// "kanunenKabulEdilmeyenGiderler" from the year's amounts, with the total
// row "14", then the other non-deductible expenses of row 5157.
void Yil_XML_MUH_Kurum_Ekler_KKEG(const ServiceDb::Connection &cn, QStringList &mesajlar);

// "gercekFaydalaniciBilgiler": "oncekiniKapsar" is the workbench's
// "menu_faydalaniciChecked"; unless it is set, one "gercekFaydalanici" per
// row of the beneficiaries, or a self-closing notice when there is none.
void Yil_XML_Faydalanici(const ServiceDb::Connection &cn, bool oncekiniKapsar, QStringList &mesajlar);

// "isyeriBilgileri" of the income declaration: owned or rented, and for a
// rented workplace the rent paid to each landlord over the contract's part
// of the working year.
void Yil_XML_IsyeriBilgileri(const ServiceDb::Connection &cn, int yil, QStringList &mesajlar);

// The business ledger's whole "ekler" (its account summary). The business
// ledger has no declaration workbench yet, so nothing is written.
void Yil_XML_ISL_Ekler(const ServiceDb::Connection &cn, int yil);

// The rows of Byn_Yillik_20 the non-deductible expenses read (corporate).
QList<long> yilEklerSatirlari();

}  // namespace BeyanYillik
