#pragma once
// The statements window of the general ledger: the income statement (form
// type 1, "Gelir Tablosu") or the balance sheet (2, "Bilanço") of one of the
// four cumulative periods of the working year. The period is read from the
// ledger into the statements database, corrected by hand (the tool grid's
// manual values), annotated (the notes window) and printed through
// "MUH_GTablo" or "muh_bilanco" from a temporary report database that goes
// when the preview closes.

#include "reports/ReportWindow.h"

class FrmMuh_Ana;
class QCheckBox;
class QComboBox;
class QTableWidget;

namespace qxr {
class Report;
}

class FrmMuhRprGT_Bilanco : public ReportWindow
{
    Q_OBJECT
public:
    FrmMuhRprGT_Bilanco(int formTip, FrmMuh_Ana *main = nullptr, QWidget *parent = nullptr);

    int FormTip() const { return formTip_; }
    QTableWidget *GridEX1() const { return periods_; }
    // The chosen period (1..4) and its last day.
    int donem() const;
    QDate sonTarih() const;
    void menuClick(const QString &key) override;

    // "Oku (Dönem Değerleri)": asks, then reads the period from the ledger.
    void prMenuRead();
    // Prints the statement of the chosen period (`zebra`: the draft with
    // shaded rows); true when the preview showed it.
    bool prMenuReport(bool zebra);
    // The manual values of the year (the working year or the one before) in
    // the chosen period: the income statement's or the balance sheet's.
    void prManuel(int yil);
    void prManuelGelir(int yil, int donem);
    void prManuelBilanco(int yil, int donem);
    // Captions of the items that name the year and the period.
    void menuCaptions();
    // The template file of the statement (it may be missing).
    QString templatePath() const;
    // The layout choices of the card, applied to a loaded template: the
    // "Alt Alta" or "Yan Yana" page, the shaded rows of the draft.
    static void applyLayout(qxr::Report &report, bool sideBySide, bool zebra);

private:
    void buildUi();
    void GridEX1_Oku();
    // The period changed: "Düzeltme Sonrası" only for the 2023 year end.
    void cGridEX1_RowChange();
    void prGrid2read();
    void prMukSecim();

    int formTip_ = 1;
    FrmMuh_Ana *main_ = nullptr;
    QTableWidget *periods_ = nullptr;
    QComboBox *tip_ = nullptr, *aktifPasif_ = nullptr;
    QCheckBox *calismayan_ = nullptr, *oncekiYil_ = nullptr, *duzeltme_ = nullptr, *dipNot_ = nullptr;
};

namespace MuhTabloPencere {
// The menu keys' openers: "Gelir_Tablosu" and "Bilanço".
void gelirTablosu(FrmMuh_Ana &main);
void bilanco(FrmMuh_Ana &main);
}  // namespace MuhTabloPencere
