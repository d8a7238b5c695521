/*
 * Runs a PDF viewer widget around one QPdfDocument, with toolbars, an outline tree and a stack
 * showing either the QPdfView or a rendered picture of a turned page. Toolbar actions and the two
 * edit boxes go through execute to run, which changes page_, zoom_, flags_ or rotation_ and lets
 * applyView push that state into the view. viewChanged works the other way and refreshes the boxes
 * and navigation buttons. fileOpen loads a document or a placeholder; openFile_ is empty unless a
 * real document is shown, and printing, saving and mailing depend on that. Settings live in
 * design_, seeded from designKeys.
 */
#include "ui/pdf/pdfwiever.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/Messages.h"
#include "reports/MdlFastReport.h"
#include "ui/forms/WindowKit.h"
#include "ui/forms/clsPrinters.h"
#include "ui/pdf/PdfViewRules.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtPdf/QPdfBookmarkModel>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfDocumentRenderOptions>
#include <QtPdf/QPdfPageNavigator>
#include <QtPdfWidgets/QPdfView>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <functional>

namespace {

// One setting: its name in design_, its key in the saved bag and its default. The two names may
// differ in case, as SBarVisible and sbarVisible do, so the bag is searched by bagKey and design_
// by name.
struct DesignKey
{
    const char *name;
    const char *bagKey;
    QVariant fallback;
};

// This list is the whole set of accepted settings, since setDesignValue drops a name that design_
// was not seeded with. The TB names are also put together at run time from ToolbarDef::key; a
// Visible name that no longer matches reads as an invalid QVariant, which counts as false and
// hides the bar.
const QList<DesignKey> &designKeys()
{
    static const QList<DesignKey> keys{
        {"tbarVisible", "tbarVisible", true},
        {"SBarVisible", "sbarVisible", false},
        {"sbarPaneFileVisible", "sbarPaneFileVisible", true},
        {"outlineVisible", "OutlineVisible", true},
        {"cmdVisibleOpen", "cmdVisibleOpen", false},
        // Ours: the office build has no mail and hides the command.
        {"cmdVisibleMail", "cmdVisibleMail", true},
        {"fileEmpty", "fileEmpty", QString()},
        {"fileError", "fileError", QString()},
        {"fileNotfound", "fileNotfound", QString()},
        {"fileIni", "fileIni", QString()},
        {"CBarTheme", "CBarTheme", 0},
        {"TBstandardVisible", "TBstandardVisible", true},
        {"TBpageExplorerVisible", "TBpageExplorerVisible", true},
        {"TBpageLayoutVisible", "TBpageLayoutVisible", true},
        {"TBrotateVisible", "TBrotateVisible", true},
        {"TBcursorVisible", "TBcursorVisible", true},
        {"TBzoomVisible", "TBzoomVisible", true},
        {"TBstandardCustomize", "TBstandardCustomize", true},
        {"TBpageExplorerCustomize", "TBpageExplorerCustomize", true},
        {"TBpageLayoutCustomize", "TBpageLayoutCustomize", true},
        {"TBrotateCustomize", "TBrotateCustomize", true},
        {"TBcursorCustomize", "TBcursorCustomize", true},
        {"TBzoomCustomize", "TBzoomCustomize", true},
        {"mailServer", "mailServer", QString()},
        {"mailUser", "mailUser", QString()},
        {"mailGoAdr", "mailGoAdr", QString()},
        {"mailComeAdr", "mailComeAdr", QString()},
        {"mailSubject", "mailSubject", QString()},
        {"mailText", "mailText", QString()},
        {"mailAttachName", "mailAttachName", QString()},
        {"mailPort", "mailPort", 587},
        {"Version", "version", 0},
        {"CBarCustomization", "CBarCustomization", false},
    };
    return keys;
}

struct ToolbarDef
{
    int id;
    const char *title;
    const char *key;  // TB<key>Visible / TB<key>Customize
    // Ids in button order. Two of them, 1030 and 1034, have no CommandDef, because edit boxes and
    // not plain actions take those places.
    QList<int> commands;
};

const QList<ToolbarDef> &toolbarDefs()
{
    static const QList<ToolbarDef> defs{
        {pdfwiever::TbStandard, "Standart", "standard", {1020, 1021, 1055, 1056, 1046}},
        {pdfwiever::TbPageExplorer, "Sayfa Gezgini", "pageExplorer", {1031, 1033, 1034, 1035, 1036}},
        {pdfwiever::TbPageLayout, "Sayfa Düzeni", "pageLayout", {1037, 1038, 1039, 1040, 1042, 1045, 1047}},
        {pdfwiever::TbZoom, "Yakınlaştırma", "zoom", {1022, 1023, 1030, 1025, 1026, 1027}},
        {pdfwiever::TbCursor, "İmleç", "cursor", {1043, 1044}},
        {pdfwiever::TbRotate, "Döndür", "rotate", {1048, 1049}},
    };
    return defs;
}

// The id ends up in execute as it stands. Qt flips the tick of a checkable action before triggered
// arrives, so run sees the state after the click.
struct CommandDef
{
    int id;
    const char *caption;
    bool checkable;
    QStyle::StandardPixmap icon;
};

const QList<CommandDef> &commandDefs()
{
    static const QList<CommandDef> defs{
        {1020, "Dosya Aç", false, QStyle::SP_DialogOpenButton},
        {1021, "Yazdır", false, QStyle::SP_FileDialogDetailedView},
        {1055, "Kopyasını Kaydet", false, QStyle::SP_DialogSaveButton},
        {1056, "E-posta Gönder", false, QStyle::SP_ArrowForward},
        {1046, "Dış Hat", true, QStyle::SP_FileDialogListView},
        {1031, "İlk Sayfa", false, QStyle::SP_MediaSkipBackward},
        {1033, "Önceki Sayfa", false, QStyle::SP_MediaSeekBackward},
        {1035, "Sonraki Sayfa", false, QStyle::SP_MediaSeekForward},
        {1036, "Son Sayfa", false, QStyle::SP_MediaSkipForward},
        {1037, "Tek Sayfa", true, QStyle::SP_FileIcon},
        {1038, "Sürekli Sayfalar", true, QStyle::SP_FileDialogContentsView},
        {1039, "Sayfa Aralığı", true, QStyle::SP_ToolBarVerticalExtensionButton},
        {1040, "Kenar Boşluğu", true, QStyle::SP_TitleBarNormalButton},
        {1042, "Koyu Zemin", true, QStyle::SP_DesktopIcon},
        {1045, "Sayfa Genişliği", true, QStyle::SP_ToolBarHorizontalExtensionButton},
        {1047, "Sürekli Akış", true, QStyle::SP_BrowserReload},
        {1022, "Yakınlaştır", false, QStyle::SP_ArrowUp},
        {1023, "Uzaklaştır", false, QStyle::SP_ArrowDown},
        {1025, "Gerçek Boyut", true, QStyle::SP_DriveHDIcon},
        {1026, "Sayfaya Sığdır", true, QStyle::SP_TitleBarMaxButton},
        {1027, "Genişliğe Sığdır", true, QStyle::SP_TitleBarShadeButton},
        {1043, "El", true, QStyle::SP_DirHomeIcon},
        {1044, "Seçim", true, QStyle::SP_FileLinkIcon},
        {1048, "Sola Döndür", false, QStyle::SP_BrowserStop},
        {1049, "Sağa Döndür", false, QStyle::SP_CommandLink},
    };
    return defs;
}

// One folder for all viewers in the process, handed out by reference so that saveCopy can assign
// to it. It starts empty and is not written to disk here.
QString &sharedSaveFolder()
{
    static QString folder;
    return folder;
}

// A folder or an empty path counts as not there, which leads fileOpen to the not-found placeholder
// rather than to a load error.
bool fileThere(const QString &path)
{
    QString p = path;
    if (p.endsWith(u'\\'))
        p.chop(1);
    return !p.isEmpty() && QFileInfo(p).isFile();
}

}  // namespace

