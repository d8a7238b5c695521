// Mode 2 of the journal wizard window: "E-Defter Durum Sorgulama".

#include "muh/transfer/FrmMuhXMLAlVer.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/core/MdlMuhasebe_EDefterDurum.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlQuxorForm_Dpane.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QCursor>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kDrmSection = QStringLiteral("Muhasebe\\Transfer\\E-Defter Durum");
const QString kDrmQuery = QStringLiteral("keyEdefterSorgu");
const QString kDrmCaption = QStringLiteral("E-Defter Durum Sorgulama");

// An invalid or null firm value becomes an empty string, so the callers can test with isEmpty or
// pass it on without looking at the variant.
QString drmFirmText(const char *field)
{
    const QVariant v = MdlQuxorGenel::firmValue(QString::fromUtf8(field));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

}  // namespace

// Builds the status window in place of the wizard. The grid and the log box must exist before
// prDurumDpaneInit docks them, and the signals are joined before the first prDurumGridRead.
void FrmMuhXMLAlVer::durumLoad()
{
    companion_ = new clsQuxorForm(this);
    // The menu has a single entry whose key is kDrmQuery; BeforeMenuShow and durumMenuClick find
    // it by that same key.
    chrome_->setMenuText(QStringLiteral("Portaldan Sorgula,") + kDrmQuery + QStringLiteral(",,0,0,0,-1,-1,0,0"));
    companion_->init(chrome_, kDrmSection);
    tabs_->hide();
    wiz_->hide();
    chrome_->setCaption(kDrmCaption);
    chrome_->setButtonMenu(true);
    chrome_->InitMenu();
    setWindowTitle(kDrmCaption);

    gridDurum_ = new GridControl;
    gridDurum_->setObjectName(QStringLiteral("cGridDurum1"));
    logBox_ = new QWidget;
    logBox_->setObjectName(QStringLiteral("CtlContainer1"));
    log_ = new QPlainTextEdit(logBox_);
    log_->setObjectName(QStringLiteral("CodeMax1"));
    log_->setReadOnly(true);
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *lay = new QVBoxLayout(logBox_);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(log_);

    gridDurum_->setDataMode(99);
    gxDurum_ = new clsGridEX(this);
    gxDurum_->init(gridDurum_, nullptr, this);
    gxDurum_->setFormChrome(chrome_);
    gxDurum_->setAllowEdit(false);

    prDurumDpaneInit();
    // The log pane follows the grid's row: moving to another month shows that month's stored text
    // without asking the integrator.
    connect(gxDurum_, &clsGridEX::rowChange, this, [this](int) { durumShowLog(); });
    connect(gxDurum_, &clsGridEX::popupMenuShow, this, [this](int, int, int) {
        if (gxDurum_->rowCount() <= 0)
            return;
        // The cursor's screen position is mapped into this window, since showMenu is given window
        // coordinates here. An empty list opens no menu.
        const QPoint at = mapFromGlobal(QCursor::pos());
        chrome_->showMenu(at.x(), at.y());
    });
    // The entry's state is worked out each time the menu opens, so it follows the row count left
    // by the last read.
    connect(chrome_, &CtlForm::BeforeMenuShow, this, [this] {
        companion_->Menu_SetProp(1, kDrmQuery, gxDurum_->rowCount() > 0);
    });
    connect(chrome_, &CtlForm::MenuClick, this, [this](const QString &key, int) { durumMenuClick(key); });

    prDurumGridRead();
    durumResize();
    chrome_->refresh();
}

// Docks the grid above and the log box below it, then lays a kept arrangement over that default.
// Both panes must be created before loadStateFromString, which can only arrange panes that are
// there.
void FrmMuhXMLAlVer::prDurumDpaneInit()
{
    QX_TRACE("FrmMuhXMLAlVer", "prDurumDpaneInit");
    dpane_ = new DockingPane(content_);
    dpane_->setObjectName(QStringLiteral("DPane"));
    dpane_->setClientHidden(true);
    companion_->Init_DPane(dpane_, kDrmSection + QStringLiteral("\\DPane"));
    QDockWidget *top = dPaneCreate(dpane_, DockingPane::DockTop, gridDurum_, DockingPane::NoCloseable,
                                   QStringLiteral("E-Defter"), nullptr, 1);
    dPaneCreate(dpane_, DockingPane::DockBottom, logBox_, DockingPane::NoCloseable, QStringLiteral("Durum"), top, 2);
    const QString saved = companion_->DPaneRead();
    if (!saved.isEmpty())
        (void)dpane_->loadStateFromString(saved);  // none kept, or damaged: the default arrangement
    dpane_->show();
}

