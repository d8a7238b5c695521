/*
 * Edits a grid's layout settings on five tab pages: general options, columns, fonts, sorting and
 * report texts. load() copies the grid's state into the controls, and apply() writes the visible
 * pages back. In between, changes live only in the controls, and setChanged() enables the apply
 * button. loading_ keeps the signals sent while load() fills the controls from counting as edits.
 * The page flags and the grid must be set before load(), which registerTool() does in that order.
 * preview() stands apart: it lends the report texts to the grid for one call and then takes them
 * back.
 */
#include "ui/grid/FrmWQGridAyar.h"

#include "common/helpers/mdlTracing.h"
#include "ui/forms/ClsWQForm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
// Builds a bold heading row for a form page. The report page passes an empty text, which leaves
// just a gap between two groups of fields.
QLabel *gaySection(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("<b>%1</b>").arg(text), parent);
    l->setContentsMargins(0, 6, 0, 0);
    return l;
}
}  // namespace

FrmWQGridAyar::FrmWQGridAyar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmWQGridAyar"));
    setProperty("HelpContextID", 1000430);
    setModal(true);
    CtlForm1 = new CtlForm(this);
    CtlForm1->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Alanlar ve Özellikler")},
                              {QStringLiteral("SBarCaption"), QStringLiteral("Alanlar ve Özellikler")},
                              {QStringLiteral("ButtonMin"), false},
                              {QStringLiteral("ButtonMaxNorm"), false},
                              {QStringLiteral("ButtonMenu"), false},
                              {QStringLiteral("Sizable"), true},
                              {QStringLiteral("PressEscToFormClose"), true}});
    content_ = new QWidget(this);
    auto *outer = new QVBoxLayout(content_);
    outer->setContentsMargins(3, 3, 3, 3);
    tabs_ = new QTabWidget(this);
    outer->addWidget(tabs_, 1);

    // Genel
    auto *general = new QWidget;
    auto *gl = new QFormLayout(general);
    // An entry without a key becomes a heading, the others a check box. The key is the name by
    // which load() and apply() find the box through option(), and they use the result without a
    // null test, so a key named there must stay in this table.
    const struct { const char *key, *caption; } opts[] = {
        {"oGrid.GroupByBoxVisible", "Gruplama Alanı"}, {"oGrid.ColumnHeaders", "Alan Başlıkları"},
        {"oGrid.AllowColumnDrag", "Alanlar Taşınabilir"}, {"oGrid.ColumnAutoResize", "Alanları Sığdır"},
        {"cGrid.AutoSort", "Sıralama"}, {"oGrid.ShowTooltips", "İçerik uzun ise ipucu"},
        {"oGrid.RecordNavigator", "Kayıt Konumlayıcı"}, {nullptr, "SATIR"}, {"oGrid.RowHeaders", "İşaretçi"},
        {"oGrid.AllowRowSizing", "Yüksekliği Ayarlanabilir"}, {"oGrid.EmptyRows", "Boş Çizgiler"},
        {"oGrid.UseEvenOddColor", "Renkli"},
    };
    for (const auto &o : opts) {
        if (!o.key) {
            gl->addRow(gaySection(QString::fromUtf8(o.caption), general));
            continue;
        }
        auto *cb = new QCheckBox(general);
        cb->setObjectName(QString::fromLatin1(o.key));
        connect(cb, &QCheckBox::toggled, this, [this] { setChanged(true); });
        gl->addRow(QString::fromUtf8(o.caption), cb);
        options_.append({QString::fromLatin1(o.key), cb});
    }
    groupCol_ = new QComboBox(general);
    groupCol_->setObjectName(QStringLiteral("Group.Column"));
    connect(groupCol_, &QComboBox::currentIndexChanged, this, [this] { setChanged(true); });
    gl->addRow(QStringLiteral("Gruplanan Alan"), groupCol_);
    gl->addRow(gaySection(QStringLiteral("ÇİZGİ"), general));
    gridLines_ = new QComboBox(general);
    // The item data, not the position, is the value exchanged with the grid's gridLines(), so
    // entries can be reordered but their numbers cannot be changed.
    gridLines_->addItem(QStringLiteral("(YOK)"), 0);
    gridLines_->addItem(QStringLiteral("Dikey"), 1);
    gridLines_->addItem(QStringLiteral("Yatay"), 2);
    gridLines_->addItem(QStringLiteral("Yatay ve Dikey"), -1);
    connect(gridLines_, &QComboBox::currentIndexChanged, this, [this] { setChanged(true); });
    gl->addRow(QStringLiteral("Yönü"), gridLines_);
    tabs_->addTab(general, QStringLiteral("Genel"));

    // Alanlar
    cols_ = new QTableWidget(0, 3);
    cols_->setHorizontalHeaderLabels({QString(), QStringLiteral("Alanlar"), QStringLiteral("Konum")});
    cols_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    cols_->verticalHeader()->hide();
    // Fires for check box changes in the first column; the alignment boxes are cell widgets and
    // are connected one by one in load().
    connect(cols_, &QTableWidget::itemChanged, this, [this] { setChanged(true); });
    tabs_->addTab(cols_, QStringLiteral("Alanlar"));

    // Yazı Tipleri
    auto *fonts = new QWidget;
    auto *fl = new QFormLayout(fonts);
    fontName_ = new QComboBox(fonts);
    fontStyle_ = new QComboBox(fonts);
    // The position is a sum: 1 for bold plus 2 for italic. load() computes it and apply() takes it
    // apart, so this order must not change.
    for (const char *s : {"Normal", "Kalın", "İtalik", "Kalın & İtalik"})
        fontStyle_->addItem(QString::fromUtf8(s));
    fontSize_ = new QDoubleSpinBox(fonts);
    fontSize_->setDecimals(1);
    // A grid font outside 4 to 48 points is shown as the nearest limit.
    fontSize_->setRange(4, 48);
    fl->addRow(QStringLiteral("Tip"), fontName_);
    fl->addRow(QStringLiteral("Biçim"), fontStyle_);
    fl->addRow(QStringLiteral("Boyut"), fontSize_);
    connect(fontName_, &QComboBox::currentIndexChanged, this, [this] { setChanged(true); });
    connect(fontStyle_, &QComboBox::currentIndexChanged, this, [this] { setChanged(true); });
    connect(fontSize_, &QDoubleSpinBox::valueChanged, this, [this] { setChanged(true); });
    tabs_->addTab(fonts, QStringLiteral("Yazı Tipleri"));

    // Sıralamalar
    auto *sorts = new QWidget;
    auto *sl = new QFormLayout(sorts);
    for (int i = 0; i < 4; ++i) {
        sortCol_[i] = new QComboBox(sorts);
        sortType_[i] = new QComboBox(sorts);
        // The item data gives the direction: apply() reads a negative value as descending.
        sortType_[i]->addItem(QStringLiteral("Küçükten Büyüğe"), 1);
        sortType_[i]->addItem(QStringLiteral("Büyükten Küçüğe"), -1);
        auto *row = new QHBoxLayout;
        row->addWidget(sortCol_[i], 2);
        row->addWidget(sortType_[i], 1);
        sl->addRow(QString::number(i + 1), row);
        // A column choice also opens or closes the rows below, so it has its own handler; a change
        // of direction only marks the dialog as changed. i is captured by value because the loop
        // variable is gone when the signal arrives.
        connect(sortCol_[i], &QComboBox::currentIndexChanged, this, [this, i] { sortColumnChosen(i); });
        connect(sortType_[i], &QComboBox::currentIndexChanged, this, [this] { setChanged(true); });
    }
    tabs_->addTab(sorts, QStringLiteral("Sıralamalar"));

    // Rapor
    auto *report = new QWidget;
    auto *rl = new QFormLayout(report);
    const char *const texts[] = {"Başlık (Sol)", "Başlık (Orta)", "Başlık (Sağ)",
                                 "Sayfa Sonu (Sol)", "Sayfa Sonu (Orta)", "Sayfa Sonu (Sağ)"};
    // Fields 0 to 2 are the header texts (left, middle, right) and 3 to 5 the footer texts;
    // preview() relies on this split.
    for (int i = 0; i < 6; ++i) {
        if (i == 3)
            rl->addRow(gaySection(QString(), report));
        report_[i] = new QLineEdit(report);
        rl->addRow(QString::fromUtf8(texts[i]), report_[i]);
    }
    preview_ = new QPushButton(QStringLiteral("Ön İ&zleme"), report);
    rl->addRow(QString(), preview_);
    connect(preview_, &QPushButton::clicked, this, &FrmWQGridAyar::preview);
    tabs_->addTab(report, QStringLiteral("Rapor"));

    apply_ = new QPushButton(QStringLiteral("&Uygula"), this);
    apply_->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    outer->addLayout(buttons);
    connect(apply_, &QPushButton::clicked, this, &FrmWQGridAyar::apply);

    companion_ = new ClsWQForm(this);
    companion_->init(CtlForm1, QStringLiteral("Araçlar\\Alanlar ve Özellikler"));
    connect(CtlForm1, &CtlForm::Resize, this, &FrmWQGridAyar::layoutContent);
    connect(CtlForm1, &CtlForm::CloseClick, this, &FrmWQGridAyar::reject);
    resize(440, 440);
    // Places the content once directly, without waiting for the first Resize signal.
    layoutContent();
}