pdfwiever::pdfwiever(QWidget *parent)
    : QWidget(parent)
{
    // The defaults must be in place before applyToolbars runs below, and setDesignValue accepts
    // only names already present in this map.
    for (const DesignKey &k : designKeys())
        design_.insert(QString::fromLatin1(k.name), k.fallback);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    frame_ = new QMainWindow(this);
    // QMainWindow makes itself a top-level window even when it has a parent. Setting the Widget
    // flag keeps it embedded in this widget's layout.
    frame_->setWindowFlags(Qt::Widget);
    frame_->setObjectName(QStringLiteral("DesignerFile"));
    lay->addWidget(frame_);

    doc_ = new QPdfDocument(this);
    stack_ = new QStackedWidget(frame_);
    view_ = new QPdfView(stack_);
    view_->setObjectName(QStringLiteral("pdfView"));
    view_->setDocument(doc_);
    // The second page of the stack holds a turned page as a pixmap in a label; applyView switches
    // to it whenever rotation_ is not 0.
    rotatedArea_ = new QScrollArea(stack_);
    rotated_ = new QLabel(rotatedArea_);
    rotated_->setAlignment(Qt::AlignCenter);
    rotatedArea_->setWidget(rotated_);
    rotatedArea_->setWidgetResizable(true);
    stack_->addWidget(view_);
    stack_->addWidget(rotatedArea_);
    frame_->setCentralWidget(stack_);

    outlineBar_ = new QDockWidget(QStringLiteral("dış hat"), frame_);
    // saveState and restoreState find docks and toolbars by object name, so changing this name, or
    // the tb names in buildCommands, makes stored layouts lose their place.
    outlineBar_->setObjectName(QStringLiteral("outlineBar"));
    tree_ = new QTreeWidget(outlineBar_);
    tree_->setHeaderHidden(true);
    outlineBar_->setWidget(tree_);
    frame_->addDockWidget(Qt::LeftDockWidgetArea, outlineBar_);
    outlineBar_->hide();
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (openFile_.isEmpty() || !item)
            return;
        // Outline nodes carry pages counted from 1. The clamp covers a bookmark whose target lies
        // outside the document.
        page_ = PdfViewRules::clampPage(item->data(0, Qt::UserRole).toInt(), count_);
        applyView();
    });

    auto *sbar = frame_->statusBar();
    sbar->addWidget(new QLabel(QStringLiteral("Hazır"), sbar));
    fileBox_ = new QLineEdit(sbar);
    fileBox_->setObjectName(QStringLiteral("fileBox"));
    fileBox_->setFrame(false);
    fileBox_->setReadOnly(true);
    sbar->addWidget(fileBox_, 1);

    // Has to come before the signal connections and the two calls at the end of the constructor,
    // because viewChanged and applyToolbars use the actions, edit boxes and bars created there.
    buildCommands();
    command(CmdWidthToggle)->setEnabled(false);
    command(CmdSaveCopy)->setEnabled(false);
    command(CmdMail)->setEnabled(false);
    command(CmdPrint)->setEnabled(false);
    command(CmdOutline)->setChecked(true);

    // In continuous mode the user can change the page by scrolling, without any command; this
    // signal is how page_ and the buttons hear of it.
    connect(view_->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this] { viewChanged(); });
    connect(view_, &QPdfView::zoomFactorChanged, this, [this] { viewChanged(); });
    applyToolbars();
    viewChanged();
}

