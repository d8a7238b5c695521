#pragma once
// The business ledger's rules that its windows apply: the firm card's
// period check and activity-code tidying, which commands of the main window
// a working year and a firm show or enable, and the dates its reports
// propose.

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace IslRules {

// The period columns of the firm card.
enum class DonemAlani { IlkTarih, SonTarih, ResmiDokumTarihi };
struct DonemDegerleri {
    QDate ilkTarih, sonTarih, resmiDokumTarihi;
    QDate ilkKayit, sonKayit;  // earliest and latest book dates; invalid when the books are empty
};
// The value a period column takes when `value` is typed into it in working
// year `yil`: the first and last dates moved into that year, the first
// date never after the last date nor after the first book date, the last
// date never before the first date, the official print date nor the last
// book date, the official print date never after the last date.
QDate donemKontrol(DonemAlani alan, const QDate &value, int yil, const DonemDegerleri &d);
// The earliest and latest dates of the two books (the opening row left
// out); both invalid when the books have no dated row. False with the
// reason when the statement failed.
[[nodiscard]] bool kayitTarihAraligi(const ServiceDb::Connection &cn, QDate *first, QDate *last, QString *error);

// What the year and firm rules make of the main window's commands: the
// triples (key pattern, mode, flag) of the shared command-state routine,
// applied in order, and the caption and tip of the withholding command.
struct KomutDurumlari {
    QVariantList triples;
    QString stopajCaption;
    QString stopajTooltip;
};
// `firm` gives a firm value by name; `smUserExists` the accountant check's
// answer (1 when the firm holds the accountant's e-ledger user or password).
KomutDurumlari komutDurumlari(int year, const std::function<QVariant(const QString &)> &firm, int smUserExists);

// The date a stock report proposes: today inside the period window, else
// its first day when today lies before it, else its last day.
QDate stokRaporTarihi(const QDate &today, const QDate &first, const QDate &last);
// The range the deductible-VAT list proposes: today's calendar month in the
// working year, its first to its last day.
void indKdvListeAraligi(const QDate &today, int workingYear, QDate *from, QDate *to);

}  // namespace IslRules
