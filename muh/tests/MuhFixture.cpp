/*
 * Builds a data root holding one taxpayer with a 2019 and a 2024 year file, and drives the
 * ledger's windows with simulated mouse and key input. SetUp writes the files and their firm rows;
 * mukDir and yearFileName then give the path that setFirm, choose and voucherContext use.
 * voucherContext points the shared broker state at the 2024 file, so yearExec and yearRows, which
 * use the broker's connection, come after it or another selection of the year. Dialogs are
 * answered by handlers installed in module-wide slots, which is how editVoucher gets hold of the
 * real editor window.
 */
#include "MuhFixture.h"

#include "muh/core/MdlMuhasebe_Seams.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "qxrforms/FrmQxrYeniMukellef.h"

#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/FrmMuhFisDetay.h"
#include "muh/core/MdlMuhasebe_FisIs.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "common/services/ServiceDb.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtWidgets/QWidget>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTableView>
#include "ui/grid/GridControl.h"

#include <gtest/gtest.h>

void MuhFixture::SetUp()
{
    EngineFixture::SetUp();
    // A fatal assertion leaves just the function it stands in, so a failed or skipped base setup
    // has to be detected here before going on.
    if (HasFatalFailure() || IsSkipped())
        return;
    // The windows wear the shipped theme's chrome, as the module start gives it.
    MdlCtlForm::bindThemeReceiver();
    EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    QString err;
    // The 3 and the taxpayer name must match the arguments in mukDir, which finds these files
    // again.
    ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{3, taxpayer(), 2019}, {3, taxpayer(), 2024}}, &err))
        << err.toStdString();
    for (const int y : {2019, 2024}) {
        qx::DbConnectionPtr cn = qx::DbConnection::open(mukDir() + yearFileName(y), engine());
        ASSERT_TRUE(cn);
        QString e;
        ASSERT_TRUE(ServiceDb::exec(cn,
                                    QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], "
                                                   "[İlk Yevmiye No] ) VALUES ( ?, ?, ?, 1 )"),
                                    {taxpayer(), qx::dayNumber(QDate(y, 1, 1)), qx::dayNumber(QDate(y, 12, 31))}, &e))
            << e.toStdString();
        cn->close();
    }
}

// Empty handlers replace whatever a test installed. This matters for the one from choose, which
// holds the fixture's this pointer and must not be called once the fixture is gone.
void MuhFixture::resetModuleState()
{
    MdlMuhasebe::setAccountPickHandler({});
    MdlMuhasebe::setAccountCardHandler({});
    MdlMuhasebe::setAccountDetailHandler({});
    MdlMuhasebe::setChartRepairHandler({});
    FrmQxrMukListe::setCardOpener({});
    FrmQxrYeniMukellef::setModelFirmsOpener({});
    quxor::setTaxpayerListHandler({});
    MuhRun::reset();
}

QString MuhFixture::mukDir() const
{
    // puMukDirOf_str takes no root and works from the broker's global one, so that is swapped for
    // the fixture's and put back before returning. Callers append a file name directly to the
    // result.
    const QString saved = mdlQuxorDB::puDataRoot_str();
    mdlQuxorDB::puDataRootSet(root());
    const QString d = mdlQuxorDB::puMukDirOf_str(3, taxpayer());
    mdlQuxorDB::puDataRootSet(saved);
    return d;
}

// Column name and type are pasted into the SQL because identifiers cannot be bound; the value is
// bound. The UPDATE has no WHERE, so it reaches every row of MUH_Firma.
void MuhFixture::setFirm(int year, const QString &field, const QVariant &value, const QString &type)
{
    mdlQuxorDB::APP_DBClose(0);
    qx::DbConnectionPtr cn = qx::DbConnection::open(mukDir() + yearFileName(year), engine());
    ASSERT_TRUE(cn);
    // The column may be there already; the update below is what must work.
    (void)ServiceDb::execEngine(cn, QStringLiteral("ALTER TABLE MUH_Firma ADD COLUMN \"%1\" %2").arg(field, type));
    QString e;
    ASSERT_TRUE(ServiceDb::exec(cn, QStringLiteral("UPDATE MUH_Firma SET [%1] = ?").arg(field), {value}, &e))
        << e.toStdString();
    cn->close();
}

void MuhFixture::choose(int year)
{
    // The folder is worked out when the handler runs, not when choose is called. Both arguments
    // are ignored, so every request gets the same answer.
    quxor::setTaxpayerListHandler([this, year](bool, const QString &) {
        return quxor::TaxpayerChoice{QStringLiteral("Mükellef Seçildi"), mukDir(), yearFileName(year), year,
                                       taxpayer()};
    });
}