pdfwiever::~pdfwiever() = default;

void pdfwiever::buildCommands()
{
    for (const CommandDef &c : commandDefs()) {
        auto *a = new QAction(style()->standardIcon(c.icon), QString::fromUtf8(c.caption), this);
        a->setObjectName(QStringLiteral("cmd%1").arg(c.id));
        a->setData(c.id);
        a->setCheckable(c.checkable);
        // The id is captured by value, since the loop variable is gone by the time the action
        // fires.
        connect(a, &QAction::triggered, this, [this, id = c.id] { execute(id); });
        commands_.insert(c.id, a);
    }
    pageBox_ = new QLineEdit(this);
    pageBox_->setObjectName(QStringLiteral("pageBox"));
    pageBox_->setFixedWidth(48);
    zoomBox_ = new QLineEdit(this);
    zoomBox_->setObjectName(QStringLiteral("zoomBox"));
    zoomBox_->setFixedWidth(56);
    // The boxes act on Enter only, so a half-typed number does not move the view. They take the
    // same route as the buttons and so also emit commandBefore and commandAfter.
    connect(pageBox_, &QLineEdit::returnPressed, this, [this] { execute(CmdPageBox); });
    connect(zoomBox_, &QLineEdit::returnPressed, this, [this] { execute(CmdZoomBox); });
    for (const ToolbarDef &t : toolbarDefs()) {
        auto *bar = new QToolBar(QString::fromUtf8(t.title), frame_);
        bar->setObjectName(QStringLiteral("tb%1").arg(t.id));
        // addWidget returns the action that wraps the edit box. Storing it in commands_ makes the
        // box reachable by id like any button.
        for (int id : t.commands) {
            if (id == CmdPageBox) {
                commands_.insert(id, bar->addWidget(pageBox_));
            } else if (id == CmdZoomBox) {
                commands_.insert(id, bar->addWidget(zoomBox_));
            } else {
                bar->addAction(commands_.value(id));
            }
        }
        frame_->addToolBar(bar);
        toolbars_.insert(t.id, bar);
    }
    command(CmdSingle)->setChecked(true);
    command(CmdSpacing)->setChecked(true);
    command(CmdHand)->setChecked(true);
}

QStatusBar *pdfwiever::statusBar() const
{
    return frame_->statusBar();
}

QVariant pdfwiever::designValue(const QString &name) const
{
    return design_.value(name);
}

void pdfwiever::setDesignValue(const QString &name, const QVariant &value)
{
    // The password is kept apart from design_, so neither designValue nor writeProperties gives it
    // out.
    if (name == QLatin1String("mailPassword")) {
        mailPassword_ = value.toString();
        return;
    }
    if (!design_.contains(name))
        return;
    QVariant v = value;
    // Applies to every name beginning with "file", fileIni included. The resolved path is what
    // gets stored, so writeProperties later returns that and not the text passed in.
    if (name.startsWith(QLatin1String("file")))
        v = PdfViewRules::placeholderPath(value.toString(), QCoreApplication::applicationDirPath());
    design_.insert(name, v);
    // Switches take effect at once. Other settings are just stored and read when needed, for
    // example the mail fields in mail and the placeholders in showPlaceholder's callers.
    if (name.contains(QLatin1String("Visible")) || name.endsWith(QLatin1String("Customize"))
        || name == QLatin1String("CBarCustomization"))
        applyToolbars();
}

QVariantMap pdfwiever::writeProperties() const
{
    QVariantMap bag;
    for (const DesignKey &k : designKeys())
        bag.insert(QString::fromLatin1(k.bagKey), design_.value(QString::fromLatin1(k.name)));
    return bag;
}

// Keys missing from the bag leave the current value alone. Going through setDesignValue, rather
// than writing design_ directly, resolves the paths and updates the toolbars.
void pdfwiever::readProperties(const QVariantMap &bag)
{
    for (const DesignKey &k : designKeys()) {
        const QString key = QString::fromLatin1(k.bagKey);
        if (bag.contains(key))
            setDesignValue(QString::fromLatin1(k.name), bag.value(key));
    }
    // applyToolbars does not touch the outline command, so its tick is set here.
    command(CmdOutline)->setChecked(design_.value(QStringLiteral("outlineVisible")).toBool());
}

