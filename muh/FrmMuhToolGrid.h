#pragma once
// One small modal window serving the ledger's dialogs as its modes: the
// caller sets the mode and its inputs, shows it, and reads the result from
// its grid when Tag is not "0" and the module is not quitting. Shared here:
// the default-values text, the OK and cancel buttons with their shortcut
// keys, Enter in the last field, Escape, and the hand-back of the result.
// Modes built: 1 new stock card ("Yeni Stok Kartı"), 2 the monthly detail of a
// stock code ("Stok Detay Değerleri"), 3 the stock code move ("Stok Taşıma"),
// 4 voucher header ("Fiş Bilgileri"), 5 VAT split ("Kdv İşlemleri"),
// 6 new account ("Yeni Hesap Kaydı"), 7 posting move ("Hesap Taşıma"), 8 the
// monthly detail of an account ("Hesap Detay Değerleri"), 9 the cleaning of
// idle accounts ("Hesap Planı Temizleme İşlemleri"), 10 to 12 the code maps
// of the transfer from the maker's trade program (stock, counterparty and
// cash codes to ledger accounts, edited in place), 13 a new model firm
// copied from an existing one ("Yeni Model Firma"), 14 and 15 the manual
// values of the income statement and the balance sheet of a year's period
// (FrmMuhToolGrid_Manuel.cpp), 16 the balance closing ("Bakiye Kapama
// İşlemleri") and 17 its correction ("Bakiye Kapama (Düzeltme) İşlemleri").
// The new-taxpayer card
// (mode 0) is the taxpayer list's own window, FrmQxrYeniMukellef.

#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisUret.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "muh/core/MdlMuhasebe_StokIslem.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QVariant>
#include "ui/forms/ModuleWindow.h"

#include <memory>

class QPushButton;
class GridControl;
class clsGridEX;
class GridMemoryRows;
using MuhKartKaydi = GridMemoryRows;
class MuhSatirKaydi;
class DbGridConnection;

class FrmMuhToolGrid : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhToolGrid(QWidget *parent = nullptr);
    ~FrmMuhToolGrid() override;

    // Set before load().
    void setFormTip(int mode) { formTip_ = mode; }
    int FormTip() const { return formTip_; }
    void setDefValues(const QString &text) { defValues_ = text; }
    void setExtraProp(const QVariant &v) { extraProp_ = v; }
    const QVariant &ExtraProp() const { return extraProp_; }
    void setFormCaption(const QString &caption) { formCaption_ = caption; }
    // Mode 7: the range the date cells accept (TarihIlk, TarihSon).
    void setDateBounds(const QDate &first, const QDate &last)
    {
        tarihIlk_ = first;
        tarihSon_ = last;
    }
    // Mode 8: the chart of the table (debits and credits by row), when shown.
    QWidget *chart() const { return chart_; }
    // Mode 9: the rows deleted by the last Sil.
    int deleted() const { return deleted_; }

    // Runs the mode's load routine; false for a mode not in this build.
    [[nodiscard]] bool load();
    // "Gecersiz" when a value is empty or not a detail account of the year's
    // chart, "" otherwise (the code maps' account cells).
    QString SetCellStyle(const QVariantList &values);
    // The current row's debit, credit and balance of its account up to the
    // day of ExtraProp, over counted vouchers (no mode calls it).
    void DSonuManuel_Yenile();

    // "1" closed by OK, "0" by cancel, "" when hidden without either.
    QString Tag() const { return tag_; }

    clsGridEX *cGridEX1() const { return gx_; }
    GridControl *grid() const { return grid_; }
    QPushButton *Kmt(int index) const { return index == 0 ? cancel_ : ok_; }
    QPushButton *KmtOnIzle() const { return preview_; }
    // The current row's value of a column.
    QVariant value(const QString &key) const;

    // The default-values text: rows by "·", cells by "|" in column order.
    static QList<QStringList> parseDefValues(const QString &text);
    // A date cell's value as a date (a date or a day number).
    static QDate asDate(const QVariant &v);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;

