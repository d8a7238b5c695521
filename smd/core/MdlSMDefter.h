#pragma once
// The freelance ledger's book rules that its two book windows share, over a
// plain row (column key → value): which rows and cells the grid lets the
// user change, add and delete; the arithmetic of the column buttons and of
// typed amounts (VAT, the VAT-withholding share, income-tax and stamp-tax
// withholding); the next document number; the month a row belongs to; and
// which commands of the main window a working year and a firm show.

#include "isl/ortak/core/DftrBynDefter.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include <functional>
#include <optional>

namespace MdlSMDefter {

using Satir = DftrBynDefter::Satir;

// The two books: 0 the income book SMD_Gelir, 1 the expense book SMD_Gider.
enum Defter { Gelir = 0, Gider = 1 };
QString defterTablosu(int defter);
// The reservation table of a book ("(R)SMD_Gelir", "(R)SMD_Gider").
QString rezervasyonTablosu(int defter);
// The amount column of a book: "Brüt Tutar" (income) or "Giderler".
QString tutarSutunu(int defter);

// The grid rules, the document kind of the partial VAT withholding and the
// row types are the single-entry ledgers' shared ones.
using DftrBynDefter::kKismiTevkifatTipi;
using DftrBynDefter::kVeriSatiri;
using DftrBynDefter::kYeniSatir;
using GridKurallari = DftrBynDefter::GridKurallari;
using DftrBynDefter::gridKontrol;

// The VAT-inclusive split of the "Kdv Tutar1" button: the amount taken as
// including VAT at `kdvOran`, its net, its VAT, and in the income book the
// withholding on the net.
using KdvDahil = DftrBynDefter::KdvDahil;
KdvDahil kdvDahilAyir(int defter, double tutar, double kdvOran, double stopajOran);

// The document number the "Evrak No" button (and the next new row after a
// saved income row) gives: the numeric value of the text's leading number
// plus one ("0041" 42, "A-17" 1, "" 1).
using DftrBynDefter::evrakNoArtir;
using DftrBynDefter::sayiDegeri;

// The income book's amounts after a typed amount, rate or withholding code:
// VAT less its withheld share (`tevkifatPayi`, a fraction of the VAT; 0 when
// none) and the income-tax withholding. Nothing (nullopt) when the gross
// amount is 0.
struct GelirTutarlari {
    double kdv = 0;
    double stopaj = 0;
};
std::optional<GelirTutarlari> gelirHesapla(double brutTutar, double kdvOran, double stopajOran, double tevkifatPayi);
// Whether the withholding share of a row's VAT applies: kind 18 with a code above 0.
using DftrBynDefter::tevkifatUygulanir;

// The expense book's VAT: amount × rate / 100 when both are above 0, else 0.
double giderKdv(double giderler, double kdvOran);

// The withholding of an expense: kind 0 none; otherwise the amount at the
// kind's rates (nullopt: the kind is unknown, the amounts stay as they are).
using StopajOranlari = DftrBynDefter::StopajOranlari;
using StopajTutarlari = DftrBynDefter::StopajTutarlari;
using DftrBynDefter::stopajHesapla;

// The month a row belongs to, "01-Ocak" … "12-Aralık"; "" without a date.
using DftrBynDefter::aylarMetni;
// The month's number as the document register shows it, "03. Ay"; "" without a date.
QString ayNoMetni(const QVariant &tarih);

// The list texts of the withholding kinds and the VAT-withholding codes.
using DftrBynDefter::stopajMetni;
using DftrBynDefter::tevkifatMetni;

// The duplicate-check choices of both books (PRM_Values "SMDefter").
struct CiftKayitSecimi {
    bool tarih = true;
    bool evrakNo = true;
    bool aciklama = true;
    bool tutar = false;
    bool kdv = false;
    bool herhangi() const { return tarih || evrakNo || aciklama || tutar || kdv; }
};
// The settings keys of the five choices, in check order.
QStringList ciftKayitAnahtarlari();

// The command rules of the main window for a working year and a firm: the
// triples (key pattern, mode, flag) in the order they apply (mode 1 shows
// or hides, mode 2 shows and enables or disables; a "*" key matches every
// key), and the caption and tip of the withholding command.
struct KomutDurumlari {
    QVariantList triples;
    QString stopajCaption;
    QString stopajTooltip;
    // Whether the withholding command `menu_rprstp_new` is enabled (its
    // visibility is the year's): not for a firm whose "Stopaj Dönem" is 9.
    bool stopajEnabled = true;
};
// Whether the firm record holds the accountant's e-ledger user code or
// password ("SM Kullanıcı Kodu", "SM Şifre").
bool smKullaniciVar(const std::function<QVariant(const QString &)> &firm);
// `firm` gives a firm value by name; `smUserExists` 1 when the firm holds
// the accountant's e-ledger user code or password.
KomutDurumlari gsMenuYilAyar(int year, const std::function<QVariant(const QString &)> &firm, int smUserExists);

}  // namespace MdlSMDefter