void pdfwiever::applyToolbars()
{
    // tbarVisible is a master switch: a bar shows only when it and the bar's own TB setting are
    // both true. CBarCustomization plays the same part for moving and floating.
    const bool all = design_.value(QStringLiteral("tbarVisible")).toBool();
    const bool custom = design_.value(QStringLiteral("CBarCustomization")).toBool();
    for (const ToolbarDef &t : toolbarDefs()) {
        const QString key = QString::fromLatin1(t.key);
        const QString &up = key;
        QToolBar *bar = toolbars_.value(t.id);
        bar->setVisible(all && design_.value(QStringLiteral("TB%1Visible").arg(up)).toBool());
        // The bar's own switches: moved, floated and taken into the customisation.
        const bool c = custom && design_.value(QStringLiteral("TB%1Customize").arg(up)).toBool();
        bar->setMovable(c);
        bar->setFloatable(c);
        bar->toggleViewAction()->setEnabled(c);
    }
    statusBar()->setVisible(design_.value(QStringLiteral("SBarVisible")).toBool());
    fileBox_->setVisible(design_.value(QStringLiteral("sbarPaneFileVisible")).toBool());
    command(CmdOpen)->setVisible(design_.value(QStringLiteral("cmdVisibleOpen")).toBool());
    command(CmdMail)->setVisible(design_.value(QStringLiteral("cmdVisibleMail")).toBool());
}

void pdfwiever::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it reappears; the start-up work below must happen just
    // once, or it would undo what the user has done since.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // A file opened before the first show is kept; the empty placeholder appears only if nothing
    // is on display.
    if (openFile_.isEmpty() && placeholder_.isEmpty())
        showPlaceholder(design_.value(QStringLiteral("fileEmpty")).toString());
    // Our settings file: the gap between pages and the document margin in pixels.
    const QString ini = design_.value(QStringLiteral("fileIni")).toString();
    if (!ini.isEmpty()) {
        QSettings s(ini, QSettings::IniFormat);
        view_->setPageSpacing(s.value(QStringLiteral("View/Spacing"), view_->pageSpacing()).toInt());
    }
    if (!heldLayout_.isEmpty())
        layoutApply(heldLayout_);
}

// Common clean-up before another document or placeholder. levels_ holds raw pointers to tree
// items, so it must be emptied together with tree_, which deletes them. zoom_ and rotation_ are
// not reset and carry over to the next document.
void pdfwiever::closeShown()
{
    doc_->close();
    openFile_.clear();
    placeholder_.clear();
    tree_->clear();
    levels_.clear();
    count_ = 0;
}

void pdfwiever::showPlaceholder(const QString &path)
{
    // Without a configured placeholder the view simply stays as the caller left it, which is
    // closed.
    if (path.isEmpty())
        return;
    // Drops the password that an earlier fileOpen may have left on the shared document object.
    doc_->setPassword(QString());
    if (doc_->load(path) != QPdfDocument::Error::None) {
        doc_->close();
        return;
    }
    // openFile_ stays empty on purpose of the callers' checks: count_ is the placeholder's real
    // page count, yet the page buttons and file commands treat it as no document.
    placeholder_ = path;
    page_ = 1;
    count_ = doc_->pageCount();
    applyView();
}

// Returns 0 on every path. A caller learns of a failed load from lastError_; a file that is not
// there leaves lastError_ at 0 and shows the not-found placeholder. The former document is closed
// before the new one is checked, so a failed open does not bring it back.
long pdfwiever::fileOpen(const QString &file, const QString &userPassword, const QString &ownerPassword)
{
    flags_ = PdfViewRules::kOpenFlags;
    lastError_ = 0;
    closeShown();
    if (!fileThere(file)) {
        showPlaceholder(design_.value(QStringLiteral("fileNotfound")).toString());
    } else {
        doc_->setPassword(userPassword);
        QPdfDocument::Error err = doc_->load(file);
        // The owner password is a second attempt, made only when the first was refused as wrong
        // and a password was given. Other errors are not retried.
        if (err == QPdfDocument::Error::IncorrectPassword && !ownerPassword.isEmpty()) {
            doc_->setPassword(ownerPassword);
            err = doc_->load(file);
        }
        if (err == QPdfDocument::Error::None && doc_->pageCount() > 0) {
            // setChecked does not emit triggered, so these lines run no command. Single and
            // spacing correspond to bits 1 and 4 of the value 69 just put in flags_.
            command(CmdSingle)->setChecked(true);
            command(CmdContinuous)->setChecked(false);
            command(CmdSpacing)->setChecked(true);
            command(CmdHand)->setChecked(true);
            command(CmdSelect)->setChecked(false);
            // Both toggles must be cleared before applyView, which reads their ticks directly to
            // choose the zoom mode and the page mode.
            command(CmdWidthToggle)->setChecked(false);
            command(CmdFlowToggle)->setChecked(false);
            // Set before applyView, because viewChanged at its end looks at openFile_ to decide
            // whether the page buttons may be enabled.
            openFile_ = file;
            page_ = 1;
            count_ = doc_->pageCount();
            applyView();
            loadOutline();
            fileBox_->setText(QDir::toNativeSeparators(file));
        } else {
            // A file that went between the check and the load leaves the view empty.
            lastError_ = err == QPdfDocument::Error::FileNotFound ? 2 : kErrorCannotOpen;
            doc_->close();
            // A wrong password, a damaged file and a document with 0 pages all arrive here and get
            // the error placeholder. Only a file that vanished is left without one.
            if (lastError_ == kErrorCannotOpen)
                showPlaceholder(design_.value(QStringLiteral("fileError")).toString());
        }
    }
    afterOpen();
    return 0;
}

