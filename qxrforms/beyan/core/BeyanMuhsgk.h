#pragma once
// The withholding and social-security declaration (kind 1) without windows:
// the read flag of a period row, the party lookup of a journal description,
// the page reads of a period from its withholding documents
// (tbl_bynMuhtasarDataæ), the calculation of its totals, the check of table 1
// against the back page and the parameters of its templates. Every step
// works on the taxpayer-year connection inside the caller's transaction.

#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/BeyanKdv1.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace BeyanMuhsgk {

// Whether a period row's pages are read and declared: always in the monthly
// (0) and quarterly (1) modes, only on the quarter-end rows (`readType` 1) of
// mode 4, never in any other mode.
[[nodiscard]] bool okumaVar(int donemAyari, int readType);

// The description of a withholding code from tbl_muhtasaræ of `ortak` (the
// row whose code, as a number, equals it), cut to 100 characters; "" for a
// code of 0 or below or one the list lacks.
QString pf_str_stpTxt2Kod(const ServiceDb::Connection &ortak, int kod);

// What the party register gives for one journal description.
struct Taraf {
    QString adi, soyadi, adres, tckNo, vkNo, adresNo;
    int ulke = 0;
};

// The party register (GNL_Aciklama of the taxpayer's shared file) held in
// memory for one reading: a description is looked up once, however many
// line groups carry it.
class TarafSozlugu
{
public:
    // Loads the register in its order; false with the reason when it cannot be read.
    [[nodiscard]] bool ac(const ServiceDb::Connection &cn, QString *hata = nullptr);
    // The first party whose title matches the description as a LIKE pattern
    // ("%" a wildcard, letters compared without case), its title split into
    // name and surname at the last blank, the fields cut to their sizes and
    // identity numbers of the wrong length left empty; "Bulunamadı" where
    // nothing is known. An empty description or "%%" is not looked up.
    Taraf ps_xxx_muhDataReadAciklama(const QString &aciklama);

private:
    struct Kayit {
        QString unvan, adres, adresNo, tckNo, vkNo;
        int ulke = 0;
    };
    const Kayit *bul(const QString &aciklama) const;

    QList<Kayit> kayitlar_;
    QHash<QString, int> tam_;  // folded title -> first party with it
    QHash<QString, Taraf> sonuclar_;
};

// The declared span of a period and whether its pages are read.
struct Donem {
    int no = 0;
    QDate ilk, son;  // the declared span
    bool oku = true;
};

// Table 11: the slots of the period cleared, then (with the read flag) the
// documents of the span grouped by code fill them in their order; codes 13,
// 16 and 17 take no tax; the codes beyond the last slot are not shown. With
// `defterBeyan` (business and freelance ledgers) a group of code 302 follows
// with the stamp tax of the wage codes 011 to 015.
BeyanDongu::Sonuc Stp_Tablo01_Kisim1_Oku(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak, const Donem &d,
                                         bool defterBeyan = false);
// Row 24: the R&D income tax cancelled in the span's months.
BeyanDongu::Sonuc Stp_Tablo01_Kisim2_Oku(const ServiceDb::Connection &yil, const Donem &d);
// Row 206: the ledger's stamp tax of the span, as the caller read it.
BeyanDongu::Sonuc Stp_Tablo02_Oku(const ServiceDb::Connection &yil, const Donem &d, double damga206);
// The back page rebuilt by the stored query "byn_muhSgk_readData_arkaSayfa".
BeyanDongu::Sonuc Stp_ArkaSayfa_Oku(const ServiceDb::Connection &yil, const Donem &d);

// The calculation of period `donem`: row 17 from the slots but codes 301 to
// 303, the deductions table (rows 19 and 23 written 0 when the new value is
// not above 0, so that no earlier tax stays), the accrual table (never below
// 0) with the stamp duty `damga` in row 207. `degerler` is emptied first and
// holds the stored values afterwards.
BeyanDongu::Sonuc StpCalc(const ServiceDb::Connection &yil, int donem, double damga, BeyanKdv1::Degerler *degerler);
BeyanDongu::Sonuc Stp_Tablo01_Kisim1_Hesapla(const ServiceDb::Connection &yil, int donem);
BeyanDongu::Sonuc Stp_Tablo01_Kisim2_Hesapla(const ServiceDb::Connection &yil, int donem, BeyanKdv1::Degerler *degerler);
BeyanDongu::Sonuc Stp_Tablo02_Hesapla(const ServiceDb::Connection &yil, int donem, double damga,
                                      const BeyanKdv1::Degerler &degerler);

// Table 1's rows 8 to 16 against the back page, by the codes both declare:
// true when every code has the same base and tax on both; otherwise the
// message goes into `mesajlar`.
[[nodiscard]] bool Stp_OnArkaKontrol_bln(const ServiceDb::Connection &yil, int donem, QStringList *mesajlar);

// Back-page type codes whose payment kind must be given (0 becomes 5).
[[nodiscard]] bool odemeTurZorunlu(int turKodu);

// The parameters the templates of the declaration take; `isciAyi` is the
// month (1..12) whose worker notifications the file carries, 0 for none.
clsBeyanExport::Parametreler stpParametreleri(int donem, const QDate &ilk, const QDate &son, bool beyanYokSonraki,
                                              bool duzeltme, int isciAyi = 0);

}  // namespace BeyanMuhsgk