// Reads the status record into the grid again and puts the column settings back, as a rebind may
// have made the columns anew. It ends in durumShowLog so the log matches the row now current.
void FrmMuhXMLAlVer::prDurumGridRead()
{
    QX_TRACE("FrmMuhXMLAlVer", "prDurumGridRead");
    const int keep = gxDurum_->row();
    (void)gxDurum_->rebindEX(MdlMuhasebe::prDurumCsv_obj(MdlMuhasebe::eDefterDurumKaydi_str()), QString(), false);  // the grid named its failure; the list stays as it was
    gxDurum_->setAllowEdit(false);
    // The table's columns: the reference and the log stay hidden.
    const struct {
        const char *key, *caption;
        bool visible;
    } columns[] = {{"id", "id", false}, {"date1", "İlk Tarih", true}, {"date2", "Son Tarih", true}, {"csvData", "csvData", false}};
    // A column the record does not bring is passed over, so a record without rows or columns needs
    // no case of its own.
    for (const auto &c : columns)
        if (GridColumn *col = gridDurum_->columns().item(QString::fromUtf8(c.key))) {
            col->setCaption(QString::fromUtf8(c.caption));
            col->setEditType(GridCodes::EditNone);
            col->setVisible(c.visible);
            if (c.visible)
                col->setWidth(1800);
        }
    // Rows count from 1. With keep 5 and 3 rows left the row becomes 3; with keep 0, as on the
    // first read, it becomes 1.
    if (gxDurum_->rowCount() > 0)
        gxDurum_->setRow(qBound(1, keep, gxDurum_->rowCount()));
    durumShowLog();
}

// Takes the text from the hidden csvData column of the current row. No row, a row past the end or
// a null value empties the pane, so no other month's log stays in view.
void FrmMuhXMLAlVer::durumShowLog()
{
    if (!log_)
        return;
    const int r = gxDurum_->row();
    const QVariant v = r > 0 && r <= gxDurum_->rowCount() ? gxDurum_->valueRC(r, QStringLiteral("csvData")) : QVariant();
    log_->setPlainText(v.isValid() && !v.isNull() ? v.toString() : QString());
}

// Runs the query for the current row. An integrator without a known end point, or no current row,
// ends it silently before anything is sent.
void FrmMuhXMLAlVer::durumMenuClick(const QString &key)
{
    if (key != kDrmQuery || gxDurum_->rowCount() <= 0)
        return;
    const QString endPoint = MdlMuhasebe::eDefterDurumEndPoint_str(drmFirmText("fld_00_edefterEntegratoræ"));
    if (endPoint.isEmpty())
        return;
    const int r = gxDurum_->row();
    if (r <= 0)
        return;
    const QVariant id = gxDurum_->valueRC(r, QStringLiteral("id"));
    prEdfDurumSorgu(endPoint, id.isValid() && !id.isNull() ? id.toString() : QString());
}

// Sends the query with the firm's user name and password, then reads the list again only if the
// answer changed the stored record. The message comes last, over the refreshed list.
void FrmMuhXMLAlVer::prEdfDurumSorgu(const QString &endPoint, const QString &reference)
{
    QX_TRACE("FrmMuhXMLAlVer", "prEdfDurumSorgu");
    // The firm values hold the password deciphered.
    QString password = drmFirmText("fld_00_edefterPasswordæ");
    const auto res = MdlMuhasebe::puEDefterDurumSorgu(endPoint, drmFirmText("fld_00_edefterUsernameæ"), password, reference);
    password.fill(QLatin1Char(' '));
    if (res.recordChanged) {
        if (res.status == 2)
            log_->clear();
        // The new log text reaches the pane through this read, which finishes by showing the
        // current row's csvData.
        prDurumGridRead();
    }
    // An answer of blanks only shows no box. The box has a timeout of 2 seconds.
    if (!res.message.trimmed().isEmpty()) {
        qx::MessageRequest m;
        m.text = res.message.trimmed();
        m.title = kDrmCaption;
        m.icon = qx::IconNone;
        m.timeoutSeconds = 2;
        m.source = QStringLiteral("FrmMuhXMLAlVer");
        qx::showMessage(m);
    }
}

// The dock pane is a child of content_, so it starts at 0,0 while content_ takes the frame's
// offset. Sizes below zero are cut to zero. Without a dock pane, as in the other modes, there is
// nothing to do.
void FrmMuhXMLAlVer::durumResize()
{
    if (!dpane_)
        return;
    const int fw = chrome_->FrameWidth(), fh = chrome_->FrameHeight();
    content_->setGeometry(chrome_->FrameLeft(), chrome_->FrameTop(), qMax(0, fw), qMax(0, fh));
    dpane_->setGeometry(0, 0, qMax(0, fw), qMax(0, fh));
}

// Keeps the pane arrangement under the same section path that prDurumDpaneInit hands to the
// companion, so both must change together.
void FrmMuhXMLAlVer::durumClose()
{
    if (dpane_)
        MdlQuxorForm::gs_xxx_dpaneSave(kDrmSection + QStringLiteral("\\DPane"), QStringLiteral("LayoutFile"), dpane_);
}
