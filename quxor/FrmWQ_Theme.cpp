/*
 * Shows the visual settings as a grid with a single card row beside sample controls that preview
 * them. The field list of VisualSettings drives it all: buildColumns makes one column per field,
 * GridRead fills the row in the same order, and GridSave collects the values by key. An edit makes
 * clsGridEX signal a change, which marks the dialog dirty, enables the save button and runs Apply
 * on the samples. Nothing is stored until GridSave, called from the button or from the question at
 * closing.
 */
#include "quxor/FrmWQ_Theme.h"

#include "ui/grid/GridCardFitter.h"
#include "quxor/core/VisualSettings.h"

#include "common/formats/ClsPackage.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

using VisualSettings::Kind;

namespace {

// Shared by all dialogs of this class; empty until setProgramFolder is called.
QString &programFolderRef()
{
    static QString f;
    return f;
}

// The two number format columns. Only their editors get the key filter that eventFilter applies.
bool isFormatKey(const QString &key)
{
    return key == QLatin1String("Frmt_VK") || key == QLatin1String("Frmt_TCK");
}

}  // namespace

// Has to be called before the dialog is made, because buildColumns reads the folder once, to list
// the theme packages. An empty text brings back the application's own folder.
void FrmWQ_Theme::setProgramFolder(const QString &folder)
{
    programFolderRef() = folder;
}

QString FrmWQ_Theme::programFolder()
{
    return programFolderRef().isEmpty() ? QCoreApplication::applicationDirPath() : programFolderRef();
}

// Builds the sample controls first, then the columns, then the values, and connects the signals
// last. Loading therefore cannot run the change handler, and the samples keep their starting look
// until the first edit.
FrmWQ_Theme::FrmWQ_Theme(QWidget *parent) : QDialog(parent)
{
    QX_TRACE("FrmWQ_Theme", "Form_Load");
    setObjectName(QStringLiteral("FrmWQ_Theme"));
    setWindowTitle(QStringLiteral("Görsel Parametreler"));
    resize(820, 560);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 0);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("DPane1"));
    // Keeps a pane from being dragged down to nothing, which would hide the grid or the samples.
    split->setChildrenCollapsible(false);
    auto *cont1 = new QWidget(split);
    cont1->setObjectName(QStringLiteral("CtlCont1"));
    auto *c1 = new QVBoxLayout(cont1);
    c1->setContentsMargins(0, 0, 0, 0);
    auto *head = new QLabel(QStringLiteral("<b>Parametreler</b>"), cont1);
    c1->addWidget(head);
    grid_ = new GridControl(cont1);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    c1->addWidget(grid_, 1);

    auto *right = new QSplitter(Qt::Vertical, split);
    auto *selBox = new QWidget(right);
    auto *sl = new QVBoxLayout(selBox);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(new QLabel(QStringLiteral("<b>Seçim</b>"), selBox));
    panel_ = new QTreeWidget(selBox);
    panel_->setObjectName(QStringLiteral("CtlPanel1"));
    panel_->setHeaderHidden(true);
    auto *genel = new QTreeWidgetItem(panel_, {QStringLiteral("Genel")});
    for (const char *s : {"Seçim 1", "Seçim 2", "Seçim 3"})
        new QTreeWidgetItem(genel, {QString::fromUtf8(s)});
    panel_->expandAll();
    sl->addWidget(panel_);
    auto *cont2 = new QWidget(right);
    cont2->setObjectName(QStringLiteral("CtlCont2"));
    auto *c2 = new QVBoxLayout(cont2);
    c2->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(cont2);
    tabs_->setObjectName(QStringLiteral("TabControl1"));
    tabs_->addTab(new QLabel(QStringLiteral("Sayfa 1"), tabs_), QStringLiteral("Sayfa 1"));
    tabs_->addTab(new QLabel(QStringLiteral("Sayfa 2"), tabs_), QStringLiteral("Sayfa 2"));
    c2->addWidget(tabs_);
    popup_ = new QLabel(QStringLiteral("<span style='color:red; font-weight:bold'>QUXOR</span> bilgilendirme penceresi"), cont2);
    popup_->setObjectName(QStringLiteral("CtlPopUp1"));
    popup_->setFrameShape(QFrame::Box);
    popup_->setStyleSheet(QStringLiteral("QLabel { background: #fffbe6; padding: 8px; }"));
    popup_->hide();
    c2->addWidget(popup_);
    split->addWidget(cont1);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);

    // The status bar "Mesaj Çubuğu" with its sample panes and the save pane.
    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("CBar1"));
    status_->setToolTip(QStringLiteral("Mesaj Çubuğu"));
    status_->setSizeGripEnabled(false);
    status_->addWidget(new QLabel(status_), 1);
    status_->addPermanentWidget(new QLabel(QStringLiteral("Bakiye"), status_));
    amountPane_ = new QLabel(QStringLiteral("<b>120.15</b>"), status_);
    amountPane_->setFixedWidth(80);
    amountPane_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status_->addPermanentWidget(amountPane_);
    savePane_ = new QPushButton(QStringLiteral("Ayarları Kaydet"), status_);
    savePane_->setObjectName(QStringLiteral("SavePane"));
    savePane_->setFlat(true);
    savePane_->setFixedWidth(120);
    QFont bf = savePane_->font();
    bf.setBold(true);
    savePane_->setFont(bf);
    savePane_->setEnabled(false);
    // Buttons in a QDialog are auto-default, so without this the Enter key could press the save
    // button while the user is working in the grid.
    savePane_->setAutoDefault(false);
    connect(savePane_, &QPushButton::clicked, this, &FrmWQ_Theme::GridSave);
    status_->addPermanentWidget(savePane_);
    lay->addWidget(status_);

    gx_ = new clsGridEX(this);
    buildColumns();
    GridRead();
    // Runs after a value has changed in the grid. The dependent short key columns are set first,
    // then the samples are redrawn from the whole row, not only from the changed cell.
    connect(gx_, &clsGridEX::change, this, [this] {
        dirty_ = true;
        savePane_->setEnabled(true);
        shortKeyRule();
        Apply();
    });
    connect(grid_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                GridColumn *c = grid_->columns().item(colIndex);
                if (!c)
                    return;
                // An empty notice means the text is acceptable for this column. Otherwise the
                // notice is shown and the commit is cancelled, so the bad format does not reach
                // the row, the preview or the save.
                const QString notice = VisualSettings::formatCheck(c->key(), value->toString());
                if (!notice.isEmpty()) {
                    MdlWQForm::gMsgWaitBox(notice, 1, true);
                    *cancel = true;
                }
            });
    // An editor is met here as it opens, so the filter is installed each time and only for the
    // format columns.
    connect(grid_, &GridControl::editorOpened, this, [this](QWidget *editor, int colIndex) {
        GridColumn *c = grid_->columns().item(colIndex);
        if (c && isFormatKey(c->key()))
            editor->installEventFilter(this);
    });
    connect(grid_, &GridControl::currentCellChanged, this, [this](int, int) {
        GridColumn *c = grid_->currentColumn();
        // Moving onto a PopUp_ column shows the sample window only once something has been
        // changed; moving to another column hides it.
        popup_->setVisible(dirty_ && c && c->key().startsWith(QLatin1String("PopUp_")));
    });
}