// Brings commands and outline in line with the result of fileOpen, whether it succeeded or not,
// using openFile_ as the sole test.
void pdfwiever::afterOpen()
{
    const bool open = !openFile_.isEmpty();
    command(CmdPrint)->setEnabled(open);
    command(CmdSaveCopy)->setEnabled(open);
    command(CmdMail)->setEnabled(open);
    command(CmdWidthToggle)->setEnabled(open);
    command(CmdFlowToggle)->setEnabled(open);
    outlineBar_->setVisible(tree_->topLevelItemCount() > 0);
    // isVisibleTo tells whether the dock would show once its frame does. isVisible would be false
    // for a file opened before the window appears, and the tick would be wrong.
    command(CmdOutline)->setChecked(outlineBar_->isVisibleTo(frame_));
    viewChanged();
}

bool pdfwiever::fileClose()
{
    closeShown();
    fileBox_->clear();
    outlineBar_->hide();
    command(CmdSaveCopy)->setEnabled(false);
    command(CmdMail)->setEnabled(false);
    command(CmdPrint)->setEnabled(false);
    command(CmdWidthToggle)->setEnabled(false);
    command(CmdFlowToggle)->setEnabled(false);
    // The placeholder comes after closeShown, which would otherwise close it again. As openFile_
    // is empty by now, the disabled commands stay disabled.
    showPlaceholder(design_.value(QStringLiteral("fileEmpty")).toString());
    viewChanged();
    return true;
}

// Copies the bookmarks into the tree, so the model can be a local object. levels_ remembers the
// latest node at each depth; parents are visited before their children, so a node of level 2 hangs
// under levels_[1]. A node with no known parent becomes a top-level item.
void pdfwiever::loadOutline()
{
    QPdfBookmarkModel model;
    model.setDocument(doc_);
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int r = 0; r < model.rowCount(parent); ++r) {
            const QModelIndex i = model.index(r, 0, parent);
            const int level = std::max(0, i.data(int(QPdfBookmarkModel::Role::Level)).toInt());
            QTreeWidgetItem *above = level > 0 && level <= levels_.size() ? levels_[level - 1] : nullptr;
            auto *node = above ? new QTreeWidgetItem(above) : new QTreeWidgetItem(tree_);
            node->setText(0, i.data(int(QPdfBookmarkModel::Role::Title)).toString());
            // The destination: the page from 1.
            node->setData(0, Qt::UserRole, i.data(int(QPdfBookmarkModel::Role::Page)).toInt() + 1);
            // Levels 0 to 3 give 100 to 103 and all deeper ones 104: level 2 stores 102, level 5
            // stores 104.
            node->setData(0, Qt::UserRole + 1, level <= 3 ? 100 + level : 104);
            node->setIcon(0, style()->standardIcon(level == 0 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
            node->setExpanded(level == 0);
            // Grows the list when a new depth is reached and never shrinks it; a skipped depth is
            // filled with a null pointer, which the lookup above treats as no parent.
            levels_.resize(std::max<qsizetype>(levels_.size(), level + 1));
            levels_[level] = node;
            walk(i);
        }
    };
    walk(QModelIndex());
}

// Pushes the whole state, page, zoom, layout and rotation, into the view in one go, so run need
// only change a member and call this. With no loaded document it does nothing, not even
// viewChanged.
void pdfwiever::applyView()
{
    if (doc_->status() != QPdfDocument::Status::Ready)
        return;
    // The flow toggle gives continuous pages without changing flags_, so releasing it returns to
    // the mode held in bits 1 and 2.
    const bool continuous = flags_ & 2 || command(CmdFlowToggle)->isChecked();
    view_->setPageMode(continuous ? QPdfView::PageMode::MultiPage : QPdfView::PageMode::SinglePage);
    view_->setPageSpacing(flags_ & 4 ? 6 : 0);
    // Bit 16 appears as document margins of 24 instead of 6, bit 32 as a darker background role.
    view_->setDocumentMargins(flags_ & 16 ? QMargins(24, 24, 24, 24) : QMargins(6, 6, 6, 6));
    view_->setBackgroundRole(flags_ & 32 ? QPalette::Dark : QPalette::Mid);
    // The width toggle takes precedence over zoom_ but leaves it untouched, so unticking it brings
    // the former zoom back.
    if (command(CmdWidthToggle)->isChecked() || zoom_ == PdfViewRules::kFitWidth) {
        view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    } else if (zoom_ == PdfViewRules::kFitPage) {
        view_->setZoomMode(QPdfView::ZoomMode::FitInView);
    } else {
        view_->setZoomMode(QPdfView::ZoomMode::Custom);
        // zoom_ is in points with 72 as full size, while the view wants a factor: 144 becomes 2.0
        // and 36 becomes 0.5.
        view_->setZoomFactor(zoom_ == PdfViewRules::kFitActual ? 1.0 : zoom_ / 72.0);
    }
    // The fit commands show the fit in use.
    command(CmdFitActual)->setChecked(zoom_ == PdfViewRules::kFitActual);
    command(CmdFitPage)->setChecked(zoom_ == PdfViewRules::kFitPage);
    command(CmdFitWidth)->setChecked(zoom_ == PdfViewRules::kFitWidth);
    page_ = PdfViewRules::clampPage(page_, count_);
    // page_ counts from 1, the navigator from 0.
    view_->pageNavigator()->jump(page_ - 1, QPointF(), 0);
    if (rotation_ != 0) {
        renderRotated();
        stack_->setCurrentWidget(rotatedArea_);
    } else {
        stack_->setCurrentWidget(view_);
    }
    viewChanged();
}

