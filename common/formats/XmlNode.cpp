#include "common/formats/XmlNode.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QXmlStreamReader>
#include <vector>

#include "common/helpers/TextCodec.h"

namespace qx::formats {

struct XmlElement {
    QString tag;
    QString content;
    QList<QPair<QString, QString>> attrs;
    std::vector<std::shared_ptr<XmlElement>> children;
    std::weak_ptr<XmlElement> parent;
    QString encoding;  // root only
    QString error;     // root only
};

namespace {

std::shared_ptr<XmlElement> xnRoot(std::shared_ptr<XmlElement> e)
{
    while (e) {
        auto p = e->parent.lock();
        if (!p)
            break;
        e = p;
    }
    return e;
}

std::shared_ptr<XmlElement> xnCopy(const XmlElement &src)
{
    auto e = std::make_shared<XmlElement>();
    e->tag = src.tag;
    e->content = src.content;
    e->attrs = src.attrs;
    for (const auto &c : src.children) {
        auto cc = xnCopy(*c);
        cc->parent = e;
        e->children.push_back(cc);
    }
    return e;
}

void xnWrite(QString &out, const XmlElement &e, bool compact, int depth)
{
    out += QLatin1Char('<') + e.tag;
    for (const auto &a : e.attrs)
        out += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + xmlEscapeAttr(a.second) + QLatin1Char('"');
    if (e.children.empty() && e.content.isEmpty()) {
        out += QStringLiteral("/>");
        return;
    }
    out += QLatin1Char('>');
    out += xmlEscapeText(e.content);
    if (!e.children.empty()) {
        for (const auto &c : e.children) {
            if (!compact)
                out += QStringLiteral("\r\n") + QString(depth + 1, QLatin1Char('\t'));
            xnWrite(out, *c, compact, depth + 1);
        }
        if (!compact)
            out += QStringLiteral("\r\n") + QString(depth, QLatin1Char('\t'));
    }
    out += QStringLiteral("</") + e.tag + QLatin1Char('>');
}

const QRegularExpression &xnDeclRe()
{
    static const QRegularExpression re(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    return re;
}

}  // namespace

QString xmlEscapeText(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

QString xmlEscapeAttr(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        case '\r': out += QStringLiteral("&#13;"); break;
        case '\n': out += QStringLiteral("&#10;"); break;
        case '\t': out += QStringLiteral("&#9;"); break;
        default: out += c;
        }
    }
    return out;
}

QString xmlDeclaredEncoding(const QByteArray &head)
{
    static const QRegularExpression re(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    const QString h = QString::fromLatin1(head.left(200));
    const auto m = re.match(h);
    return m.hasMatch() ? m.captured(1) : QString();
}

XmlNode::XmlNode(const QString &tag) : e_(std::make_shared<XmlElement>())
{
    e_->tag = tag;
}

bool XmlNode::loadXml(const QString &text)
{
    if (!e_)
        return false;
    QString body = text;
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    QString declared;
    if (const auto m = xnDeclRe().match(body); m.hasMatch()) {
        static const QRegularExpression enc(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
        const auto em = enc.match(m.captured(0));
        if (em.hasMatch())
            declared = em.captured(1);
        body = body.mid(m.capturedEnd());
    }
    QXmlStreamReader r(body);
    r.setNamespaceProcessing(false);
    std::shared_ptr<XmlElement> top;
    std::vector<std::shared_ptr<XmlElement>> stack;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            auto el = std::make_shared<XmlElement>();
            el->tag = r.qualifiedName().toString();
            for (const auto &a : r.attributes())
                el->attrs.append({a.qualifiedName().toString(), a.value().toString()});
            if (stack.empty()) {
                if (top)
                    break;  // a second root: the reader reports it below
                top = el;
            } else {
                el->parent = stack.back();
                stack.back()->children.push_back(el);
            }
            stack.push_back(el);
        } else if (r.isCharacters()) {
            if (!stack.empty())
                stack.back()->content += r.text();
        } else if (r.isEndElement()) {
            auto el = stack.back();
            if (!el->children.empty() && el->content.trimmed().isEmpty())
                el->content.clear();
            stack.pop_back();
        }
    }
    auto root = xnRoot(e_);
    if (r.hasError() || !top) {
        root->error = r.hasError() ? QStringLiteral("XML hatası, satır %1 sütun %2: %3")
                                         .arg(r.lineNumber()).arg(r.columnNumber()).arg(r.errorString())
                                   : QStringLiteral("XML belgesinde kök eleman yok.");
        return false;
    }
    root->error.clear();
    e_->tag = top->tag;
    e_->content = top->content;
    e_->attrs = top->attrs;
    e_->children = top->children;
    for (auto &c : e_->children)
        c->parent = e_;
    if (!declared.isEmpty())
        root->encoding = declared;
    return true;
}

bool XmlNode::loadBytes(const QByteArray &bytes)
{
    QString enc = xmlDeclaredEncoding(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    if (enc.isEmpty())
        enc = QStringLiteral("UTF-8");
    bool ok = true;
    const QString text = decodeText(bytes, enc, &ok);
    if (!isKnownCharset(enc)) {
        if (e_)
            xnRoot(e_)->error = QStringLiteral("Tanınmayan karakter kümesi: %1").arg(enc);
        return false;
    }
    return loadXml(text);
}

bool XmlNode::loadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (e_)
            xnRoot(e_)->error = QStringLiteral("'%1' dosyası okunamadı.").arg(path);
        return false;
    }
    return loadBytes(f.readAll());
}

