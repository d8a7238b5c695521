/*
 * Builds the PDF window and keeps its tree, its entry list and the viewer in step. load() makes
 * the widgets from the public fields set before it; after that readList() refills entries_ and the
 * tree, rowChanged() turns the current row into a file, and showFile() hands that to the viewer. A
 * file row holds its index into entries_, so the two are rebuilt together and an index is good
 * only until the next readList(). Deleting and switching the taxpayer both close the document,
 * clear shown_ and end by reading the list again.
 */
#include "ui/pdf/FrmWQPdf.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/Messages.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/pdf/pdfwiever.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Araçlar\\PDF");
constexpr int kEntryRole = Qt::UserRole;  // index into the entries; -1 on a group row

// Falls back to wq.pdf when the named file is missing or is a folder; whether wq.pdf itself exists
// is not tested.
QString placeholder(const QString &name)
{
    const QString dir = mdlQuxorDB::puDataDir_str() + QStringLiteral("_rapor/");
    const QString own = dir + name;
    return QFileInfo(own).isFile() ? own : dir + QStringLiteral("wq.pdf");
}

}  // namespace

FrmWQPdf::FrmWQPdf(QWidget *parent, const ModuleWindow::Module &module) : ModuleWindow(parent, module)
{
    setObjectName(QStringLiteral("FrmWQPdf"));
    setWindowTitle(QStringLiteral("Ön İzleme"));
    resize(1000, 680);
}

FrmWQPdf::~FrmWQPdf() = default;

