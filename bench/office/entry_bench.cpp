// Module entry on the big office: the general-ledger main window opened for a
// taxpayer of the office and shown offscreen, up to its first paint. The
// taxpayer is chosen as the list hands it over (folder, year file, year);
// every iteration takes the next taxpayer, whose year file this run has not
// opened yet, as a user entering the module for another taxpayer. The list's
// own rebuild is the start's benchmark (start_bench). Beside it, an empty
// top-level window of the same size up to its first paint: what showing any
// window costs here. QUXOR_BENCH_OFFICE_TAXPAYERS sets the office's size.
#include "BigOffice.h"

#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"

#include "bench/support/BenchSupport.h"
#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QTemporaryDir &benchDir()
{
    static QTemporaryDir d;
    return d;
}

bigoffice::Size officeSize() { return bigoffice::sizeFromEnvironment(); }

QString officeRoot() { return QDir(benchDir().path()).filePath(QStringLiteral("ofis")) + QLatin1Char('/'); }

// Builds the office once and prepares the module's library as its start
// does; empty when ready, else the reason.
const QString &office()
{
    static const QString why = [] {
        QString err;
        QDir().mkpath(officeRoot());
        mdldftrbynconst::setModuleKind(3);
        mdlQuxorDB::setModuleKind(3);
        mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
        ServiceDb::setEngine(qx::DbEngine::Sqlite);
        qx::DbConnection::setDataRoot(officeRoot());
        if (!bigoffice::make(officeRoot(), officeSize(), &err))
            return err.isEmpty() ? QStringLiteral("office not made") : err;
        mdlQuxorDB::puDataRootSet(officeRoot());
        mdlQuxorDB::setTempRoot(QDir(benchDir().path()).filePath(QStringLiteral("tmp")));
        MuhRun::reset();
        MuhRun::setRights(31, 1);
        MdlCtlForm::bindThemeReceiver();
        // True when no theme was loaded.
        if (MdlQuxorGenel::Theme_Load(false))
            return QStringLiteral("the shipped theme did not load");
        return QString();
    }();
    return why;
}

// Counts the paint events a widget gets.
class PaintSpy : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

bool waitForPaint(QWidget *w, PaintSpy &spy)
{
    QElapsedTimer t;
    t.start();
    while (spy.paints == 0 && t.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return spy.paints > 0 && w->isVisible();
}

void BM_MuhModuleEntry(benchmark::State &state)
{
    if (!office().isEmpty()) {
        state.SkipWithError(qPrintable(office()));
        return;
    }
    const bigoffice::Size size = officeSize();
    const int year = size.firstYear + size.years - 1;
    int next = 0;
    MdlWQForm::ScriptedMsgBox box;  // a message would stop the entry: it is counted, not waited for
    for (auto _ : state) {
        state.PauseTiming();
        const QString code = bigoffice::code(next++ % size.taxpayers);
        mdlQuxorDB::APP_DBClose(0);
        quxor::setTaxpayerListHandler([code, year](bool, const QString &) {
            return quxor::TaxpayerChoice{QStringLiteral("Mükellef Seçildi"), mdlQuxorDB::puMukDirOf_str(3, code),
                                           QString::number(year) + QStringLiteral("muh.wdb"), year, code};
        });
        PaintSpy spy;
        state.ResumeTiming();

        auto *main = new FrmMuh_Ana();
        bool changed = false;
        const QString caption = MuhMukellef::gsMukellef_Degistir(changed, 0, main);
        main->setStatusCaption(caption);
        main->installEventFilter(&spy);
        main->show();
        const bool painted = waitForPaint(main, spy);

        state.PauseTiming();
        delete main;
        if (caption.isEmpty() || !painted) {
            state.SkipWithError(caption.isEmpty() ? "no taxpayer opened" : "no paint");
            break;
        }
        state.ResumeTiming();
    }
    quxor::setTaxpayerListHandler({});
    mdlQuxorDB::APP_DBClose(0);
    state.counters["messages"] = box.count();
}

void BM_EmptyWindowFirstPaint(benchmark::State &state)
{
    QSize size(1024, 768);
    {
        FrmMuh_Ana probe;
        size = probe.size();
    }
    for (auto _ : state) {
        PaintSpy spy;
        auto *w = new QWidget();
        w->resize(size);
        w->installEventFilter(&spy);
        w->show();
        const bool painted = waitForPaint(w, spy);
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
        if (!painted) {
            state.SkipWithError("no paint");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_MuhModuleEntry)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_EmptyWindowFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    // The settings of this run stay in its own folder.
    for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(v, QDir(benchDir().path()).filePath(QString::fromLatin1(v)).toUtf8());
    return benchsupport::run<QApplication>(argc, argv);
}
