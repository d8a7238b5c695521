#include "ui/grid/clsGridEX.h"
#include "ui/forms/WindowKit.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ctrlGridText.h"
#include "ui/grid/FrmWQFiltre.h"
#include "ui/grid/FrmWQGridAyar.h"
#include "ui/grid/FrmWQGridBul.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/mdlChlString.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/grid/GridDataLayer.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>

using namespace mdlMainLibrary;

namespace {
// Password columns are stored enciphered with the field cipher and its default phrase.
QString gexFieldEncipher(const QString &t)
{
    return mdlChlString::puFieldCrypto_str(t, QString(), QStringLiteral("E"));
}
QString gexFieldDecipher(const QString &t)
{
    return mdlChlString::puFieldCrypto_str(t, QString(), QStringLiteral("D"));
}
std::function<QString(const QString &)> gexEncipher = gexFieldEncipher;
std::function<QString(const QString &)> gexDecipher = gexFieldDecipher;

// The search period of the type-ahead search (user setting "Araclar\Arama" "Period").
int gexSearchPeriod()
{
    const int p = MdlQuxorGenel::gAyarOku_AramaPeriod();
    return p > 0 ? p : 500;
}

qint64 gexGetColor(const QString &section, const QString &key, const QString &text)
{
    return mdlOlmazsaOlmaz::gGetColor(section, key, text);
}

bool gexValueChanged(const QVariant &a, const QVariant &b)
{
    return mdlOlmazsaOlmaz::gbValueChanged(a, b);
}

QString gexNumberText(double d)
{
    QString s = QString::number(d, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString gexSqlText(const QString &s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString gexTypeOfName(const QString &name)
{
    const QString l = name.toLower();
    if (l.contains(QLatin1String("_str_"))) return QStringLiteral("str");
    if (l.contains(QLatin1String("_int_")) || l.contains(QLatin1String("_lng_"))) return QStringLiteral("int");
    if (l.contains(QLatin1String("_sng_")) || l.contains(QLatin1String("_cur_")) || l.contains(QLatin1String("_dbl_")))
        return QStringLiteral("dbl");
    if (l.contains(QLatin1String("_bln_"))) return QStringLiteral("bln");
    if (l.contains(QLatin1String("_dat_"))) return QStringLiteral("dat");
    return QString();
}
}  // namespace

GridColumn *GridColRef::resolve(const GridControl *grid) const
{
    if (!grid)
        return nullptr;
    switch (kind_) {
    case Key: return grid->columns().item(key_);
    case Index: return grid->columns().item(index_);
    case Object: return col_;
    default: return nullptr;
    }
}

// ================================================================ lifetime

clsGridEX::clsGridEX(QObject *parent) : QObject(parent)
{
    // The grid tools open by name through the tools launcher.
    static const bool toolsRegistered = [] {
        if (!MdlWQForm::hasTool(QStringLiteral("Arama")))
            FrmWQGridBul::registerTool();
        if (!MdlWQForm::hasTool(QStringLiteral("Filtre")))
            FrmWQFiltre::registerTool();
        if (!MdlWQForm::hasTool(QStringLiteral("Alanlar ve Özellikler")))
            FrmWQGridAyar::registerTool();
        return true;
    }();
    Q_UNUSED(toolsRegistered);
    // Refused in typed text: line feed * [ ' ] % ? ~ ! ^ " CR tab and character 30.
    illegalChars_ = QString(QChar(u'\n')) + u'*' + u'[' + u'\'' + u']' + u'%' + u'?' + u'~' + u'!' + u'^'
                    + u'"' + u'\r' + u'\t' + QChar(30);
    searchTimer_ = new QTimer(this);
    searchTimer_->setInterval(gexSearchPeriod());
    searchTimer_->stop();
    connect(searchTimer_, &QTimer::timeout, this, &clsGridEX::onSearchTick);
}

clsGridEX::~clsGridEX()
{
    if (gridGuard_) {
        if (gridGuard_->customEditing() == this) {
            (void)gridGuard_->endCellEdit(false);  // a cancel is never refused
            gridGuard_->setCustomEditing(nullptr);
        }
        // Its own editors stay children of the grid until it goes; they only
        // stop talking to this wrapper.
        for (QObject *ed : {static_cast<QObject *>(ownText_), static_cast<QObject *>(ownMask_)})
            if (ed) {
                disconnect(ed, nullptr, this, nullptr);
                ed->removeEventFilter(this);
                ed->deleteLater();
            }
    }
    delete special_;
    colCache_.clear();
    // The connection belongs to the caller: it is left open (and never committed here).
    ownRecordSet_.reset();
}

void clsGridEX::setPasswordCipher(std::function<QString(const QString &)> encipher,
                                  std::function<QString(const QString &)> decipher)
{
    gexEncipher = encipher ? std::move(encipher) : gexFieldEncipher;
    gexDecipher = decipher ? std::move(decipher) : gexFieldDecipher;
}

// ================================================================ set-up

void clsGridEX::init(GridControl *grid, QWidget *numEditor, QWidget *ctlForm, const QString &colorText,
                     bool defaultInitFlag, GridPictureProvider *pictures, QListWidget *listBox,
                     QWidget *maskEdit)
{
    QX_TRACE("clsGridEX", "init");
    grid_ = grid;
    numEditor_ = numEditor;
    ctlForm_ = ctlForm;
    pictures_ = pictures;
    listBox_ = listBox;
    if (maskEdit_)
        maskEdit_->removeEventFilter(this);
    maskEdit_ = maskEdit;
    if (maskEdit_)
        maskEdit_->installEventFilter(this);
    colorText_ = colorText;
    maxDate_ = 0;
    if (!grid_)
        return;
    gridGuard_ = grid_;
    grid_->setCustomEditing(this);
    connectGrid();
    // The design-time layout version is the number in the tool-tip text.
    bool ok = false;
    const double v = grid_->toolTipText().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    layoutVersion_ = ok ? qint32(v) : 0;
    grid_->setToolTipText(QString());
    initColors();
    noEditableColumn_ = true;
    if (grid_->allowEdit()) {
        for (int i = 1; i <= grid_->columns().count(); ++i) {
            const GridColumn *c = grid_->columns().item(i);
            if (c->editType() != 0 && c->visible() && c->selectable()) {
                noEditableColumn_ = false;
                break;
            }
        }
    }
    if (defaultInitFlag)
        defaultInit(0);
}

void clsGridEX::defaultInit(int state)
{
    QX_TRACE("clsGridEX", "defaultInit");
    if (!grid_)
        return;
    if (numEditor_)
        numEditor_->setProperty("showBorder", true);
    grid_->setGroupByBoxPrompt(QStringLiteral("Gruplamak istediğiniz alanı sürükleyin..."));
    grid_->setRecordNavigatorString(QStringLiteral("KAYIT:|-"));
    grid_->setCalendarTexts(QStringLiteral("Boş"), QStringLiteral("Bugün"));
    grid_->setNewRowPos(0);
    grid_->setCardSpacing(45);
    grid_->setFocusPolicy(Qt::StrongFocus);
    if (!(state & 2))
        grid_->setEmptyRows(true);
    if (!(state & 1)) {
        grid_->setGridLines(1);
        grid_->setGridLineStyle(2);
    }
    GridColumns &cols = grid_->columns();
    for (int i = 1; i <= cols.count(); ++i) {
        GridColumn *c = cols.item(i);
        c->setNullBehavior(2);
        c->setHeaderAlignment(GridCodes::AlignCenter);
        c->setGroupEmptyStringCaption(c->groupEmptyStringCaption() == QStringLiteral("··")
                                          ? QString() : QStringLiteral("(Yok)"));
        switch (c->editType()) {
        case GridCodes::EditTextBox:
            if (c->sortType() == GridCodes::SortText)
                c->setTextAlignment(GridCodes::AlignLeft);
            else if (c->sortType() == GridCodes::SortNumeric)
                c->setTextAlignment(GridCodes::AlignRight);
            break;
        case GridCodes::EditDropDown:
        case GridCodes::EditCombo:
            c->setTextAlignment(GridCodes::AlignLeft);
            break;
        case GridCodes::EditCalendar:
            c->setTextAlignment(GridCodes::AlignLeft);
            c->setMaxLength(10);
            break;
        default:
            break;
        }
        if (c->columnType() == GridCodes::ColCheckBox && qx::isEmptyOrNull(c->defaultValue()))
            c->setDefaultValue(false);
        if (c->tag().size() < colTagLen_)
            c->setTag(c->tag().leftJustified(colTagLen_, QLatin1Char('0')));
    }
    if (grid_->view() == 1 && !cols.item(QStringLiteral("·cardcaption·"))) {
        GridColumn *cc = cols.add(QStringLiteral("·cardcaption·"));
        cc->setVisible(false);
        cc->setCardCaption(true);
        cc->setTag(QString(colTagLen_, QLatin1Char('0')));
    }
    if (state != 3)
        applyPrintDefaults();
    if (numEditor_) {
        numEditor_->hide();
        for (int i = 1; i <= cols.count(); ++i) {
            GridColumn *c = cols.item(i);
            if (c->sortType() == GridCodes::SortNumeric && c->textAlignment() == GridCodes::AlignRight
                && c->editType() == GridCodes::EditTextBox)
                c->setEditType(GridCodes::EditCustom);
        }
    }
    if (pictures_)
        pictures_->SetGridPictures(grid_);
    xmlColumnsClear();
}

void clsGridEX::applyPrintDefaults()
{
    grid_->setBorderStyle(2);
    grid_->setHeaderStyle(3);
    grid_->printerProperties().fontName = QStringLiteral("Lucida Console");
    grid_->printerProperties().headerFontName = QStringLiteral("Lucida Console");
}

void clsGridEX::initColors()
{
    QX_TRACE("clsGridEX", "initColors");
    if (!grid_ || colorText_.isEmpty() || grid_->keepColors())
        return;
    auto get = [this](const QString &key) { return gexGetColor(QStringLiteral("GridEX"), key, colorText_); };
    struct Map { const char *key; GridControl::ColorRole role; };
    static const Map maps[] = {
        {"BackColor", GridControl::BackColor},           {"BackColorBkg", GridControl::BackColorBkg},
        {"BackColorGBBox", GridControl::BackColorGBBox}, {"BackColorHeader", GridControl::BackColorHeader},
        {"BackColorInfoText", GridControl::BackColorInfoText}, {"ForeColor", GridControl::ForeColor},
        {"ForeColorHeader", GridControl::ForeColorHeader}, {"ForeColorInfoText", GridControl::ForeColorInfoText},
        {"ForeColorRowGroup", GridControl::ForeColorRowGroup}, {"GridLinesColor", GridControl::GridLinesColor},
        {"RowColorOdd", GridControl::RowColorOdd},        {"RowColorEven", GridControl::RowColorEven},
    };
    auto named = [this](const QString &key) {
        return colorText_.contains(QLatin1Char(' ') + key + QStringLiteral(" = "), Qt::CaseInsensitive);
    };
    for (const Map &m : maps)
        // A theme that names no colour for the group-by box or the group rows leaves the
        // grid's own: 0 would paint them black.
        if (m.role != GridControl::BackColorGBBox || named(QString::fromLatin1(m.key)))
            grid_->setColor(m.role, get(QString::fromLatin1(m.key)));
    // The group-row colour may be named in the control's tag: {BackColorRowGroup=Key}.
    QString groupKey = QStringLiteral("BackColorRowGroup");
    const QString tag = grid_->tag();
    const int open = tag.indexOf(QLatin1Char('{'));
    const int eq = open >= 0 ? tag.indexOf(QLatin1Char('='), open) : -1;
    if (eq > open && tag.mid(open + 1, eq - open - 1).compare(groupKey, Qt::CaseInsensitive) == 0) {
        const int close = tag.indexOf(QLatin1Char('}'), eq);
        if (close > eq)
            groupKey = tag.mid(eq + 1, close - eq - 1);
    }
    if (named(groupKey))
        grid_->setColor(GridControl::BackColorRowGroup, get(groupKey));
    if (GridFormatStyle *s = grid_->formatStyles().item(QStringLiteral("SelectedRow"))) {
        s->backColor = get(QStringLiteral("BackColorRowSelect"));
        s->foreColor = get(QStringLiteral("ForeColorRowSelect"));
        grid_->formatStyles().touch();
        grid_->setColor(GridControl::BackColor, grid_->color(GridControl::BackColor));  // re-palette
    }
}

int clsGridEX::addFormats()
{
    QX_TRACE("clsGridEX", "addFormats");
    if (!grid_)
        return 0;
    GridFormatStyles &st = grid_->formatStyles();
    if (grid_->view() == 1) {
        QFont f = grid_->font();
        f.setFamily(QStringLiteral("Consolas"));
        if (cardFontSizeChecked_ && f.pointSizeF() < 10)
            f.setPointSizeF(10);
        f.setBold(false);
        grid_->setFont(f);
    }
    const double size = grid_->fontSize();
    const long long back = grid_->color(GridControl::BackColor) >= 0
                               ? grid_->color(GridControl::BackColor)
                               : GridColors::fromQColor(grid_->palette().color(QPalette::Base));
    const long long fore = grid_->color(GridControl::ForeColor) >= 0
                               ? grid_->color(GridControl::ForeColor)
                               : GridColors::fromQColor(grid_->palette().color(QPalette::Text));
    auto fresh = [&](const QString &key) -> GridFormatStyle & {
        st.remove(key);
        GridFormatStyle &s = st.add(key);
        s.fontSize = size;
        s.fontCharset = 162;
        return s;
    };
    {
        GridFormatStyle &s = fresh(QStringLiteral("CardHeader"));
        s.textAlignment = GridCodes::AlignRight;
        s.backColor = GridColors::adjustRGB(back, -15);
    }
    const GridFormatStyle hdr = *st.item(QStringLiteral("CardHeader"));
    {
        GridFormatStyle &s = fresh(QStringLiteral("ActiveCellStyle_Card"));
        s.backColor = 15924977;
        s.foreColor = fore;
    }
    {
        GridFormatStyle &s = fresh(QStringLiteral("ActiveCellStyle_Table"));
        s.backColor = 15924977;
        s.fontSize = size + 1;
    }
    {
        GridFormatStyle &s = fresh(QStringLiteral("ActiveColumnStyle"));
        s.backColor = GridColors::adjustRGB(back, 15);
        s.textAlignment = GridCodes::AlignRight;
        s.fontSize = hdr.fontSize;
    }
    {
        GridFormatStyle &s = fresh(QStringLiteral("ActiveColumnStyleRequired"));
        s.backColor = GridColors::adjustRGB(back, 15);
        s.textAlignment = GridCodes::AlignRight;
        s.fontSize = hdr.fontSize;
        s.fontBold = 1;
    }
    {
        const GridFormatStyle *sel = st.item(QStringLiteral("SelectedRow"));
        const long long selBack = sel && sel->backColor >= 0
                                      ? sel->backColor
                                      : GridColors::fromQColor(grid_->palette().color(QPalette::Highlight));
        GridFormatStyle &s = fresh(QStringLiteral("CardSep"));
        s.fontName = QStringLiteral("Lucida Console");
        s.textAlignment = GridCodes::AlignLeft;
        s.fontBold = 1;
        s.backColor = GridColors::adjustRGB(selBack, 75);
        s.foreColor = gexGetColor(QStringLiteral("GridEX"), QStringLiteral("ForeColorRowSelect"), colorText_);
    }
    const long long hdrFore = hdr.foreColor >= 0 ? hdr.foreColor : fore;
    {
        GridFormatStyle &s = fresh(QStringLiteral("CardDisable"));
        s.foreColor = GridColors::adjustRGB(hdrFore, 100);
        s.backColor = hdr.backColor;
        s.fontBold = hdr.fontBold;
        s.textAlignment = hdr.textAlignment;
        s.fontSize = hdr.fontSize;
    }
    {
        GridFormatStyle &s = fresh(QStringLiteral("CellDisable"));
        s.foreColor = GridColors::adjustRGB(hdrFore, 50);
        s.backColor = GridColors::adjustRGB(back, -5);
        s.fontBold = hdr.fontBold;
        s.fontSize = hdr.fontSize;
    }
    {
        GridFormatStyle &s = fresh(QStringLiteral("CardRequired"));
        s.backColor = hdr.backColor;
        s.textAlignment = hdr.textAlignment;
        s.fontSize = hdr.fontSize;
    }
    {
        GridFormatStyle &s = fresh(QStringLiteral("Table_CellDisable"));
        s.foreColor = GridColors::adjustRGB(fore, 75);
        s.backColor = GridColors::adjustRGB(back, 10);
    }
    grid_->ensureLayout();
    grid_->update();
    return 0;
}

void clsGridEX::fastQuit_ctlForm(bool fastQuit, bool updateWhenQuit)
{
    fastQuit_ = fastQuit;
    updateWhenQuit_ = updateWhenQuit;
}

QVariant clsGridEX::pupSpecialProp(const QString &key) const
{
    if (!special_)
        return QVariant();
    return special_->value(key);
}

void clsGridEX::setPupSpecialProp(const QString &key, const QVariant &v)
{
    if (!special_)
        special_ = new QHash<QString, QVariant>;
    special_->insert(key, v);
}

bool clsGridEX::puSpecialPropRemove(const QString &key)
{
    return special_ && special_->remove(key) > 0;
}

QString clsGridEX::name() const
{
    return grid_ ? grid_->objectName().toLower() : QString();
}

WId clsGridEX::hWnd() const
{
    if (!grid_)
        return 0;
    QWidget *p = grid_->parentWidget() ? grid_->parentWidget() : grid_;
    return p->winId();
}

void clsGridEX::setMaxDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        maxDate_ = qint32(qx::dayNumber(v.toDate()));
    else if (qx::isEmptyOrNull(v) || v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Bool)
        return;
    else if (v.canConvert<double>())
        maxDate_ = qint32(v.toDouble());
}

bool clsGridEX::eventFilter(QObject *o, QEvent *e)
{
    if (o == watchedWindow_ && fitForm_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        fitToForm();
    if (o == watchedWindow_ && e->type() == QEvent::Close && !ownerClosing()) {
        e->ignore();
        return true;
    }
    // A window deleted without being closed keeps its pending row as closing
    // keeps it; it cannot stay open for a row that is refused.
    if (o == watchedWindow_ && e->type() == QEvent::DeferredDelete && grid_) {
        // It cannot stay open: a refused value or row was named by the grid and goes with it.
        if (grid_->cellEditor())
            (void)grid_->endCellEdit(true);
        if (grid_->dataChanged())
            (void)grid_->commitCurrentRow();
    }
    if (grid_ && grid_->tableView() && o == grid_->tableView()->viewport()
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease
            || e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonDblClick))
        return gridMouseEvent(e);
    if (o && (o == maskEdit_ || o == ownMask_)) {
        auto shiftOf = [](Qt::KeyboardModifiers m) {
            return int((m & Qt::ShiftModifier) ? 1 : 0) | int((m & Qt::ControlModifier) ? 2 : 0)
                   | int((m & Qt::AltModifier) ? 4 : 0);
        };
        auto buttonOf = [](Qt::MouseButtons b) {
            return int((b & Qt::LeftButton) ? 1 : 0) | int((b & Qt::RightButton) ? 2 : 0)
                   | int((b & Qt::MiddleButton) ? 4 : 0);
        };
        // Its keys reach the wrapper through the grid's editor key handling.
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto *m = static_cast<QMouseEvent *>(e);
            const int b = buttonOf(e->type() == QEvent::MouseButtonRelease ? m->button() : m->buttons());
            const int x = GridControl::pxToTwips(int(m->position().x()));
            const int y = GridControl::pxToTwips(int(m->position().y()));
            if (e->type() == QEvent::MouseButtonPress)
                emit mouseDown(b, shiftOf(m->modifiers()), x, y);
            else if (e->type() == QEvent::MouseMove)
                emit mouseMove(b, shiftOf(m->modifiers()), x, y);
            else
                emit mouseUp(b, shiftOf(m->modifiers()), x, y);
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(o, e);
}

// ================================================================ columns

namespace {
QString gexDefaultStoredQuery(const QString &key)
{
    return MdlQuxorGenel::APP_query(key);
}
std::function<QString(const QString &)> gexStoredQuery = gexDefaultStoredQuery;

// Marks the column as a value-list column and fills it; a blank default takes
// the item flagged as default.
void gexApplyValueList(GridControl *g, const QString &key, const QList<mdlQuxorDB::ValueListItem> &items)
{
    GridColumn *c = g ? g->columns().item(key) : nullptr;
    if (!c)
        return;
    c->valueList().clear();
    for (const auto &it : items) {
        GridValueListItem &n = c->valueList().add(it.value, it.text);
        n.imageIndex = it.image;
        n.isDefault = it.isDefault;
    }
    c->setHasValueList(true);
    c->setTextAlignment(GridCodes::AlignLeft);
    c->setEditType(GridCodes::EditDropDown);
    if (qx::isEmptyOrNull(c->defaultValue()) || c->defaultValue().toString().trimmed().isEmpty())
        for (const GridValueListItem &it : c->valueList().items())
            if (it.isDefault) {
                c->setDefaultValue(it.value);
                break;
            }
    c->valueListChanged();
}

// The broker's value-list readers fill grids through this binding.
struct GexValueListBinding {
    GexValueListBinding()
    {
        mdlQuxorDB::setValueListHandler([](QObject *target, const QString &key,
                                           const QList<mdlQuxorDB::ValueListItem> &items) {
            GridControl *g = qobject_cast<GridControl *>(target);
            if (!g)
                if (auto *w = qobject_cast<clsGridEX *>(target))
                    g = w->gridObject();
            gexApplyValueList(g, key, items);
        });
    }
};
const GexValueListBinding gexValueListBinding;
}  // namespace

void clsGridEX::setStoredQueryReader(std::function<QString(const QString &)> reader)
{
    gexStoredQuery = reader ? std::move(reader) : gexDefaultStoredQuery;
}

void clsGridEX::VListRead(const QString &key, const QString &sql, GridConnection *db)
{
    if (auto *layer = dynamic_cast<DbGridConnection *>(db)) {
        mdlQuxorDB::VListRead(this, key, sql, layer->connection());
        return;
    }
    QList<mdlQuxorDB::ValueListItem> items;
    if (db && !sql.trimmed().isEmpty()) {
        if (auto rs = db->openRecordSet(sql, false)) {
            for (int r = 0; r < rs->recordCount(); ++r) {
                mdlQuxorDB::ValueListItem it;
                it.value = rs->value(r, 0);
                it.text = rs->fieldCount() > 1 ? rs->value(r, 1).toString() : rs->value(r, 0).toString();
                it.text.replace(QLatin1Char(','), QLatin1Char(' '));
                if (rs->fieldCount() > 2 && !qx::isEmptyOrNull(rs->value(r, 2)))
                    it.image = rs->value(r, 2).toInt();
                items.append(it);
            }
        }
    }
    gexApplyValueList(grid_, key, items);
}

void clsGridEX::puRestoreClmns(const QString &definitions, GridConnection *valueListDb)
{
    QX_TRACE("clsGridEX", "puRestoreClmns");
    if (!grid_)
        return;
    qx::formats::CsvTable defs;
    defs.setDelimiter(QLatin1Char(';'));
    defs.setHasColumnNames(true);
    defs.loadText(definitions);
    GridColumns &cols = grid_->columns();
    cols.clear();
    const int iKey = defs.columnIndex(QStringLiteral("clmn_str_keyæ"));
    const int iCap = defs.columnIndex(QStringLiteral("clmn_str_captionæ"));
    const int iList = defs.columnIndex(QStringLiteral("clmn_str_vListæ"));
    const int iVis = defs.columnIndex(QStringLiteral("clmn_int_visibleæ"));
    const int iSel = defs.columnIndex(QStringLiteral("clmn_int_selectableæ"));
    const int iWid = defs.columnIndex(QStringLiteral("clmn_int_widthæ"));
    auto cell = [&](int r, int c) { return c < 0 ? QString() : defs.cell(r, c); };
    for (int r = 0; r < defs.rowCount(); ++r) {
        const QString key = cell(r, iKey);
        const QString type = gexTypeOfName(key);
        QString format;
        int align = 0, colType = 0, sortType = 1, editType = 1;
        if (type == QLatin1String("int")) {
            format = QStringLiteral("#,##0");
            align = 2;
            editType = -1;
        } else if (type == QLatin1String("dbl")) {
            format = QStringLiteral("Standard");
            align = 2;
            editType = -1;
        } else if (type == QLatin1String("bln")) {
            colType = 3;
            sortType = 2;
            editType = 2;
        } else if (type == QLatin1String("dat")) {
            sortType = 3;
            editType = 4;
        }
        GridColumn *c = cols.add(key);
        c->setCaption(cell(r, iCap));
        c->setFormat(format);
        c->setColumnType(colType);
        c->setEditType(editType);
        c->setDataField(key);
        c->setSortType(sortType);
        c->setTextAlignment(align);
        c->setHeaderAlignment(GridCodes::AlignCenter);
        c->setVisible(gf_lng_toLong(cell(r, iVis)) != 0);
        c->setSelectable(gf_lng_toLong(cell(r, iSel)) != 0);
        c->setWidth(gf_lng_toLong(cell(r, iWid)));
        const QString src = cell(r, iList);
        if (!src.isEmpty()) {
            QString sql;
            const QString head = src.left(3).toLower();
            if (head == QLatin1String("key"))
                sql = gexStoredQuery ? gexStoredQuery(src.mid(4)) : QString();
            else if (head == QLatin1String("sql"))
                sql = src.mid(4);
            VListRead(key, sql, valueListDb);
        }
    }
    xmlColumnsClear();
}

void clsGridEX::importGridColumns(GridControl *source, bool keepPositions)
{
    if (!grid_ || !source)
        return;
    grid_->columns().clear();
    for (int i = 1; i <= source->columns().count(); ++i) {
        GridColumn *s = source->columns().item(i);
        GridColumn *c = importColumn(s, s->key());
        if (c && keepPositions)
            c->setColPosition(s->colPosition());
    }
    xmlColumnsClear();
}

GridColumn *clsGridEX::importColumn(GridColumn *source, const QString &key)
{
    if (!grid_ || !source)
        return nullptr;
    QString k = key.trimmed().isEmpty() ? source->key() : key;
    if (k.trimmed().isEmpty())
        k = QStringLiteral("Key") + QString::number(grid_->columns().count());
    GridColumn *c = grid_->columns().add(k);
    c->copyDesignFrom(*source);
    if (tagFlag(source, 8) == QLatin1String("1"))
        c->setVisible(true);
    if (source->hasValueList())
        clmnImportValueList(source, c);
    return c;
}

void clsGridEX::clmnsImportValueList(GridControl *source)
{
    if (!grid_ || !source)
        return;
    for (int i = 1; i <= source->columns().count(); ++i)
        if (GridColumn *t = grid_->columns().item(i))
            clmnImportValueList(source->columns().item(i), t);
}

void clsGridEX::clmnImportValueList(GridColumn *source, GridColumn *target)
{
    if (!source || !target || !source->hasValueList())
        return;
    target->valueList().clear();
    for (const GridValueListItem &it : source->valueList().items()) {
        GridValueListItem &n = target->valueList().add(it.value, it.text);
        n.imageIndex = it.imageIndex;
        n.isDefault = it.isDefault;
    }
    target->valueListChanged();
}

void clsGridEX::colValueListSet(bool clear, const GridColRef &col, const QVector<QVariantList> &items)
{
    GridColumn *c = col.resolve(grid_);
    if (!c)
        return;
    c->setHasValueList(true);
    c->setTextAlignment(GridCodes::AlignLeft);
    c->setEditType(GridCodes::EditDropDown);
    if (clear)
        c->valueList().clear();
    if (items.size() >= 2) {
        const int n = int(qMin(items.at(0).size(), items.at(1).size()));
        for (int i = 1; i < n; ++i)
            c->valueList().add(items.at(0).at(i), items.at(1).at(i).toString());
    }
    c->valueListChanged();
    xmlColumnsClear();
}

int clsGridEX::clmnEditType(const GridColRef &col) const
{
    const GridColumn *c = col.resolve(grid_);
    return c ? c->editType() : 0;
}

void clsGridEX::setClmnEditType(const GridColRef &col, int editType)
{
    GridColumn *c = col.resolve(grid_);
    if (!c)
        return;
    c->setEditType(editType);
    ensureColCache();
    if (!colCache_.contains(c->index()))
        colCache_.insert(c->index(), ColInfo{customTypeOf(c), dataTypeOf(c)});
}

void clsGridEX::colFormatAyar()
{
    if (!grid_)
        return;
    const QString user = GridFormat::userNumberFormat();
    const QString display = user.isEmpty() ? QString() : user + QStringLiteral(";(") + user + QStringLiteral("); ");
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        if (c->format().compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0) {
            c->setFormat(display);
            c->setTotalRowFormat(display);
            c->setGroupFormat(display);
        }
    }
}

void clsGridEX::colFormatGeriAl()
{
    if (!grid_)
        return;
    const QString user = GridFormat::userNumberFormat();
    if (user.isEmpty())
        return;
    const QString display = user + QStringLiteral(";(") + user + QStringLiteral("); ");
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        if (c->format() == user || c->format() == display) {
            c->setFormat(QStringLiteral("Standard"));
            c->setTotalRowFormat(QStringLiteral("Standard"));
            c->setGroupFormat(QStringLiteral("Standard"));
        }
    }
}

void clsGridEX::ensureColCache() const
{
    if (cacheBuilt_ || !grid_)
        return;
    cacheBuilt_ = true;
    colCache_.clear();
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        colCache_.insert(c->index(), ColInfo{customTypeOf(c), dataTypeOf(c)});
    }
}

