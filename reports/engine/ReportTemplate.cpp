/*
 * Converts a report to and from an XML template. Reading empties the report, then walks a single
 * forward-only stream through nested Reader methods, from report to page to band to view, each
 * filling an object from attributes before moving on to child elements. A method must leave the
 * stream at the end of its own element, or the caller's loop stops early. Writing produces the
 * same element and attribute names in one pass and leaves out many values that equal the reader's
 * defaults, so a default changed on one side has to change on the other. Loading and saving add
 * the file handling.
 */
#include "reports/engine/ReportTemplate.h"

#include "reports/engine/ReportObjects.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace qxr {

namespace {

// The position of a name is the numeric value of its BandKind: write() indexes the table with the
// enum and readBand() casts the index back. A new kind needs its name at the matching position,
// and the loop bound of 9 in readBand() has to grow with it.
const char *const kBandKinds[] = {"title", "pageheader", "header", "masterdata", "groupheader",
                                  "groupfooter", "footer", "pagefooter", "summary"};

// An invalid colour becomes an empty string, which colorOf() turns back into the caller's default.
// HexRgb gives the #rrggbb form, so alpha is not stored.
QString colorText(const QColor &c)
{
    return c.isValid() ? c.name(QColor::HexRgb) : QString();
}

// Both an empty string and a name QColor cannot parse give `def`, so a bad colour does not stop
// the reading.
QColor colorOf(const QString &s, const QColor &def)
{
    if (s.isEmpty())
        return def;
    QColor c(s);
    return c.isValid() ? c : def;
}

QString num(double v)
{
    return QString::number(v, 'g', 10);
}

QString boolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// ---------------------------------------------------------------- writing

void writeGeometry(QXmlStreamWriter &w, const ReportObject &o)
{
    w.writeAttribute(QStringLiteral("name"), o.name);
    w.writeAttribute(QStringLiteral("left"), num(o.left));
    w.writeAttribute(QStringLiteral("top"), num(o.top));
    w.writeAttribute(QStringLiteral("width"), num(o.width));
    w.writeAttribute(QStringLiteral("height"), num(o.height));
    // Written only when false, because geometry() takes a missing attribute as visible.
    if (!o.visible)
        w.writeAttribute(QStringLiteral("visible"), boolText(false));
}

void writeView(QXmlStreamWriter &w, const ReportView &v)
{
    static const char *const tags[] = {"memo", "checkbox", "picture", "line"};
    // A kind that is not a memo, check box or picture is written as a line; readView() has the
    // same fallback for tags.
    int t = v.kind() == ObjectKind::Memo ? 0 : v.kind() == ObjectKind::CheckBox ? 1 : v.kind() == ObjectKind::Picture ? 2 : 3;
    w.writeStartElement(QString::fromLatin1(tags[t]));
    // QXmlStreamWriter accepts attributes only until the element gets content, so the attributes
    // of the view, here and in the branches below, come before its frame, font, text or image
    // children.
    writeGeometry(w, v);
    if (v.align)
        w.writeAttribute(QStringLiteral("align"), QString::number(v.align));
    // A missing attribute is read back as an invalid colour, so leaving it out keeps an unset fill
    // unset.
    if (v.fill.isValid())
        w.writeAttribute(QStringLiteral("fill"), colorText(v.fill));
    if (!v.dataSetName.isEmpty())
        w.writeAttribute(QStringLiteral("dataset"), v.dataSetName);
    if (!v.dataField.isEmpty())
        w.writeAttribute(QStringLiteral("field"), v.dataField);
    if (v.kind() == ObjectKind::Memo) {
        const auto &m = static_cast<const MemoView &>(v);
        w.writeAttribute(QStringLiteral("halign"), QString::number(m.hAlign));
        w.writeAttribute(QStringLiteral("valign"), QString::number(m.vAlign));
        w.writeAttribute(QStringLiteral("wrap"), boolText(m.wordWrap));
        if (m.allowHtml)
            w.writeAttribute(QStringLiteral("html"), boolText(true));
        if (m.rtf)
            w.writeAttribute(QStringLiteral("rtf"), boolText(true));
        if (m.hideZeros)
            w.writeAttribute(QStringLiteral("hidezeros"), boolText(true));
        if (m.stretch)
            w.writeAttribute(QStringLiteral("stretch"), boolText(true));
        if (m.formatKind)
            w.writeAttribute(QStringLiteral("formatkind"), QString::number(m.formatKind));
        if (!m.formatText.isEmpty())
            w.writeAttribute(QStringLiteral("format"), m.formatText);
    } else if (v.kind() == ObjectKind::CheckBox) {
        const auto &c = static_cast<const CheckBoxView &>(v);
        w.writeAttribute(QStringLiteral("checkedstyle"), QString::number(c.checkedStyle));
        w.writeAttribute(QStringLiteral("uncheckedstyle"), QString::number(c.uncheckedStyle));
        if (!c.expression.isEmpty())
            w.writeAttribute(QStringLiteral("expression"), c.expression);
    } else if (v.kind() == ObjectKind::Picture) {
        const auto &p = static_cast<const PictureView &>(v);
        if (!p.fileName.isEmpty())
            w.writeAttribute(QStringLiteral("file"), p.fileName);
        w.writeAttribute(QStringLiteral("keepaspect"), boolText(p.keepAspect));
    }
    const Frame &f = v.frame;
    // A line gets its frame element even with no sides and no shadow, so that its colour, style
    // and width are kept. Other views without sides or shadow lose these three values and come
    // back with the defaults of Frame.
    if (f.sides || f.shadow || v.kind() == ObjectKind::Line) {
        w.writeStartElement(QStringLiteral("frame"));
        w.writeAttribute(QStringLiteral("sides"), QString::number(f.sides));
        w.writeAttribute(QStringLiteral("color"), colorText(f.color));
        w.writeAttribute(QStringLiteral("style"), QString::number(f.style));
        w.writeAttribute(QStringLiteral("width"), num(f.width));
        // Without a shadow its colour and width are left out, and the reader then fills in black
        // and 4.
        if (f.shadow) {
            w.writeAttribute(QStringLiteral("shadow"), boolText(true));
            w.writeAttribute(QStringLiteral("shadowcolor"), colorText(f.shadowColor));
            w.writeAttribute(QStringLiteral("shadowwidth"), num(f.shadowWidth));
        }
        w.writeEndElement();
    }
    if (v.kind() == ObjectKind::Memo) {
        const auto &m = static_cast<const MemoView &>(v);
        w.writeStartElement(QStringLiteral("font"));
        w.writeAttribute(QStringLiteral("family"), m.font.family());
        // pointSizeF() is -1 for a font sized in pixels; readView() replaces a size that is not
        // positive with 10.
        w.writeAttribute(QStringLiteral("size"), num(m.font.pointSizeF()));
        if (m.font.bold())
            w.writeAttribute(QStringLiteral("bold"), boolText(true));
        if (m.font.italic())
            w.writeAttribute(QStringLiteral("italic"), boolText(true));
        if (m.font.underline())
            w.writeAttribute(QStringLiteral("underline"), boolText(true));
        if (m.font.strikeOut())
            w.writeAttribute(QStringLiteral("strikeout"), boolText(true));
        w.writeAttribute(QStringLiteral("color"), colorText(m.color));
        w.writeEndElement();
        w.writeTextElement(QStringLiteral("text"), m.text);
    } else if (v.kind() == ObjectKind::Picture) {
        const auto &p = static_cast<const PictureView &>(v);
        // A picture with a file name is stored by that name alone. Otherwise the image is embedded
        // as PNG in base64, which is plain ASCII and so fits in element text.
        if (!p.image.isNull() && p.fileName.isEmpty()) {
            QByteArray png;
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            p.image.save(&buf, "PNG");
            w.writeTextElement(QStringLiteral("image"), QString::fromLatin1(png.toBase64()));
        }
    }
    w.writeEndElement();
}

// ---------------------------------------------------------------- reading

struct Reader
{
    // Both are references to objects owned by the caller of read(), and the nested methods share
    // the position of this one stream.
    QXmlStreamReader &x;
    Report &report;