// The code is compared without regard to case, and an unknown one comes back unchanged, so a new
// type is still listed under its code.
QString FrmWQPdf::typeText(const QString &code)
{
    if (code.compare(QStringLiteral("TF"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Tahakkuk Fişi");
    if (code.compare(QStringLiteral("HL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Hizmet Listesi");
    return code;
}

// Call once, after the public fields are set. readList() and showFile() need the finished widgets,
// which is why both come last.
void FrmWQPdf::load()
{
    setOptionsKey(kSection, UserSettings);
    if (workingYear == 0)
        workingYear = mdlQuxorDB::puYil_int();
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(kSection);
    // Without the list neither these menus nor list_ are made, which is why readList(),
    // rowChanged() and deleteSelected() test list_ for null.
    if (gridVisible) {
        QMenu *m = chrome_->addMenu(QStringLiteral("Dosyalar"));
        addItem(m, QStringLiteral("Sadece_Çalışılan_Yıl"), QStringLiteral("Sadece Çalışılan Yıl"), {}, true)->setChecked(true);
        addItem(m, QStringLiteral("Dosya_Sil"), QStringLiteral("Dosya Sil"));
        m->addSeparator();
        if (chooseTaxpayer)
            addItem(m, QStringLiteral("İşveren_Seçimi"), QStringLiteral("İşveren Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));
        QMenu *arac = chrome_->addMenu(QStringLiteral("Araç"));
        addItem(arac, QStringLiteral("-Genel"), QStringLiteral("-Genel"))->setEnabled(false);
        addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
        addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    }

    split_ = new QSplitter(Qt::Horizontal, this);
    split_->setObjectName(QStringLiteral("DPane1"));
    if (gridVisible) {
        auto *pane = new QWidget(split_);
        pane->setObjectName(QStringLiteral("listPane"));
        pane->setMinimumWidth(100);
        pane->setMaximumWidth(250);
        auto *pl = new QVBoxLayout(pane);
        pl->setContentsMargins(0, 0, 0, 0);
        listTitle_ = new QLabel(QStringLiteral("(") + pattern + QStringLiteral(") Dosyalar"), pane);
        list_ = new QTreeWidget(pane);
        list_->setObjectName(QStringLiteral("GridEX1"));
        list_->setHeaderHidden(true);
        list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list_->installEventFilter(this);
        pl->addWidget(listTitle_);
        pl->addWidget(list_);
        split_->addWidget(pane);
        connect(list_, &QTreeWidget::currentItemChanged, this, [this] { rowChanged(); });
    }
    auto *viewPane = new QWidget(split_);
    auto *vl = new QVBoxLayout(viewPane);
    vl->setContentsMargins(0, 0, 0, 0);
    viewTitle_ = new QLabel(viewPane);
    viewTitle_->setObjectName(QStringLiteral("viewCaption"));
    pdf1_ = new pdfwiever(viewPane);
    pdf1_->setObjectName(QStringLiteral("pdf1"));
    for (const char *off : {"sbarPaneFileVisible", "outlineVisible", "TBpageExplorerVisible", "TBpageLayoutVisible",
                            "TBrotateVisible", "TBstandardCustomize", "TBpageExplorerCustomize", "TBpageLayoutCustomize",
                            "TBrotateCustomize", "TBcursorCustomize", "TBzoomCustomize"})
        pdf1_->setDesignValue(QString::fromLatin1(off), false);
    pdf1_->setDesignValue(QStringLiteral("Version"), 2);
    pdf1_->setDesignValue(QStringLiteral("cmdVisibleMail"), mailFromEmployer);
    pdf1_->setDesignValue(QStringLiteral("fileEmpty"), placeholder(QStringLiteral("empty.pdf")));
    pdf1_->setDesignValue(QStringLiteral("fileNotfound"), placeholder(QStringLiteral("notfound.pdf")));
    pdf1_->setDesignValue(QStringLiteral("fileError"), placeholder(QStringLiteral("error.pdf")));
    pdf1_->setDesignValue(QStringLiteral("fileIni"),
                          mdlQuxorDB::puDataDir_str() + QStringLiteral("_rapor/sorax.pdf.ini"));
    // mailBefore() answers through the cancel pointer, so it has to run while the signal is being
    // emitted; a queued connection would answer too late.
    if (mailFromEmployer)
        connect(pdf1_, &pdfwiever::commandBefore, this, [this](int id, bool *cancel) {
            if (id == pdfwiever::CmdMail)
                mailBefore(cancel);
        });
    // The pane captions read as the list does, on the theme's dark frame.
    for (QLabel *l : {listTitle_, viewTitle_}) {
        if (!l)
            continue;
        // A label does not fill its background by default, so without this the Window colour set
        // below would not show.
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Base));
        pal.setColor(QPalette::WindowText, pal.color(QPalette::Text));
        l->setPalette(pal);
        l->setContentsMargins(4, 2, 4, 2);
    }
    vl->addWidget(viewTitle_);
    vl->addWidget(pdf1_, 1);
    split_->addWidget(viewPane);
    // With the list, pane 0 keeps its width and the viewer takes the extra space. Without it the
    // viewer is itself pane 0, and both calls give it 1.
    split_->setStretchFactor(0, gridVisible ? 0 : 1);
    split_->setStretchFactor(split_->count() - 1, 1);
    if (gridVisible)
        split_->setSizes({220, 780});
    lay->addWidget(split_);
    finishChrome(gridVisible && chooseTaxpayer ? QStringLiteral("İşveren_Seçimi") : QString());
    if (!FormCaption.isEmpty())
        setWindowTitle(FormCaption);

    // saveOptions() writes this value; 0 means none is stored, and the viewer then keeps its own.
    const float dpi = MdlReg::RegValue(MdlReg::RegRead, kSection, QStringLiteral("currentDpi"), 0).toFloat();
    if (dpi > 0)
        pdf1_->setCurrentDpi(dpi);
    pdf1_->setPdfVisible(true);
    loaded_ = true;
    if (gridVisible)
        readList();
    // Comes after the list is read, so a given file wins over the first listed one.
    if (!previewFile.isEmpty())
        showFile(previewFile);
}

QString FrmWQPdf::paneCaption() const
{
    return viewTitle_ ? viewTitle_->text() : QString();
}

QString FrmWQPdf::listCaption() const
{
    return listTitle_ ? listTitle_->text() : QString();
}

void FrmWQPdf::readList()
{
    if (!list_)
        return;
    QAction *only = action(QStringLiteral("Sadece_Çalışılan_Yıl"));
    const QString filePattern = PdfViewRules::listPattern(only && only->isChecked(), workingYear, pattern);
    const qx::Dictionary files = mdlOlmazsaOlmaz::SCR_Files(path, false, {filePattern});
    entries_.clear();
    for (int i = 0; i < files.count(); ++i)
        if (auto e = PdfViewRules::listEntry(files.itemAt(i).toString(), path))
            entries_ << *e;
    // clear() and setCurrentItem() would otherwise fire rowChanged() midway, while old rows hold
    // indexes into the new entries_. The signals stay blocked to the end of the method, hence the
    // rowChanged() call by hand.
    const QSignalBlocker quiet(list_);
    list_->clear();
    QHash<QString, QTreeWidgetItem *> groups;
    // Finds a group row by its key or makes it on first use, so groups stand in the order their
    // first file was read. The key includes the parents' parts: month 01 of 2023 and month 01 of
    // 2024 are two rows. It uses the raw type, so TF and tf would be two groups with the same
    // caption.
    auto group = [&](QTreeWidgetItem *parent, const QString &key, const QString &caption) {
        QTreeWidgetItem *&g = groups[key];
        if (!g) {
            g = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(list_);
            g->setText(0, caption);
            g->setData(0, kEntryRole, -1);
            g->setExpanded(true);
            QFont f = g->font(0);
            f.setBold(true);
            g->setFont(0, f);
        }
        return g;
    };
    QTreeWidgetItem *firstFile = nullptr;
    for (int i = 0; i < entries_.size(); ++i) {
        const auto &e = entries_[i];
        QTreeWidgetItem *t = group(nullptr, e.type, typeText(e.type));
        QTreeWidgetItem *y = group(t, e.type + u'\x1f' + e.year, e.year);
        QTreeWidgetItem *m = group(y, e.type + u'\x1f' + e.year + u'\x1f' + e.month, e.month);
        auto *row = new QTreeWidgetItem(m);
        row->setText(0, e.title);
        row->setData(0, kEntryRole, i);
        row->setToolTip(0, e.fileName);
        if (!firstFile)
            firstFile = row;
    }
    if (QAction *del = action(QStringLiteral("Dosya_Sil")))
        del->setEnabled(!entries_.isEmpty());
    // With no entries the tree is empty, topLevelItem(0) is null and no row is current;
    // rowChanged() then clears the viewer.
    list_->setCurrentItem(firstFile ? firstFile : list_->topLevelItem(0));
    rowChanged();
}

// A group row holds -1 and a missing current row counts as -1 too; both close the document and
// blank the caption.
void FrmWQPdf::rowChanged()
{
    QTreeWidgetItem *it = list_ ? list_->currentItem() : nullptr;
    const int i = it ? it->data(0, kEntryRole).toInt() : -1;
    if (i >= 0 && i < entries_.size()) {
        const auto &e = entries_[i];
        showFile(e.filePath + u'/' + e.fileName);
        viewTitle_->setText(e.fileName);
    } else {
        showFile(QString());
        viewTitle_->clear();
    }
}

// A file already shown is not opened again, so code that closes the viewer itself must clear
// shown_, or the next call for that file does nothing. An empty name is let through each time and
// closes the document.
void FrmWQPdf::showFile(const QString &file)
{
    if (loaded_ && file == shown_ && !file.isEmpty())
        return;
    shown_ = file;
    pdf1_->setPdfVisible(false);
    if (file.isEmpty())
        (void)pdf1_->fileClose();
    else
        pdf1_->fileOpen(file);
    pdf1_->setPdfVisible(true);
}

// A group row stands for the files under it, at whatever depth. With a month and one of its files
// both selected, that file is returned once. With nothing selected the current row counts. list_
// must not be null here.
QList<QTreeWidgetItem *> FrmWQPdf::selectedFiles() const
{
    QList<QTreeWidgetItem *> out;
    std::function<void(QTreeWidgetItem *)> take = [&](QTreeWidgetItem *it) {
        if (it->data(0, kEntryRole).toInt() >= 0) {
            if (!out.contains(it))
                out << it;
            return;
        }
        for (int c = 0; c < it->childCount(); ++c)
            take(it->child(c));
    };
    QList<QTreeWidgetItem *> chosen = list_->selectedItems();
    if (chosen.isEmpty() && list_->currentItem())
        chosen << list_->currentItem();
    for (QTreeWidgetItem *it : chosen)
        take(it);
    return out;
}

// Row pointers and references into entries_ hold only until readList() rebuilds both, so it runs
// after the loop, and the names of failures are copied for the messages that follow.
void FrmWQPdf::deleteSelected()
{
    if (!list_)
        return;
    const QList<QTreeWidgetItem *> rows = selectedFiles();
    if (rows.isEmpty())
        return;
    if (!qx::Messages(objectName(), windowTitle()).ask(QStringLiteral("Seçili dosya(lar) silinecek. Eminmisiniz?"), true))
        return;
    QStringList failed;
    for (QTreeWidgetItem *row : rows) {
        const auto &e = entries_[row->data(0, kEntryRole).toInt()];
        // The viewer lets go of its document before the removal, since Windows can refuse to
        // delete a file that is open.
        pdf1_->setPdfVisible(false);
        (void)pdf1_->fileClose();
        // Cleared so that readList() can open a file that stayed, even the one just closed.
        shown_.clear();
        const QString file = e.filePath + u'/' + e.fileName;
        // The listed file itself: a name may hold '*' or '?' here, which a pattern delete would widen.
        if (!(deleteFile ? deleteFile(file) : QFile::remove(file)))
            failed << e.fileName;
        pdf1_->setPdfVisible(true);
    }
    // The list is the folder as it now is: a file that stayed stays listed.
    readList();
    for (const QString &name : failed)
        qx::Messages(objectName(), windowTitle()).say(QStringLiteral("Dosya silinemedi: ") + name, qx::IconCritical);
}

// Nothing changes when the choice is cancelled. Otherwise folder and year are both taken anew,
// which also replaces a year set before load().
void FrmWQPdf::chooseTaxpayerNow()
{
    if (!chooseTaxpayer || !chooseTaxpayer())
        return;
    path = taxpayerPdfFolder ? taxpayerPdfFolder() : mdlQuxorDB::puMukPdfDir_str();
    workingYear = mdlQuxorDB::puYil_int();
    // File paths are built as path, slash, name, so trailing separators are dropped: data/pdf//
    // becomes data/pdf.
    while (path.endsWith(u'/') || path.endsWith(u'\\'))
        path.chop(1);
    (void)pdf1_->fileClose();
    shown_.clear();
    readList();
}

// Runs before the viewer's mail command and either cancels it with a message or fills in the
// settings it will use. A file row must be current: on a group row, or without the list, the
// command is cancelled.
void FrmWQPdf::mailBefore(bool *cancel)
{
    QTreeWidgetItem *it = list_ ? list_->currentItem() : nullptr;
    const int i = it ? it->data(0, kEntryRole).toInt() : -1;
    auto value = [](const char *field) { return MdlQuxorGenel::firmValue(QString::fromLatin1(field)).toString(); };
    const QString server = value("mail server"), user = value("mail user"), from = value("mail from"),
                  to = MdlQuxorGenel::firmValue(QStringLiteral("e-posta")).toString();
    const long port = MdlQuxorGenel::firmValue(QStringLiteral("mail port")).toLongLong();
    const QString password = MdlQuxorGenel::gs_xxx_sifreCoz(value("mail password"));
    if (server.isEmpty() || user.isEmpty() || password.isEmpty() || from.isEmpty() || to.isEmpty() || port == 0
        || i < 0) {
        *cancel = true;
        qx::Messages(objectName(), windowTitle())
            .say(QStringLiteral("e-posta ve sunucu bilgilerini kontrol edin."), qx::IconCritical, qx::MsgOk, 0, 2);
        return;
    }
    const auto &e = entries_[i];
    pdf1_->setDesignValue(QStringLiteral("mailServer"), server);
    pdf1_->setDesignValue(QStringLiteral("mailPort"), qlonglong(port));
    pdf1_->setDesignValue(QStringLiteral("mailUser"), user);
    pdf1_->setMailPassword(password);
    pdf1_->setDesignValue(QStringLiteral("mailGoAdr"), from);
    pdf1_->setDesignValue(QStringLiteral("mailComeAdr"), to);
    pdf1_->setDesignValue(QStringLiteral("mailText"), e.title);
    pdf1_->setDesignValue(QStringLiteral("mailAttachName"), PdfViewRules::attachmentName(typeText(e.type), e.year, e.month));
}

// The keys must match those given to addItem() in load(); an unknown key does nothing. readList()
// looks up the check mark itself, so the year item only needs a new read.
void FrmWQPdf::menuClick(const QString &key)
{
    if (key == QStringLiteral("Sadece_Çalışılan_Yıl"))
        readList();
    else if (key == QStringLiteral("Dosya_Sil"))
        deleteSelected();
    else if (key == QStringLiteral("İşveren_Seçimi"))
        chooseTaxpayerNow();
    else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası"))
        MdlWQForm::gAracAl(key, list_);
}

// Returning true keeps the key from the tree, which would otherwise move its own current row on
// PageUp and PageDown. Other events go on to the base class.
bool FrmWQPdf::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        deleteSelected();
        return true;
    }
    if (watched == list_ && event->type() == QEvent::KeyPress && pdf1_
        && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown
            || static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageUp)) {
        // The list's PageDown/PageUp page the shown document.
        pdf1_->execute(static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown ? pdfwiever::CmdNext
                                                                                   : pdfwiever::CmdPrevious);
        return true;
    }
    return ModuleWindow::eventFilter(watched, event);
}

// pdf1_ is null if load() never ran; the stored resolution is then left as it is.
void FrmWQPdf::saveOptions()
{
    if (pdf1_)
        (void)MdlReg::RegValue(MdlReg::RegWrite, kSection, QStringLiteral("currentDpi"), double(pdf1_->currentDpi()));
}

#include "moc_FrmWQPdf.cpp"