// Fits the content widget into the frame area that CtlForm1 leaves free; no layout of the dialog
// does this.
void FrmWQGridAyar::layoutContent()
{
    content_->setGeometry(CtlForm1->FrameLeft(), CtlForm1->FrameTop(), CtlForm1->FrameWidth(), CtlForm1->FrameHeight());
}

// Registers a handler that runs the dialog modally for a clsGridEX and ignores other grids. The
// request decides which pages are shown.
void FrmWQGridAyar::registerTool()
{
    MdlWQForm::registerTool(QStringLiteral("Alanlar ve Özellikler"), [](const MdlWQForm::ToolRequest &r) {
        auto *grid = qobject_cast<clsGridEX *>(r.grid);
        if (!grid)
            return;
        FrmWQGridAyar dlg(grid->gridObject() ? grid->gridObject()->window() : nullptr);
        dlg.groupboxVisible = r.groupboxVisible;
        // The group box option sits on the general page, so a request for it opens that page as
        // well.
        dlg.pageGeneral = r.pageGeneral || r.groupboxVisible;
        dlg.pageColumns = r.pageColumns;
        dlg.pageFonts = r.pageFonts;
        dlg.pageSort = r.pageSort;
        dlg.pageReport = r.pageReport;
        dlg.fontStyleBold = r.fontStyleBold;
        // load() reads both the grid and the page flags, so it has to come after all of them are
        // set.
        dlg.setCGrid(grid);
        dlg.load();
        dlg.exec();
    });
}

