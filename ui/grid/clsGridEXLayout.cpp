// The grid layout store of the wrapper (declared in clsGridEX.h): the
// arrangement of a grid as one XML text, compressed under its root, kept in
// the per-user layout file by the window's key.

#include "ui/grid/clsGridEX.h"

#include "common/helpers/MdlReg.h"
#include "common/helpers/QxCore.h"

#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <QtWidgets/QHeaderView>
#include <algorithm>

namespace {

// A small element tree written and read by path ("a|b[2]|c").
struct LytNode {
    QString name, text;
    QList<LytNode> kids;

    LytNode *child(const QString &n, int index, bool create)
    {
        int seen = 0;
        for (LytNode &k : kids)
            if (k.name == n && seen++ == index)
                return &k;
        if (!create)
            return nullptr;
        while (seen <= index) {
            kids.append(LytNode{n, QString(), {}});
            ++seen;
        }
        return &kids.last();
    }
    const LytNode *child(const QString &n, int index = 0) const
    {
        return const_cast<LytNode *>(this)->child(n, index, false);
    }
    int count(const QString &n) const
    {
        int c = 0;
        for (const LytNode &k : kids)
            c += k.name == n ? 1 : 0;
        return c;
    }
    void set(const QString &path, const QString &value)
    {
        LytNode *n = this;
        for (const QString &part : path.split(QLatin1Char('|'))) {
            int index = 0;
            QString name = part;
            if (const int b = part.indexOf(QLatin1Char('[')); b >= 0) {
                index = part.mid(b + 1, part.size() - b - 2).toInt();
                name = part.left(b);
            }
            n = n->child(name, index, true);
        }
        n->text = value;
    }
    QString get(const QString &path) const
    {
        const LytNode *n = this;
        for (const QString &part : path.split(QLatin1Char('|'))) {
            int index = 0;
            QString name = part;
            if (const int b = part.indexOf(QLatin1Char('[')); b >= 0) {
                index = part.mid(b + 1, part.size() - b - 2).toInt();
                name = part.left(b);
            }
            n = n->child(name, index);
            if (!n)
                return QString();
        }
        return n->text;
    }
    void write(QXmlStreamWriter &w) const
    {
        w.writeStartElement(name);
        if (kids.isEmpty())
            w.writeCharacters(text);
        for (const LytNode &k : kids)
            k.write(w);
        w.writeEndElement();
    }
};

bool lytRead(QXmlStreamReader &r, LytNode *into)
{
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            LytNode k{r.name().toString(), QString(), {}};
            if (!lytRead(r, &k))
                return false;
            into->kids.append(std::move(k));
        } else if (r.isCharacters()) {
            into->text += r.text();
        } else if (r.isEndElement()) {
            into->text = into->text.trimmed();
            return true;
        }
    }
    return !r.hasError();
}

