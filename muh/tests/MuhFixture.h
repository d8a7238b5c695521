#pragma once
// A data root with one general-ledger taxpayer, "Örnek Ticaret A.Ş", in the
// years 2019 and 2024, each year file with a firm row for its whole year.
// The firm's tax kind and withholding period are columns the tests add.

#include "common/data/DbConnection.h"
#include "testing/TempDirTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include <QtCore/QString>
#include <QtCore/QVariant>

class QWidget;
class FrmMuhFisDetay;

class MuhFixture : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The engine of the data root; window suites on both engines override it.
    virtual qx::DbEngine engine() const { return qx::DbEngine::Sqlite; }
    bool pg() const { return engine() == qx::DbEngine::Postgres; }

    QString root() const { return path(QStringLiteral("root")) + QLatin1Char('/'); }
    QString mukDir() const;
    static QString taxpayer() { return QStringLiteral("Örnek Ticaret A.Ş"); }
    static QString yearFileName(int year) { return QString::number(year) + QStringLiteral("muh.wdb"); }
    // Sets a firm field of a year file (the column is added when missing).
    void setFirm(int year, const QString &field, const QVariant &value, const QString &type = QStringLiteral("INTEGER"));
    // Selects the taxpayer and year the way the switch does, without the list.
    void choose(int year);

    // The voucher editor's context: the taxpayer's 2024 file chosen, rights
    // to write, a user, the header memory empty, the chart's detail and group
    // accounts (code, name, -1 detail) and a header dialog that answers with
    // 15/05/2024 and `aciklama`.
    void voucherContext(const QList<std::tuple<const char *, const char *, int>> &accounts, const QString &aciklama);
    // A statement on the taxpayer-year file that must succeed.
    static void yearExec(const QString &sql, const QVariantList &params = {});
    // Opens voucher `id` (0 new) of the kind in the real editor through the
    // opener and runs the steps on the shown window with its work copy; the
    // RowID the editor reports comes back in `id`. False when no editor showed.
    static bool editVoucher(qint32 &id, int kind, const std::function<void(FrmMuhFisDetay &, const qx::DbConnectionPtr &)> &steps);
};

// The parameter names of window suites that run on both engines.
std::string muhWindowEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info);
#define MUH_WINDOW_ENGINES(suite)                                                                                \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(qx::DbEngine::Sqlite, qx::DbEngine::Postgres), \
                             muhWindowEngineName)

// Saves a picture of the window under build/screenshots.
void saveScreenshot(QWidget *w, const QString &name);

class GridControl;
class QModelIndex;
// The model index of a grid cell by row position and column key.
QModelIndex cellIndex(GridControl &g, int pos, const QString &key);
// Types into a cell as a user does: click, type, Enter.
void typeInto(GridControl &g, int pos, const QString &key, const QString &text);
// Types the characters (Turkish letters too) into a widget, one key event each.
void typeChars(QWidget *w, const QString &text);
class GridCardView;
// Types a text into line `line` (from 0) of a card and leaves the cell with Enter.
void typeCardLine(GridCardView *card, int line, const QString &text);
// "a|b;c|d": the rows of a statement on the year file, fields by "|", rows by ";".
QString yearRows(const QString &sql, const QVariantList &params = {});

#include <ostream>
#include "testing/PrintQt.h"