// Looks up a check box by its key; null when there is none. Headings are not in options_.
QCheckBox *FrmWQGridAyar::option(const QString &key) const
{
    for (const auto &o : options_)
        if (o.first == key)
            return o.second;
    return nullptr;
}

// Records whether there is something to apply and sets the button accordingly. Calls during load()
// are ignored, which also means that load() must clear loading_ before it can reset the state.
void FrmWQGridAyar::setChanged(bool v)
{
    if (loading_)
        return;
    changed_ = v;
    apply_->setEnabled(v);
}

void FrmWQGridAyar::load()
{
    QX_TRACE("FrmWQGridAyar", "load");
    loading_ = true;
    // Same order as the addTab() calls in the constructor, as the index is used as the tab number.
    const bool pages[] = {pageGeneral || groupboxVisible, pageColumns, pageFonts, pageSort, pageReport};
    for (int i = 0; i < 5; ++i)
        tabs_->setTabVisible(i, pages[i]);
    GridControl *g = grid_ ? grid_->gridObject() : nullptr;
    if (g) {
        (void)grid_->rebindBefore();  // a refused row was named and stays; the settings show the grid as it is
        option(QStringLiteral("oGrid.EmptyRows"))->setChecked(g->emptyRows());
        // isHidden() tells whether the header itself was switched off; isVisible() would also be
        // false while a parent window is not shown.
        option(QStringLiteral("oGrid.ColumnHeaders"))->setChecked(!g->tableView()->horizontalHeader()->isHidden());
        option(QStringLiteral("cGrid.AutoSort"))->setChecked(grid_->autoSort());
        option(QStringLiteral("oGrid.RowHeaders"))->setChecked(!g->tableView()->verticalHeader()->isHidden());
        option(QStringLiteral("oGrid.GroupByBoxVisible"))->setChecked(g->groupByBoxVisible());
        // Shown with its real state in any case, but it can be changed only when the request asked
        // for the group box.
        option(QStringLiteral("oGrid.GroupByBoxVisible"))->setEnabled(groupboxVisible);
        option(QStringLiteral("cGrid.AutoSort"))->setEnabled(pageSort);
        // findData() returns -1 for a value not in the list; the first entry is shown then.
        gridLines_->setCurrentIndex(qMax(0, gridLines_->findData(g->gridLines())));
        groupCol_->clear();
        // Column indexes start at 1, so 0 is free to mean "no column". The sort boxes use the same
        // convention.
        groupCol_->addItem(QStringLiteral("(YOK)"), 0);
        const GridColumns &gc = g->columns();
        for (int i = 1; i <= gc.count(); ++i)
            if (gc.item(i)->visible() && !grid_->colIsNotGrouped(i))
                groupCol_->addItem(gc.item(i)->caption().trimmed(), i);
        const auto groups = g->groups();
        // The box shows the first group level, and apply() builds the grouping from this one
        // choice.
        groupCol_->setCurrentIndex(groups.isEmpty() ? 0 : qMax(0, groupCol_->findData(groups.first().colIndex)));

        cols_->setRowCount(0);
        for (int i = 1; i <= gc.count(); ++i) {
            const GridColumn *c = gc.item(i);
            const int removable = grid_->colRemovable(i);
            // A hidden column that may not be switched is not listed, so apply() leaves it alone.
            if (!c->visible() && removable == 0)
                continue;
            const int r = cols_->rowCount();
            cols_->insertRow(r);
            auto *chk = new QTableWidgetItem;
            chk->setCheckState(c->visible() ? Qt::Checked : Qt::Unchecked);
            // Table rows and column numbers drift apart when columns are skipped: with column 2
            // left out, column 3 stands in row 1. The real index travels with the check box item.
            chk->setData(Qt::UserRole, i);
            // A visible column that may not be removed is listed with a locked check box; its
            // alignment can still be chosen.
            if (removable == 0)
                chk->setFlags(chk->flags() & ~Qt::ItemIsUserCheckable & ~Qt::ItemIsEnabled);
            cols_->setItem(r, 0, chk);
            // The asterisk only makes a column without a caption recognisable here; apply() does
            // not write captions.
            auto *cap = new QTableWidgetItem(c->caption().trimmed().isEmpty() ? QStringLiteral("*") : c->caption().trimmed());
            cap->setFlags(cap->flags() & ~Qt::ItemIsEditable);
            cols_->setItem(r, 1, cap);
            auto *align = new QComboBox;
            align->addItems({QStringLiteral("Sola Dayalı"), QStringLiteral("Ortalı"), QStringLiteral("Sağa Dayalı")});
            // Alignment 0, 1 or 2 is also the position in the box, so apply() can hand
            // currentIndex() straight back. Values out of range are pulled to the nearest end.
            align->setCurrentIndex(qBound(0, c->textAlignment(), 2));
            connect(align, &QComboBox::currentIndexChanged, this, [this] { setChanged(true); });
            cols_->setCellWidget(r, 2, align);
        }
        cols_->resizeColumnToContents(0);

        fontName_->clear();
        fontName_->addItems(QFontDatabase::families());
        const QFont f = g->font();
        fontName_->setCurrentIndex(qMax(0, fontName_->findText(f.family())));
        // Bold and italic give 3, italic alone 2, a plain font 0.
        fontStyle_->setCurrentIndex((f.bold() ? 1 : 0) + (f.italic() ? 2 : 0));
        // pointSizeF() is -1 for a font that was sized in pixels; 8.25 is used then.
        fontSize_->setValue(f.pointSizeF() > 0 ? f.pointSizeF() : 8.25);
        // In view 1 the font family and style are locked, while the size stays open for editing.
        const bool card = g->view() == 1;
        fontName_->setEnabled(!card);
        fontStyle_->setEnabled(!card);

        const auto keys = g->sortKeys();
        for (int row = 0; row < 4; ++row) {
            const QSignalBlocker b1(sortCol_[row]), b2(sortType_[row]);
            sortCol_[row]->clear();
            sortCol_[row]->addItem(QStringLiteral("(Yok)"), 0);
            for (int i = 1; i <= gc.count(); ++i)
                if (gc.item(i)->visible() && grid_->colIsSortPreview(i))
                    sortCol_[row]->addItem(gc.item(i)->caption().trimmed(), i);
            const bool has = row < keys.size();
            sortCol_[row]->setCurrentIndex(has ? qMax(0, sortCol_[row]->findData(keys.at(row).colIndex)) : 0);
            sortType_[row]->setCurrentIndex(has && keys.at(row).order < 0 ? 1 : 0);
            // The used rows and the next free one are open. With two sort keys, rows 0 to 2 are
            // enabled and row 3 is locked.
            const bool enabled = row == 0 || row <= keys.size();
            sortCol_[row]->setEnabled(enabled);
            sortType_[row]->setEnabled(enabled);
        }
        for (QLineEdit *e : report_)
            e->clear();
    }
    // Must come before setChanged(false), which does nothing while loading_ is set.
    loading_ = false;
    setChanged(false);
    // Brings the first visible page to the front, as the tab that was current may be hidden now.
    for (int i = 0; i < 5; ++i)
        if (tabs_->isTabVisible(i)) {
            tabs_->setCurrentIndex(i);
            break;
        }
}

