/*
 * Runs one modal dialog that either lets the user pick a name from a list of files or shows a web
 * page. The constructor builds the frame and a hidden grid with its buttons; load() runs once,
 * from exec() or from the first show, and only there are the kind, title, folder, pattern and
 * address put to use, so the setters must be called before exec(). TAMAM, Enter and a double click
 * end in choose(), the ways of leaving end in cancel(), and both finish through done(), which ends
 * the modal run exec() started. The opener reads Sonuc() after exec() returns.
 */
#include "qxrforms/FrmQxrSecim.h"

#include "qxrforms/core/FileChoiceList.h"

#include "common/formats/FormatsSettings.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Utilities.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/web/CtlWebBrowser.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUrl>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QPushButton>

namespace {

// Twips of the designed layout in pixels.
constexpr int secGap = 3;     // 45 twips
constexpr int secBottom = 9;  // 135 twips
// There are 15 twips to a pixel here, so 4005 / 15 = 267.
constexpr int secMinSide = 267;  // 4005 twips

// Key of the one column: the constructor adds it, layoutContent() widens it and choose() reads the
// chosen name through it, so all three must use the same text.
const QString secColumn = QStringLiteral("Adı");

}  // namespace

FrmQxrSecim::FrmQxrSecim(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmQxrSecim"));
    setModal(true);
    resize(360, 420);
    chrome_ = new CtlForm(this);
    chrome_->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("........... Seçiniz")},
                             {QStringLiteral("StartupPosition"), 2},
                             {QStringLiteral("Sizable"), true},
                             {QStringLiteral("SBarVisible"), true},
                             {QStringLiteral("ButtonMenu"), false},
                             {QStringLiteral("ButtonMin"), false},
                             {QStringLiteral("ButtonMaxNorm"), false},
                             {QStringLiteral("MinWidth"), secMinSide},
                             {QStringLiteral("MinHeight"), secMinSide}});
    content_ = new QWidget(this);
    grid_ = new GridControl(content_);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    grid_->setDataMode(99);
    grid_->hide();
    GridColumn *c = grid_->columns().add(secColumn);
    c->setCaption(QStringLiteral("Dosyalar"));
    c->setDataField(secColumn);
    c->setCardCaption(true);
    c->setEditType(GridCodes::EditNone);
    // Column widths are given in twips, so the 320 pixels are multiplied by 15.
    c->setWidth(320 * 15);
    cmdTamam_ = new QPushButton(QStringLiteral("TAMAM"), content_);
    cmdTamam_->setObjectName(QStringLiteral("CmdTamam"));
    // A push button in a QDialog is auto-default unless told otherwise and would take Enter for
    // itself; Enter belongs to the list's key handler.
    cmdTamam_->setAutoDefault(false);
    cmdTamam_->hide();
    cmdVazgec_ = new QPushButton(QStringLiteral("Vazgeç"), content_);
    cmdVazgec_->setObjectName(QStringLiteral("CmdVazgec"));
    cmdVazgec_->setAutoDefault(false);
    cmdVazgec_->hide();
    gx_ = new clsGridEX(this);
    connect(cmdTamam_, &QPushButton::clicked, this, &FrmQxrSecim::choose);
    connect(cmdVazgec_, &QPushButton::clicked, this, &FrmQxrSecim::cancel);
    connect(chrome_, &CtlForm::CloseClick, this, &FrmQxrSecim::cancel);
    connect(chrome_, &CtlForm::Resize, this, &FrmQxrSecim::layoutContent);
}

FrmQxrSecim::~FrmQxrSecim() = default;

QString FrmQxrSecim::defaultHomeAddress()
{
    // A missing or blank setting, such as two spaces, trims to nothing and gives the built-in
    // address.
    const QString v = qx::formats::settingValue(QStringLiteral("WebApi"), QStringLiteral("MakerSite")).trimmed();
    return v.isEmpty() ? QStringLiteral("https://www.quxor.com.tr") : v;
}

QString FrmQxrSecim::addressPageAddress()
{
    const QString v = qx::formats::settingValue(QStringLiteral("WebApi"), QStringLiteral("AdresDogrulama")).trimmed();
    return v.isEmpty() ? QStringLiteral("https://adres.nvi.gov.tr/VatandasIslemleri/AdresSorgu") : v;
}

int FrmQxrSecim::exec()
{
    // Loading here has the window complete before the modal run; the later call from showEvent()
    // returns at once.
    load();
    setResult(QDialog::Rejected);
    modal_.run(this);
    return result();
}

void FrmQxrSecim::done(int r)
{
    // The result is stored before the modal run is ended, so exec() reads the final value.
    QDialog::done(r);
    modal_.end();
}

void FrmQxrSecim::showEvent(QShowEvent *e)
{
    load();
    QDialog::showEvent(e);
}

void FrmQxrSecim::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layoutContent();
}