    // Looks at the element the stream stands on, so attributes must be read before moving to a
    // child or reading text. A missing attribute and an empty one both give an empty string; has()
    // tells them apart.
    QString attr(const char *n) const { return x.attributes().value(QLatin1String(n)).toString(); }
    bool has(const char *n) const { return x.attributes().hasAttribute(QLatin1String(n)); }
    double dbl(const char *n, double def = 0) const
    {
        bool ok = false;
        const double d = attr(n).toDouble(&ok);
        return ok ? d : def;
    }
    int integer(const char *n, int def = 0) const
    {
        // "2.5" is not an integer to toInt(), so it gives `def` and is not rounded.
        bool ok = false;
        const int v = attr(n).toInt(&ok);
        return ok ? v : def;
    }
    bool flag(const char *n, bool def = false) const
    {
        // The default applies only to a missing attribute. One that is present but not recognised
        // is false even where the default is true: visible="yes" hides the object, while "True",
        // "1" and "-1" show it.
        if (!has(n))
            return def;
        const QString v = attr(n).toLower();
        return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("-1");
    }
    void geometry(ReportObject &o) const
    {
        o.name = attr("name");
        o.left = dbl("left");
        o.top = dbl("top");
        o.width = dbl("width");
        o.height = dbl("height");
        o.visible = flag("visible", true);
    }
    // After raiseError() the stream yields no more elements, so the nested loops end by themselves
    // and read() finds the error through hasError().
    void fail(const QString &why) { x.raiseError(why); }