// Keeps the sort rows filled from the top without gaps: choosing a column opens the next row, and
// clearing one closes the rows below it.
void FrmWQGridAyar::sortColumnChosen(int row)
{
    if (loading_)
        return;
    if (sortCol_[row]->currentData().toInt() == 0) {
        // "(Yok)": this row and the ones below are cleared and disabled.
        for (int r = row; r < 4; ++r) {
            // Blocks the signal of the box being reset, which would otherwise call this method
            // again for every lower row.
            const QSignalBlocker b(sortCol_[r]);
            sortCol_[r]->setCurrentIndex(0);
            sortType_[r]->setCurrentIndex(0);
            // The cleared row itself stays open for a new choice. Clearing row 1 empties rows 1 to
            // 3 and locks rows 2 and 3.
            sortCol_[r]->setEnabled(r == row);
            sortType_[r]->setEnabled(r == row);
        }
    } else if (row + 1 < 4) {
        sortCol_[row + 1]->setEnabled(true);
        sortType_[row + 1]->setEnabled(true);
    }
    setChanged(true);
}

// Writes the settings to the grid page by page. A hidden page is left out, so a request for one
// page cannot alter settings the user never saw. Without a grid nothing happens.
void FrmWQGridAyar::apply()
{
    QX_TRACE("FrmWQGridAyar", "apply");
    GridControl *g = grid_ ? grid_->gridObject() : nullptr;
    if (!g)
        return;
    if (tabs_->isTabVisible(0)) {
        g->setEmptyRows(option(QStringLiteral("oGrid.EmptyRows"))->isChecked());
        g->tableView()->horizontalHeader()->setVisible(option(QStringLiteral("oGrid.ColumnHeaders"))->isChecked());
        g->tableView()->verticalHeader()->setVisible(option(QStringLiteral("oGrid.RowHeaders"))->isChecked());
        grid_->setAutoSort(option(QStringLiteral("cGrid.AutoSort"))->isChecked());
        // Calls the setter only when the value really differs from the grid's state.
        if (option(QStringLiteral("oGrid.GroupByBoxVisible"))->isChecked() != grid_->groupByBoxVisible())
            grid_->setGroupByBoxVisible(option(QStringLiteral("oGrid.GroupByBoxVisible"))->isChecked());
        g->setGridLines(gridLines_->currentData().toInt());
        const int gcIndex = groupCol_->currentData().toInt();
        // The grouping is built anew each time; with "(YOK)" the index is 0 and the grid stays
        // ungrouped.
        grid_->groupsClear();
        if (gcIndex > 0)
            grid_->groupAdd(gcIndex);
    }
    if (tabs_->isTabVisible(1)) {
        for (int r = 0; r < cols_->rowCount(); ++r) {
            // Uses the column index stored by load(), not the table row number.
            GridColumn *c = g->columns().item(cols_->item(r, 0)->data(Qt::UserRole).toInt());
            if (!c)
                continue;
            c->setVisible(cols_->item(r, 0)->checkState() == Qt::Checked);
            if (auto *a = qobject_cast<QComboBox *>(cols_->cellWidget(r, 2)))
                c->setTextAlignment(a->currentIndex());
            // The page offers no choice for the header, so each listed column gets the same header
            // alignment, whatever its text alignment is.
            c->setHeaderAlignment(1);
        }
    }
    if (tabs_->isTabVisible(2)) {
        QFont body(fontName_->currentText());
        body.setPointSizeF(fontSize_->value());
        // Reverses the sum from load(): positions 1 and 3 are bold, 2 and 3 italic.
        body.setBold(fontStyle_->currentIndex() == 1 || fontStyle_->currentIndex() == 3);
        body.setItalic(fontStyle_->currentIndex() >= 2);
        g->setFont(body);
        // The header font starts as a copy of the body font, so family, size and italic follow the
        // user's choice.
        QFont header = body;
        header.setBold(true);  // the column headers are always bold
        g->tableView()->horizontalHeader()->setFont(header);
        // all() is walked through const references, so the style to change is fetched again by its
        // key. Only the font family is passed on to the styles; touch() follows once all of them
        // are changed.
        for (const GridFormatStyle &st : g->formatStyles().all())
            if (GridFormatStyle *s = g->formatStyles().item(st.key))
                s->fontName = body.family();
        g->formatStyles().touch();
    }
    if (tabs_->isTabVisible(3)) {
        // The row order becomes the sort priority, and rows set to "(Yok)" are skipped. Column 3
        // descending in row 0 and column 5 ascending in row 1 give the keys (3, -1) and (5, 1).
        QList<GridControl::SortKey> keys;
        for (int r = 0; r < 4; ++r)
            if (const int c = sortCol_[r]->currentData().toInt(); c > 0)
                keys.append({c, sortType_[r]->currentData().toInt() < 0 ? -1 : 1});
        g->setSortKeys(keys);
    }
    // Runs after the pages, so it works with the columns, fonts and sort keys just set.
    grid_->addFormats();
    setChanged(false);
}