QString lytBool(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
bool lytBoolOf(const QString &t) { return t.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t.trimmed() == QLatin1String("-1") || t.trimmed() == QLatin1String("1"); }
QString lytInt(long long v) { return QString::number(v); }
QString lytSize(double v) { return QString::number(v, 'f', 2); }
double lytSizeOf(const QString &t)
{
    bool ok = false;
    const double d = t.trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}
QString lytText(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return QString();
    if (v.typeId() == QMetaType::Bool)
        return lytBool(v.toBool());
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

void lytWriteFont(LytNode &root, const QString &path, const QFont &f)
{
    root.set(path + QStringLiteral("|Name"), f.family());
    root.set(path + QStringLiteral("|Size"), lytSize(f.pointSizeF() > 0 ? f.pointSizeF() : 0));
    root.set(path + QStringLiteral("|Bold"), lytBool(f.bold()));
    root.set(path + QStringLiteral("|Charset"), QStringLiteral("162"));
    root.set(path + QStringLiteral("|Italic"), lytBool(f.italic()));
    root.set(path + QStringLiteral("|Strikethrough"), lytBool(f.strikeOut()));
    root.set(path + QStringLiteral("|Underline"), lytBool(f.underline()));
    root.set(path + QStringLiteral("|Weight"), lytInt(f.bold() ? 700 : 400));
}

QFont lytReadFont(const LytNode &root, const QString &path, QFont f)
{
    const QString name = root.get(path + QStringLiteral("|Name"));
    if (!name.isEmpty())
        f.setFamily(name);
    f.setBold(lytBoolOf(root.get(path + QStringLiteral("|Bold"))));
    f.setItalic(lytBoolOf(root.get(path + QStringLiteral("|Italic"))));
    f.setStrikeOut(lytBoolOf(root.get(path + QStringLiteral("|Strikethrough"))));
    f.setUnderline(lytBoolOf(root.get(path + QStringLiteral("|Underline"))));
    const double size = lytSizeOf(root.get(path + QStringLiteral("|Size")));
    if (size > 0)
        f.setPointSizeF(size);
    return f;
}

}  // namespace

void clsGridEX::setLayoutVersion(qint32 v)
{
    layoutVersion_ = v;
}

QString clsGridEX::lytDocument(bool compress) const
{
    if (!grid_)
        return QString();
    LytNode root{QStringLiteral("gridEX20"), QString(), {}};
    const QString g = QStringLiteral("general|");
    root.set(g + QStringLiteral("AllowAddNew"), lytBool(grid_->allowAddNew()));
    root.set(g + QStringLiteral("AllowColumnDrag"), lytBool(true));
    root.set(g + QStringLiteral("AllowDelete"), lytBool(grid_->allowDelete()));
    root.set(g + QStringLiteral("AllowEdit"), lytBool(grid_->allowEdit()));
    root.set(g + QStringLiteral("AllowRowSizing"), lytBool(false));
    root.set(g + QStringLiteral("AutomaticSort"), lytBool(autoSort_));
    root.set(g + QStringLiteral("BorderStyle"), lytInt(grid_->borderStyle()));
    for (const char *n : {"BackColor", "BackColorBkg", "BackColorGBBox", "BackColorHeader", "BackColorInfoText",
                          "BackColorRowGroup"}) {
        const auto role = n == QLatin1String("BackColor") ? GridControl::BackColor
                          : n == QLatin1String("BackColorBkg") ? GridControl::BackColorBkg
                          : n == QLatin1String("BackColorGBBox") ? GridControl::BackColorGBBox
                          : n == QLatin1String("BackColorHeader") ? GridControl::BackColorHeader
                          : n == QLatin1String("BackColorInfoText") ? GridControl::BackColorInfoText
                                                                    : GridControl::BackColorRowGroup;
        root.set(g + QString::fromLatin1(n), lytInt(qMax(0LL, grid_->color(role))));
    }
    root.set(g + QStringLiteral("ForeColor"), lytInt(qMax(0LL, grid_->color(GridControl::ForeColor))));
    root.set(g + QStringLiteral("ForeColorHeader"), lytInt(qMax(0LL, grid_->color(GridControl::ForeColorHeader))));
    root.set(g + QStringLiteral("ForeColorInfoText"), lytInt(qMax(0LL, grid_->color(GridControl::ForeColorInfoText))));
    root.set(g + QStringLiteral("ForeColorRowGroup"), lytInt(qMax(0LL, grid_->color(GridControl::ForeColorRowGroup))));
    root.set(g + QStringLiteral("ColumnAutoResize"), lytBool(false));
    root.set(g + QStringLiteral("ColumnHeaders"), lytBool(true));
    root.set(g + QStringLiteral("ContinuousScroll"), lytBool(true));
    root.set(g + QStringLiteral("EmptyRows"), lytBool(grid_->emptyRows()));
    root.set(g + QStringLiteral("Enabled"), lytBool(grid_->isEnabled()));
    root.set(g + QStringLiteral("FrozenColumns"), lytInt(grid_->frozenColumns()));
    root.set(g + QStringLiteral("GridLineStyle"), lytInt(grid_->gridLineStyle()));
    root.set(g + QStringLiteral("GridLines"), lytInt(grid_->gridLines()));
    root.set(g + QStringLiteral("GridLinesColor"), lytInt(0));
    root.set(g + QStringLiteral("GroupByBoxVisible"), lytBool(grid_->groupByBoxVisible()));
    root.set(g + QStringLiteral("GroupFooterStyle"), lytInt(0));
    root.set(g + QStringLiteral("HeaderStyle"), lytInt(grid_->headerStyle()));
    root.set(g + QStringLiteral("Name"), name().toLower());
    root.set(g + QStringLiteral("NewRowPos"), lytInt(grid_->newRowPos()));
    root.set(g + QStringLiteral("PreviewColumn"), QString());
    root.set(g + QStringLiteral("PreviewRowIndent"), lytInt(0));
    root.set(g + QStringLiteral("PreviewRowLines"), lytInt(0));
    root.set(g + QStringLiteral("RecordNavigator"), lytBool(false));
    root.set(g + QStringLiteral("RowHeaders"), lytBool(false));
    root.set(g + QStringLiteral("RowHeight"), lytInt(GridControl::pxToTwips(grid_->rowHeightPx())));
    root.set(g + QStringLiteral("ShowTooltips"), lytBool(true));
    root.set(g + QStringLiteral("UseEvenOddColor"), lytBool(false));
    root.set(g + QStringLiteral("View"), lytInt(grid_->view()));
    root.set(g + QStringLiteral("PrinterProperties|FitColumns"), lytBool(grid_->printerProperties().fitColumns));
    lytWriteFont(root, QStringLiteral("general|ColumnHeaderFont"), grid_->tableView()->horizontalHeader()->font());
    lytWriteFont(root, QStringLiteral("general|Font"), grid_->font());

    const GridColumns &cols = grid_->columns();
    for (int i = 1; i <= cols.count(); ++i) {
        const GridColumn *c = cols.item(i);
        const QString p = QStringLiteral("columns|column[%1]|").arg(i - 1);
        root.set(p + QStringLiteral("AggregateFunction"), lytInt(c->aggregateFunction()));
        root.set(p + QStringLiteral("AllowSizing"), lytBool(c->allowSizing()));
        root.set(p + QStringLiteral("ButtonStyle"), lytInt(c->buttonStyle()));
        root.set(p + QStringLiteral("Caption"), c->caption());
        root.set(p + QStringLiteral("CardCaption"), lytBool(c->cardCaption()));
        root.set(p + QStringLiteral("CellStyle"), c->cellStyle());
        root.set(p + QStringLiteral("ColPosition"), lytInt(c->colPosition()));
        root.set(p + QStringLiteral("ColumnType"), lytInt(c->columnType()));
        root.set(p + QStringLiteral("DataField"), c->dataField());
        root.set(p + QStringLiteral("DefaultValue"), lytText(c->defaultValue()));
        root.set(p + QStringLiteral("DefaultIcon"), lytInt(c->defaultIcon()));
        root.set(p + QStringLiteral("EditType"), lytInt(c->editType()));
        root.set(p + QStringLiteral("FetchData"), lytBool(c->fetchData()));
        root.set(p + QStringLiteral("FetchIcon"), lytBool(c->fetchIcon()));
        root.set(p + QStringLiteral("Format"), c->format());
        root.set(p + QStringLiteral("GroupEmptyStringCaption"), c->groupEmptyStringCaption());
        root.set(p + QStringLiteral("GroupFormat"), c->groupFormat());
        root.set(p + QStringLiteral("GroupPrefix"), c->groupPrefix());
        root.set(p + QStringLiteral("HasValueList"), lytBool(c->hasValueList()));
        root.set(p + QStringLiteral("HeaderAlignment"), lytInt(c->headerAlignment()));
        root.set(p + QStringLiteral("HeaderIcon"), lytInt(c->headerIcon()));
        root.set(p + QStringLiteral("HeaderStyle"), c->headerStyle());
        root.set(p + QStringLiteral("HeaderToolTip"), c->headerToolTip());
        root.set(p + QStringLiteral("Index"), lytInt(c->index()));
        root.set(p + QStringLiteral("Key"), c->key());
        root.set(p + QStringLiteral("MaxLength"), lytInt(c->maxLength()));
        root.set(p + QStringLiteral("NullBehavior"), lytInt(c->nullBehavior()));
        root.set(p + QStringLiteral("ReplaceValues"), lytBool(c->replaceValues()));
        root.set(p + QStringLiteral("Selectable"), lytBool(c->selectable()));
        root.set(p + QStringLiteral("SortType"), lytInt(c->sortType()));
        root.set(p + QStringLiteral("Tag"), c->tag());
        root.set(p + QStringLiteral("TextAlignment"), lytInt(c->textAlignment()));
        root.set(p + QStringLiteral("TotalRowFormat"), c->totalRowFormat());
        root.set(p + QStringLiteral("TotalRowPrefix"), c->totalRowPrefix());
        root.set(p + QStringLiteral("Visible"), lytBool(c->visible()));
        root.set(p + QStringLiteral("Width"), lytInt(c->width()));
        root.set(p + QStringLiteral("WordWrap"), lytBool(c->wordWrap()));
    }
    const auto groups = grid_->groups();
    for (int i = 0; i < groups.size(); ++i) {
        root.set(QStringLiteral("groups|group[%1]|ColIndex").arg(i), lytInt(groups.at(i).colIndex));
        root.set(QStringLiteral("groups|group[%1]|SortOrder").arg(i), lytInt(groups.at(i).order));
    }
    const auto keys = grid_->sortKeys();
    for (int i = 0; i < keys.size(); ++i) {
        root.set(QStringLiteral("sortKeys|sortKey[%1]|ColIndex").arg(i), lytInt(keys.at(i).colIndex));
        root.set(QStringLiteral("sortKeys|sortKey[%1]|SortOrder").arg(i), lytInt(keys.at(i).order));
    }
    int n = 0;
    for (const GridFormatStyle &st : grid_->formatStyles().all()) {
        if (st.key == QLatin1String("_Versiyon"))
            continue;  // never stored, and it takes no number
        const QString p = QStringLiteral("formatStyles|formatStyle[%1]|").arg(n++);
        root.set(p + QStringLiteral("Name"), st.key);
        root.set(p + QStringLiteral("FontBold"), lytBool(st.fontBold == 1));
        root.set(p + QStringLiteral("BackColor"), lytInt(qMax(0LL, st.backColor)));
        root.set(p + QStringLiteral("ForeColor"), st.foreColor < 0 ? QString() : lytInt(st.foreColor));
        root.set(p + QStringLiteral("FontName"), st.fontName);
        root.set(p + QStringLiteral("FontSize"), lytSize(st.fontSize));
        root.set(p + QStringLiteral("FontCharset"), lytInt(st.fontCharset));
        root.set(p + QStringLiteral("FontItalic"), lytBool(false));
        root.set(p + QStringLiteral("FontStrikethru"), lytBool(false));
        root.set(p + QStringLiteral("FontUnderline"), lytBool(false));
        root.set(p + QStringLiteral("TextAlignment"), lytInt(qMax(0, st.textAlignment)));
    }

    QString inner;
    {
        QXmlStreamWriter w(&inner);
        for (const LytNode &k : root.kids)
            k.write(w);
    }
    QString out;
    QXmlStreamWriter w(&out);
    w.writeStartElement(QStringLiteral("gridEX20"));
    w.writeAttribute(QStringLiteral("name"), grid_->objectName());
    w.writeAttribute(QStringLiteral("version"), QString::number(layoutVersion_));
    if (compress) {
        w.writeAttribute(QStringLiteral("zip"), QStringLiteral("1"));
        // zlib (qCompress) in Base64: the root and its attributes stay readable.
        w.writeCharacters(QString::fromLatin1(qCompress(inner.toUtf8(), 9).toBase64()));
    } else {
        // The children in plain form.
        QXmlStreamReader r(QStringLiteral("<r>") + inner + QStringLiteral("</r>"));
        LytNode tmp;
        r.readNextStartElement();
        lytRead(r, &tmp);
        for (const LytNode &k : tmp.kids)
            k.write(w);
    }
    w.writeEndElement();
    return out;
}

int clsGridEX::lytApply(const QString &text, bool versionTest)
{
    if (!grid_)
        return 0;
    int applied = 0;
    LytNode root;
    bool ok = false;
    QString version;
    if (!text.trimmed().isEmpty()) {
        QXmlStreamReader r(text);
        while (!r.atEnd() && !r.isStartElement())
            r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("gridEX20")) {
            version = r.attributes().value(QStringLiteral("version")).toString().trimmed();
            const bool zip = r.attributes().value(QStringLiteral("zip")).toString().trimmed() == QLatin1String("1");
            root.name = QStringLiteral("gridEX20");
            ok = lytRead(r, &root);
            if (ok && zip) {
                const QByteArray raw = qUncompress(QByteArray::fromBase64(root.text.toLatin1()));
                QXmlStreamReader ir(QStringLiteral("<r>") + QString::fromUtf8(raw) + QStringLiteral("</r>"));
                LytNode tree;
                ok = !raw.isEmpty() && ir.readNextStartElement() && lytRead(ir, &tree);
                root.kids = tree.kids;
            }
        }
    }
    if (ok && (!versionTest || version == QString::number(layoutVersion_)) && root.count(QStringLiteral("columns"))) {
        applied = 1;
        grid_->setRedraw(false);
        GridColumns &cols = grid_->columns();
        cols.clear();
        const LytNode *cn = root.child(QStringLiteral("columns"));
        struct Placed { int index, position; };
        QList<Placed> placed;
        const int n = cn ? cn->count(QStringLiteral("column")) : 0;
        for (int i = 0; i < n; ++i) {
            const LytNode &e = *cn->child(QStringLiteral("column"), i);
            auto t = [&e](const char *k) { return e.get(QString::fromLatin1(k)); };
            auto b = [&t](const char *k) { return lytBoolOf(t(k)); };
            auto v = [&t](const char *k) { return t(k).trimmed().toInt(); };
            GridColumn *c = cols.add(t("Key"));
            c->setCaption(t("Caption"));
            placed.append({c->index(), v("ColPosition")});
            c->setAggregateFunction(v("AggregateFunction"));
            c->setAllowSizing(b("AllowSizing"));
            c->setButtonStyle(v("ButtonStyle"));
            c->setCardCaption(b("CardCaption"));
            c->setCellStyle(t("CellStyle"));
            c->setColumnType(v("ColumnType"));
            c->setDataField(t("DataField"));
            c->setDefaultIcon(v("DefaultIcon"));
            c->setEditType(v("EditType"));
            c->setFetchData(b("FetchData"));
            c->setFetchIcon(b("FetchIcon"));
            c->setFormat(t("Format"));
            c->setGroupEmptyStringCaption(t("GroupEmptyStringCaption"));
            c->setGroupFormat(t("GroupFormat"));
            c->setGroupPrefix(t("GroupPrefix"));
            c->setHasValueList(b("HasValueList"));
            c->setHeaderAlignment(v("HeaderAlignment"));
            c->setHeaderIcon(v("HeaderIcon"));
            c->setHeaderStyle(t("HeaderStyle"));
            c->setHeaderToolTip(t("HeaderToolTip"));
            c->setMaxLength(v("MaxLength"));
            c->setNullBehavior(v("NullBehavior"));
            c->setReplaceValues(b("ReplaceValues"));
            c->setSelectable(b("Selectable"));
            c->setSortType(v("SortType"));
            c->setTag(t("Tag"));
            c->setTextAlignment(v("TextAlignment"));
            c->setTotalRowFormat(t("TotalRowFormat"));
            c->setTotalRowPrefix(t("TotalRowPrefix"));
            c->setVisible(b("Visible"));
            c->setWidth(t("Width").trimmed().toInt());
            c->setWordWrap(b("WordWrap"));
            if (!t("DefaultValue").isEmpty())
                c->setDefaultValue(t("DefaultValue"));
        }
        // Positions compare as three-digit texts: 2 before 10.
        std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
            return QString::number(a.position).rightJustified(3, QLatin1Char('0'))
                   < QString::number(b.position).rightJustified(3, QLatin1Char('0'));
        });
        int pos = 1;
        for (const Placed &p : placed)
            if (GridColumn *c = cols.item(p.index))
                c->setColPosition(pos++);
        auto g = [&root](const char *k) { return root.get(QStringLiteral("general|") + QString::fromLatin1(k)); };
        grid_->setAllowEdit(lytBoolOf(g("AllowEdit")));
        grid_->setAllowAddNew(lytBoolOf(g("AllowAddNew")));
        grid_->setAllowDelete(lytBoolOf(g("AllowDelete")));
        autoSort_ = lytBoolOf(g("AutomaticSort"));
        grid_->setBorderStyle(g("BorderStyle").toInt());
        grid_->setEmptyRows(lytBoolOf(g("EmptyRows")));
        if (!g("Enabled").isEmpty())
            grid_->setEnabled(lytBoolOf(g("Enabled")));
        grid_->setFrozenColumns(g("FrozenColumns").toInt());
        grid_->setGridLineStyle(g("GridLineStyle").toInt());
        grid_->setGridLines(g("GridLines").toInt());
        setGroupByBoxVisible(lytBoolOf(g("GroupByBoxVisible")));
        grid_->setHeaderStyle(g("HeaderStyle").toInt());
        grid_->setNewRowPos(g("NewRowPos").toInt());
        grid_->setView(g("View").toInt());
        grid_->printerProperties().fitColumns = lytBoolOf(g("PrinterProperties|FitColumns"));
        const QString fore = g("ForeColor").trimmed();
        if (!fore.isEmpty() && fore != QLatin1String("0"))
            grid_->setColor(GridControl::ForeColor, fore.toLongLong());
        grid_->tableView()->horizontalHeader()->setFont(
            lytReadFont(root, QStringLiteral("general|ColumnHeaderFont"), grid_->tableView()->horizontalHeader()->font()));
        grid_->setFont(lytReadFont(root, QStringLiteral("general|Font"), grid_->font()));
        // Format styles; the standard ones are the grid's own.
        static const QStringList builtIn = {QStringLiteral("{default}"), QStringLiteral("{oddrow}"),
                                            QStringLiteral("{evenrow}"), QStringLiteral("{rowgroup}"),
                                            QStringLiteral("{previewrow}"), QStringLiteral("{selectedrow}")};
        GridFormatStyles &styles = grid_->formatStyles();
        while (styles.count() > 0)
            styles.remove(styles.all().first().key);
        const double refSize = grid_->font().pointSizeF();
        const LytNode *fs = root.child(QStringLiteral("formatStyles"));
        const int ns = fs ? fs->count(QStringLiteral("formatStyle")) : 0;
        for (int i = 0; i < ns; ++i) {
            const LytNode &e = *fs->child(QStringLiteral("formatStyle"), i);
            const QString nm = e.get(QStringLiteral("Name"));
            if (nm.isEmpty() || builtIn.contains(nm.toLower()))
                continue;
            GridFormatStyle &st = styles.add(nm);
            st.fontName = e.get(QStringLiteral("FontName"));
            if (lytBoolOf(e.get(QStringLiteral("FontBold"))) != grid_->font().bold())
                st.fontBold = lytBoolOf(e.get(QStringLiteral("FontBold"))) ? 1 : 0;
            const QString fc = e.get(QStringLiteral("ForeColor")).trimmed();
            if (!fc.isEmpty() && fc.toLongLong() != qMax(0LL, grid_->color(GridControl::ForeColor)))
                st.foreColor = fc.toLongLong();
            if (lytSizeOf(e.get(QStringLiteral("FontSize"))) != refSize)
                st.fontSize = refSize;
            if (const int cs = e.get(QStringLiteral("FontCharset")).toInt(); cs != 0)
                st.fontCharset = cs;
            const QString ta = e.get(QStringLiteral("TextAlignment")).trimmed();
            if (!ta.isEmpty() && ta != QLatin1String("0"))
                st.textAlignment = ta.toInt();
        }
        styles.touch();
        auto readKeys = [&root](const QString &list, const QString &item) {
            QList<GridControl::SortKey> out;
            const LytNode *l = root.child(list);
            for (int i = 0; l && i < l->count(item); ++i) {
                const LytNode &e = *l->child(item, i);
                out.append({e.get(QStringLiteral("ColIndex")).toInt(),
                            e.get(QStringLiteral("SortOrder")).toInt() < 0 ? -1 : 1});
            }
            return out;
        };
        grid_->setGroups(readKeys(QStringLiteral("groups"), QStringLiteral("group")));
        grid_->setSortKeys(readKeys(QStringLiteral("sortKeys"), QStringLiteral("sortKey")));
        grid_->setRedraw(true);
        xmlColumnsClear();
    }
    grid_->setToolTipText(QString());
    return applied;
}

