#pragma once
// "Evrak Kayıt Raporları" of the books up to 2018: every counted row of the
// year (the expense book's opening row left out) on the shared two tabs,
// with each row's VAT, base and line total and its month, and the book keys
// that close towards the books.

#include "isl/ortak/FrmEvrakKayitRapor.h"

#include "common/data/DbConnection.h"

#include <memory>

class DbGridConnection;

class FrmIslRprEvrKayit : public FrmEvrakKayitRapor
{
    Q_OBJECT
public:
    explicit FrmIslRprEvrKayit(QWidget *parent = nullptr);
    ~FrmIslRprEvrKayit() override;

    // Builds the window and reads both books; false (said) when one could not be read.
    bool load();
    void menuClick(const QString &key) override;

    // The book statement of a tab (0 expense, 1 income).
    static QString kayitSql(int tab);
    // The rows of a book with `TopKDV`, `TopMATRAH`, `TopSatir` and `Aylar`
    // after the stored fields; null with the reason when they could not be read.
    static std::shared_ptr<GridRecordSet> kayitlar(DbGridConnection &link, int tab, QString *error);

    // Opens the window modally, then the book it was closed towards.
    static void ac(QWidget *parent);

private:
    bool GridleriHazirla();

};
