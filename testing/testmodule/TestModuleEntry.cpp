// The test module: a plugin entered through the real start contract, which
// chooses a taxpayer of the fixture data root, shows a main window with its
// chrome, menu, task panel and docking panes, and switches modules.

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MdlReg.h"
#include "common/services/MdlNewWQKur.h"
#include "common/services/MdlQuxorForm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ModuleEntry.h"
#include "testing/testmodule/FixtureUsersDocument.h"
#include "testing/testmodule/FrmTest.h"
#include "testing/testmodule/TestModuleProbe.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/services/ModuleRun.h"
#include "ui/services/ModuleWindows.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <memory>

namespace {

// Installed on the application object, it sees the events of all widgets in the GUI thread and
// notes the names of hidden top-level windows of this module. It returns false throughout, so it
// only observes and no event is swallowed.
class HideRecorder : public QObject
{
public:
    QStringList hidden;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Hide && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow()
            && o->objectName().startsWith(QLatin1String("FrmTest_")))
            hidden.append(o->objectName());
        return false;
    }
};

class TestModuleWindows : public quxor::ModuleWindows
{
public:
    // "*" takes the first folder found, an empty string chooses none, and other text must occur in
    // the folder's name.
    QString choice = QStringLiteral("*");
    QString caption;

    int moduleKind() const override { return 3; }
    QDialog *createMainWindow() override { return new FrmTest_Ana; }
    CtlForm *chromeOf(QWidget *window) const override
    {
        if (auto *a = qobject_cast<FrmTest_Ana *>(window))
            return a->CtlForm1;
        if (auto *b = qobject_cast<FrmTest_Alt *>(window))
            return b->CtlForm1;
        return nullptr;
    }
    // Chooses without asking the user: the first matching folder, then the first year file listed
    // in it. Each way out without a choice returns an empty string and leaves changed false;
    // success returns the caption. The mode is ignored.
    QString mukellefDegistir(bool &changed, int mode) override
    {
        changed = false;
        if (choice.isEmpty())
            return QString();
        const QString moduleDir = mdlQuxorDB::puModulDir_str(3);
        QStringList folders;
        // Folders beginning with "_" hold the module's templates.
        for (const QString &f : DbFiles::folders(moduleDir))
            if (!f.startsWith(QLatin1Char('_')))
                folders << f;
        // filter matches substrings, so "demo" also keeps "demo2", and the first one left is
        // taken.
        if (choice != QLatin1String("*"))
            folders = folders.filter(choice);
        if (folders.isEmpty())
            return QString();
        const QString folder = moduleDir + folders.front() + QLatin1Char('/');
        const QStringList years =
            DbFiles::list(folder, {QStringLiteral("####") + mdlQuxorDB::puModulDbFile_str(3)});
        if (years.isEmpty())
            return QString();
        // Read before the setters run, since they replace the current folder and file; choosing
        // the same pair again therefore leaves changed false.
        const QString before = mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str();
        if (!mdlQuxorDB::puMukDirSet(folder) || !mdlQuxorDB::puMukDosSet(years.front()))
            return QString();
        changed = before != mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str();
        // Drops the part after the last dot: folder "demo.7" in year 2024 becomes "demo - 2024". A
        // name without a dot leaves the first half empty.
        caption = folders.front().section(QLatin1Char('.'), 0, -2) + QStringLiteral(" - ")
                + QString::number(mdlQuxorDB::puYil_int());
        return caption;
    }
};

// Q_INTERFACES lists both interfaces so that qobject_cast can reach either from the plugin's root
// object. The taxpayer choice and the message script persist from one entry to the next, while the
// caption and the run record are renewed.
class CLSQUXOR_Test : public QObject, public quxor::ModuleEntry, public quxor::testing::TestModuleProbe
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuxorModuleEntry_iid FILE "quxor_module.json")
    Q_INTERFACES(quxor::ModuleEntry quxor::testing::TestModuleProbe)

public:
    int moduleEntry(const QString &startKey, const QVariantList &params) override
    {
        // Set before the module runs, so that user lookups during the start already read the
        // fixture file.
        MdlNewWQKur::setUsersDocumentReader(std::make_shared<FixtureUsersDocument>());
        HideRecorder recorder;
        qApp->installEventFilter(&recorder);
        // Cleared so that a run that chooses no taxpayer does not report the caption of the run
        // before.
        windows_.caption.clear();
        // Stays -1 if runModule never writes a start result.
        int start = -1;
        const int code = quxor::runModule(windows_, startKey, params, &start);
        // The recorder is a local object, so it is taken off before it goes out of scope; windows
        // hidden after this point are not recorded.
        qApp->removeEventFilter(&recorder);
        // Copies the state as the run left it, so lastRun keeps answering from this record until
        // the next entry.
        run_ = {{QStringLiteral("startResult"), start},
                {QStringLiteral("hidden"), recorder.hidden},
                {QStringLiteral("userName"), MdlQuxorGenel::APP_UserName()},
                {QStringLiteral("usersDocument"), MdlNewWQKur::WQKur_Path()},
                {QStringLiteral("settingsRoot"), MdlReg::settingsRoot()},
                {QStringLiteral("sockActive"), MdlQuxorForm::puSockActive_bln()},
                {QStringLiteral("caption"), windows_.caption}};
        return code;
    }

    void scriptMessages(const QList<int> &answers) override
    {
        // The boxes nest: the old one goes before the new one is made.
        script_.reset();
        script_ = std::make_unique<MdlWQForm::ScriptedMsgBox>();
        for (int a : answers)
            script_->answer(a);
    }
    // Empty until scriptMessages has been called. The script outlives the run, so the boxes can be
    // read afterwards; a new script starts a new list.
    QStringList shownMessages() const override
    {
        QStringList out;
        if (script_)
            for (const MdlWQForm::MsgBoxCall &c : script_->calls())
                out << QStringLiteral("%1|%2|%3|%4|%5").arg(c.title, c.content).arg(c.type).arg(c.icons).arg(c.defButton);
        return out;
    }
    // Takes effect the next time mukellefDegistir is called, not in a window already open.
    void setTaxpayerChoice(const QString &folderName) override { windows_.choice = folderName; }
    QVariantMap lastRun() const override { return run_; }

private:
    TestModuleWindows windows_;
    std::unique_ptr<MdlWQForm::ScriptedMsgBox> script_;
    QVariantMap run_;
};

}  // namespace

#include "TestModuleEntry.moc"