    void readView(ReportBand &band, const QString &tag)
    {
        std::unique_ptr<ReportView> v;
        if (tag == QLatin1String("memo"))
            v = std::make_unique<MemoView>();
        else if (tag == QLatin1String("checkbox"))
            v = std::make_unique<CheckBoxView>();
        else if (tag == QLatin1String("picture"))
            v = std::make_unique<PictureView>();
        else
            v = std::make_unique<LineView>();
        geometry(*v);
        v->align = integer("align");
        v->fill = colorOf(attr("fill"), QColor());
        v->dataSetName = attr("dataset");
        v->dataField = attr("field");
        // The concrete type created above decides which attributes are looked up; a line matches
        // none of these branches and has just the common ones.
        if (auto *m = dynamic_cast<MemoView *>(v.get())) {
            m->hAlign = integer("halign");
            m->vAlign = integer("valign");
            m->wordWrap = flag("wrap", true);
            m->allowHtml = flag("html");
            m->rtf = flag("rtf");
            m->hideZeros = flag("hidezeros");
            m->stretch = flag("stretch");
            m->formatKind = integer("formatkind");
            m->formatText = attr("format");
        } else if (auto *c = dynamic_cast<CheckBoxView *>(v.get())) {
            c->checkedStyle = integer("checkedstyle", 1);
            c->uncheckedStyle = integer("uncheckedstyle", 0);
            c->expression = attr("expression");
        } else if (auto *p = dynamic_cast<PictureView *>(v.get())) {
            p->fileName = attr("file");
            p->keepAspect = flag("keepaspect", true);
        }
        // Children may come in any order. A repeated frame, font or text overwrites the values of
        // the earlier one.
        while (x.readNextStartElement()) {
            const auto n = x.name();
            if (n == QLatin1String("frame")) {
                Frame &f = v->frame;
                f.sides = integer("sides");
                f.color = colorOf(attr("color"), Qt::black);
                f.style = integer("style");
                f.width = dbl("width", 1);
                f.shadow = flag("shadow");
                f.shadowColor = colorOf(attr("shadowcolor"), Qt::black);
                f.shadowWidth = dbl("shadowwidth", 4);
                // The attributes are read, but the stream still stands on the start tag. Without
                // this skip the next readNextStartElement() would meet the frame's own end tag,
                // return false and end the loop before the remaining children.
                x.skipCurrentElement();
            } else if (n == QLatin1String("font")) {
                // A font under a view that is not a memo is ignored, yet still skipped so that the
                // loop stays in step.
                if (auto *m = dynamic_cast<MemoView *>(v.get())) {
                    // Without a family the memo keeps the one it was constructed with; an empty
                    // name is not forced on it.
                    if (has("family"))
                        m->font.setFamily(attr("family"));
                    const double size = dbl("size", 10);
                    // setPointSizeF() requires a size above zero, and a parsed "0" or "-1" would
                    // pass through dbl() unchanged.
                    m->font.setPointSizeF(size > 0 ? size : 10);
                    m->font.setBold(flag("bold"));
                    m->font.setItalic(flag("italic"));
                    m->font.setUnderline(flag("underline"));
                    m->font.setStrikeOut(flag("strikeout"));
                    m->color = colorOf(attr("color"), Qt::black);
                }
                x.skipCurrentElement();
            } else if (n == QLatin1String("text")) {
                // readElementText() moves to the end tag itself, so no skip follows. It runs
                // before the type check so that the stream advances for other views too. A nested
                // element inside the text raises a stream error.
                const QString t = x.readElementText();
                if (auto *m = dynamic_cast<MemoView *>(v.get()))
                    m->text = t;
            } else if (n == QLatin1String("image")) {
                // Also read whatever the view type is, to move the stream on. Bytes that do not
                // decode to an image do not fail the template.
                const QByteArray b = QByteArray::fromBase64(x.readElementText().toLatin1());
                if (auto *p = dynamic_cast<PictureView *>(v.get()))
                    p->image.loadFromData(b);
            } else {
                x.skipCurrentElement();
            }
        }
        // The band takes ownership. After a stream error a partly filled view can still be added
        // here, and read() then clears the whole report.
        band.add(std::move(v));
    }