QString clsGridEX::layoutString() const
{
    return lytDocument(true);
}

void clsGridEX::setLayoutString(const QString &text)
{
    initColors();
    noEditableColumn_ = noEditableColumnNow();
    defaultInit(0);
    lytApply(text, false);
}

void clsGridEX::lytSave(const QString &key)
{
    const QString k = key.isEmpty() ? layoutKey_ : key.toLower();
    if (k.isEmpty() || !grid_)
        return;
    colFormatGeriAl();
    const QString text = lytDocument(true);
    if (text.isEmpty())
        return;
    MdlReg::RegValue(MdlReg::RegWrite, QString(), k, text, 0);
    // Written out now, not when the program ends: a window opened meanwhile
    // in another program (a second workstation user) reads the file.
    MdlReg::RegXmlSave();
}

bool clsGridEX::lytLoad(const QString &key, bool)
{
    if (!layoutKey_.isEmpty())
        lytSave(layoutKey_);
    QString text;
    const QString k = key.toLower();
    if (!k.isEmpty()) {
        const QVariant v = MdlReg::RegValue(MdlReg::RegRead, QString(), k, QString(), 0);
        text = v.toString() == MdlReg::kRegNotFound ? QString() : v.toString();
    }
    layoutKey_ = k;
    if (text.isEmpty())
        return false;
    initColors();
    noEditableColumn_ = noEditableColumnNow();
    defaultInit(0);
    return lytApply(text, true) == 1;
}