private:
    void Kmt_Click(int index);
    void enableRule();
    // The rules of modes 6 and 7: when OK is open, and which typed value a cell refuses.
    void Change_HesapYeni();
    void Change_HesapTasi();
    void BeforeColUpdate_HesapYeni(const QString &key, const QVariant &value, bool *cancel);
    void BeforeColUpdate_HesapTasi(const QString &key, const QVariant &value, bool *cancel);
    // The steps of the account modes' loads once their grid is bound.
    void FormLoad_HesapYeni();
    void FormLoad_HesapTasi();
    void FormLoad_HesapDetay();
    void FormLoad_HesapTemizle();
    void SetDefValues();
    // Mode 17: the year files of the taxpayer (this year and the one before)
    // and the closing tags of the chosen one, "(YOK)" first.
    void prBakiyeKapaDuzeltVListYear();
    void prBakiyeKapaDuzeltVListFis(const QString &yearFile);
    void addShortcut(const QKeySequence &key, QPushButton *button);
    void hesapDetayAc();
    void HesapDetay_Rapor();
    void HesapTemizle_Islem();
    void GrafikOKU();
    [[nodiscard]] bool YeniOrnekHesapOlustur();
    [[nodiscard]] bool trfBagla();
    void stokDetayAc();
    bool stokKoduKullanilmis(const QString &code);
    // Modes 14 and 15 (ExtraProp: the year and the period as "yil", "donem").
    [[nodiscard]] bool FormLoad_Manuel();

    int formTip_ = -1;
    QString defValues_, formCaption_, tag_;
    QVariant extraProp_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    std::shared_ptr<MuhKartKaydi> rs_;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr, *preview_ = nullptr;
    bool clicking_ = false;
    QDate tarihIlk_, tarihSon_;
    QStringList detailCodes_;
    QWidget *chart_ = nullptr;
    int checkImage_ = 2, deleted_ = 0;
    std::unique_ptr<DbGridConnection> link_;
    QHash<QString, int> kinds_;
    bool chartUnreadSaid_ = false;
    std::shared_ptr<MuhSatirKaydi> manuel_;
};

namespace MuhToolGrid {
// The voucher-header dialog (mode 4): true when confirmed, with the values.
[[nodiscard]] bool fisBilgi(QWidget *parent, int kind, bool dateSelectable, MdlMuhasebe::FisBaslik &values);
// The VAT dialog (mode 5) on the last settings: true when confirmed, with the new ones.
[[nodiscard]] bool kdvBilgi(QWidget *parent, QString &hesap, double &oran, int &tip, int fisTip);
// The balance-closing dialog (mode 16) for a voucher of the date: true when confirmed.
[[nodiscard]] bool bakiyeKapa(QWidget *parent, const QDate &fisTarihi, MdlMuhasebe::BakiyeKapamaIstek &request);
// The correction dialog (mode 17): the year file name and the closing tag chosen.
[[nodiscard]] bool bakiyeKapaDuzelt(QWidget *parent, QString &yil, QString &fis);
// The new-account card (mode 6): true when confirmed, the result in the request.
[[nodiscard]] bool hesapYeni(QWidget *parent, MdlMuhasebe::AccountCardRequest &request);
// The posting move (mode 7) over the given date bounds: true when confirmed,
// with the source, the target and the two dates.
[[nodiscard]] bool hesapTasi(QWidget *parent, const QDate &first, const QDate &last, QString &source, QString &target, QDate &d1,
               QDate &d2);
// The monthly detail of an account (mode 8), a viewer.
void hesapDetay(QWidget *parent, const MdlMuhasebe::AccountDetailRequest &request);
// The cleaning of idle accounts (mode 9); the number of accounts deleted.
int hesapTemizle(QWidget *parent);
// Fills a column's value list with the model firms (value the folder, text
// the name) and puts the first one into the current row.
void vListRead_ornekHesap(GridControl *grid, const QString &columnKey);
// A transfer code map (modes 10 stock, 11 counterparty, 12 cash) of the year.
void transferKodlari(QWidget *parent, int mode);
// The new model firm card (mode 13); the window makes the model itself.
void ornekHesapYeni(QWidget *parent);
// The new stock card (mode 1): true when confirmed, with the card's values.
[[nodiscard]] bool stokKart(QWidget *parent, MdlMuhasebe::StokKart &card, bool codeEditable);
// The monthly detail of a stock code (mode 2), a viewer.
void stokDetay(QWidget *parent, const QString &defValues);
// The stock code move (mode 3): true when confirmed, with the two codes and dates.
[[nodiscard]] bool stokTasi(QWidget *parent, const QDate &first, const QDate &last, QString &source, QString &target, QDate &d1,
              QDate &d2);
// The manual values of a year's statement in a period (modes 14 income
// statement, 15 balance sheet); each edit is stored at once.
void tabloManuel(QWidget *parent, int formTip, int yil, int donem);
// A one-field input box; *ok tells whether it was confirmed.
QString inputText(QWidget *parent, const QString &caption, const QString &field, const QString &value, bool *ok);
}  // namespace MuhToolGrid