    void readBand(ReportPage &page)
    {
        const QString kind = attr("kind").toLower();
        int k = -1;
        for (int i = 0; i < 9; ++i)
            if (kind == QLatin1String(kBandKinds[i]))
                k = i;
        // Unlike an unknown element, which is skipped, an unknown band kind fails the whole
        // template, since there would be no BandKind to build the band with.
        if (k < 0) {
            fail(QStringLiteral("Bilinmeyen bant türü '%1'").arg(kind));
            return;
        }
        // The index found is the enum value: "masterdata" is at position 3, so it becomes
        // BandKind(3).
        auto b = std::make_unique<ReportBand>(BandKind(k));
        geometry(*b);
        b->dataSetName = attr("dataset");
        b->condition = attr("condition");
        b->reprintOnNewPage = flag("reprint");
        b->startNewPage = flag("newpage");
        b->printOnFirstPage = flag("firstpage", true);
        b->rowCount = integer("rowcount");
        // The page takes ownership and `b` is empty after the move, so the views are added through
        // the returned pointer.
        ReportBand *band = page.add(std::move(b));
        while (x.readNextStartElement()) {
            const QString n = x.name().toString();
            // The tag is checked here because readView() would turn an unknown one into a line.
            if (n == QLatin1String("memo") || n == QLatin1String("checkbox") || n == QLatin1String("picture") ||
                n == QLatin1String("line"))
                readView(*band, n);
            else
                x.skipCurrentElement();
        }
    }

