#pragma once
// A data root with one general-ledger taxpayer, "Örnek Ticaret A.Ş", in the
// years 2019 and 2024, each year file with a firm row for its whole year.
// The firm's tax kind and withholding period are columns the tests add.

#include "common/data/DbConnection.h"
#include "testing/fixtures/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include <QtCore/QString>
#include <QtCore/QVariant>

class QWidget;
class FrmMuhFisDetay;

// On SQLite; suites on both engines derive quxor::testing::OnEngines<MuhFixture>.
class MuhFixture : public quxor::testing::EngineFixture
{
protected:
    // The root is built here: no taxpayer is chosen until a test chooses one.
    DataRoot dataRoot() const override { return DataRoot::Empty; }
    void SetUp() override;
    // What the module's start binds stays with the test that bound it.
    void resetModuleState() override;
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