// Draws the current page alone into the label. The size is points times zoom times screen
// resolution: a page of 595 x 842 points at zoom 144 on a 96 dpi screen gives 1587 x 2245 pixels.
// A fit mode is negative and is drawn at factor 1.0.
void pdfwiever::renderRotated()
{
    const QSizeF pts = doc_->pagePointSize(page_ - 1);
    const double factor = zoom_ > 0 ? zoom_ / 72.0 : 1.0;
    QSize size = (pts * factor * logicalDpiX() / 72.0).toSize();
    QPdfDocumentRenderOptions options;
    QPdfDocumentRenderOptions::Rotation r = QPdfDocumentRenderOptions::Rotation::None;
    if (rotation_ == 90)
        r = QPdfDocumentRenderOptions::Rotation::Clockwise90;
    else if (rotation_ == 180)
        r = QPdfDocumentRenderOptions::Rotation::Clockwise180;
    else if (rotation_ == 270)
        r = QPdfDocumentRenderOptions::Rotation::Clockwise270;
    options.setRotation(r);
    // pagePointSize describes the page before this turn, so at a quarter turn width and height
    // change places: 1587 x 2245 becomes 2245 x 1587. Without this the picture would be squeezed.
    if (rotation_ == 90 || rotation_ == 270)
        size.transpose();
    rotated_->setPixmap(QPixmap::fromImage(doc_->render(page_ - 1, size, options)));
}

void pdfwiever::viewChanged()
{
    // Only in the visible continuous view does the navigator decide the page. In single-page or
    // turned display page_ itself is the authority and must not be overwritten.
    if (doc_->status() == QPdfDocument::Status::Ready && stack_->currentWidget() == view_
        && view_->pageMode() == QPdfView::PageMode::MultiPage)
        page_ = view_->pageNavigator()->currentPage() + 1;
    // A fit mode has no percentage of its own, so the view's factor is converted to points: 1.5
    // gives 108.
    const float shown = zoom_ > 0 ? zoom_ : float(view_->zoomFactor() * 72.0);
    zoomBox_->setText(PdfViewRules::zoomText(shown));
    pageBox_->setText(QString::number(page_));
    // A placeholder is passed as 0 pages, although count_ holds its real number.
    const auto nav = PdfViewRules::navigation(page_, openFile_.isEmpty() ? 0 : count_);
    command(CmdFirst)->setEnabled(nav.first);
    command(CmdPrevious)->setEnabled(nav.previous);
    command(CmdNext)->setEnabled(nav.next);
    command(CmdLast)->setEnabled(nav.last);
    pageBox_->setEnabled(nav.pageBox);
}

void pdfwiever::setCurrentDpi(float zoom)
{
    zoom_ = zoom;
    applyView();
    // Needed besides applyView, which returns early when no document is loaded and would leave the
    // zoom box with the old text.
    viewChanged();
}

void pdfwiever::setManuelZoom(long percent)
{
    zoom_ = PdfViewRules::zoomFromPercent(percent);
    zoomIndex_ = 0;
    applyView();
    viewChanged();
}

bool pdfwiever::pdfVisible() const
{
    // Asks about visibility relative to the frame, so the answer is right even while the whole
    // viewer is hidden.
    return stack_->isVisibleTo(frame_);
}

void pdfwiever::setPdfVisible(bool visible)
{
    stack_->setVisible(visible);
    if (visible)
        applyView();
}

QString pdfwiever::sbarPaneFiletext() const
{
    return fileBox_->text();
}

void pdfwiever::setSbarPaneFiletext(const QString &text)
{
    fileBox_->setText(text);
}

QString pdfwiever::lastSaveFolder()
{
    return sharedSaveFolder();
}

// A layout accepted by layoutApply is returned word for word. Otherwise a text is made of the
// version header and the frame's toolbar and dock state in Base64, in the form layoutApply reads.
QString pdfwiever::layoutXml() const
{
    if (!heldLayout_.isEmpty())
        return heldLayout_;
    return PdfViewRules::layoutHeader(design_.value(QStringLiteral("Version")).toLongLong()) + QStringLiteral("\r\n")
           + QStringLiteral("<DesignerFile state=\"%1\"/>")
                 .arg(QString::fromLatin1(frame_->saveState().toBase64()));
}