int clsGridEX::customTypeOf(GridColumn *c) const
{
    if (c->hasValueList())
        return listBox_ ? 3 : 0;
    const QString p = c->totalRowPrefix();
    if (p == QLatin1String("{maskEdit}")) return 4;
    if (p == QLatin1String("{password}")) return 2;
    if (p == QLatin1String("{number}")) return 1;
    if (!numEditor_) return 0;
    return tagFlag(c, 7) == QLatin1String("5") ? 2 : 1;
}

int clsGridEX::dataTypeOf(GridColumn *c) const
{
    const auto rs = adoRecordSet();
    if (rs && !c->dataField().isEmpty()) {
        const int f = rs->fieldIndex(c->dataField());
        return f >= 0 ? rs->fieldType(f) : GridDataType::Text;
    }
    if (c->columnType() == GridCodes::ColCheckBox)
        return GridDataType::Boolean;
    if (c->columnType() == GridCodes::ColTypeNone)
        return GridDataType::None;
    const bool hasFormat = !c->format().isEmpty();
    switch (c->editType()) {
    case 0:
    case GridCodes::EditTextBox:
        if (c->textAlignment() == GridCodes::AlignRight && c->sortType() == GridCodes::SortNumeric)
            return hasFormat ? GridDataType::Double : GridDataType::Integer;
        if (tagFlag(c, 7) == QLatin1String("7"))
            return GridDataType::Double;
        if (tagFlag(c, 7) == QLatin1String("3") && c->textAlignment() == GridCodes::AlignRight)
            return GridDataType::Integer;
        return GridDataType::Text;
    case GridCodes::EditDropDown:
        if (!c->hasValueList()) {
            if (c->sortType() == GridCodes::SortNumeric) return GridDataType::Integer;
            if (c->sortType() >= 3 && c->sortType() <= 5) return GridDataType::Date;
            return GridDataType::Text;
        }
        if (c->valueList().isEmpty())
            return GridDataType::Text;
        switch (c->valueList().item(0).value.typeId()) {
        case QMetaType::Short: return GridDataType::SmallInt;
        case QMetaType::Int: case QMetaType::LongLong: return GridDataType::Integer;
        case QMetaType::Double: return GridDataType::Double;
        case QMetaType::Float: return GridDataType::Single;
        case QMetaType::Bool: return GridDataType::Boolean;
        case QMetaType::UChar: return GridDataType::Byte;
        case QMetaType::QDate: case QMetaType::QDateTime: return GridDataType::Date;
        default: return GridDataType::Text;
        }
    case GridCodes::EditCalendar:
        return GridDataType::Date;
    case GridCodes::EditCustom:
        if (customTypeOf(c) == 1)
            return hasFormat ? GridDataType::Double : GridDataType::Integer;
        return GridDataType::Text;
    default:
        if (c->sortType() == GridCodes::SortNumeric)
            return hasFormat ? GridDataType::Double : GridDataType::Integer;
        return GridDataType::Text;
    }
}