FrmWQ_Theme::~FrmWQ_Theme() = default;

// Turns each field's kind into an edit type and, where needed, a value list. The columns must
// follow the order of fields(), because GridRead passes the row as a plain list matched by
// position.
void FrmWQ_Theme::buildColumns()
{
    const QList<QPair<QString, QString>> packages = VisualSettings::themePackages(programFolder());
    for (const VisualSettings::Field &f : VisualSettings::fields()) {
        GridColumn *c = grid_->columns().add(f.key);
        c->setCaption(f.caption);
        c->setWidth(2600);
        switch (f.kind) {
        // A separator holds no setting but still takes a column, and GridRead adds an entry for
        // it, so the positions of the fields after it stay right.
        case Kind::Separator:
            c->setTag(QStringLiteral("000001"));
            break;
        case Kind::Flag:
            c->setColumnType(GridCodes::ColCheckBox);
            c->setEditType(GridCodes::EditCheckBox);
            break;
        case Kind::Choice:
            c->setEditType(GridCodes::EditDropDown);
            c->setHasValueList(true);
            c->setReplaceValues(true);
            for (const auto &ch : f.choices)
                c->valueList().add(ch.first, ch.second);
            c->valueListChanged();
            break;
        case Kind::Theme: {
            c->setEditType(GridCodes::EditDropDown);
            c->setHasValueList(true);
            c->setReplaceValues(true);
            // The first part of each pair is the stored value, which GridRead looks up, and the
            // second is the text shown in its place.
            for (const auto &p : packages)
                c->valueList().add(p.first, p.second);
            c->valueListChanged();
            break;
        }
        // The family name is both value and text, so no replacement of values is switched on as it
        // is for the other lists.
        case Kind::Font: {
            c->setEditType(GridCodes::EditDropDown);
            c->setHasValueList(true);
            const QStringList families = QFontDatabase::families();
            for (const QString &fam : families)
                c->valueList().add(fam, fam);
            c->valueListChanged();
            break;
        }
        case Kind::Text:
            c->setMaxLength(20);
            break;
        }
        // A hidden field is only made invisible. Its column stays, which keeps the row aligned and
        // lets GridSave write its value back with the others.
        if (f.hidden)
            c->setVisible(false);
    }
    grid_->setDataMode(99);
    grid_->setView(1);
    new GridCardFitter(grid_);
    gx_->init(grid_, nullptr, this);
    gx_->setUbIsData(true);
}

