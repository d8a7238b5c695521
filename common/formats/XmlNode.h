#pragma once
// An XML element tree with handle semantics: a child handed out is part of
// the same document, so changes through it show in the whole. Reading keeps
// element and attribute names as written (namespace processing off), so
// stored names with a prefix such as "ds:Signature" survive a round trip.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <memory>

namespace qx::formats {

struct XmlElement;

// Deeper nesting is refused on reading: real documents stay far below it,
// and a hostile one is not worth walking.
inline constexpr int kXmlMaxDepth = 256;

class XmlNode
{
public:
    // A new document with one root element (tag "root" unless given).
    explicit XmlNode(const QString &tag = QStringLiteral("root"));
    static XmlNode null() { return XmlNode(std::shared_ptr<XmlElement>()); }

    // Replaces this element with the parsed document. The bytes are decoded by
    // their declaration; without one, or with UTF-8 declared over bytes that
    // are not, as UTF-8 when valid and windows-1254 otherwise. False for
    // broken XML, an unknown or violated declared charset, or nesting deeper
    // than kXmlMaxDepth; the node stays as it was and error() says why.
    [[nodiscard]] bool loadXml(const QString &text);
    [[nodiscard]] bool loadBytes(const QByteArray &bytes);
    [[nodiscard]] bool loadFile(const QString &path);
    QString error() const;

    bool isNull() const { return !e_; }
    QString tag() const;
    void setTag(const QString &tag);
    QString content() const;           // character data of this element
    void setContent(const QString &text);

    // Declaration of the document this node belongs to (its root).
    QString encoding() const;
    void setEncoding(const QString &charset);

    int attributeCount() const;
    QString attributeName(int i) const;
    bool hasAttribute(const QString &name) const;
    QString attr(const QString &name) const;
    int attrInt(const QString &name, int def = 0) const;
    void setAttr(const QString &name, const QString &value);
    void removeAttr(const QString &name);

    int childCount() const;
    XmlNode child(int i) const;
    // First child with that tag; null when none.
    XmlNode childByTag(const QString &tag) const;
    // "a|b|c": the first match at each level; null when missing.
    XmlNode childByPath(const QString &path) const;
    QString childContent(const QString &path) const;
    XmlNode newChild(const QString &tag, const QString &content = QString());
    // Creates missing elements along "a|b|c" (reusing existing ones except
    // for the last, which is always new).
    XmlNode newChildPath(const QString &path, const QString &content = QString());
    bool removeChild(int i);
    void removeChildren();
    XmlNode parent() const;
    XmlNode root() const;
    // A deep copy detached from any document.
    XmlNode clone() const;
    // Appends a deep copy of `other` as the last child.
    XmlNode appendCopy(const XmlNode &other);

    // This element as text without declaration; compact, or indented with
    // tabs and CR LF.
    QString toXml(bool compact = false) const;
    // The whole document of this element's root with its declaration.
    QString documentText(bool compact = false) const;
    // documentText encoded in the document's encoding (unmappable characters
    // become character references; when a name does not fit the code page or
    // the code page is unknown, the document is written in UTF-8 instead).
    QByteArray documentBytes(bool compact = false) const;

    // The content zip: the character data deflated and Base64-coded in
    // place (zipContent), or the children packed into the character data
    // (zipTree), and back. The unzip calls return false for data that is no
    // such packing and leave the node as it was.
    [[nodiscard]] bool zipContent();
    [[nodiscard]] bool unzipContent();
    [[nodiscard]] bool zipTree();
    [[nodiscard]] bool unzipTree();
    static QString packText(const QString &text);
    [[nodiscard]] static bool unpackText(const QString &packed, QString *text);

    bool operator==(const XmlNode &o) const { return e_ == o.e_; }

private:
    explicit XmlNode(std::shared_ptr<XmlElement> e) : e_(std::move(e)) {}
    std::shared_ptr<XmlElement> e_;
};

// Escaping for XML text and for attribute values in double quotes.
QString xmlEscapeText(const QString &s);
QString xmlEscapeAttr(const QString &s);
// The encoding a document's declaration names ("" when none).
QString xmlDeclaredEncoding(const QByteArray &head);

}  // namespace qx::formats