int clsGridEX::colDataTypeCode(const GridColRef &col) const
{
    const GridColumn *c = col.resolve(grid_);
    if (!c)
        return 0;
    ensureColCache();
    return colCache_.value(c->index()).dataType;
}

int clsGridEX::colCustomType(const GridColRef &col) const
{
    const GridColumn *c = col.resolve(grid_);
    if (!c)
        return 0;
    ensureColCache();
    return colCache_.value(c->index()).customType;
}

int clsGridEX::getColDataType(const GridColRef &col) const
{
    const int t = colDataTypeCode(col);
    if (t >= 2 && t <= 6)
        return 2;
    if (t == 7 || t == 135 || t == 133)
        return 3;
    if (t == 11)
        return 1;
    return 4;
}

QWidget *clsGridEX::customControl(const GridColRef &col) const
{
    const GridColumn *c = col.isMissing() ? (grid_ ? grid_->currentColumn() : nullptr) : col.resolve(grid_);
    if (!c)
        return nullptr;
    const int k = colCustomType(const_cast<GridColumn *>(c));
    if (k == 1 || k == 2)
        return numEditor_;
    if (k == 3)
        return listBox_;
    return nullptr;
}

bool clsGridEX::valueListItemExist(const GridColRef &col, const QVariant &value) const
{
    const GridColumn *c = col.resolve(grid_);
    if (!c || !c->hasValueList())
        return false;
    return c->valueList().find(value) >= 0;
}