// Replaces the contents with exactly one row, numbered 1, which is the row value() reads. A field
// with no stored value gets an empty QVariant.
void FrmWQ_Theme::GridRead()
{
    const QHash<QString, QVariant> values = VisualSettings::readAll();
    QVariantList row;
    for (const VisualSettings::Field &f : VisualSettings::fields())
        row << values.value(f.key);
    gx_->ubErase();
    gx_->ubRowAdd(row);
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    grid_->setRow(1);
    // The stored package path is shown even when its file is not listed.
    if (GridColumn *c = grid_->columns().item(QStringLiteral("CtlForm_Tip"))) {
        const QString stored = values.value(QStringLiteral("CtlForm_Tip")).toString();
        // If the stored path is not among the listed packages, it is added with itself as its
        // text. Without an entry the drop-down would have no text to show for it.
        if (!stored.isEmpty() && c->valueList().find(stored) < 0) {
            c->valueList().add(stored, stored);
            c->valueListChanged();
        }
    }
    shortKeyRule();
    // Reset at the end, so that nothing done while filling the grid leaves the dialog looking
    // edited.
    dirty_ = false;
    savePane_->setEnabled(false);
}

// Reads the committed value of the one row. Text still in an open editor is not seen, which is why
// GridSave ends the edit first.
QVariant FrmWQ_Theme::value(const QString &key) const
{
    return gx_->ubValues(key, 1);
}

// Caption and alignment of the short keys can be edited only while TPanel_ShortKeys is on.
// Switching it off keeps their values and only blocks the cells; switching it on works out the
// editor again from the column type, a check box or else a drop-down.
void FrmWQ_Theme::shortKeyRule()
{
    const bool on = value(QStringLiteral("TPanel_ShortKeys")).toBool();
    for (const char *k : {"TPanel_ISShortKeyCaption", "TPanel_ShortKeyAlign"})
        if (GridColumn *c = grid_->columns().item(QString::fromLatin1(k))) {
            c->setSelectable(on);
            c->setEditType(on ? (c->columnType() == GridCodes::ColCheckBox ? GridCodes::EditCheckBox : GridCodes::EditDropDown)
                              : GridCodes::EditNone);
        }
}

// Redraws every sample from the current row, so it can be repeated at will and does not depend on
// which cell changed. It writes no setting.
void FrmWQ_Theme::Apply()
{
    const int pos = value(QStringLiteral("TControl_Position")).toInt();
    // 1, 2 and 3 give left, bottom and right; 0, an empty value or another number puts the tabs on
    // top.
    tabs_->setTabPosition(pos == 1 ? QTabWidget::West : pos == 2 ? QTabWidget::South : pos == 3 ? QTabWidget::East
                                                                                              : QTabWidget::North);
    const bool bold = value(QStringLiteral("TControl_BoldSelected")).toBool();
    const bool colour = value(QStringLiteral("TControl_OneNoteColor")).toBool();
    tabs_->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: %1; %2 }")
                             .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal"),
                                  colour ? QStringLiteral("background: #ffe9a8;") : QString()));
    QFont f(value(QStringLiteral("CBar_Options.Font.Name")).toString());
    // QFont needs a point size above zero. An empty or unreadable value converts to 0 and is
    // raised to 6, while 9 stays 9.
    f.setPointSize(qMax(6, value(QStringLiteral("CBar_Options.Font.Size")).toInt()));
    f.setBold(value(QStringLiteral("CBar_Options.Font.Bold")).toBool());
    status_->setFont(f);
    const bool keys = value(QStringLiteral("TPanel_ShortKeys")).toBool();
    const bool keyCaption = value(QStringLiteral("TPanel_ISShortKeyCaption")).toBool();
    const bool right = value(QStringLiteral("TPanel_ShortKeyAlign")).toInt() != 0;
    int n = 0;
    for (QTreeWidgetItemIterator it(panel_); *it; ++it, ++n) {
        // Takes off the mark of the previous run, otherwise marks would pile up with each change.
        // "Seçim 1  [F2]" is cut at the bracket, and "[F2]  Seçim 1" keeps the part after it; both
        // give "Seçim 1".
        QString text = (*it)->text(0).section(QStringLiteral("  ["), 0, 0).section(QStringLiteral("]  "), -1);
        if (keys && keyCaption) {
            // The number follows the tree's order and counts the parent too: "Genel" gets F1,
            // "Seçim 1" F2 and "Seçim 3" F4.
            const QString k = QStringLiteral("F%1").arg(n + 1);
            text = right ? text + QStringLiteral("  [") + k + QLatin1Char(']') : QLatin1Char('[') + k + QStringLiteral("]  ") + text;
        }
        (*it)->setText(0, text);
    }
    const int tr = value(QStringLiteral("PopUp_Transparency")).toInt();
    // Holds the alpha value within the colour's range: 300 becomes 255 and -5 becomes 0.
    popup_->setStyleSheet(QStringLiteral("QLabel { background: rgba(255, 251, 230, %1); padding: 8px; }").arg(qBound(0, tr, 255)));
    xxThemeLoad(value(QStringLiteral("CtlForm_Tip")).toString());
    // With no colour text loaded so far, the grid keeps the colours it has.
    if (!colors_.isEmpty()) {
        gx_->setColorText(colors_);
        gx_->initColors();
        gx_->addFormats();
    }
    GridColumn *c = grid_->currentColumn();
    popup_->setVisible(c && c->key().startsWith(QLatin1String("PopUp_")));
}