void MuhFixture::voucherContext(const QList<std::tuple<const char *, const char *, int>> &accounts, const QString &aciklama)
{
    // Folder, file and year are set before the accounts are inserted, since yearExec writes
    // through the broker's connection.
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mukDir()));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(yearFileName(2024)));
    mdlQuxorDB::puYilSet(2024);
    MuhRun::setRights(2, 1);
    MdlQuxorGenel::APP_UserNameAta(QStringLiteral("Ali"));
    MdlMuhasebe::fisBaslikHafizaSifirla();
    for (const auto &[code, name, detail] : accounts)
        yearExec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, ?, ? )"),
                 {QString::fromUtf8(code), QString::fromUtf8(name), detail});
    // The text is captured by copy because the handler outlives this call.
    MdlMuhasebe::setFisBaslikHandler([aciklama](int, bool, MdlMuhasebe::FisBaslik &v) {
        v.tarih = QStringLiteral("15/05/2024");
        v.aciklama = aciklama;
        return true;
    });
}

void MuhFixture::yearExec(const QString &sql, const QVariantList &params)
{
    QString e;
    ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql, params, &e)) << e.toStdString();
}

bool MuhFixture::editVoucher(qint32 &id, int kind, const std::function<void(FrmMuhFisDetay &, const qx::DbConnectionPtr &)> &steps)
{
    // The handler runs inside lv_int_oldYear below, so steps and its assertions execute before
    // editVoucher returns.
    MdlMuhasebe::setFisEditorHandler([&](MdlMuhasebe::FisEditorIstek &r) {
        FrmMuhFisDetay w;
        w.setFisRowId(r.fisRowId);
        w.setFisTip(r.fisTip);
        w.setTempDB(r.tempDB);
        w.setMainDB(r.mainDB);
        w.open();
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
        steps(w, r.tempDB);
        // The steps may have closed the window themselves. The RowID is read after closing, while
        // the window object still exists.
        if (w.isVisible())
            w.close();
        r.fisRowId = w.fisRowId();
    });
    return MdlMuhasebe::lv_int_oldYear(kind, id);
}

void saveScreenshot(QWidget *w, const QString &name)
{
    const QString build = qEnvironmentVariable("QUXOR_BUILD_DIR");
    // An unset and an empty variable both fall back to the compiled-in folder.
    const QString dir = build.isEmpty() ? QStringLiteral(QUXOR_SCREENSHOT_DIR) : build + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name);
}

QModelIndex cellIndex(GridControl &g, int pos, const QString &key)
{
    return g.model()->index(g.modelRowOf(pos), g.viewIndexOf(g.columns().item(key)));
}
void typeInto(GridControl &g, int pos, const QString &key, const QString &text)
{
    QTableView *v = g.tableView();
    const QModelIndex ix = cellIndex(g, pos, key);
    // A cell outside the viewport has a rectangle outside it too, and the click would miss.
    v->scrollTo(ix);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
    // The click may already have started editing; F2 is sent just when it has not.
    if (g.editMode() == 0)
        QTest::keyClick(v, Qt::Key_F2);
    QLineEdit *le = nullptr;
    for (QLineEdit *e : v->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            le = e;
    if (!le)
        return;
    // Clearing first means an empty text commits an empty cell.
    le->selectAll();
    QTest::keyClick(le, Qt::Key_Backspace);
    typeChars(le, text);
    QTest::keyClick(le, Qt::Key_Return);
    QApplication::processEvents();
}

void typeChars(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        // The key code is 0 and the character travels as the event's text, which is what a line
        // edit inserts, so no key mapping is needed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

void typeCardLine(GridCardView *card, int line, const QString &text)
{
    QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(line).center());
    QWidget *ed = card->editor();
    ASSERT_NE(ed, nullptr) << line;
    // The keys must reach the inner line edit: an editable combo box hands over its own, another
    // composite editor is searched for a child. A combo box without one gets the keys itself.
    if (auto *combo = qobject_cast<QComboBox *>(ed); combo && combo->lineEdit())
        ed = combo->lineEdit();
    if (auto *le = ed->findChild<QLineEdit *>(); le && !qobject_cast<QLineEdit *>(ed))
        ed = le;
    if (auto *le = qobject_cast<QLineEdit *>(ed))
        le->selectAll();
    // "Kasa" goes through keyClicks; "Örnek" starts with code 214 and goes through typeChars. An
    // empty text sends no characters, so the selected old text stays.
    bool ascii = true;
    for (const QChar ch : text)
        ascii = ascii && ch.unicode() < 128;
    if (ascii)
        QTest::keyClicks(ed, text);
    else
        typeChars(ed, text);  // QTest knows no key for a Turkish letter
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
}

// Rows (1, a) and (2, null) give "1|a;2|". No rows give an empty string, as does a single row with
// one null field. Separators inside values are not escaped.
QString yearRows(const QString &sql, const QVariantList &params)
{
    const ServiceDb::Rows r = ServiceDb::query(mdlQuxorDB::puCn_ado(1), sql, params);
    // A fatal assertion cannot be used in a function that returns a value, so a failed query is
    // recorded and the caller continues.
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    QStringList out;
    for (const QVariantList &row : r.rows) {
        QStringList f;
        for (const QVariant &v : row)
            f << v.toString();
        out << f.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}