QString XmlNode::error() const
{
    return e_ ? xnRoot(e_)->error : QString();
}

QString XmlNode::tag() const
{
    return e_ ? e_->tag : QString();
}

void XmlNode::setTag(const QString &tag)
{
    if (e_)
        e_->tag = tag;
}

QString XmlNode::content() const
{
    return e_ ? e_->content : QString();
}

void XmlNode::setContent(const QString &text)
{
    if (e_)
        e_->content = text;
}

QString XmlNode::encoding() const
{
    if (!e_)
        return {};
    const QString enc = xnRoot(e_)->encoding;
    return enc.isEmpty() ? QStringLiteral("utf-8") : enc;
}

void XmlNode::setEncoding(const QString &charset)
{
    if (e_)
        xnRoot(e_)->encoding = charset;
}

int XmlNode::attributeCount() const
{
    return e_ ? int(e_->attrs.size()) : 0;
}

QString XmlNode::attributeName(int i) const
{
    return e_ && i >= 0 && i < e_->attrs.size() ? e_->attrs[i].first : QString();
}

bool XmlNode::hasAttribute(const QString &name) const
{
    if (!e_)
        return false;
    for (const auto &a : e_->attrs)
        if (a.first == name)
            return true;
    return false;
}

QString XmlNode::attr(const QString &name) const
{
    if (!e_)
        return {};
    for (const auto &a : e_->attrs)
        if (a.first == name)
            return a.second;
    return {};
}

int XmlNode::attrInt(const QString &name, int def) const
{
    bool ok = false;
    const int v = attr(name).trimmed().toInt(&ok);
    return ok ? v : def;
}

void XmlNode::setAttr(const QString &name, const QString &value)
{
    if (!e_)
        return;
    for (auto &a : e_->attrs)
        if (a.first == name) {
            a.second = value;
            return;
        }
    e_->attrs.append({name, value});
}

void XmlNode::removeAttr(const QString &name)
{
    if (e_)
        e_->attrs.removeIf([&](const QPair<QString, QString> &a) { return a.first == name; });
}

int XmlNode::childCount() const
{
    return e_ ? int(e_->children.size()) : 0;
}

XmlNode XmlNode::child(int i) const
{
    if (!e_ || i < 0 || size_t(i) >= e_->children.size())
        return null();
    return XmlNode(e_->children[size_t(i)]);
}

XmlNode XmlNode::childByTag(const QString &tag) const
{
    if (!e_)
        return null();
    for (const auto &c : e_->children)
        if (c->tag == tag)
            return XmlNode(c);
    return null();
}

XmlNode XmlNode::childByPath(const QString &path) const
{
    XmlNode n = *this;
    for (const QString &part : path.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        n = n.childByTag(part.trimmed());
        if (n.isNull())
            return n;
    }
    return n;
}

QString XmlNode::childContent(const QString &path) const
{
    return childByPath(path).content();
}