// An empty path or a package that does not load leaves both formPicture_ and colors_ as they were,
// so Apply goes on with the last theme that loaded. A package that loads replaces both.
void FrmWQ_Theme::xxThemeLoad(const QString &path)
{
    if (path.isEmpty())
        return;  // keeps the previous picture and colours
    ClsPackage pkg;
    if (!pkg.Load(path))
        return;
    formPicture_ = pkg.GetDataAsPicture_FromBMP(QStringLiteral("QXR_BmpCtlForm"), true);
    colors_ = pkg.GetDataAsString(QStringLiteral("GNL_TxtColors"), true);
}

// The open editor is closed into its cell first and the row committed after it, since value() sees
// only committed data. If either step is refused, nothing is written and the dialog stays dirty
// with the button enabled.
void FrmWQ_Theme::GridSave()
{
    QX_TRACE("FrmWQ_Theme", "GridSave");
    if (!grid_->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    if (!grid_->commitCurrentRow())
        return;  // the refused row was named and stays: nothing runs
    QHash<QString, QVariant> values;
    // Separators are left out because they have no setting behind them; hidden fields are
    // included.
    for (const VisualSettings::Field &f : VisualSettings::fields())
        if (f.kind != Kind::Separator)
            values.insert(f.key, value(f.key));
    VisualSettings::writeAll(values);
    dirty_ = false;
    savePane_->setEnabled(false);
}

void FrmWQ_Theme::closeEvent(QCloseEvent *e)
{
    if (dirty_) {
        // Answer 2 keeps the dialog open with its edits, answer 6 runs GridSave before closing,
        // and any other answer closes without saving.
        const int ans = MdlWQForm::gMsgBox(QStringLiteral("Değişiklikleri Kayıt Edelim mi?"), QString(), 3, 32, 7);
        if (ans == 2) {
            e->ignore();
            return;
        }
        if (ans == 6)
            GridSave();
        dirty_ = false;
    }
    formPicture_ = QImage();
    QDialog::closeEvent(e);
}

// QDialog answers Escape with reject, which hides the dialog without a close event. Calling close
// instead leads through closeEvent and its question about unsaved changes.
void FrmWQ_Theme::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Works on single key presses in the format editors and swallows a character that formatKeyAllowed
// refuses. Pasted text does not arrive here key by key, so the check in beforeCellCommit is still
// needed for the whole value.
bool FrmWQ_Theme::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(o)) {
        auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        // Keys without text pass, as do the listed editing keys. The empty test also guards
        // t.at(0) below, which needs at least one character.
        const bool control = t.isEmpty() || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
            || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Left
            || k->key() == Qt::Key_Right || k->key() == Qt::Key_Delete;
        if (!control && !VisualSettings::formatKeyAllowed(t.at(0)))
            return true;  // dropped
    }
    return QDialog::eventFilter(o, e);
}

#include "moc_FrmWQ_Theme.cpp"