    void readPage()
    {
        auto p = std::make_unique<ReportPage>();
        p->name = attr("name");
        p->visible = flag("visible", true);
        // A page without attributes gets paper of 210 by 297 and margins of 10. write() stores
        // these values each time, so the defaults matter for templates that leave them out.
        p->paperWidth = dbl("paperwidth", 210);
        p->paperHeight = dbl("paperheight", 297);
        p->orientation = integer("orientation");
        p->marginLeft = dbl("marginleft", 10);
        p->marginRight = dbl("marginright", 10);
        p->marginTop = dbl("margintop", 10);
        p->marginBottom = dbl("marginbottom", 10);
        p->columns = integer("columns");
        // Ownership passes to the report before the bands are read; `p` must not be used after
        // this.
        ReportPage *page = report.add(std::move(p));
        while (x.readNextStartElement()) {
            if (x.name() == QLatin1String("band"))
                readBand(*page);
            else
                x.skipCurrentElement();
        }
    }

    void readReport()
    {
        // Without the attribute the value left by report.clear() stays in place.
        if (has("previewbuttons"))
            report.previewButtons = attr("previewbuttons").toLong();
        while (x.readNextStartElement()) {
            const auto n = x.name();
            if (n == QLatin1String("variable")) {
                const QString type = attr("type");
                const QString value = attr("value");
                // The text is the starting value, so a missing or unknown type leaves a string
                // variable.
                QVariant v = value;
                // A number that does not parse becomes 0. The boolean test is exact, unlike
                // flag(): "True" or "1" gives false here. The date is expected in ISO form, such
                // as 2024-03-31.
                if (type == QLatin1String("number"))
                    v = value.toDouble();
                else if (type == QLatin1String("boolean"))
                    v = value == QLatin1String("true");
                else if (type == QLatin1String("date"))
                    v = QDate::fromString(value, Qt::ISODate);
                else if (type == QLatin1String("null"))
                    v = QVariant();
                report.setVariable(attr("name"), v);
                x.skipCurrentElement();
            } else if (n == QLatin1String("database")) {
                auto d = std::make_unique<DatabaseComponent>(attr("name"));
                d->connectionString = attr("connection");
                d->loginPrompt = flag("loginprompt");
                report.add(std::move(d));
                x.skipCurrentElement();
            } else if (n == QLatin1String("query") || n == QLatin1String("table")) {
                // Worked out before the text is read, because `n` refers to the element the stream
                // stands on now.
                const bool query = n == QLatin1String("query");
                // Queries and tables share one class and differ by the kind passed in; write()
                // picks the tag from that kind.
                auto q = std::make_unique<QueryComponent>(query ? ObjectKind::Query : ObjectKind::Table, attr("name"));
                q->databaseName = attr("database");
                q->tableName = attr("table");
                // The SQL is the element's text, so it is read after the attributes.
                // IncludeChildElements adds the text of nested elements instead of raising an
                // error, and trimming removes the line breaks and indentation around the
                // statement.
                if (query)
                    q->sql = x.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                else
                    x.skipCurrentElement();
                report.add(std::move(q));
            } else if (n == QLatin1String("userdataset")) {
                auto u = std::make_unique<UserDataComponent>(attr("name"));
                // "a||b" gives the two fields a and b, as empty parts are dropped. A field name
                // containing the bar would be split in two.
                u->dataSet->setFieldNames(attr("fields").split(QLatin1Char('|'), Qt::SkipEmptyParts));
                report.add(std::move(u));
                x.skipCurrentElement();
            } else if (n == QLatin1String("function")) {
                // The fallback category is for a missing attribute; one that is present but empty
                // stays empty.
                report.addFunction(attr("declaration"), attr("description"),
                                   has("category") ? attr("category") : QStringLiteral("WQFunctions"));
                x.skipCurrentElement();
            } else if (n == QLatin1String("page")) {
                // readPage() consumes the page up to its end tag, so no skip follows.
                readPage();
            } else {
                // Unknown elements are passed over with their whole content, so they do not make a
                // template unreadable.
                x.skipCurrentElement();
            }
        }
    }
};

}  // namespace

