#pragma once
// The office's tax-file queries and the small services the office windows
// share. Every code reaches its statement as a bound value.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

namespace MdlOto {

// A field name as callers write it, "[Adı]" or "Adı": without its brackets.
QString unbracketed(QString name);

// The office's own client code in its tax file.
QString maliMusavirKodu();
bool OTO_IsMaliMusavir(const QString &code);

// One field of a tax type (Vergi_Turleri, the name with or without brackets);
// Empty (an invalid QVariant) for a missing code or an unknown field, Null
// when the stored value is Null. `cn` empty: the broker's tax file (kind 1).
QVariant gVrgBilgi(const QString &taxCode, const QString &field, const ServiceDb::Connection &cn = {});
// Whether a client or a client group of that code exists; false on a failed read.
[[nodiscard]] bool ISMukExist(const QString &code, const ServiceDb::Connection &cn = {}, bool *ok = nullptr);
[[nodiscard]] bool ISGrupExist(const QString &code, const ServiceDb::Connection &cn = {}, bool *ok = nullptr);

// The non-empty values (Null counts as empty) joined by single blanks, at
// most 255 characters.
QString puAdresBirlestir_str(const QVariant &a, const QVariant &b, const QVariant &c);

// The number after `documentNo`; an empty one continues from the stored
// "MAKBUZ" / "FATURA NO" of the tax file. "" with `ok` false when there is
// no next number (or the stored one cannot be read).
QString puSonrakiBelgeNo_str(const QString &documentNo, const ServiceDb::Connection &cn = {}, bool *ok = nullptr);

// The office's own ledger from its firm values: 3 (invoices) or 5
// (receipts), anything else 0.
int puEntegrasyonTip_int();
int entegrasyonTipi(const QVariant &officeIntegration);
// 1 when the office names an e-document integrator.
int puEntegratorVar_int();

// The firm table of a linked ledger kind (2, 3, 5), "" for another kind.
QString entegrasyonFirmaTablosu(int moduleKind);
// The day a posting into a client's linked company may carry: `date` moved
// into the firm's İlk Tarih … Son Tarih, then past its official print
// (Resmi Döküm Tarihi) within the same year; "Error" when there is none,
// no connection or the firm row cannot be read. The date text is
// "dd.MM.yyyy".
QString OTO_EntTarihKontrol(int moduleKind, const ServiceDb::Connection &linked, const QString &dateText);

// --- a client's linked ledger company (Entegrasyon, MUH Data Kaynağı) -----

// The linked company's folder: the data folder of the module kind in
// Entegrasyon, the folder name, one trailing '/'; "" for no client, no
// ledger kind (2, 3, 5), no folder or a name that is not one plain folder.
QString puMukDataDizin_str(const QString &code, const ServiceDb::Connection &cn = {});
// The linked company's year file of `year`, repaired against the master
// schema of its kind and opened: a new connection the caller closes; null
// when the client has no linked company, the file is missing or cannot be
// repaired (`error` says which, in Turkish).
qx::DbConnectionPtr CodeToMukCN(const QString &code, int year, const ServiceDb::Connection &cn = {},
                                QString *error = nullptr);
// Bits: 1 the office's own record has a linked company that its module's
// taxpayer list holds exactly once with a year entry of the working year;
// 2 the same for the client (always for the office's own code).
int puEntegrasyonDurum_int(const QString &code, const ServiceDb::Connection &cn = {});

// --- other services ------------------------------------------------------

// True when the date lies outside the working year's date window (the
// date repair into the window moves it).
bool OTO_DateCheck(const QVariant &date);

// The office's years in its taxpayer list, one row (year, year) each in the
// list's order; `lastYear` the last one's (0 when none).
QList<QVariantList> puMukYilListe_var(int &lastYear);

// The report templates "<kind>*.qxr" of a folder (the office folder when
// `folder` is empty), copied from the data root's template source folder
// "_data/_otomasyon/_otokaynak/" when the folder has none. `names` the
// file names in name order; false with `error` when none is found in either
// or a copy failed.
bool raporDosyalari(const QString &kindPattern, const QString &folder, QString *resolvedFolder, QStringList *names,
                    QString *error = nullptr);
// The choice among several templates (their names without extension): the
// index chosen, -1 cancelled. The window layer binds the input box.
using RaporSecici = std::function<int(const QStringList &names)>;
RaporSecici setRaporSecici(RaporSecici chooser);
// Chooses a template: one is taken without asking, several are offered
// ("Rapor Seçiniz"), none says "Rapor Dosyası Bulunamadı". True with the
// chosen full path.
bool Oto_RaporDosyaSec(const QString &kindPattern, QString &path, const QString &folder = QString());

// --- the main window's enabling rule ---------------------------------------

struct MenuDurumu {
    bool genel = false;     // the groups "Genel" and "Raporlar"
    bool fatura = false;    // the item Fatura_/_Makbuz
    QString faturaCaption;  // "Fatura / Makbuz", "Fatura İşlemleri", "Makbuz İşlemleri"
    QString uyari;          // the cash warning, "" when work is allowed
};
// Work is allowed when the working year is not later than the cash year;
// the office's integration (3 invoices, 5 receipts, else none) names the
// document item and enables it only with 3 or 5.
MenuDurumu menuDurumu(int workingYear, int cashYear, int officeIntegration);

// The cash year of the office: the year of the day after the last cash
// closing day (1899 for none, as a missing "kasa.oto" gives day 0).
int kasaYili(qint32 lastClosingDay);

}  // namespace MdlOto