void pdfwiever::layoutApply(const QString &layout)
{
    // The version is read before heldLayout_ changes, as showEvent passes heldLayout_ itself by
    // reference. For the same reason the lines further down read the member and not the parameter.
    // A layout of another version is dropped and nothing is restored.
    const auto version = PdfViewRules::layoutVersion(layout);
    if (version && *version == design_.value(QStringLiteral("Version")).toLongLong())
        heldLayout_ = layout;
    else
        heldLayout_.clear();
    if (heldLayout_.isEmpty())
        return;
    const QString open = QStringLiteral("state=\"");
    const int at = heldLayout_.indexOf(open);
    if (at < 0)
        return;
    const int end = heldLayout_.indexOf(u'"', at + open.size());
    const QByteArray state = QByteArray::fromBase64(heldLayout_.mid(at + open.size(), end - at - open.size()).toLatin1());
    // A state the frame refuses is forgotten, so layoutXml goes back to describing the current
    // arrangement.
    if (!frame_->restoreState(state))
        heldLayout_.clear();
    // restoreState also brings back whether each bar was shown; the settings in design_ are
    // applied afterwards so that they win.
    applyToolbars();
}

// Listeners can veto a command by setting the flag through the pointer, which works only if they
// are called directly and not through a queued connection. commandAfter is emitted for a vetoed
// command too.
void pdfwiever::execute(int id)
{
    bool cancel = false;
    emit commandBefore(id, &cancel);
    if (!cancel)
        run(id);
    emit commandAfter(id);
}

// Cases that break end in applyView; those that return have nothing to change in the page display
// or have already done it, as fileOpen has.
void pdfwiever::run(int id)
{
    const bool open = !openFile_.isEmpty();
    switch (id) {
    case CmdOpen: {
        qx::FileRequest r;
        r.owner = this;
        r.filter = QStringLiteral("PDF dosyaları (*.pdf)|*.pdf");
        if (qx::askFile(r))
            fileOpen(PdfViewRules::dialogChosenName(r.fileName));
        return;
    }
    case CmdPrint:
        if (open)
            print();
        return;
    case CmdZoomIn:
        // With a fit mode in zoom_ the step starts from the view's own factor turned into points.
        // The result is a positive zoom_, which ends the fit mode.
        zoom_ = PdfViewRules::zoomIn(zoom_ > 0 ? zoom_ : float(view_->zoomFactor() * 72), &zoomIndex_);
        break;
    case CmdZoomOut:
        zoom_ = PdfViewRules::zoomOut(zoom_ > 0 ? zoom_ : float(view_->zoomFactor() * 72), &zoomIndex_);
        break;
    case CmdFitActual: zoom_ = PdfViewRules::kFitActual; break;
    case CmdFitPage: zoom_ = PdfViewRules::kFitPage; break;
    case CmdFitWidth: zoom_ = PdfViewRules::kFitWidth; break;
    case CmdZoomBox:
        zoom_ = PdfViewRules::zoomFromPercentText(zoomBox_->text());
        zoomIndex_ = 0;
        break;
    case CmdFirst: page_ = 1; break;
    case CmdPrevious: page_ = PdfViewRules::clampPage(page_ - 1, count_); break;
    case CmdPageBox: page_ = PdfViewRules::pageFromText(pageBox_->text(), count_); break;
    case CmdNext: page_ = PdfViewRules::clampPage(page_ + 1, count_); break;
    case CmdLast: page_ = PdfViewRules::clampPage(count_, count_); break;
    case CmdSingle:
    case CmdContinuous: {
        QAction *self = command(id);
        const bool was = !self->isChecked();  // the click has toggled it already
        self->setChecked(true);
        // The pair is kept exclusive by hand: the pressed one stays ticked, the other is cleared.
        // Choosing continuous turns 69 into 70, as bit 1 goes and bit 2 comes; pressing the mode
        // already in use leaves flags_ alone.
        command(id == CmdSingle ? CmdContinuous : CmdSingle)->setChecked(false);
        if (!was)
            flags_ = PdfViewRules::layoutChoose(flags_, id == CmdSingle ? 1 : 2);
        break;
    }
    case CmdSpacing:
    case CmdMargins:
    case CmdSurround: {
        const int bit = id == CmdSpacing ? 4 : id == CmdMargins ? 16 : 32;
        flags_ = PdfViewRules::layoutToggle(flags_, bit);
        // The tick is taken from flags_, not from the click, so the two cannot drift apart.
        // Spacing pressed at 69 gives 65 and an empty tick.
        command(id)->setChecked(flags_ & bit);
        break;
    }
    case CmdHand:
    case CmdSelect: {
        // Ours: the ticked mode pressed again turns to the other one, so
        // that no press of the pair goes unanswered.
        const bool was = cursor_ == (id == CmdHand ? 1 : 2);
        // With modes 1 and 2, 3 minus the current one is the other.
        const int mode = was ? 3 - cursor_ : (id == CmdHand ? 1 : 2);
        cursor_ = mode;
        command(CmdHand)->setChecked(mode == 1);
        command(CmdSelect)->setChecked(mode == 2);
        view_->viewport()->setCursor(cursor_ == 1 ? Qt::OpenHandCursor : Qt::IBeamCursor);
        return;
    }
    case CmdWidthToggle:
    case CmdFlowToggle:
        // No member changes here: the click has already moved the tick, and applyView reads it.
        if (!open)
            return;
        break;
    case CmdOutline: {
        // Decided by what is on screen and not by the tick. The setting is written straight into
        // design_, because setDesignValue would run applyToolbars as well.
        const bool show = !outlineBar_->isVisibleTo(frame_);
        design_.insert(QStringLiteral("outlineVisible"), show);
        outlineBar_->setVisible(show);
        command(CmdOutline)->setChecked(show);
        return;
    }
    case CmdRotateLeft: rotation_ = PdfViewRules::rotateLeft(rotation_); break;
    case CmdRotateRight: rotation_ = PdfViewRules::rotateRight(rotation_); break;
    case CmdSaveCopy:
        if (open)
            saveCopy();
        return;
    case CmdMail:
        if (open)
            mail();
        return;
    default:
        return;
    }
    applyView();
}