bool ReportTemplate::read(Report &report, const QByteArray &xml, QString *error)
{
    // Done before the XML is looked at, so the previous content is gone even if the data is then
    // refused.
    report.clear();
    QXmlStreamReader x(xml);
    // Two cases end here: data that is not XML, reported with line and column, and well-formed XML
    // with another root element, which has no stream error to report.
    if (!x.readNextStartElement() || x.name() != QLatin1String("report")) {
        if (error)
            *error = x.hasError() ? QStringLiteral("Şablon okunamadı (satır %1, sütun %2): %3")
                                        .arg(x.lineNumber()).arg(x.columnNumber()).arg(x.errorString())
                                  : QStringLiteral("Dosya bir rapor şablonu değil");
        return false;
    }
    Reader r{x, report};
    r.readReport();
    // Checked once after the walk, as the Reader methods return nothing. It catches malformed XML
    // and errors raised by fail() alike, and the second clear() keeps a half-read report from
    // reaching the caller.
    if (x.hasError()) {
        if (error)
            *error = QStringLiteral("Şablon okunamadı (satır %1, sütun %2): %3")
                         .arg(x.lineNumber()).arg(x.columnNumber()).arg(x.errorString());
        report.clear();
        return false;
    }
    return true;
}

bool ReportTemplate::load(Report &report, const QString &path, QString *error)
{
    QFile f(path);
    // A file that cannot be opened leaves the report as it was, since read() with its clear() has
    // not been called yet.
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("'%1' açılamadı: %2").arg(path, f.errorString());
        return false;
    }
    return read(report, f.readAll(), error);
}