QString clsGridEX::valListText(const GridColRef &col, bool *found) const
{
    const GridColumn *c = col.resolve(grid_);
    const int k = c ? c->valueList().find(valueC(const_cast<GridColumn *>(c))) : -1;
    if (found)
        *found = k >= 0;
    return k >= 0 ? c->valueList().item(k).text : QString();
}

QString clsGridEX::columnKey(int index) const
{
    if (!grid_)
        return QString();
    const GridColumn *c = index == 0 ? grid_->currentColumn() : grid_->columns().item(index);
    return c ? c->key() : QString();
}

int clsGridEX::columnIndex(const GridColRef &col) const
{
    if (!grid_)
        return 0;
    if (col.isMissing()) {
        const GridColumn *c = grid_->currentColumn();
        return c ? c->index() : 0;
    }
    const GridColumn *c = col.resolve(grid_);
    return c ? c->index() : 0;
}

GridColumn *clsGridEX::colByPosition(int position) const
{
    if (!grid_)
        return nullptr;
    if (position == 0)
        return grid_->currentColumn();
    if (position < 1)
        return nullptr;
    for (int i = 1; i <= grid_->columns().count(); ++i)
        if (grid_->columns().item(i)->colPosition() == position)
            return grid_->columns().item(i);
    return nullptr;
}

int clsGridEX::colPosToIndex(int position) const
{
    if (position < 1)
        return 0;
    const GridColumn *c = colByPosition(position);
    return c ? c->index() : 0;
}

QString clsGridEX::colPosToKey(int position) const
{
    if (position < 1)
        return QString();
    const GridColumn *c = colByPosition(position);
    return c ? c->key() : QString();
}

QString clsGridEX::getColCaption(const GridColRef &col) const
{
    const GridColumn *c = col.isMissing() ? (grid_ ? grid_->currentColumn() : nullptr) : col.resolve(grid_);
    return c ? c->caption() : QString();
}

QString clsGridEX::colCaption(const GridColRef &col) const
{
    const GridColumn *c = col.resolve(grid_);
    return c ? c->caption() : QString();
}

void clsGridEX::setColCaption(const GridColRef &col, const QString &caption)
{
    if (GridColumn *c = col.resolve(grid_))
        c->setCaption(caption);
}

bool clsGridEX::colVisible(const GridColRef &col) const
{
    const GridColumn *c = col.resolve(grid_);
    return c && c->visible();
}

void clsGridEX::setColVisible(const GridColRef &col, bool v)
{
    if (GridColumn *c = col.resolve(grid_))
        c->setVisible(v);
}

bool clsGridEX::colSelectable(const GridColRef &col) const
{
    const GridColumn *c = col.resolve(grid_);
    return c && c->selectable();
}

void clsGridEX::setColSelectable(const GridColRef &col, bool v)
{
    GridColumn *c = col.resolve(grid_);
    if (!c)
        return;
    c->setSelectable(v);
    // A column that cannot be entered shows in the disabled style.
    if (!v && isCellDisable_)
        c->setCellStyle(grid_->view() == 1 ? QStringLiteral("CardDisable") : QStringLiteral("Table_CellDisable"));
    else if (c->cellStyle() == QLatin1String("CardDisable") || c->cellStyle() == QLatin1String("Table_CellDisable"))
        c->setCellStyle(QString());
}

bool clsGridEX::isColumsExist(const GridColRef &col, bool visibleOnly) const
{
    const GridColumn *c = col.resolve(grid_);
    return c && (!visibleOnly || c->visible());
}

int clsGridEX::visibleColCount() const
{
    if (!grid_)
        return 0;
    int n = 0;
    for (int i = 1; i <= grid_->columns().count(); ++i)
        if (grid_->columns().item(i)->visible())
            ++n;
    return n;
}

QString clsGridEX::tagFlag(const GridColRef &col, int position) const
{
    const GridColumn *c = col.resolve(grid_);
    if (!c)
        return QStringLiteral("0");
    const QString t = c->tag();
    return position >= 1 && position <= t.size() ? t.mid(position - 1, 1) : QStringLiteral("0");
}

int clsGridEX::colRemovable(const GridColRef &col) const
{
    return tagFlag(col, 2).toInt();
}

QString clsGridEX::colMainGroup(const GridColRef &col) const
{
    return tagFlag(col, 11);
}

QString clsGridEX::colSubGroup(const GridColRef &col) const
{
    return tagFlag(col, 10);
}