// Prints every page of the document unturned, whatever page, zoom or rotation is on screen.
void pdfwiever::print()
{
    clsPrinters choice;
    choice.setPrinterName(QString());
    if (!choice.showPrinter(59, this))
        return;
    const QString printerName = choice.printerName();
    const int copies = choice.copies();
    QPrinter printer(QPrinter::PrinterResolution);
    printer.setPrinterName(printerName);
    printer.setResolution(150);
    printer.setDocName(QFileInfo(openFile_).fileName());
    QPainter painter;
    if (!painter.begin(&printer)) {
        qx::Messages(QStringLiteral("pdfwiever")).say(QStringLiteral("Yazdırma başlatılamadı: ") + printerName,
                                                      qx::IconCritical);
        return;
    }
    WindowKit::BusyCursor busy;
    bool first = true;
    // Copies are drawn one after another as complete sets, so they come out collated; a count
    // below 1 still prints one.
    for (int copy = 0; copy < std::max(copies, 1); ++copy) {
        for (int p = 0; p < count_; ++p) {
            // A new page is asked for before each page but the very first, across copies as well:
            // 2 copies of 3 pages make 5 calls. Asking before the first would put out a blank
            // sheet.
            if (!first)
                printer.newPage();
            first = false;
            const QRect area = painter.viewport();
            const QSizeF pts = doc_->pagePointSize(p);
            // scaled both enlarges and shrinks, so the picture fills as much of the printable area
            // as its proportions allow; the size at 150 dpi supplies just the proportions.
            QSize size = (pts * printer.resolution() / 72.0).toSize().scaled(area.size(), Qt::KeepAspectRatio);
            painter.drawImage(QPoint(0, 0), doc_->render(p, size));
        }
    }
    painter.end();
}

void pdfwiever::saveCopy()
{
    qx::FileRequest r;
    r.owner = this;
    r.mode = 1;
    r.filter = QStringLiteral("PDF dosyaları (*.pdf)|*.pdf");
    r.fileName = PdfViewRules::dialogInitialName(QFileInfo(openFile_).fileName());
    r.initialFolder = sharedSaveFolder();
    if (!qx::askFile(r))
        return;
    const QString target = PdfViewRules::dialogChosenName(r.fileName);
    if (target.isEmpty())
        return;
    // Remembered as soon as a name is chosen, even if the copy then fails.
    sharedSaveFolder() = QFileInfo(target).absolutePath();
    bool ok = false;
    {
        WindowKit::BusyCursor busy;
        // A temporary name renamed over the target: a failed copy leaves the old file.
        const QString temp = target + QStringLiteral(".kopya");
        // QFile::copy refuses to overwrite, so a leftover from an earlier attempt would make each
        // later save fail.
        QFile::remove(temp);
        ok = QFile::copy(openFile_, temp);
        if (ok) {
            // QFile::rename does not overwrite either, so an old target has to go first. If the
            // target is the open document itself it is not removed; the rename is then refused and
            // the error message appears.
            if (QFileInfo::exists(target) && QFileInfo(target).canonicalFilePath() != QFileInfo(openFile_).canonicalFilePath())
                QFile::remove(target);
            ok = QFile::rename(temp, target);
        }
        if (!ok)
            QFile::remove(temp);
    }
    // Outside the block above, so the busy cursor object is destroyed before the message waits for
    // the user.
    qx::Messages(QStringLiteral("pdfwiever"))
        .say(ok ? QStringLiteral("dosya başarıyla kaydedildi.") : QStringLiteral("kayıt sırasında bir hata oluştu."),
             ok ? qx::IconInformation : qx::IconCritical);
}

// The attachment path is read from fileBox_, which fileOpen filled with native separators, and
// converted back. A result of 0 ends silently; any other shows the error text.
void pdfwiever::mail()
{
    auto s = [this](const char *k) { return design_.value(QString::fromLatin1(k)).toString(); };
    QString error;
    const long rc = MdlFastReport::FRP_MailReport(nullptr, s("mailServer"), design_.value(QStringLiteral("mailPort")).toLongLong(),
                                   s("mailUser"), mailPassword_, s("mailGoAdr"), s("mailComeAdr"), s("mailSubject"),
                                   s("mailText"), QDir::fromNativeSeparators(fileBox_->text()), s("mailAttachName"),
                                   &error);
    if (rc != 0)
        qx::Messages(QStringLiteral("pdfwiever"))
            .say(QStringLiteral("E-posta gönderilemedi: ") + error, qx::IconCritical);
}

#include "moc_pdfwiever.cpp"