// Opens the preview with the report texts from the dialog. They are put into the grid's own
// printer properties, because the preview tool is given the grid and not the texts, and the former
// texts are put back afterwards. Settings on the other pages that have not been applied are not
// part of the preview.
void FrmWQGridAyar::preview()
{
    GridControl *g = grid_ ? grid_->gridObject() : nullptr;
    if (!g || inPreview_)
        return;
    // A second request that arrives while the tool is still running is dropped; it would otherwise
    // save the borrowed texts as the ones to restore.
    inPreview_ = true;
    // A reference, not a copy: the assignments below change the grid itself, which is why the old
    // texts go into keep first.
    GridPrinterProperties &pp = g->printerProperties();
    QString keep[6];
    for (int i = 0; i < 3; ++i) {
        keep[i] = pp.headerTexts[i];
        keep[i + 3] = pp.footerTexts[i];
        pp.headerTexts[i] = report_[i]->text();
        pp.footerTexts[i] = report_[i + 3]->text();
    }
    MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), grid_);
    // The texts are valid only during the call above, so the tool has to read them before it
    // returns.
    for (int i = 0; i < 3; ++i) {
        pp.headerTexts[i] = keep[i];
        pp.footerTexts[i] = keep[i + 3];
    }
    inPreview_ = false;
}

#include "moc_FrmWQGridAyar.cpp"