GridColumn *clsGridEX::dataField2clmn(const QString &dataField) const
{
    if (!grid_)
        return nullptr;
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        if (c->dataField().compare(dataField, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

QString clsGridEX::dataFieldToKey(const QString &dataField) const
{
    const GridColumn *c = dataField2clmn(dataField);
    return c ? c->key() : QString();
}

int clsGridEX::DatafieldTOIndex(const QString &dataField) const
{
    const GridColumn *c = dataField2clmn(dataField);
    return c ? c->index() : 0;
}

QVariant clsGridEX::convertValue(const GridColRef &col, const QVariant &v) const
{
    if (qx::isEmptyOrNull(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return QVariant();
    const GridColumn *c = col.resolve(grid_);
    if (!c)
        return v.toString();
    const int t = colDataTypeCode(const_cast<GridColumn *>(c));
    double d = 0;
    auto numeric = [&]() {
        if (v.typeId() == QMetaType::QString) {
            QString s = v.toString().trimmed();
            s.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            d = s.toDouble(&ok);
            return ok;
        }
        if (v.typeId() == QMetaType::Bool) {
            d = v.toBool() ? -1 : 0;
            return true;
        }
        bool ok = false;
        d = v.toDouble(&ok);
        return ok && v.typeId() != QMetaType::QDate;
    };
    switch (t) {
    case GridDataType::SmallInt:
        return numeric() && d >= -32768 && d <= 32767 ? QVariant(qint16(qRound(d))) : v;
    case GridDataType::Integer:
    case GridDataType::BigInt:
        return numeric() ? QVariant(qint32(qRound(d))) : v;
    case GridDataType::Single:
        return numeric() ? QVariant(float(d)) : v;
    case GridDataType::Double:
    case GridDataType::Currency:
        return numeric() ? QVariant(d) : v;
    case GridDataType::Byte:
        return numeric() && d >= 0 && d <= 255 ? QVariant(quint8(qRound(d))) : v;
    case GridDataType::Boolean:
        return QVariant(gf_bln_toBoolean(v));
    case GridDataType::Date:
    case GridDataType::DBDate:
    case GridDataType::DBTimeStamp: {
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return v.toDate();
        if (v.typeId() != QMetaType::QString && numeric())
            return qx::dateOfDayNumber(d);
        const QString s = v.toString().trimmed();
        for (const char *f : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd", "dd/MM/yyyy", "d.M.yy"}) {
            QDate dt = QDate::fromString(s, QString::fromLatin1(f));
            if (dt.isValid()) {
                if (dt.year() < 1950 && QString::fromLatin1(f).endsWith(QLatin1String("yy")) && !QString::fromLatin1(f).endsWith(QLatin1String("yyyy")))
                    dt = dt.addYears(100);
                return dt;
            }
        }
        return v;
    }
    default:
        if (v.typeId() == QMetaType::QString)
            return v;
        if (v.typeId() == QMetaType::Double) {
            QString s = QString::number(v.toDouble(), 'g', 15);
            return s;
        }
        return v.toString();
    }
}

bool clsGridEX::setCellValue(const GridColRef &col, const QVariant &v)
{
    GridColumn *c = col.resolve(grid_);
    if (!c || !grid_)
        return false;
    QVariant current = grid_->value(grid_->row(), c);
    QVariant nv = convertValue(c, v);
    if (colCustomType(c) == 1)
        current = gf_var_nullToDefault(current, 0);
    if (!gexValueChanged(current, nv))
        return false;
    if (!adoRecordSet() && c->editType() == GridCodes::EditTextBox && c->maxLength() > 0
        && nv.typeId() == QMetaType::QString)
        nv = nv.toString().left(c->maxLength());
    if (!grid_->setValue(grid_->row(), c, nv))
        return false;
    c->setChanged(true);
    return true;
}

// ================================================================ bound data mode

void clsGridEX::listUnreadable(const GridConnection *c) const
{
    qx::MessageRequest m;
    m.text = QStringLiteral("Liste okunamadı!");
    if (c && !c->lastError().trimmed().isEmpty())
        m.text += QLatin1Char('\n') + c->lastError().trimmed();
    m.icon = qx::IconCritical;
    m.source = QStringLiteral("clsGridEX");
    qx::showMessage(m);
}

namespace {
// The SQL text ready to run: a trailing ";" removed, the filter marker dropped.
QString gexSqlPrepare(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    sql.replace(QStringLiteral(" ·"), QStringLiteral(" "));
    return sql;
}

// A stored cell's text: "." decimal point, dates as dd.mm.yyyy, Booleans True/False.
QString gexCellText(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    default: return v.toString();
    }
}

}  // namespace

bool clsGridEX::rebindEX(GridConnection *conn, const QString &sql, bool holdSort)
{
    QX_TRACE("clsGridEX", "rebindEX");
    if (!grid_)
        return false;
    WindowKit::BusyCursor wait;
    int heldRow = 0, heldLeft = 0, heldFirst = 0;
    if (isHoldRowColPosition_) {
        heldRow = grid_->row();
        heldLeft = grid_->leftCol();
        heldFirst = grid_->firstRow();
        grid_->setRedraw(false);
    }
    // Bound rows are read again from the database: a pending row it refused
    // stays to be mended instead of being read over. Unbound rows are the
    // program's own; a refused row was named and the program's rows follow.
    if (!rebindBefore() && grid_->dataMode() == 1) {
        if (isHoldRowColPosition_)
            grid_->setRedraw(true);
        return false;
    }
    if (grid_->dataMode() == 1 && sql.trimmed().isEmpty() && !sourceParams_.isEmpty()) {
        // The current source is a query with bound values: read it again with them.
        if (isHoldRowColPosition_)
            grid_->setRedraw(true);
        return rebindEX(conn, grid_->recordSource(), sourceParams_, holdSort);
    }
    if (grid_->dataMode() == 1) {
        sourceParams_.clear();
        GridConnection *c = conn ? conn : connection_;
        const QString text = sql.trimmed().isEmpty() ? grid_->recordSource() : sql;
        if (!c || !c->isOpen()) {
            qx::showMessage(QStringLiteral("DBRSOpen() -> Connection Is Nothing"), QString(), qx::MsgOk,
                            qx::IconCritical);
            if (isHoldRowColPosition_)
                grid_->setRedraw(true);
            return false;
        }
        auto rs = c->openRecordSet(gexSqlPrepare(text), true);
        if (!rs) {
            if (isHoldRowColPosition_)
                grid_->setRedraw(true);
            listUnreadable(c);
            return false;
        }
        connection_ = c;
        grid_->setRecordSource(gexSqlPrepare(text));
        grid_->setRecordSet(rs, holdSort);
    } else if (grid_->dataMode() == 99) {
        GridConnection *c = conn ? conn : connection_;
        const QString text = (!conn && sql.isEmpty()) ? ownSource_ : sql;
        if (!text.isEmpty() && !loadStoreFromSql(c, text, holdSort)) {
            if (isHoldRowColPosition_)
                grid_->setRedraw(true);
            return false;
        }
        finishUnboundBind(holdSort);
    }
    xmlColumnsClear();
    afterBinding();
    if (isHoldRowColPosition_) {
        if (heldRow != 0)
            grid_->setRow(heldRow);
        grid_->setLeftCol(heldLeft);
        grid_->setFirstRow(heldFirst);
        grid_->setRedraw(true);
    }
    return true;
}

bool clsGridEX::rebindEX(std::shared_ptr<qx::formats::CsvTable> table, const QString &condition, bool holdSort)
{
    if (!grid_ || !table || grid_->dataMode() != 99)
        return false;
    (void)rebindBefore();  // unbound: the table given replaces the rows; a refused row was named
    ubIsData_ = true;
    ubErase();
    if (!condition.isEmpty()) {
        auto out = std::make_shared<qx::formats::CsvTable>();
        out->setHasColumnNames(true);
        out->setDelimiter(QLatin1Char(';'));
        const int nc = table->columnCount();
        QStringList names;
        for (int c = 0; c < nc; ++c) {
            names << table->columnName(c);
            out->setColumnName(c, table->columnName(c));
        }
        QString cond = condition;
        cond.replace(QLatin1Char('\''), QLatin1Char('"'));
        cond.replace(QLatin1Char('%'), QLatin1Char('*'));
        for (int r = 0; r < table->rowCount(); ++r) {
            QString e = cond;
            for (int c = 0; c < nc && e.contains(QLatin1Char('{')); ++c) {
                if (names.at(c).isEmpty())
                    continue;
                QString t = table->cell(r, c);
                t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                e.replace(QLatin1Char('{') + names.at(c) + QLatin1Char('}'), QLatin1Char('"') + t + QLatin1Char('"'),
                          Qt::CaseInsensitive);
            }
            if (evalCondition(e)) {
                const int nr = out->rowCount();
                for (int c = 0; c < nc; ++c)
                    out->setCell(nr, c, table->cell(r, c));
            }
        }
        store_ = out;
    } else {
        store_ = table;  // shared: the caller sees the grid's changes
    }
    if (!holdSort)
        replaceColumnsByStore();
    rebuildColumnIndex();
    finishUnboundBind(holdSort);
    xmlColumnsClear();
    afterBinding();
    return true;
}

void clsGridEX::replaceColumnsByStore()
{
    GridColumns &cols = grid_->columns();
    cols.clear();
    const int nc = store_->columnCount();
    for (int c = 0; c < nc; ++c) {
        GridColumn *col = cols.add(store_->columnName(c));
        col->setCaption(store_->columnName(c));
        col->setDataField(QString());
        col->setTag(QStringLiteral("1"));
    }
}

bool clsGridEX::loadStoreFromSql(GridConnection *conn, const QString &sql, bool holdSort)
{
    ubIsData_ = true;
    ubErase();
    if (!conn || !conn->isOpen()) {
        qx::showMessage(QStringLiteral("DBRSOpen() -> Connection Is Nothing"), QString(), qx::MsgOk,
                        qx::IconCritical);
        return false;
    }
    connection_ = conn;
    const QString text = gexSqlPrepare(sql);
    auto rs = conn->openRecordSet(text, false);
    if (!rs) {
        listUnreadable(conn);
        return false;
    }
    ownRecordSet_ = conn->openRecordSet(text, true);
    ownSource_ = text;
    auto t = std::make_shared<qx::formats::CsvTable>();
    t->setHasColumnNames(true);
    t->setDelimiter(QLatin1Char(';'));
    const int nf = rs->fieldCount();
    for (int f = 0; f < nf; ++f)
        t->setColumnName(f, rs->fieldName(f));
    for (int r = 0; r < rs->recordCount(); ++r)
        for (int f = 0; f < nf; ++f)
            t->setCell(r, f, gexCellText(rs->value(r, f)));
    store_ = t;
    if (!holdSort)
        replaceColumnsByStore();
    rebuildColumnIndex();
    return true;
}

void clsGridEX::finishUnboundBind(bool holdSort)
{
    if (storeStatus() == 0)
        storeNameColumns();
    rebuildColumnIndex();
    bindVirtual();
    if (store_ && grid_->itemCount() == 0 && store_->rowCount() > 0)
        grid_->setItemCount(store_->rowCount());
    grid_->rebind(holdSort);
}

int clsGridEX::storeStatus() const
{
    if (!grid_ || grid_->dataMode() != 99 || !store_ || !ubIsData_)
        return 2;
    const int nc = store_->columnCount();
    for (int c = 0; c < nc; ++c)
        if (!store_->columnName(c).isEmpty())
            return 1;
    return 0;
}

void clsGridEX::storeNameColumns()
{
    if (!store_)
        return;
    for (int i = 1; i <= grid_->columns().count(); ++i)
        store_->setColumnName(i - 1, grid_->columns().item(i)->key());
}

void clsGridEX::rebuildColumnIndex()
{
    storeIndex_.clear();
    storeColOf_.clear();
    if (!store_)
        return;
    const int nc = store_->columnCount();
    for (int c = 0; c < nc; ++c) {
        const QString n = store_->columnName(c);
        if (!n.isEmpty() && !storeIndex_.contains(qx::foldTr(n)))
            storeIndex_.insert(qx::foldTr(n), c);
    }
    if (grid_) {
        storeColOf_.resize(grid_->columns().count() + 1);
        for (int i = 1; i <= grid_->columns().count(); ++i)
            storeColOf_[i] = storeIndex_.value(qx::foldTr(grid_->columns().item(i)->key()), -1);
    }
}

int clsGridEX::storeColumnOf(const GridColumn *c) const
{
    if (!c || !store_)
        return -1;
    if (c->index() < storeColOf_.size() && c->owner() == grid_)
        return storeColOf_.at(c->index());
    return storeIndex_.value(qx::foldTr(c->key()), -1);
}

void clsGridEX::bindVirtual()
{
    if (!grid_)
        return;
    VirtualRowCallbacks cb;
    cb.read = [this](int row, const GridColumn &col) -> QVariant {
        const int sc = storeColumnOf(&col);
        if (sc < 0 || !store_)
            return QVariant();
        return convertValue(const_cast<GridColumn *>(&col), store_->cell(row, sc));
    };
    cb.update = [this](int row, const GridColumn &col, const QVariant &v) {
        const int sc = storeColumnOf(&col);
        if (sc < 0 || !store_)
            return false;
        store_->setCell(row, sc, gexCellText(v));
        ubDataChanged_ = true;
        return true;
    };
    cb.add = [this]() -> int {
        if (!store_)
            return -1;
        const int r = store_->rowCount();
        store_->setCell(r, 0, QString());
        ubDataChanged_ = true;
        return r;
    };
    cb.remove = [this](int row) {
        if (!store_ || row < 0 || row >= store_->rowCount())
            return false;
        if (deleted_) {
            const QStringList cells = store_->row(row);
            const int nr = deleted_->rowCount();
            for (int c = 0; c < cells.size(); ++c)
                deleted_->setCell(nr, c, cells.at(c));
            if (cells.isEmpty())
                deleted_->setCell(nr, 0, QString());
        }
        store_->deleteRow(row);
        ubDataChanged_ = true;
        return true;
    };
    grid_->setVirtualSource(std::move(cb));
}

void clsGridEX::rebind(bool holdSort)
{
    if (!grid_)
        return;
    int heldRow = 0, heldLeft = 0, heldFirst = 0;
    if (isHoldRowColPosition_) {
        heldRow = grid_->row();
        heldLeft = grid_->leftCol();
        heldFirst = grid_->firstRow();
        grid_->setRedraw(false);
    }
    grid_->rebind(holdSort);
    xmlColumnsClear();
    afterBinding();
    if (isHoldRowColPosition_) {
        if (heldRow != 0)
            grid_->setRow(heldRow);
        grid_->setLeftCol(heldLeft);
        grid_->setFirstRow(heldFirst);
        grid_->setRedraw(true);
    }
}

void clsGridEX::refetch(bool holdSort)
{
    if (grid_)
        grid_->refetch(holdSort);
}

void clsGridEX::afterBinding()
{
    isRebind_ = true;
    colFormatAyar();
    if (grid_->view() == 0 && grid_->allowAddNew())
        grid_->setRow(grid_->newRowPosition());
    if (!grid_->isEnabled()) {
        grid_->setCol(0);
    } else if (colMoveFirst_On_Init_) {
        const auto &cache = grid_->colCache();
        for (int i = 0; i < cache.size(); ++i)
            if (cache.at(i).editable && !cache.at(i).sep) {
                grid_->setViewCol(i + 1);
                break;
            }
    }
    applyPrintDefaults();
    maxLenAyar(false, nullptr);
    hasSnapshot_ = false;
    if (allValuesChangeChecked_) {
        snapshot_ = puInstantStatus_str(true);
        hasSnapshot_ = true;
    }
    takeRowValueBase();
}

bool clsGridEX::rebindBefore()
{
    if (!grid_)
        return true;
    if (grid_->editMode() == 1)
        grid_->setEditMode(0);
    const GridColumn *c = grid_->currentColumn();
    const bool pending = grid_->dataChanged() || (c && c->editType() == GridCodes::EditCustom);
    if (pending && !grid_->updateRow())
        onRowRefused(grid_->lastCommitError());
    return !grid_->dataChanged();
}

bool clsGridEX::update()
{
    return grid_ && grid_->updateRow();
}

bool clsGridEX::Delete()
{
    return grid_ && grid_->deleteCurrent();
}

GridConnection *clsGridEX::connection() const
{
    if (!grid_)
        return nullptr;
    if (grid_->dataMode() == 1)
        return grid_->recordSet() ? connection_ : nullptr;
    return connection_;
}

QString clsGridEX::recordSource() const
{
    if (!grid_)
        return QString();
    if (grid_->dataMode() == 1)
        return grid_->recordSource();
    if (grid_->dataMode() == 99)
        return ownRecordSet_ ? ownSource_ : QString();
    return QString();
}

void clsGridEX::setRecordSource(const QString &sql)
{
    if (!grid_)
        return;
    if (grid_->dataMode() == 1) {
        grid_->setRecordSource(gexSqlPrepare(sql));
    } else if (grid_->dataMode() == 99 && connection_ && connection_->isOpen()) {
        ownRecordSet_ = connection_->openRecordSet(gexSqlPrepare(sql), true);
        ownSource_ = gexSqlPrepare(sql);
    }
}

std::shared_ptr<GridRecordSet> clsGridEX::adoRecordSet() const
{
    if (!grid_)
        return nullptr;
    return grid_->dataMode() == 1 ? grid_->recordSet() : ownRecordSet_;
}

bool clsGridEX::isConnection() const
{
    if (!grid_)
        return false;
    return grid_->dataMode() == 1 ? grid_->recordSet() != nullptr : connection_ != nullptr;
}

bool clsGridEX::isConnectionOpen() const
{
    if (!grid_)
        return false;
    const int m = grid_->dataMode();
    if (m == 1 || m == 99)
        return isConnection();
    if (m == 0)
        return grid_->hasDataSource();
    return false;
}

void clsGridEX::connectionClose()
{
    ownRecordSet_.reset();
    ownSource_.clear();
    if (connection_)
        connection_->close();
    connection_ = nullptr;
    if (grid_) {
        grid_->setRecordSource(QString());
        grid_->rebind(true);
    }
}

void clsGridEX::setAllowEdit(bool v)
{
    if (!grid_)
        return;
    if (!v)
        grid_->setEditMode(0);
    grid_->setAllowEdit(v);
}

int clsGridEX::newRow() const
{
    if (!grid_)
        return 0;
    if (grid_->newRowPos() == 1)
        return grid_->itemCount() + 1;
    if (grid_->newRowPos() == 0)
        return -1;
    return 0;
}

bool clsGridEX::isNewRow() const
{
    return grid_ && grid_->allowAddNew() && grid_->row() != 0 && grid_->row() == newRow();
}

QString clsGridEX::colQueryValue(const GridColRef &col) const
{
    const QVariant v = valueC(col);
    const int cat = getColDataType(col);
    if (cat == 4)
        return gexSqlText(gexCellText(v));
    // An empty value of a typed column is written as Null, never as nothing.
    if (qx::isEmptyOrNull(v))
        return QStringLiteral("Null");
    if (cat == 3)
        return QString::number(gf_lng_toLong(v));
    if (cat == 2) {
        if (v.typeId() == QMetaType::QString)
            return v.toString().replace(QLatin1Char(','), QLatin1Char('.'));
        return gexNumberText(v.toDouble());
    }
    return gexCellText(v);
}

QString clsGridEX::updateQuery() const
{
    if (!grid_)
        return QString();
    QStringList parts;
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        if (c->dataField().isEmpty() || !c->changed() || c->fetchData())
            continue;
        parts << gf_str_bracketName(c->dataField(), true) + QStringLiteral("= ") + colQueryValue(c);
    }
    return parts.join(QLatin1Char(','));
}

QList<QPair<QString, QString>> clsGridEX::puQueryCommandItems_scr(
    bool onlyVisible, const QList<QPair<QString, QString>> &into) const
{
    QList<QPair<QString, QString>> out = into;
    if (!grid_)
        return out;
    auto has = [&out](const QString &k) {
        for (const auto &p : out)
            if (p.first.compare(k, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        if (c->dataField().isEmpty() || (onlyVisible && !c->visible()) || has(c->dataField()))
            continue;
        const QVariant v = valueC(c);
        if (qx::isEmpty(v))
            continue;
        QString lit;
        switch (getColDataType(c)) {
        case 1: lit = gf_bln_toBoolean(v) ? QStringLiteral("True") : QStringLiteral("False"); break;
        case 3: lit = QString::number(gf_lng_toLong(v)); break;
        case 2: lit = gexNumberText(gf_dbl_toDouble(v)); break;
        default: lit = gexSqlText(gexCellText(v)); break;
        }
        out.append({c->dataField(), lit});
    }
    return out;
}

int clsGridEX::executeQueries(const QString &statements)
{
    QX_TRACE("clsGridEX", "executeQueries");
    GridConnection *c = connection();
    if (!c)
        return 0;
    const QStringList list = statements.split(QLatin1Char('|'));
    if (!c->beginTrans()) {
        qx::showMessage(QStringLiteral("İşlem başlatılamadı!\n") + c->lastError(), QString(), qx::MsgOk,
                        qx::IconCritical);
        return -1;
    }
    int affected = 0;
    for (const QString &s : list) {
        const QString sql = gexSqlPrepare(s);
        if (sql.isEmpty())
            continue;
        affected = c->execute(sql);
        if (affected < 0) {
            // One failing statement undoes the whole batch.
            const QString err = c->lastError();
            c->rollbackTrans();
            qx::showMessage(QStringLiteral("Kayıtlar güncellenemedi, yapılan değişiklikler geri alındı!\n")
                                + err, QString(), qx::MsgOk, qx::IconCritical);
            return -1;
        }
    }
    if (!c->commitTrans()) {
        const QString err = c->lastError();
        c->rollbackTrans();
        qx::showMessage(QStringLiteral("Kayıtlar güncellenemedi, yapılan değişiklikler geri alındı!\n") + err,
                        QString(), qx::MsgOk, qx::IconCritical);
        return -1;
    }
    return affected;
}

QString clsGridEX::puInstantStatus_str(bool digest) const
{
    if (!grid_)
        return QString();
    QCryptographicHash h(QCryptographicHash::Md5);
    QString plain;
    const int n = grid_->rowCount();
    const int nc = grid_->columns().count();
    for (int r = 1; r <= n; ++r) {
        for (int i = 1; i <= nc; ++i) {
            const QString t = gexCellText(grid_->value(r, grid_->columns().item(i)));
            if (digest) {
                h.addData(QByteArrayView(reinterpret_cast<const char *>(t.utf16()), t.size() * 2));
                h.addData(QByteArrayView("\x1f", 1));
            } else {
                plain += t + QLatin1Char(';');
            }
        }
        if (digest)
            h.addData(QByteArrayView("\x1e", 1));
        else
            plain += QLatin1Char('\n');
    }
    return digest ? QString::fromLatin1(h.result().toHex().toUpper()) : plain;
}

bool clsGridEX::puValuesChanged_bln() const
{
    if (!hasSnapshot_)
        return false;
    return puInstantStatus_str(true).compare(snapshot_, Qt::CaseInsensitive) != 0;
}

// ================================================================ unbound store

void clsGridEX::setUbIsData(bool on)
{
    if (on && !ubIsData_) {
        ubErase();
        ubIsData_ = true;
    }
}

void clsGridEX::ubErase()
{
    if (!grid_)
        return;
    grid_->setItemCount(0);
    ubDataChanged_ = false;
    store_ = std::make_shared<qx::formats::CsvTable>();
    store_->setHasColumnNames(true);
    store_->setDelimiter(QLatin1Char(';'));
    deleted_ = std::make_shared<qx::formats::CsvTable>();
    deleted_->setHasColumnNames(true);
    deleted_->setDelimiter(QLatin1Char(';'));
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        store_->setColumnName(i - 1, grid_->columns().item(i)->key());
        deleted_->setColumnName(i - 1, grid_->columns().item(i)->key());
    }
    rebuildColumnIndex();
    if (grid_->dataMode() == 99)
        bindVirtual();
}

QVariant clsGridEX::ubValues(const GridColRef &col, int row) const
{
    GridColumn *c = col.resolve(grid_);
    if (!c || row < 1 || !store_)
        return QVariant();
    const int sc = storeColumnOf(c);
    if (sc < 0)
        return QVariant();
    return convertValue(c, store_->cell(row - 1, sc));
}

void clsGridEX::setUbValues(const GridColRef &col, int row, const QVariant &v)
{
    GridColumn *c = col.resolve(grid_);
    if (!c || row < 1 || !store_)
        return;
    const int sc = storeColumnOf(c);
    if (sc < 0)
        return;
    store_->setCell(row - 1, sc, gexCellText(v));
    if (grid_ && grid_->dataMode() == 99 && row <= grid_->itemCount())
        grid_->model()->refreshAll();
}

void clsGridEX::setMaskEdit(QWidget *ed)
{
    if (maskEdit_)
        maskEdit_->removeEventFilter(this);
    maskEdit_ = ed;
    if (maskEdit_)
        maskEdit_->installEventFilter(this);
}

bool clsGridEX::SetUBValuesInDefault()
{
    if (!grid_)
        return false;
    setUbIsData(true);
    QVariantList row;
    for (int i = 1; i <= grid_->columns().count(); ++i)
        row << grid_->columns().item(i)->defaultValue();
    ubErase();
    ubRowAdd(row);
    setItemCount(1);
    const bool ok = rebindEX();
    grid_->setRow(1);
    return ok;
}

int clsGridEX::ubRowAdd(const QVariantList &values)
{
    if (!store_)
        return 0;
    const int r = store_->rowCount();
    store_->setCell(r, 0, QString());
    QVariantList vals = values;
    if (vals.size() == 1 && vals.at(0).typeId() == QMetaType::QVariantList)
        vals = vals.at(0).toList();
    for (int i = 0; i < vals.size(); ++i)
        store_->setCell(r, i, gexCellText(vals.at(i)));
    return store_->rowCount();
}

int clsGridEX::ubItemCount() const
{
    if (ubIsData_ && store_)
        return store_->rowCount();
    return grid_ ? grid_->itemCount() : 0;
}

QVector<QVector<QString>> clsGridEX::ubAryData() const
{
    QVector<QVector<QString>> out;
    if (!store_)
        return out;
    const int nc = store_->columnCount(), nr = store_->rowCount();
    out.resize(nc + 2);
    for (int c = 0; c < nc + 2; ++c) {
        out[c].resize(nr + 2);
        if (c >= 1 && c <= nc)
            for (int r = 1; r <= nr; ++r)
                out[c][r] = store_->cell(r - 1, c - 1);
    }
    return out;
}

void clsGridEX::setUbAryData(const QVector<QVector<QVariant>> &data)
{
    if (!grid_ || data.isEmpty())
        return;
    auto t = std::make_shared<qx::formats::CsvTable>();
    t->setHasColumnNames(true);
    t->setDelimiter(QLatin1Char(';'));
    const int cols = int(data.size()) - 1;
    int rows = 0;
    for (int c = 1; c <= cols; ++c)
        rows = qMax(rows, int(data.at(c).size()) - 1);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            t->setCell(r - 1, c - 1, gexCellText(data.at(c).value(r)));
    store_ = t;
    ubIsData_ = true;
    if (!deleted_)
        deleted_ = std::make_shared<qx::formats::CsvTable>();
    grid_->setItemCount(0);
    if (storeStatus() == 0)
        storeNameColumns();
    rebuildColumnIndex();
    bindVirtual();
    grid_->setItemCount(t->rowCount());
    (void)rebindEX();  // unbound rows: a pending row refused or a source that cannot be read was named
}

void clsGridEX::setUbCsvData(const qx::formats::CsvTable &table)
{
    if (!grid_ || !store_)
        return;
    while (store_->rowCount() > 0)
        store_->deleteRow(store_->rowCount() - 1);
    const int nc = table.columnCount();
    QVector<int> target(nc, -1);
    QVector<GridColumn *> gcol(nc, nullptr);
    for (int c = 0; c < nc; ++c) {
        target[c] = storeIndex_.value(qx::foldTr(table.columnName(c)), -1);
        gcol[c] = grid_->columns().item(table.columnName(c));
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        int nr = -1;
        for (int c = 0; c < nc; ++c) {
            if (target[c] < 0)
                continue;
            if (nr < 0)
                nr = store_->rowCount();
            const QString text = table.cell(r, c);
            const QVariant v = gcol[c] ? convertValue(gcol[c], text) : QVariant(text);
            store_->setCell(nr, target[c], gexCellText(v));
        }
    }
    (void)rebindEX();  // unbound rows: a pending row refused or a source that cannot be read was named
}

void clsGridEX::ubValuesAllRows(const QString &text, const QString &colSep, const QString &rowSep)
{
    if (!ubIsData_ || !grid_)
        return;
    grid_->setRedraw(false);
    ubErase();
    QString t = text;
    t.replace(colSep, QStringLiteral(";"), Qt::CaseInsensitive);
    t.replace(rowSep, QStringLiteral("\n"), Qt::CaseInsensitive);
    auto fresh = std::make_shared<qx::formats::CsvTable>();
    fresh->setDelimiter(QLatin1Char(';'));
    fresh->setHasColumnNames(false);
    fresh->loadText(t);
    store_ = fresh;
    rebuildColumnIndex();
    bindVirtual();
    grid_->setItemCount(store_->rowCount());
    (void)rebindEX();  // unbound rows: a pending row refused or a source that cannot be read was named
    grid_->setRedraw(true);
}

int clsGridEX::ubSortRow(int offset)
{
    if (!store_ || !grid_)
        return 0;
    const int a = grid_->sourceRowAt(grid_->row());
    const int b = grid_->sourceRowAt(grid_->row() + offset);
    if (a < 0 || b < 0)
        return 0;
    const int nc = store_->columnCount();
    for (int c = 0; c < nc; ++c) {
        const QString t = store_->cell(a, c);
        store_->setCell(a, c, store_->cell(b, c));
        store_->setCell(b, c, t);
    }
    const int target = grid_->row() + offset;
    grid_->setRedraw(false);
    (void)rebindEX();  // unbound rows: a pending row refused or a source that cannot be read was named
    grid_->setRow(target);
    grid_->setRedraw(true);
    grid_->setFocus();
    return 0;
}

QString clsGridEX::ubDeletedRowsString(const QVariant &column, const QString &delimiter) const
{
    if (!deleted_)
        return QString();
    int c = -1;
    if (column.typeId() == QMetaType::QString)
        c = storeIndex_.value(qx::foldTr(column.toString()), -1);
    else
        c = column.toInt();
    QStringList parts;
    for (int r = 0; r < deleted_->rowCount(); ++r)
        parts << (c >= 0 ? deleted_->cell(r, c) : QString());
    return parts.join(delimiter);
}

void clsGridEX::ubPsswrdClmnSet(const QStringList &names)
{
    passwordCols_ = QLatin1Char('|') + names.join(QLatin1Char('|')) + QLatin1Char('|');
}

bool clsGridEX::isPasswordName(const QString &name) const
{
    return !name.isEmpty() && passwordCols_.contains(QLatin1Char('|') + name + QLatin1Char('|'), Qt::CaseInsensitive);
}

bool clsGridEX::ubRead2rs(GridRecordSet *rs, int fromRecord)
{
    QX_TRACE("clsGridEX", "ubRead2rs");
    if (!grid_ || !rs)
        return false;
    ubIsData_ = true;
    ubErase();
    int row = 0;
    for (int rec = qMax(0, fromRecord); rec < rs->recordCount(); ++rec) {
        ++row;
        store_->setCell(row - 1, 0, store_->cell(row - 1, 0));
        for (int i = 1; i <= grid_->columns().count(); ++i) {
            GridColumn *c = grid_->columns().item(i);
            if (c->dataField().isEmpty())
                continue;
            const int f = rs->fieldIndex(c->dataField());
            if (f < 0)
                continue;  // a missing field leaves the cell empty
            QVariant v = rs->value(rec, f);
            QString text = gexCellText(v);
            if (!text.isEmpty() && isPasswordName(c->dataField()) && gexDecipher)
                text = gexDecipher(text);
            setUbValues(c, row, text.isEmpty() ? QVariant() : (isPasswordName(c->dataField()) ? QVariant(text) : v));
        }
    }
    return rebindEX();
}

bool clsGridEX::ubSave2rs(GridRecordSet *rs, int record)
{
    QX_TRACE("clsGridEX", "ubSave2rs");
    if (!grid_ || !rs || record < 0 || record >= rs->recordCount())
        return false;
    grid_->setEditMode(0);
    if (!grid_->updateRow()) {
        onRowRefused(grid_->lastCommitError());
        return false;  // the typed row is not in the grid's rows: writing them would drop it
    }
    const int row = grid_->sourceRowAt(grid_->row()) + 1;
    if (row < 1)
        return false;
    bool changed = false;
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        if (c->dataField().isEmpty())
            continue;
        const int f = rs->fieldIndex(c->dataField());
        if (f < 0)
            continue;
        QVariant v = ubValues(c, row);
        QString text = gexCellText(v);
        if (!text.isEmpty() && isPasswordName(c->key()) && gexEncipher) {
            text = gexEncipher(text);
            v = text;
        }
        if (text != gexCellText(rs->value(record, f))) {
            if (!rs->setValue(record, f, qx::isEmpty(v) ? QVariant() : v))
                return false;
            changed = true;
        }
    }
    if (changed && !rs->update(record))
        return false;
    return changed;
}

QString clsGridEX::valueCsv(int row, int colIndex) const
{
    if (!store_ || !grid_)
        return QString();
    const int r = row == 0 ? grid_->sourceRowAt(grid_->row()) + 1 : row;
    const int c = colIndex == 0 ? columnIndex() : colIndex;
    return store_->cell(r - 1, c - 1);
}

QString clsGridEX::csvSaveToString(const QString &delimiter)
{
    QX_TRACE("clsGridEX", "csvSaveToString");
    if (!grid_)
        return QString();
    const QChar d = delimiter.isEmpty() ? QLatin1Char(';') : delimiter.at(0);
    if (grid_->dataMode() == 99) {
        if (!store_)
            return QString();
        // Written from a copy: the live store keeps every column.
        qx::formats::CsvTable out = *store_;
        out.setHasColumnNames(true);
        for (int c = out.columnCount() - 1; c >= 0; --c)
            if (!grid_->columns().item(out.columnName(c)) || out.columnName(c).isEmpty())
                out.deleteColumn(c);
        out.setDelimiter(d);
        return out.toCsv();
    }
    if (grid_->dataMode() == 1) {
        GridConnection *c = connection();
        if (!c || grid_->recordSource().isEmpty())
            return QString();
        ownRecordSet_ = c->openRecordSet(grid_->recordSource(), false);
        ownSource_ = grid_->recordSource();
        auto rs = ownRecordSet_;
        if (!rs || rs->recordCount() == 0)
            return QString();
        QStringList names;
        for (int f = 0; f < rs->fieldCount(); ++f)
            names << qx::formats::CsvTable::quoteCell(rs->fieldName(f), d);
        QString out = names.join(d) + QStringLiteral("\r\n");
        for (int r = 0; r < rs->recordCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < rs->fieldCount(); ++f) {
                QString t = gexCellText(rs->value(r, f));
                t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                cells << QLatin1Char('"') + t + QLatin1Char('"');
            }
            out += cells.join(d) + QStringLiteral("\r\n");
        }
        return out;
    }
    return QString();
}

// ================================================================ values

bool clsGridEX::evalCondition(const QString &expr) const
{
    QString err;
    const QVariant r = gf_var_evalVBScript(expr, &err);
    return err.isEmpty() && gf_bln_toBoolean(r);
}

QString clsGridEX::editorValueText(int customType) const
{
    switch (customType) {
    case 1:
    case 2:
        // The in-cell editor's number as typed so far (it has no property of that name).
        if (auto *t = qobject_cast<ctrlGridText *>(numEditor_))
            return t->value().toString();
        return numEditor_ ? numEditor_->property("value").toString() : QString();
    case 3:
        return listBox_ && listBox_->currentItem() ? listBox_->currentItem()->text() : QString();
    case 4:
        return maskEdit_ ? maskEdit_->property("text").toString() : QString();
    default:
        return QString();
    }
}

QVariant clsGridEX::value(const QVariant &defaultIfNull) const
{
    if (!grid_)
        return QVariant();
    const int r = grid_->row();
    GridColumn *c = grid_->currentColumn();
    if (r == 0 || !c || grid_->rowTypeAt(r) != GridCodes::RowRecord)
        return QVariant();
    if (mdlMainLibrary::Between(grid_->col(), 1, grid_->columns().count()) != 0)
        return QVariant();
    return convertValue(c, gf_var_nullToDefault(grid_->value(r, c), defaultIfNull));
}

void clsGridEX::setValue(const QVariant &v)
{
    if (!grid_ || grid_->row() == 0 || !grid_->allowEdit() || grid_->col() <= 0
        || grid_->rowTypeAt(grid_->row()) != GridCodes::RowRecord)
        return;
    setCellValue(grid_->currentColumn(), v);
}

QVariant clsGridEX::valueC(const GridColRef &col, const QVariant &defaultIfNull) const
{
    QVariant result = defaultIfNull;
    GridColumn *c = col.resolve(grid_);
    if (!c)
        return QVariant();
    const int r = grid_->row();
    if (r != 0 && grid_->rowTypeAt(r) == GridCodes::RowRecord)
        result = gf_var_nullToDefault(grid_->value(r, c), defaultIfNull);
    else if (r != 0 && grid_->rowTypeAt(r) == GridCodes::RowNewRecord)
        result = gf_var_nullToDefault(grid_->value(r, c), defaultIfNull);
    if (c == grid_->currentColumn() && c->editType() == GridCodes::EditCustom && grid_->editMode() == 1
        && grid_->allowEdit()) {
        const int k = colCustomType(c);
        if (k >= 1 && k <= 4)
            result = editorValueText(k);
    }
    return convertValue(c, result);
}

void clsGridEX::setValueC(const GridColRef &col, const QVariant &v)
{
    GridColumn *c = col.resolve(grid_);
    if (!c || grid_->row() == 0 || !grid_->allowEdit())
        return;
    const int type = grid_->rowTypeAt(grid_->row());
    if (type != GridCodes::RowRecord && type != GridCodes::RowNewRecord)
        return;
    QVariant nv = v;
    if (c->maxLength() > 0 && c->editType() != GridCodes::EditCustom && c->editType() != GridCodes::EditCalendar
        && (nv.typeId() == QMetaType::QString || qx::isEmptyOrNull(nv)))
        nv = gexCellText(nv).left(c->maxLength());
    setCellValue(c, nv);
    if (c == grid_->currentColumn() && c->editType() == GridCodes::EditCustom) {
        const int k = colCustomType(c);
        if (auto *t = qobject_cast<ctrlGridText *>(numEditor_); (k == 1 || k == 2) && t) {
            if (grid_->editMode() == 1)
                t->setValue(v);  // the open editor shows, and writes back, the new value
        } else if ((k == 1 || k == 2) && numEditor_)
            numEditor_->setProperty("value", v);
        else if (k == 4 && maskEdit_)
            maskEdit_->setProperty("text", gexCellText(v));
    }
}

QVariant clsGridEX::valueRC(int row, const GridColRef &col, const QVariant &defaultIfNull) const
{
    GridColumn *c = col.resolve(grid_);
    if (!c)
        return QVariant();
    if (!(row == -1 || (row >= 1 && row <= grid_->rowCount())))
        return QVariant();
    const int t = grid_->rowTypeAt(row);
    if (t != GridCodes::RowRecord && !(row == -1 && t == GridCodes::RowNewRecord))
        return QVariant();
    return convertValue(c, gf_var_nullToDefault(grid_->value(row, c), defaultIfNull));
}

QVariant clsGridEX::displayValueRC(int row, const GridColRef &col, const QVariant &defaultIfNull) const
{
    GridColumn *c = col.resolve(grid_);
    if (!c || !(row == -1 || (row >= 1 && row <= grid_->rowCount())))
        return QVariant();
    const int t = grid_->rowTypeAt(row);
    if (t != GridCodes::RowRecord && t != GridCodes::RowNewRecord)
        return QVariant();
    const QString s = grid_->displayText(row, c);
    if (s.isEmpty() && qx::isNull(grid_->value(row, c)))
        return defaultIfNull;
    return s;
}

void clsGridEX::setDisplayValueRC(int row, const GridColRef &col, const QVariant &v)
{
    GridColumn *c = col.resolve(grid_);
    if (!c || !(row >= 1 && row <= grid_->rowCount()))
        return;
    grid_->setDisplayText(row, c, gexCellText(v));
}

QVariant clsGridEX::defValueC(const GridColRef &col, const QVariant &defaultIfNull) const
{
    const GridColumn *c = col.resolve(grid_);
    return c ? gf_var_nullToDefault(c->defaultValue(), defaultIfNull) : QVariant();
}

QVariant clsGridEX::rowValueBase(const GridColRef &col) const
{
    const GridColumn *c = col.resolve(grid_);
    if (!c || c->index() >= rowBase_.size())
        return QVariant();
    return rowBase_.at(c->index());
}

void clsGridEX::takeRowValueBase()
{
    if (!grid_ || grid_->isNewRowPosition(grid_->row()) || grid_->row() <= 0) {
        return;
    }
    rowBase_.resize(grid_->columns().count() + 1);
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        rowBase_[i] = convertValue(c, grid_->value(grid_->row(), c));
        if (isDefaultValuesCopies_)
            c->setDefaultValue(rowBase_[i]);
    }
}

int clsGridEX::getRowData(int row) const
{
    if (!grid_)
        return -1;
    return grid_->rowTypeAt(row == 0 ? grid_->row() : row);
}

int clsGridEX::rowType(int row) const
{
    if (!grid_)
        return -1;
    if (row > 0)
        return grid_->rowTypeAt(row);
    const int r = grid_->row();
    if (r == 0)
        return -1;
    if (r < 0 || grid_->isNewRowPosition(r))
        return grid_->allowAddNew() ? 0 : -1;
    return grid_->rowTypeAt(r);
}

int clsGridEX::RowIndex(int row) const
{
    // The record's place in the source (from 1), independent of the sort order.
    if (!grid_)
        return 0;
    const int r = grid_->sourceRowAt(row == 0 ? grid_->row() : row);
    return r < 0 ? 0 : r + 1;
}

QString clsGridEX::selectedValues_str(const GridColRef &col, const QString &delimiter,
                                      const QString &prefixSuffix, const QString &condition) const
{
    if (!grid_)
        return QString();
    QList<int> rows;
    if (grid_->multiSelect()) {
        rows = grid_->selectedPositions();
        if (rows.isEmpty())
            return QString();
    } else if (!condition.isEmpty()) {
        for (int r = 1; r <= grid_->rowCount(); ++r)
            rows << r;
    } else {
        rows << grid_->row();
    }
    QStringList out;
    for (int r : rows) {
        if (grid_->rowTypeAt(r) != GridCodes::RowRecord)
            continue;
        QString cond = condition;
        for (int i = 1; i <= grid_->columns().count() && cond.contains(QLatin1Char('{')); ++i) {
            GridColumn *c = grid_->columns().item(i);
            if (c->key().isEmpty())
                continue;
            QString t = gexCellText(grid_->value(r, c));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            cond.replace(QLatin1Char('{') + c->key() + QLatin1Char('}'), t, Qt::CaseInsensitive);
        }
        // A condition that cannot be evaluated does not count the row.
        if (!cond.isEmpty() && !evalCondition(cond))
            continue;
        out << prefixSuffix + gexCellText(valueRC(r, col)) + prefixSuffix;
    }
    return out.join(delimiter);
}

void clsGridEX::colSum_SET(const QString &target, const QStringList &sources)
{
    sums_.append({target, sources.join(QStringLiteral("©"))});
}

void clsGridEX::columsSum()
{
    for (const auto &def : sums_) {
        if (!isColumsExist(def.first))
            continue;
        double sum = 0;
        for (const QString &k : def.second.split(QStringLiteral("©"), Qt::SkipEmptyParts))
            sum += gf_dbl_toDouble(valueC(k));
        setValueC(def.first, sum);
    }
}

int clsGridEX::selected_lng(const GridColRef &col, bool stopAtFirst)
{
    if (!grid_)
        return 0;
    if (col.isMissing()) {
        if (grid_->multiSelect() && !grid_->isNewRowPosition(grid_->row()))
            return int(grid_->selectedPositions().size());
        return 0;
    }
    GridColumn *c = col.resolve(grid_);
    if (!c)
        return 0;
    (void)rebindBefore();  // a refused row was named; the count reads the rows as they show
    int n = 0;
    for (int r = 1; r <= grid_->rowCount(); ++r) {
        if (grid_->rowTypeAt(r) != GridCodes::RowRecord)
            continue;
        if (gf_bln_toBoolean(grid_->value(r, c))) {
            ++n;
            if (stopAtFirst)
                break;
        }
    }
    return n;
}

#include "moc_clsGridEX.cpp"