QByteArray ReportTemplate::write(const Report &report)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    if (report.previewButtons)
        w.writeAttribute(QStringLiteral("previewbuttons"), QString::number(report.previewButtons));
    for (auto it = report.variables.begin(); it != report.variables.end(); ++it) {
        w.writeStartElement(QStringLiteral("variable"));
        w.writeAttribute(QStringLiteral("name"), it.key());
        const QVariant &v = it.value();
        // Starts as text, which stays for strings and for types that match none of the tests
        // below.
        QString type = QStringLiteral("text"), value = v.toString();
        // The order matters: a bool also converts to double, so it is tested before numbers, and
        // strings are excluded there because "007" would otherwise come back as 7. A date with a
        // time keeps just its date. Numbers use 17 significant digits, enough to restore a double
        // exactly, where num() keeps 10.
        if (!v.isValid() || v.isNull())
            type = QStringLiteral("null");
        else if (v.typeId() == QMetaType::Bool)
            type = QStringLiteral("boolean"), value = boolText(v.toBool());
        else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            type = QStringLiteral("date"), value = v.toDate().toString(Qt::ISODate);
        else if (v.typeId() != QMetaType::QString && v.canConvert<double>())
            type = QStringLiteral("number"), value = QString::number(v.toDouble(), 'g', 17);
        w.writeAttribute(QStringLiteral("type"), type);
        // Null variables have no value attribute; the reader goes by the type and builds an empty
        // QVariant.
        if (type != QLatin1String("null"))
            w.writeAttribute(QStringLiteral("value"), value);
        w.writeEndElement();
    }
    for (const ReportFunction &f : report.functions) {
        w.writeStartElement(QStringLiteral("function"));
        w.writeAttribute(QStringLiteral("declaration"), f.declaration);
        w.writeAttribute(QStringLiteral("description"), f.description);
        w.writeAttribute(QStringLiteral("category"), f.category);
        w.writeEndElement();
    }
    for (auto &c : report.children()) {
        // The kind decides which class the static_cast goes to, so a new component class needs its
        // own case.
        switch (c->kind()) {
        case ObjectKind::Database: {
            auto *d = static_cast<DatabaseComponent *>(c.get());
            w.writeStartElement(QStringLiteral("database"));
            w.writeAttribute(QStringLiteral("name"), d->name);
            w.writeAttribute(QStringLiteral("connection"), d->connectionString);
            w.writeEndElement();
            break;
        }
        case ObjectKind::Query:
        case ObjectKind::Table: {
            auto *q = static_cast<QueryComponent *>(c.get());
            const bool query = c->kind() == ObjectKind::Query;
            w.writeStartElement(query ? QStringLiteral("query") : QStringLiteral("table"));
            w.writeAttribute(QStringLiteral("name"), q->name);
            w.writeAttribute(QStringLiteral("database"), q->databaseName);
            // For a query the text must come after the attributes above; a table has its name in
            // an attribute and no text.
            if (query)
                w.writeCharacters(q->sql);
            else
                w.writeAttribute(QStringLiteral("table"), q->tableName);
            w.writeEndElement();
            break;
        }
        case ObjectKind::UserData: {
            auto *u = static_cast<UserDataComponent *>(c.get());
            w.writeStartElement(QStringLiteral("userdataset"));
            w.writeAttribute(QStringLiteral("name"), u->name);
            // The counterpart of the split in readReport(): fields a and b are stored as "a|b".
            w.writeAttribute(QStringLiteral("fields"), u->dataSet->fieldNames().join(QLatin1Char('|')));
            w.writeEndElement();
            break;
        }
        // Other kinds write nothing here; pages follow in their own loop, after the data
        // components.
        default:
            break;
        }
    }
    for (ReportPage *p : report.pages()) {
        w.writeStartElement(QStringLiteral("page"));
        w.writeAttribute(QStringLiteral("name"), p->name);
        if (!p->visible)
            w.writeAttribute(QStringLiteral("visible"), boolText(false));
        w.writeAttribute(QStringLiteral("paperwidth"), num(p->paperWidth));
        w.writeAttribute(QStringLiteral("paperheight"), num(p->paperHeight));
        w.writeAttribute(QStringLiteral("orientation"), QString::number(p->orientation));
        w.writeAttribute(QStringLiteral("marginleft"), num(p->marginLeft));
        w.writeAttribute(QStringLiteral("marginright"), num(p->marginRight));
        w.writeAttribute(QStringLiteral("margintop"), num(p->marginTop));
        w.writeAttribute(QStringLiteral("marginbottom"), num(p->marginBottom));
        // Zero is left out, as integer() gives 0 for a missing attribute.
        if (p->columns)
            w.writeAttribute(QStringLiteral("columns"), QString::number(p->columns));
        for (auto &bc : p->children()) {
            // Children of a page that are not bands are not stored, and the cast below relies on
            // this check.
            if (bc->kind() != ObjectKind::Band)
                continue;
            auto *b = static_cast<ReportBand *>(bc.get());
            w.writeStartElement(QStringLiteral("band"));
            w.writeAttribute(QStringLiteral("kind"), QString::fromLatin1(kBandKinds[int(b->bandKind)]));
            writeGeometry(w, *b);
            if (!b->dataSetName.isEmpty())
                w.writeAttribute(QStringLiteral("dataset"), b->dataSetName);
            if (!b->condition.isEmpty())
                w.writeAttribute(QStringLiteral("condition"), b->condition);
            if (b->reprintOnNewPage)
                w.writeAttribute(QStringLiteral("reprint"), boolText(true));
            if (b->startNewPage)
                w.writeAttribute(QStringLiteral("newpage"), boolText(true));
            // The reader's default is true, so here the false value is the one that has to be
            // written.
            if (!b->printOnFirstPage)
                w.writeAttribute(QStringLiteral("firstpage"), boolText(false));
            if (b->rowCount)
                w.writeAttribute(QStringLiteral("rowcount"), QString::number(b->rowCount));
            // isView() guards the cast; children of a band that are not views are left out.
            for (auto &vc : b->children())
                if (vc->isView())
                    writeView(w, static_cast<const ReportView &>(*vc));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool ReportTemplate::save(const Report &report, const QString &path, QString *error)
{
    QSaveFile f(path);
    // Evaluation stops at the first failure. The existing file is replaced only by a successful
    // commit(), so a failed open or write leaves the old template in place, and a write error that
    // surfaces late is still caught there.
    if (!f.open(QIODevice::WriteOnly) || f.write(write(report)) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("'%1' yazılamadı: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

}  // namespace qxr