XmlNode XmlNode::newChild(const QString &tag, const QString &content)
{
    if (!e_)
        return null();
    auto c = std::make_shared<XmlElement>();
    c->tag = tag;
    c->content = content;
    c->parent = e_;
    e_->children.push_back(c);
    return XmlNode(c);
}

XmlNode XmlNode::newChildPath(const QString &path, const QString &content)
{
    const QStringList parts = path.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || !e_)
        return null();
    XmlNode n = *this;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        XmlNode next = n.childByTag(parts[i].trimmed());
        n = next.isNull() ? n.newChild(parts[i].trimmed()) : next;
    }
    return n.newChild(parts.last().trimmed(), content);
}

bool XmlNode::removeChild(int i)
{
    if (!e_ || i < 0 || size_t(i) >= e_->children.size())
        return false;
    e_->children[size_t(i)]->parent.reset();
    e_->children.erase(e_->children.begin() + i);
    return true;
}

void XmlNode::removeChildren()
{
    if (!e_)
        return;
    for (auto &c : e_->children)
        c->parent.reset();
    e_->children.clear();
}

XmlNode XmlNode::parent() const
{
    return e_ ? XmlNode(e_->parent.lock()) : null();
}

XmlNode XmlNode::root() const
{
    return XmlNode(xnRoot(e_));
}

XmlNode XmlNode::clone() const
{
    if (!e_)
        return null();
    auto c = xnCopy(*e_);
    c->encoding = xnRoot(e_)->encoding;
    return XmlNode(c);
}

XmlNode XmlNode::appendCopy(const XmlNode &other)
{
    if (!e_ || !other.e_)
        return null();
    auto c = xnCopy(*other.e_);
    c->parent = e_;
    e_->children.push_back(c);
    return XmlNode(c);
}

QString XmlNode::toXml(bool compact) const
{
    QString out;
    if (e_)
        xnWrite(out, *e_, compact, 0);
    return out;
}

QString XmlNode::documentText(bool compact) const
{
    if (!e_)
        return {};
    const XmlNode r = root();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"") + r.encoding() + QStringLiteral("\"?>")
        + (compact ? QString() : QStringLiteral("\r\n")) + r.toXml(compact);
}

QByteArray XmlNode::documentBytes(bool compact) const
{
    return encodeText(documentText(compact), encoding(), Unmappable::CharRef);
}

QString XmlNode::packText(const QString &text)
{
    return QString::fromLatin1(qCompress(text.toUtf8(), 9).toBase64());
}

bool XmlNode::unpackText(const QString &packed, QString *text)
{
    const auto raw = QByteArray::fromBase64Encoding(packed.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!raw || raw.decoded.size() < 4)
        return false;
    // The first four bytes give the unpacked size; deflate never grows data
    // more than about 1:1032, so a larger claim is no packing of ours.
    const auto *b = reinterpret_cast<const uchar *>(raw.decoded.constData());
    const quint64 claimed = (quint64(b[0]) << 24) | (quint64(b[1]) << 16) | (quint64(b[2]) << 8) | quint64(b[3]);
    if (claimed > quint64(raw.decoded.size()) * 1100 + 1024)
        return false;
    const QByteArray plain = qUncompress(raw.decoded);
    if (plain.isEmpty() && raw.decoded.left(4) != QByteArray(4, '\0'))
        return false;
    *text = QString::fromUtf8(plain);
    return true;
}

bool XmlNode::zipContent()
{
    if (!e_)
        return false;
    e_->content = packText(e_->content);
    return true;
}

bool XmlNode::unzipContent()
{
    QString plain;
    if (!e_ || !unpackText(e_->content, &plain))
        return false;
    e_->content = plain;
    return true;
}

bool XmlNode::zipTree()
{
    if (!e_)
        return false;
    QString inner;
    for (const auto &c : e_->children)
        xnWrite(inner, *c, true, 0);
    removeChildren();
    e_->content = packText(inner);
    return true;
}

bool XmlNode::unzipTree()
{
    QString xml;
    XmlNode holder(QStringLiteral("t"));
    if (!e_ || !unpackText(e_->content, &xml) || !holder.loadXml(QStringLiteral("<t>") + xml + QStringLiteral("</t>")))
        return false;
    removeChildren();
    e_->content.clear();
    for (int i = 0; i < holder.childCount(); ++i)
        appendCopy(holder.child(i));
    return true;
}

}  // namespace qx::formats
