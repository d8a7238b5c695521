// Typing 1,000 cells as a user does (F2, the digits, Enter) into the wrapper's
// grid with cell validation, the wrapper's Enter navigation and a
// column-enabling rule, against the same keys into a plain QTableView.
// Run by hand: QT_QPA_PLATFORM=offscreen ./quxor_grid_entry_bench

#include "bench/support/BenchRequire.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>

namespace {
// Four columns are also assumed by the four zeros per row, the column-enabling rule and the read
// of c4 below.
constexpr int kRows = 250, kCols = 4;  // 1,000 cells

// Works through the events a keyboard would send: F2 to the view opens the editor, then the
// characters and Enter go to the editor itself. If no editor opens, the text is dropped and the
// current cell stays where it is.
void typeCell(QAbstractItemView *view, const QString &text)
{
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(view, &f2);
    // Asks for the widget of the current cell first. If there is none, the visible line edit
    // inside the viewport is taken; hidden ones are passed over, as they are not the open editor.
    QWidget *ed = view->indexWidget(view->currentIndex());
    if (!ed)
        for (QLineEdit *e : view->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                ed = e;
    if (!ed)
        return;
    for (const QChar ch : text) {
        // The key code can be 0 because a line edit inserts the text carried by the event.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(ed, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(ed, &enter);
    // Qt's item delegate commits on Enter through a queued call, so pending events must run before
    // the next cell is typed.
    QApplication::processEvents();
}

void BM_GridTypedEntry(benchmark::State &state)
{
    for (auto _ : state) {
        // Building the window and its rows is kept out of the time. Both are new in each pass, so
        // typing starts from zeros every time.
        state.PauseTiming();
        QWidget win;
        auto *grid = new GridControl(&win);
        for (int c = 1; c <= kCols; ++c) {
            GridColumn *col = grid->columns().add(QStringLiteral("c%1").arg(c));
            col->setCaption(col->key());
            col->setSortType(2);
            col->setTextAlignment(2);
            col->setFormat(QStringLiteral("#,##0.00"));
            col->setEditType(1);
        }
        grid->setDataMode(99);
        grid->resize(600, 400);
        win.resize(620, 420);
        win.show();
        // Declared after win, and so destroyed before the window and the grid in it.
        clsGridEX gx;
        gx.init(grid);
        gx.setUbIsData(true);
        for (int r = 0; r < kRows; ++r)
            gx.ubRowAdd({0.0, 0.0, 0.0, 0.0});
        benchsupport::require(gx.rebindEX());
        // The result changes within a row. With zeros it is false; 1234,5 in c1 makes it true
        // while c2 is still 0, and a value in c2 makes it false again.
        gx.clmnEnbldAddEX(QStringLiteral("c1"), QStringLiteral("value(c1) > 100 AND NOT CBOOL( value(c2) )"),
                          {QStringLiteral("c3"), QStringLiteral("c4")});
        // Rows and columns count from 1 here, so kRows is the last row in the valueRC call below.
        gx.setRow(1);
        gx.setCol(1);
        grid->tableView()->setFocus();
        state.ResumeTiming();
        // Nothing moves the current cell in this loop: that is left to the Enter navigation of the
        // wrapper, whose cost is part of the measurement.
        for (int i = 0; i < kRows * kCols; ++i)
            typeCell(grid->tableView(), QStringLiteral("1.234,5"));
        benchmark::DoNotOptimize(gx.valueRC(kRows, QStringLiteral("c4")));
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_GridTypedEntry)->Unit(benchmark::kMillisecond);

// The same keys into Qt's own table over a standard item model.
void BM_GridRawEntry(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QWidget win;
        QStandardItemModel model(kRows, kCols);
        auto *view = new QTableView(&win);
        view->setModel(&model);
        view->resize(600, 400);
        win.resize(620, 420);
        win.show();
        view->setCurrentIndex(model.index(0, 0));
        view->setFocus();
        state.ResumeTiming();
        for (int i = 0; i < kRows * kCols; ++i) {
            typeCell(view, QStringLiteral("1.234,5"));
            // Qt's Enter ends the edit; move on as the grid does.
            const QModelIndex cur = view->currentIndex();
            // Numbers the cells row by row from 0. From row 0, column 3 the next is 4, which is
            // row 1, column 0. From the last cell it is 1000, and 1000 / 4 % 250 leads back to row
            // 0.
            const int next = cur.row() * kCols + cur.column() + 1;
            view->setCurrentIndex(model.index(next / kCols % kRows, next % kCols));
        }
        benchmark::DoNotOptimize(model.data(model.index(kRows - 1, kCols - 1)));
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_GridRawEntry)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return benchsupport::runPlain<QApplication>(argc, argv);
}