void FrmQxrSecim::load()
{
    if (loaded_)
        return;
    // Set before the work starts, so a nested call cannot create the companion or connect the
    // signals twice.
    loaded_ = true;
    QX_TRACE("FrmQxrSecim", "Form_Load");
    companion_ = new clsQuxorForm(this);
    const bool web = formTip_ == WebPage;
    companion_->init(chrome_, mdldftrbynconst::gf_str_moduleName()
                                  + (web ? QStringLiteral("\\Araçlar\\Seçim\\Web") : QStringLiteral("\\Araçlar\\Seçim\\Rpr")));
    if (web) {
        browser_ = new CtlWebBrowser(content_);
        browser_->setObjectName(QStringLiteral("WebBrowser1"));
        browser_->show();
    } else {
        grid_->show();
        cmdTamam_->show();
        cmdVazgec_->show();
        gx_->init(grid_, nullptr, this);
        gx_->setFormChrome(chrome_);
        grid_->setAllowEdit(false);
        grid_->setAllowAddNew(false);
        grid_->setAllowDelete(false);
        connect(gx_, &clsGridEX::dblClickCell, this, &FrmQxrSecim::choose);
        connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
            if (*key == 13 && *shift == 0) {
                *key = 0;
                // Queued, so that the dialog closes after the grid has finished handling the key
                // and not in the middle of it.
                QMetaObject::invokeMethod(this, &FrmQxrSecim::choose, Qt::QueuedConnection);
            }
        });
    }
    // After loading.
    if (!title_.isEmpty())
        chrome_->setCaption(title_);
    // Read back from the frame, so both titles agree whether or not the opener gave one.
    setWindowTitle(chrome_->caption());
    if (web) {
        // fromUserInput also accepts an address written without its scheme.
        const QString address = url_.trimmed().isEmpty() ? defaultHomeAddress() : url_.trimmed();
        browser_->webObject()->load(QUrl::fromUserInput(address));
    } else {
        fillList();
    }
    // Must follow the creation of browser_, because layoutContent() chooses its branch by that
    // pointer.
    layoutContent();
    if (web)
        browser_->setFocus();
    else
        grid_->setFocus();
}

void FrmQxrSecim::fillList()
{
    gx_->ubErase();
    for (const QString &name : FileChoiceList::names(filePath_, pattern_))
        gx_->ubRowAdd({name});
    gx_->setItemCount(gx_->ubItemCount());
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // Rows count from 1. Selecting the first lets Enter or TAMAM work without a click in the list.
    if (gx_->rowCount() > 0)
        gx_->setRow(1);
    cmdTamam_->setEnabled(gx_->rowCount() > 0);
}

void FrmQxrSecim::layoutContent()
{
    content_->setGeometry(chrome_->FrameLeft(), chrome_->FrameTop(), chrome_->FrameWidth(), chrome_->FrameHeight());
    const int fw = chrome_->FrameWidth(), fh = chrome_->FrameHeight();
    if (browser_) {
        browser_->setGeometry(secGap, secGap, qMax(0, fw - 2 * secGap), qMax(0, fh - 2 * secGap));
        return;
    }
    // With a frame of 360 by 380, a button height of 24 and a width of 90, the grid is 354 by 344,
    // Vazgeç stands at x 267 and TAMAM at x 174, both at y 350. The column becomes (354 - 24) * 15
    // = 4950 twips.
    const int bh = cmdVazgec_->sizeHint().height();
    const int bw = qMax(90, cmdVazgec_->sizeHint().width());
    const int gw = qMax(0, fw - 2 * secGap), gh = qMax(0, fh - secGap - bh - secBottom);
    grid_->setGeometry(secGap, secGap, gw, gh);
    // The one column takes the list's width, less room for its scroll bar.
    if (GridColumn *c = grid_->columns().item(secColumn))
        c->setWidth(qMax(60, gw - 24) * 15);
    cmdVazgec_->setGeometry(secGap + gw - bw, secGap + gh + secGap, bw, bh);
    cmdTamam_->setGeometry(secGap + gw - 2 * bw - secGap, secGap + gh + secGap, bw, bh);
}

void FrmQxrSecim::choose()
{
    // Enter and a double click come here without passing the button, so its disabled state and the
    // selected row are tested again.
    if (formTip_ != FileList || !cmdTamam_->isEnabled() || gx_->rowCount() == 0 || gx_->row() <= 0)
        return;
    QX_TRACE("FrmQxrSecim", "CmdTamam_Click");
    sonuc_ = gx_->valueC(secColumn).toString();
    hide();
    done(QDialog::Accepted);
}

void FrmQxrSecim::cancel()
{
    QX_TRACE("FrmQxrSecim", "CmdVazgec_Click");
    // Leaves nothing from an earlier choice for the opener to read.
    sonuc_.clear();
    if (isVisible())
        hide();
    done(QDialog::Rejected);
}

// QDialog turns Esc into reject(). cancel() ends through done() and not through reject(), so the
// two do not call each other in a circle.
void FrmQxrSecim::reject() { cancel(); }

QString FrmQxrSecim::chooseFile(const QString &folder, const QString &pattern, const QString &title, QWidget *parent)
{
    // Without a parent the main window is used; if that is no widget, the cast gives null and the
    // dialog has no parent.
    if (!parent)
        parent = qobject_cast<QWidget *>(MdlQuxorGenel::puAnaForm_obj());
    FrmQxrSecim w(parent);
    w.setFormTip(FileList);
    w.setFilePath(folder);
    w.setPattern(pattern);
    w.setTitle(title);
    w.exec();
    // A choice made while the module is being left is not taken.
    return MdlCtlForm::puQuit_bln() ? QString() : w.Sonuc();
}

void FrmQxrSecim::bind()
{
    MdlQuxorGenel::setTemplateChoiceHandler(
        [](const QString &folder, const QString &pattern, const QString &title) { return chooseFile(folder, pattern, title); });
    // The companion's template switch takes the same road.
    clsQuxorForm::setReportFileChooser(&MdlQuxorGenel::gf_str_SelectRprtFile);
    // Each call builds a new window, since load() runs once per object and would not open a second
    // address.
    MdlQuxorGenel::setAddressPageHandler([] {
        FrmQxrSecim w(qobject_cast<QWidget *>(MdlQuxorGenel::puAnaForm_obj()));
        w.setFormTip(WebPage);
        w.setTitle(QStringLiteral("Adres Bilgileri"));
        w.setURL(addressPageAddress());
        w.exec();
    });
}

#include "moc_FrmQxrSecim.cpp"
