/*
 * Writes the vouchers of a taxpayer year to an enciphered XML file, checks such a file against the
 * schema of its version, and posts its vouchers back into a year. The export streams lines from
 * the database through YevWriter and YevSink a piece at a time. An import starts with
 * SET_DOMDoc_Validate, whose JournalDocument tells the later passes where the file is and whether
 * to decipher it. XML_Al_Quxor then reads it twice: yevSurvey fetches the chart, the cards and the
 * voucher count, and yevEach hands over the vouchers, which one ClsMUH posts inside one
 * transaction. The progress hook and the party switch are shared by the whole process and are set
 * before a run.
 */
#include "muh/core/MdlMuhYevmiye_EXP_IMP.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/XsdKontrol.h"
#include "common/formats/mdlCrypto.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MuhDb.h"
#include "qxrforms/core/MdlAcklm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>

#include <algorithm>
#include <functional>
#include <optional>
#include <cmath>
#include <cstring>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

// Stands outside the namespace because Q_INIT_RESOURCE declares the resource's init function where
// it is used: inside a namespace the linker would look for it under that namespace and not find
// it. The call makes the schemas reachable under ":/" even when they are linked from a static
// library.
static void yevInitSchemaResources() { Q_INIT_RESOURCE(journalschemas); }

// A validated file, read again as a stream by the import (its deciphered
// text when it is sealed), and the attributes of its root.
struct MdlMuhYevmiye_EXP_IMP::JournalDocument {
    QString path;
    // Chooses the reading path in YevSource. With a wrong value the XML parser would be given
    // cipher text, or the decipherer plain text.
    bool sealed = false;
    // Keyed by the attribute's name as written in the file, prefix included, so a prefixed
    // attribute is found only with its prefix.
    QHash<QByteArray, QString> root;
};

namespace MdlMuhYevmiye_EXP_IMP {

namespace {

using Node = xmlNodePtr;

// One instance for the process, without a lock. Both values are read in the middle of a run, so
// they are to be set before it starts and on its thread.
struct YevState {
    ProgressHook progress;
    bool aciklamaKayit = false;
};

YevState &yevState()
{
    static YevState s;
    return s;
}

void yevProgress(int maximum, int value, const QString &text, bool visible)
{
    if (yevState().progress)
        yevState().progress(maximum, value, text, visible);
}

void yevYield()
{
    // Pending events are handled only on the application's own thread; a worker thread, or a
    // program without an application object, passes straight through. Slots started from here run
    // in the middle of an export or of an open import transaction, so they must not touch what
    // that run is using.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

// One yield per this many elements: a repaint per element costs more than the
// element on a large file.
constexpr int kYevYieldEvery = 64;

QString yevText(const QVariant &v) { return qx::isEmptyOrNull(v) ? QString() : v.toString().trimmed(); }
int yevInt(const QVariant &v, int empty) { return qx::isEmptyOrNull(v) ? empty : v.toInt(); }
QString yevDate(double d)
{
    // Day 0 counts as no date and gives an empty text, as does a day out of range. For EvrakTarihi
    // attrIf then leaves the attribute out, while FisTarihi is written with an empty value.
    if (d == 0 || !qx::dayNumberInRange(d))
        return QString();
    return qx::dateOfDayNumber(d).toString(QStringLiteral("dd.MM.yyyy"));
}

// The text of a type, side or kind: the few small ones made once.
QString yevSmallNumber(int n)
{
    static const QString small[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                    QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                    QStringLiteral("8"), QStringLiteral("9")};
    return n >= 0 && n <= 9 ? small[n] : QString::number(n);
}

// --- a streaming writer with the indenting DOM writer's layout ---------------------

class YevWriter
{
public:
    // The text is kept as UTF-16 until YevSink encodes it. The encoding named here holds only
    // because yevEncode produces the same one, so the two have to change together.
    void declaration() { out_ += QStringLiteral("<?xml version='1.0' encoding='ISO-8859-9'?>\r\n"); }
    // Leaves the start tag unfinished so that attr can add to it; the next open() or the close()
    // finishes it. An element's attributes must therefore all be written before its first child.
    // Only the pointer of the name is kept until close(), so the name has to live that long, as a
    // literal does.
    void open(const char *name)
    {
        closeStart();
        if (!stack_.empty()) {
            out_ += QStringLiteral("\r\n");
            indent(stack_.size());
        }
        out_ += QLatin1Char('<');
        out_ += QLatin1String(name);
        stack_.push_back({name, false});
        startOpen_ = true;
    }
    void attr(const char *name, const QString &value)
    {
        out_ += QLatin1Char(' ');
        out_ += QLatin1String(name);
        out_ += QStringLiteral("=\"");
        escape(value);
        out_ += QLatin1Char('"');
    }
    void attrIf(const char *name, const QString &value)
    {
        if (!value.isEmpty())
            attr(name, value);
    }
    // Needs an open element: one close() for each open(). An element that got no child ends in the
    // short form on its own line. Closing it also clears startOpen_, so when its parent closes
    // next, the parent takes the other branch: a new line, its own indent and a full end tag.
    // StokHareket ends the first way and StokHareketleri around it the second.
    void close()
    {
        const Open o = stack_.back();
        stack_.pop_back();
        if (startOpen_) {
            out_ += QStringLiteral("/>");
            startOpen_ = false;
        } else {
            out_ += QStringLiteral("\r\n");
            indent(stack_.size());
            out_ += QStringLiteral("</");
            out_ += QLatin1String(o.name);
            out_ += QLatin1Char('>');
        }
        if (!stack_.empty())
            stack_.back().hasChildren = true;
    }
    // Handed out by reference so that YevSink can empty it between vouchers. The open elements
    // live in stack_, not in the text, so the writer goes on correctly after its text was taken
    // away.
    QString &text() { return out_; }

private:
    struct Open {
        const char *name;
        bool hasChildren;
    };
    void closeStart()
    {
        if (startOpen_) {
            out_ += QLatin1Char('>');
            startOpen_ = false;
        }
    }
    void indent(size_t depth)
    {
        // The depth is capped at the 16 tabs of the shared string. The deepest element of the
        // export, StokHareket, is opened with 5 elements above it and gets 5 tabs.
        static const QString tabs(16, QLatin1Char('\t'));
        out_ += QStringView(tabs).left(qsizetype(qMin<size_t>(depth, 16)));
    }
    void escape(const QString &v)
    {
        // Most values need no escaping: appended whole.
        bool plain = true;
        for (const QChar c : v)
            if (c.unicode() < 0x20 || c == u'&' || c == u'<' || c == u'>' || c == u'"') {
                plain = false;
                break;
            }
        if (plain) {
            out_ += v;
            return;
        }
        // Line breaks and tabs are written as character references because an XML parser turns the
        // raw ones in an attribute value into spaces. The other characters below 0x20 are dropped:
        // XML 1.0 does not allow them even as references, and one of them would make the file
        // unreadable.
        for (const QChar c : v) {
            switch (c.unicode()) {
            case '&': out_ += QStringLiteral("&amp;"); break;
            case '<': out_ += QStringLiteral("&lt;"); break;
            case '>': out_ += QStringLiteral("&gt;"); break;
            case '"': out_ += QStringLiteral("&quot;"); break;
            case '\r': out_ += QStringLiteral("&#13;"); break;
            case '\n': out_ += QStringLiteral("&#10;"); break;
            case '\t': out_ += QStringLiteral("&#9;"); break;
            default:
                if (c.unicode() >= 0x20)
                    out_ += c;
            }
        }
    }
    QString out_;
    std::vector<Open> stack_;
    bool startOpen_ = false;
};

// The defaults are those takeLines gives to a Null column: side 0, which is debit, and document
// type 5.
struct YevLine {
    qint64 rowId = 0;
    QString code, evrakNo, evrakTarihi, ack, ok[3];
    int ba = 0, tur = 5;
    double tutar = 0;
    bool stok = false;
};
struct YevHead {
    qint64 id = 0;
    int type = 4;
    bool dateNull = true;
    double date = 0;
    QString ack, ok[3];
};
struct YevMove {
    QString code;
    double price = 0, qty = 0;
};

QString yevSelectWhere(const MdlQuxorGenel::BoundStatement &selection)
{
    // The export puts this text behind its own joins and adds a sort order or a further condition
    // after it. So the selection has to name the voucher header A, has to hold its placeholders in
    // the WHERE part, and must not end in an ORDER BY. Without a WHERE the result is empty, and
    // the export refuses to run.
    const qsizetype at = selection.sql.indexOf(QLatin1String("WHERE"), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : selection.sql.mid(at);
}

// The file's single-byte Turkish text: ASCII as it stands, every other
// character through the codec helper once per character (a character the
// code page lacks as a character reference).
QByteArray yevEncode(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    qsizetype n = 0;
    QHash<char16_t, QByteArray> known;
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = src[i];
        if (u < 0x80) {
            dst[n++] = char(u);
            continue;
        }
        QByteArray bytes;
        // A character outside the basic plane takes two UTF-16 units and has to reach the codec as
        // a pair to become one character. The index moves past the second unit, which would
        // otherwise be encoded again by itself. Pairs are not remembered, since the table is keyed
        // by a single unit.
        if (QChar::isHighSurrogate(u) && i + 1 < size) {
            bytes = qx::encodeText(text.mid(i, 2), QStringLiteral("ISO-8859-9"), qx::Unmappable::CharRef);
            ++i;
        } else {
            auto it = known.constFind(u);
            if (it == known.cend())
                it = known.insert(u, qx::encodeText(QString(QChar(u)), QStringLiteral("ISO-8859-9"), qx::Unmappable::CharRef));
            bytes = *it;
        }
        if (n + bytes.size() > out.size()) {
            out.resize(qMax(out.size() * 2, n + bytes.size()));
            dst = out.data();
        }
        memcpy(dst + n, bytes.constData(), size_t(bytes.size()));
        n += bytes.size();
    }
    out.resize(n);
    return out;
}

// The file of the file cipher, written as its text is made: the writer's
// text is taken a piece at a time, encoded and sealed, into a temporary
// neighbour of `target` that takes its place only when whole, so an old file
// stays whole when anything fails.
class YevSink
{
public:
    explicit YevSink(const QString &target) : target_(target), file_(target, QString(), header()) {}
    // Hands the text made so far to the file once it is a piece's size
    // (`force`: whatever there is).
    bool take(QString &text, bool force = false)
    {
        if (!force && text.size() < kWritePieceBytes)
            return true;
        const bool ok = file_.write(yevEncode(text));
        // Emptied even when the write failed. The piece is gone then, so a false result has to end
        // the run.
        text.clear();
        return ok;
    }
    bool commit(QString &text, QString *error)
    {
        return commit(take(text, true), error);
    }
    // A text already in the file's bytes, whole.
    bool commit(const QByteArray &bytes, QString *error) { return commit(file_.write(bytes), error); }
    QString failureText() const
    {
        return qstrcmp(file_.failure(), "seal") == 0 ? QStringLiteral("Dosya şifrelenemedi: ") + target_
                                                      : QStringLiteral("Dosya yazılamadı: ") + target_;
    }

private:
    // The last step of both public forms. It knows only the result of the last write; the failure
    // of an earlier piece is in the result of take(), which the export checks after each voucher.
    // When the last write failed, file_.commit() is not reached and the target keeps its old
    // content. `error` must not be null.
    bool commit(bool written, QString *error)
    {
        if (written && file_.commit())
            return true;
        *error = failureText();
        return false;
    }
    // Static, since the constructor calls it while file_ is still being built.
    static CryptoFileHeader header()
    {
        CryptoFileHeader h;
        mdlCrypto::puFileHeaderRead(h, QString());
        h.type = QStringLiteral("API");
        return h;
    }
    QString target_;
    // The installation's file-cipher key (empty password), the key of every
    // enciphered file of the system; never a database password.
    mdlCrypto::FileSealWriter file_;
};

// --- reading ----------------------------------------------------------------------

QString yevNodeName(Node n) { return QString::fromUtf8(reinterpret_cast<const char *>(n->name)); }

// Takes direct children only and passes over comments and text between them. A null parent gives
// an empty list, so a loop over a missing part does nothing.
QList<Node> yevElements(Node parent, const char *name = nullptr)
{
    QList<Node> out;
    if (!parent)
        return out;
    for (Node c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && (!name || xmlStrcmp(c->name, BAD_CAST name) == 0))
            out.append(c);
    return out;
}

Node yevChild(Node parent, const char *name)
{
    if (!parent)
        return nullptr;
    for (Node c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST name) == 0)
            return c;
    return nullptr;
}

bool yevHas(Node n, const char *name) { return n && xmlHasProp(n, BAD_CAST name); }

QString yevAttr(Node n, const char *name)
{
    if (!n)
        return QString();
    // xmlGetProp returns a copy that belongs to the caller and has to go back through xmlFree. A
    // missing attribute and an empty one look alike to callers that ask isEmpty(), which is how
    // the number readers below come to use their `absent` value for both.
    xmlChar *v = xmlGetProp(n, BAD_CAST name);
    if (!v)
        return QString();
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(v));
    xmlFree(v);
    return s;
}

// Numbers as the writer writes them ("." decimals) whatever the locale.
double yevNumber(Node n, const char *name, double absent)
{
    const QString t = yevAttr(n, name).trimmed();
    if (t.isEmpty())
        return absent;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A text that the plain reading refuses, such as 12,50 with a decimal comma, is left to the
    // program's own number reader.
    return ok ? v : mdlMainLibrary::gf_dbl_toDouble(t);
}
int yevInteger(Node n, const char *name, int absent)
{
    const QString t = yevAttr(n, name).trimmed();
    if (t.isEmpty())
        return absent;
    bool ok = false;
    const int v = t.toInt(&ok);
    // A whole number written with decimals fails toInt and goes through yevNumber, after which the
    // fraction is cut off, not rounded: 3.0 gives 3 and 2.9 gives 2.
    return ok ? v : int(yevNumber(n, name, absent));
}
bool yevTruth(Node n, const char *name)
{
    // The text is lowered first, so True and TRUE count too. A missing attribute, like any text
    // other than these three, means no.
    const QString t = yevAttr(n, name).trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("-1");
}

bool yevReadFile(const QString &path, QByteArray &out, QString *why = nullptr)
{
    return qx::formats::readInputFile(path, out, why);
}

// Deciphers a file of the file cipher in memory: its plain text never
// reaches the disk.
bool yevDecipher(const QString &path, QByteArray &out, QString *why = nullptr)
{
    QByteArray sealed;
    // `why` is filled by the reading alone. A file that was read but could not be deciphered
    // leaves it untouched, and yevPlainText relies on this to tell the two failures apart.
    if (!yevReadFile(path, sealed, why))
        return false;
    CryptoFileHeader header;
    return mdlCrypto::puBytesDecrypt(std::move(sealed), out, QString(), header);
}

// Searches the bytes without parsing them, so it works on the first part of a file as well as on
// the whole. The attribute's name is ASCII and needs no decoding. An empty result is the callers'
// sign to try the file as an enciphered one.
QString yevVersionIn(const QByteArray &raw)
{
    const qsizetype at = raw.indexOf("Versiyon=");
    if (at < 0)
        return QString();
    const qsizetype q1 = raw.indexOf('"', at);
    const qsizetype q2 = q1 < 0 ? -1 : raw.indexOf('"', q1 + 1);
    // The name and its equals sign are 9 bytes long. With the name found at 100, the quote is
    // expected at 109 and still taken at 110, but at 111 it is held to belong to something else. A
    // missing closing quote, as when the text is cut off inside the value, gives no version
    // either.
    if (q1 < 0 || q2 < 0 || q1 > at + 10)
        return QString();
    return QString::fromLatin1(raw.mid(q1 + 1, q2 - q1 - 1));
}

// The text of a file to validate and its version: the raw text when it names
// one, else the deciphered text.
bool yevPlainText(const QString &path, QByteArray &text, QString &version, QString *why = nullptr)
{
    if (!yevReadFile(path, text, why))
        return false;
    version = yevVersionIn(text);
    if (version.isEmpty()) {
        text.clear();  // one copy at a time
        // Tells the two failures of yevDecipher apart. A reason here means that the file could not
        // be read, which is passed on. No reason means that it is not a file of the cipher, so its
        // raw text, given up above to save memory, is read again. The result is then true with an
        // empty version, and the schema lookup is what refuses it.
        QString tooBig;
        if (yevDecipher(path, text, &tooBig)) {
            version = yevVersionIn(text);
        } else if (!tooBig.isEmpty()) {
            if (why)
                *why = tooBig;
            return false;
        } else if (!yevReadFile(path, text, why)) {
            return false;
        }
    }
    return true;
}

// The plain text of a journal file a piece at a time: the file itself, or
// its deciphered text (the tag checked at its end).
class YevSource
{
public:
    YevSource(const QString &path, bool sealed) : file_(path)
    {
        // One of the two ways in is opened, and ok() and read() follow the same choice: open_ is
        // set for a sealed file, while file_ is opened for a plain one.
        if (sealed)
            open_ = std::make_unique<mdlCrypto::FileOpenReader>(path, QString());
        else
            opened_ = file_.open(QIODevice::ReadOnly);
    }
    bool ok() const { return open_ ? open_->ok() : opened_; }
    // Bytes written, 0 at the end, -1 on a failure.
    int read(char *buffer, int size)
    {
        return open_ ? int(open_->read(buffer, size)) : int(file_.read(buffer, size));
    }
    static int readFor(void *ctx, char *buffer, int size) { return static_cast<YevSource *>(ctx)->read(buffer, size); }
    // The XML reader does not own the source: its context points to the YevSource inside
    // YevReader, which closes its file when it is destroyed. So there is nothing to close here.
    static int closeFor(void *) { return 0; }

private:
    QFile file_;
    std::unique_ptr<mdlCrypto::FileOpenReader> open_;
    bool opened_ = false;
};

// A pull reader over a file's plain text, with the options of the
// validating parse: no entity, no DTD, no network.
class YevReader
{
public:
    YevReader(const QString &path, bool sealed, int options = XML_PARSE_NOBLANKS) : source_(path, sealed)
    {
        // r_ stays null when the file could not be opened, so users of get() have to test it
        // first. The parser keeps the address of source_ for later reads, which is why a YevReader
        // cannot be copied.
        if (source_.ok())
            r_ = xmlReaderForIO(YevSource::readFor, YevSource::closeFor, &source_, "belge.xml", nullptr,
                                options | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    }
    // The parser is freed in the destructor's body, while source_ still exists, because freeing it
    // calls closeFor with the source's address.
    ~YevReader()
    {
        if (r_)
            xmlFreeTextReader(r_);
    }
    YevReader(const YevReader &) = delete;
    YevReader &operator=(const YevReader &) = delete;
    xmlTextReaderPtr get() const { return r_; }

private:
    YevSource source_;
    xmlTextReaderPtr r_ = nullptr;
};

// Walks a file with a pull reader and hands `each` every element `name` at
// `depth` (the root is 0) whose parent is named `parent`, expanded: its
// subtree alone is in memory, and the reader frees it once `each` returns.
// `each` returns false to stop the walk. False when the file could not be
// read to its end (a sealed file's tag is checked there) or to the stop.
bool yevEach(const JournalDocument &doc, int depth, const char *parent, const char *name, const std::function<bool(Node)> &each)
{
    const YevReader reader(doc.path, doc.sealed);
    xmlTextReaderPtr r = reader.get();
    if (!r)
        return false;
    QByteArray above;  // the element open at depth - 1
    bool stopped = false, failed = false;
    int rc = xmlTextReaderRead(r);
    while (rc == 1) {
        if (xmlTextReaderNodeType(r) == XML_READER_TYPE_ELEMENT) {
            const int d = xmlTextReaderDepth(r);
            const char *n = reinterpret_cast<const char *>(xmlTextReaderConstLocalName(r));
            // Remembers the parent's name for the test below. With depth 2 and parent Yevmiyeler,
            // the element at depth 1 is stored here, and a Yevmiye at depth 2 is handed on only
            // while that name is Yevmiyeler; under another parent it is skipped.
            if (d == depth - 1)
                above = n;
            if (d == depth) {
                if (std::strcmp(n, name) == 0 && (!parent || above == parent)) {
                    Node node = xmlTextReaderExpand(r);
                    if (!node) {
                        failed = true;
                        break;
                    }
                    if (!each(node)) {
                        stopped = true;
                        break;
                    }
                }
                // xmlTextReaderNext already stands on the node after the subtree. The loop goes on
                // without another read, which would pass over that node and lose every second
                // voucher where they follow each other directly.
                rc = xmlTextReaderNext(r);  // past the subtree
                continue;
            }
        }
        rc = xmlTextReaderRead(r);
    }
    // The reader gives 0 at the proper end and -1 on an error. A walk stopped by `each` counts as
    // a success, so a caller that stops it has to remember the reason itself.
    return !failed && (stopped || rc == 0);
}

// The attributes of the root element, read without its content.
QHash<QByteArray, QString> yevRootAttributes(const JournalDocument &doc)
{
    QHash<QByteArray, QString> out;
    const YevReader reader(doc.path, doc.sealed, 0);
    xmlTextReaderPtr r = reader.get();
    if (!r)
        return out;
    while (xmlTextReaderRead(r) == 1) {
        if (xmlTextReaderNodeType(r) != XML_READER_TYPE_ELEMENT)
            continue;
        while (xmlTextReaderMoveToNextAttribute(r) == 1)
            out.insert(QByteArray(reinterpret_cast<const char *>(xmlTextReaderConstName(r))),
                       QString::fromUtf8(reinterpret_cast<const char *>(xmlTextReaderConstValue(r))));
        // Leaves after the first element, which is the root, so even a large file costs only its
        // beginning here.
        break;
    }
    return out;
}

// The chart and the stock cards of a file (copies, freed by the caller) and
// its vouchers counted, the file read to its end: nothing of a sealed file
// is used before its tag holds. False when it could not be read.
bool yevSurvey(const JournalDocument &doc, Node *chart, Node *cards, int *vouchers)
{
    *chart = *cards = nullptr;
    *vouchers = 0;
    const YevReader reader(doc.path, doc.sealed);
    xmlTextReaderPtr r = reader.get();
    if (!r)
        return false;
    int rc = xmlTextReaderRead(r);
    while (rc == 1) {
        // The walk goes into the root and into Yevmiyeler and passes over every other subtree. An
        // element at depth 2 can therefore only be a child of Yevmiyeler, and its parent needs no
        // check.
        const int d = xmlTextReaderDepth(r);
        if (xmlTextReaderNodeType(r) != XML_READER_TYPE_ELEMENT || d == 0) {
            rc = xmlTextReaderRead(r);
            continue;
        }
        const char *n = reinterpret_cast<const char *>(xmlTextReaderConstLocalName(r));
        if (d == 1 && std::strcmp(n, "Yevmiyeler") == 0) {
            rc = xmlTextReaderRead(r);  // into the vouchers
            continue;
        }
        if (d == 2 && std::strcmp(n, "Yevmiye") == 0) {
            // Counted without being expanded: the call at the end of the loop passes over its
            // lines, so the count does not build the vouchers in memory.
            ++*vouchers;
        } else if (d == 1 && (std::strcmp(n, "HesapPlani") == 0 || std::strcmp(n, "StokKartlari") == 0)) {
            Node &into = std::strcmp(n, "HesapPlani") == 0 ? *chart : *cards;
            Node node = xmlTextReaderExpand(r);
            if (!node)
                return false;
            // The expanded node belongs to the reader, which frees it as it moves on, hence the
            // deep copy. The first chart and the first card list are kept and a second one is
            // ignored. The copies are the caller's even when a later read makes the result false.
            if (!into)
                into = xmlCopyNode(node, 1);
        }
        rc = xmlTextReaderNext(r);  // past the subtree
    }
    return rc == 0;
}

}  // namespace

// --- schemas -------------------------------------------------------------------------

QString schemaFileOf(const QString &version)
{
    // The numbers in the file names are not the versions: 01.00.00.0003 is checked by
    // QuxorMuhasebe_02100002.xsd. An unknown version gives an empty name, which GetSchemaFile
    // reports as a bad file. A new version needs an entry here and its file in schemaFiles(), from
    // which puSemaKur installs.
    if (version == QLatin1String("01.00.00.0001"))
        return QStringLiteral("QuxorMuhasebe.xsd");
    if (version == QLatin1String("01.00.00.0002"))
        return QStringLiteral("QuxorMuhasebe_02100001.xsd");
    if (version == QLatin1String("01.00.00.0003"))
        return QStringLiteral("QuxorMuhasebe_02100002.xsd");
    return QString();
}

QStringList schemaFiles()
{
    return {QStringLiteral("QuxorMuhasebe.xsd"), QStringLiteral("QuxorMuhasebe_02100001.xsd"),
            QStringLiteral("QuxorMuhasebe_02100002.xsd")};
}

QString schemaFolder() { return mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_xml_transfer/"); }

bool puSemaKur(QString *error)
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "puSemaKur");
    // Has to come before the first read from ":/" below.
    yevInitSchemaResources();
    const QString folder = schemaFolder();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Şema klasörü oluşturulamadı: ") + folder;
        return false;
    }
    for (const QString &name : schemaFiles()) {
        const QString target = folder + name;
        // A schema already in the folder stays as it is, so a changed resource does not replace an
        // installed one. After a failure a second call goes on with those still missing.
        if (QFile::exists(target))
            continue;
        QByteArray text;
        if (!yevReadFile(QStringLiteral(":/muh/xml_transfer/") + name, text)) {
            if (error)
                *error = QStringLiteral("Şema dosyası bulunamadı: ") + name;
            return false;
        }
        QString err;
        // Goes through the same sink as an export, so the schema is enciphered on disk and
        // GetSchemaFile has to decipher it.
        if (!YevSink(target).commit(text, &err)) {
            if (error)
                *error = err;
            return false;
        }
    }
    return true;
}

void XML_ProgressFormSet(ProgressHook hook) { yevState().progress = std::move(hook); }

QString amountText(double value, int decimals)
{
    const double r = mdlMainLibrary::gf_dbl_round(value, decimals);
    // The common case as digits: the rounded amount in its smallest unit is
    // exact in a double far beyond any amount (a file holds many of them).
    static constexpr qint64 kScales[] = {1, 10, 100, 1000, 10000};
    // The limit of 4 decimals fits both the scale table and the digit buffer below. Larger amounts
    // and other decimal counts take the slower path at the end.
    if (decimals >= 0 && decimals <= 4 && std::fabs(r) * double(kScales[decimals]) < 1e15) {
        const qint64 scale = kScales[decimals];
        // The product can lie a hair beside the whole number, which llround puts right. For 12.3
        // with 2 decimals k is 1230, the whole part 12 and the rest 30; the digits 3 and 0 lose
        // their trailing zero and the text is 12.3. For -0.05 k is -5, the sign is written first,
        // and the rest 5 fills the digits as 05, giving -0.05.
        const qint64 k = qint64(std::llround(r * double(scale)));
        // Returned before the sign is looked at, so a small negative amount that rounds to nothing
        // is written as 0 and not as -0.
        if (k == 0)
            return QStringLiteral("0");
        const quint64 a = quint64(k < 0 ? -k : k);
        QString t = k < 0 ? QStringLiteral("-") : QString();
        t += QString::number(a / quint64(scale));
        quint64 frac = a % quint64(scale);
        if (frac != 0) {
            char digits[4];
            int n = decimals;
            for (int i = decimals - 1; i >= 0; --i) {
                digits[i] = char('0' + frac % 10);
                frac /= 10;
            }
            while (n > 0 && digits[n - 1] == '0')
                --n;
            t += QLatin1Char('.');
            t += QLatin1String(digits, n);
        }
        return t;
    }
    QString t = QString::number(r, 'f', decimals);
    // Zeros are taken off only behind a decimal point. Without this test 1000 with no decimals
    // would shrink to 1.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}


// --- export ------------------------------------------------------------------------

MdlQuxorGenel::BoundStatement prWqlExpSql_str(const ExportFilter &f)
{
    MdlQuxorGenel::BoundStatement s;
    QStringList types;
    for (const int t : f.types)
        if (t >= 1 && t <= 5)
            types << QString::number(t);
    // An empty IN list is not valid SQL. Type 0 takes its place, a type that the loop above does
    // not let through.
    if (types.isEmpty())
        types << QStringLiteral("0");
    s.sql = QStringLiteral("SELECT A.* FROM MUH_YevmiyeAna AS A WHERE ( A.Kontrol = True ) AND ( A.Tarih BETWEEN ? AND ? ) "
                           "AND ( A.[Fiş Tipi] IN ( ")
        + types.join(QStringLiteral(", ")) + QStringLiteral(" ) )");
    // The values are bound by position: the two dates first, then the special codes in the order
    // in which their conditions are added below. A condition inserted between them has to add its
    // value at the same place. The types go in as text, but only after passing as numbers from 1
    // to 5.
    s.params << qx::dayNumber(f.first) << qx::dayNumber(f.last);
    for (int i = 0; i < 3; ++i) {
        if (f.ozelKod[i].isEmpty())
            continue;
        s.sql += QStringLiteral(" AND ( A.[Özel Kod %1] = ? )").arg(i + 1);
        s.params << f.ozelKod[i];
    }
    return s;
}

ExportResult XML_Ver_Quxor(const MdlQuxorGenel::BoundStatement &selection, const QString &unvan,
                           const QString &ilkTarih, const QString &sonTarih, const QString &target, QString *errorOut,
                           const ServiceDb::Connection &yearIn, const ServiceDb::DbRef &partiesRef)
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "XML_Ver_Quxor");
    QString scratch;
    QString &error = errorOut ? *errorOut : scratch;
    error.clear();
    const ServiceDb::Connection cn = yearIn ? yearIn : mdlQuxorDB::puCn_ado(1);
    const QString where = yevSelectWhere(selection);
    // Puts the text into the caller's error, hides the progress and gives the result to return.
    // When the sink exists already, leaving without a commit keeps the old target file.
    auto fail = [&](const QString &text) {
        error = text;
        yevProgress(0, 0, QString(), false);
        return ExportResult::Failed;
    };
    if (!cn || where.isEmpty())
        return fail(QStringLiteral("Mükellef yılı açık değil."));

    qx::DbRows moves, chart, cards;
    qx::DbStatus st;
    // Rows are read through the layer's reader: on SQLite straight from the
    // file, each value made only in the form it is written in.
    std::vector<YevHead> heads;
    {
        qx::DbReader r;
        if (!cn->read(QStringLiteral("SELECT A.RowID, A.[Fiş Tipi], A.Tarih, A.[Açıklama], A.[Özel Kod 1], A.[Özel Kod 2], "
                                     "A.[Özel Kod 3] FROM MUH_YevmiyeAna AS A ")
                          + where + QStringLiteral(" ORDER BY A.Tarih, A.RowID"),
                      selection.params, &r, &st))
            return fail(st.message);
        while (r.next()) {
            YevHead h;
            h.id = r.toLongLong(0);
            // A voucher without a type is exported as type 4, the default YevHead has as well.
            h.type = r.isNull(1) ? 4 : int(r.toLongLong(1));
            h.dateNull = r.isNull(2);
            h.date = h.dateNull ? 0 : r.toDouble(2);
            h.ack = r.toString(3).trimmed();
            for (int i = 0; i < 3; ++i)
                h.ok[i] = r.toString(4 + i).trimmed();
            heads.push_back(std::move(h));
        }
        if (!r.status().ok())
            return fail(r.status().message);
    }
    // Decided before the sink is made, so a selection without vouchers leaves an existing target
    // file alone.
    if (heads.empty()) {
        yevProgress(0, 0, QString(), false);
        return ExportResult::Empty;
    }
    if (!MuhDb::rows(cn,
                        QStringLiteral("SELECT H.[KayıtId], H.Kod, H.[Birim Fiyat], H.Miktar FROM ( STK_Hareket AS H "
                                       "INNER JOIN MUH_YevmiyeDetay AS D ON D.RowID = H.[KayıtId] ) INNER JOIN "
                                       "MUH_YevmiyeAna AS A ON A.RowID = D.YevmiyeRowID ")
                            + where + QStringLiteral(" AND ( D.Stok = True ) ORDER BY H.RowID"),
                        selection.params, &moves, &st)
        || !MuhDb::rows(cn,
                        QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], "
                                       "[Stok Girişi] FROM MUH_HesapPlani ORDER BY [Hesap Kodu]"),
                        {}, &chart, &st)
        || !MuhDb::rows(cn,
                        QStringLiteral("SELECT Kodu, [Adı], [Alış Fiyatı], [Satış Fiyatı], Birim FROM STK_Stok ORDER BY Kodu"),
                        {}, &cards, &st))
        return fail(st.message);
    // The parties by title, as the register compares them.
    QHash<QString, QVector<QVariant>> parties;
    // The party details are an extra: when the register cannot be opened or read, the export goes
    // on and writes the descriptions with their title alone.
    if (const ServiceDb::Connection pcn = ServiceDb::resolve(partiesRef)) {
        qx::DbRows pr;
        if (MuhDb::rows(pcn,
                        QStringLiteral("SELECT [Ünvanı], [BA BS], [Ülkesi], Mutabakat, [TC Kimlik No], [Vergi Dairesi], "
                                       "[Vergi Sicil No], Adres, [Adres No], Telefon, Faks, [E-Posta] FROM GNL_Aciklama "
                                       "ORDER BY Ref"),
                        {}, &pr, &st))
            for (auto &row : pr.rows) {
                // Titles are compared folded. Of several entries with the same title the first by
                // Ref is used.
                const QString key = qx::foldTr(yevText(row.value(0)));
                if (!key.isEmpty() && !parties.contains(key))
                    parties.insert(key, row);
            }
    }
    // Many rows share a day: its text is made once.
    QHash<qint64, QString> dayTexts;
    const auto dateText = [&dayTexts](bool null, double day) -> QString {
        if (null)
            return QString();
        // Keyed by the whole day, so values that differ only in their time share one text.
        const qint64 d = qint64(day);
        const auto it = dayTexts.constFind(d);
        if (it != dayTexts.cend())
            return *it;
        return dayTexts.insert(d, yevDate(day)).value();
    };
    // The lines come in the headers' order and are taken a voucher at a time.
    qx::DbReader lq;
    if (!cn->read(QStringLiteral("SELECT D.YevmiyeRowID, D.RowID, D.[Hesap Kodu], D.BA, D.Tutar, D.[Evrak Türü], "
                                 "D.[Evrak No], D.[Evrak Tarihi], D.[Özel Kod 1], D.[Özel Kod 2], D.[Özel Kod 3], "
                                 "D.Stok, D.[Açıklama] FROM MUH_YevmiyeDetay AS D INNER JOIN MUH_YevmiyeAna AS A ON "
                                 "A.RowID = D.YevmiyeRowID ")
                      + where + QStringLiteral(" ORDER BY A.Tarih, A.RowID, D.RowID"),
                  selection.params, &lq, &st))
        return fail(st.message);
    // One row is read ahead: `lq` stands on the first line that has not been taken, and moreLines
    // tells whether there is one.
    bool moreLines = lq.next();
    std::vector<YevLine> group;
    // The lines of voucher `id`: debit before credit, then by account,
    // document number and description (sorted here, a voucher at a time,
    // not by the engine's collation over the whole selection).
    const auto takeLines = [&](qint64 id) {
        group.clear();
        // The lines are read forward only, so this query and the one for the headers must sort by
        // the same date and RowID. With headers 7 and 9 and lines of 7, 7 and 9, the first call
        // takes two lines and stops on the third, where the second call begins. A voucher without
        // lines gets an empty group and the row stays for its own voucher.
        while (moreLines && lq.toLongLong(0) == id) {
            YevLine l;
            l.rowId = lq.toLongLong(1);
            l.code = lq.toString(2).trimmed();
            l.ba = lq.isNull(3) ? 0 : int(lq.toLongLong(3));
            l.tutar = lq.toDouble(4);
            l.tur = lq.isNull(5) ? 5 : int(lq.toLongLong(5));
            l.evrakNo = lq.toString(6).trimmed();
            l.evrakTarihi = dateText(lq.isNull(7), lq.toDouble(7));
            for (int i = 0; i < 3; ++i)
                l.ok[i] = lq.toString(8 + i).trimmed();
            l.stok = !lq.isNull(11) && lq.toLongLong(11) != 0;
            l.ack = lq.toString(12).trimmed();
            group.push_back(std::move(l));
            moreLines = lq.next();
        }
        // The texts are compared by character code, independent of any locale. The row id decides
        // between lines that are otherwise equal, so the same data gives the same order in each
        // export.
        std::stable_sort(group.begin(), group.end(), [](const YevLine &a, const YevLine &b) {
            if (a.ba != b.ba)
                return a.ba < b.ba;
            if (const int c = a.code.compare(b.code))
                return c < 0;
            if (const int c = a.evrakNo.compare(b.evrakNo))
                return c < 0;
            if (const int c = a.ack.compare(b.ack))
                return c < 0;
            return a.rowId < b.rowId;
        });
    };
    // The moves arrive sorted by their RowID, and a line's list keeps that order.
    QHash<qint64, std::vector<YevMove>> byLine;
    for (const auto &r : moves.rows)
        byLine[r.value(0).toLongLong()].push_back({yevText(r.value(1)), r.value(2).toDouble(), r.value(3).toDouble()});
    // The loop collects the codes as they stand, and they are folded once per distinct code after
    // it. Folding each line's code and its parents inside the loop would repeat the same work for
    // the same few accounts.
    QSet<QString> usedAccounts, usedCards, lineCodes, moveCodes;
    // Holds pointers into `parties`, which must not change from here on, since an insert could
    // move its values. A title without an entry is remembered as null, so it is not folded and
    // looked up again.
    QHash<QString, const QVector<QVariant> *> partyOfText;
    YevWriter w;
    YevSink sink(target);
    w.text().reserve(kWritePieceBytes + 4096);
    w.declaration();
    w.open("QuxorMuhasebe");
    w.attr("xmlns:xsi", QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    w.attr("xsi:noNamespaceSchemaLocation", QStringLiteral("QuxorMuhasebe.xsd"));
    w.attr("Unvan", unvan);
    // This is the attribute yevVersionIn looks for, and the schema is chosen by its value, not by
    // the location hint above. So kWriteVersion has to be a version that schemaFileOf knows, and
    // the attribute belongs at the start of the file, of which the validation first reads 64 KB.
    w.attr("Versiyon", QLatin1String(kWriteVersion));
    w.attr("IlkTarih", ilkTarih);
    w.attr("SonTarih", sonTarih);
    w.attr("Kaynak", QStringLiteral("quxor_muhasebe"));
    w.open("Yevmiyeler");
    const int total = int(heads.size());
    yevProgress(total, 0, QString(), true);
    int done = 0;
    for (const YevHead &h : heads) {
        const qint64 id = h.id;
        ++done;
        // With a hook the progress moves at each voucher, without one the block is entered only to
        // yield. The reference is padded to six digits: voucher 42 is shown as 000042.
        if (yevState().progress || done % kYevYieldEvery == 0) {
            yevProgress(total, done,
                        dateText(h.dateNull, h.date) + QStringLiteral(" - ") + QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'))
                            + QStringLiteral(" Ref.Nolu Fiş"),
                        true);
            if (done % kYevYieldEvery == 0)
                yevYield();
        }
        // pf_bln_xmlVerYevAna
        w.open("Yevmiye");
        w.attr("FisTipi", yevSmallNumber(h.type));
        w.attr("FisTarihi", dateText(h.dateNull, h.date));
        w.attrIf("YevmiyeAciklama", h.ack);
        w.attrIf("OzelKod1", h.ok[0]);
        w.attrIf("OzelKod2", h.ok[1]);
        w.attrIf("OzelKod3", h.ok[2]);
        // Has to be called for each header in turn, even for one whose lines are of no interest,
        // as the next header's lines lie behind these.
        takeLines(id);
        {
            for (const YevLine &l : group) {
                // ps_xxx_xmlVerHesap: the codes, their levels added after the loop.
                lineCodes.insert(l.code);
                // pf_bln_xmlVerYevDetay
                w.open("YevmiyeDetay");
                w.attr("HesapKodu", l.code);
                w.attr("BA", yevSmallNumber(l.ba));
                w.attr("Tutar", amountText(l.tutar, 2));
                w.attr("EvrakTuru", yevSmallNumber(l.tur));
                w.attrIf("EvrakNo", l.evrakNo);
                w.attrIf("EvrakTarihi", l.evrakTarihi);
                w.attrIf("OzelKod1", l.ok[0]);
                w.attrIf("OzelKod2", l.ok[1]);
                w.attrIf("OzelKod3", l.ok[2]);
                // The last attribute of the line. What follows are child elements, and an
                // attribute written after one of them would land outside the start tag.
                if (l.stok)
                    w.attr("Stoklu", QStringLiteral("1"));
                // ps_xxx_xmlVerAciklama
                if (!l.ack.isEmpty()) {
                    w.open("Aciklama");
                    w.attr("Unvan", l.ack);
                    auto known = partyOfText.constFind(l.ack);
                    if (known == partyOfText.cend()) {
                        const auto p = parties.constFind(qx::foldTr(l.ack));
                        known = partyOfText.insert(l.ack, p == parties.cend() ? nullptr : &*p);
                    }
                    if (const QVector<QVariant> *found = *known) {
                        const QVector<QVariant> &r = *found;
                        const int babs = yevInt(r.value(1), 2);
                        // Both a Null and a 0 in the register are written as 2, the value the
                        // import also takes when the attribute is missing.
                        w.attr("BaBs", QString::number(babs == 0 ? 2 : babs));
                        w.attr("Ulke", QString::number(yevInt(r.value(2), 0)));
                        w.attr("Mutabakat", QString::number(yevInt(r.value(3), 0)));
                        w.attrIf("TckNo", yevText(r.value(4)));
                        w.attrIf("VergiDairesi", yevText(r.value(5)));
                        w.attrIf("VergiSicilNo", yevText(r.value(6)));
                        w.attrIf("Adres", yevText(r.value(7)));
                        w.attrIf("AdresNo", yevText(r.value(8)));
                        w.attrIf("Tel", yevText(r.value(9)));
                        w.attrIf("Faks", yevText(r.value(10)));
                        w.attrIf("EPosta", yevText(r.value(11)));
                    }
                    w.close();
                }
                // pf_bln_xmlVerStok: written only when the line has movements.
                if (l.stok) {
                    // A line marked for stock without a movement row keeps its Stoklu mark but
                    // gets no StokHareketleri element. The import requires both and posts such a
                    // line as one without stock.
                    const auto m = byLine.constFind(l.rowId);
                    if (m != byLine.cend() && !m->empty()) {
                        w.open("StokHareketleri");
                        for (const YevMove &mv : *m) {
                            moveCodes.insert(mv.code);
                            w.open("StokHareket");
                            w.attr("StokKodu", mv.code);
                            w.attr("BirimFiyati", amountText(mv.price, 4));
                            w.attr("StokMiktar", amountText(mv.qty, 4));
                            w.close();
                        }
                        w.close();
                    }
                }
                w.close();
            }
        }
        w.close();
        // The text is handed over between vouchers, so memory holds at most about one piece and
        // the voucher that went past its size.
        if (!sink.take(w.text()))
            return fail(sink.failureText());
    }
    // A read that stopped early would leave lines out of the file.
    if (!lq.status().ok())
        return fail(lq.status().message);
    // The accounts and cards can be written only now, since which of them are used is known after
    // the last line has gone by. As they stand behind the vouchers in the file but are needed
    // before them, the import goes through the file twice.
    w.close();  // Yevmiyeler
    for (const QString &code : std::as_const(moveCodes))
        usedCards.insert(qx::foldTr(code));
    for (const QString &code : std::as_const(lineCodes))
        for (QString c = code; !c.isEmpty(); c = MdlMuhasebe::puHesapUstKod_str(c))
            usedAccounts.insert(qx::foldTr(c));
    // XML_Ver_HesapPlani: left out when no account of the lines is in the chart.
    bool opened = false;
    for (const auto &r : chart.rows) {
        const QString code = yevText(r.value(0));
        if (code.isEmpty() || !usedAccounts.contains(qx::foldTr(code)))
            continue;
        if (!opened) {
            w.open("HesapPlani");
            opened = true;
        }
        w.open("Hesap");
        w.attr("HesapKodu", code);
        w.attrIf("HesapAdi", yevText(r.value(1)));
        w.attrIf("OzelKod1", yevText(r.value(2)));
        w.attrIf("OzelKod2", yevText(r.value(3)));
        w.attrIf("OzelKod3", yevText(r.value(4)));
        if (!qx::isEmptyOrNull(r.value(5)) && r.value(5).toInt() != 0)
            w.attr("StokGirisi", QStringLiteral("1"));
        w.close();
    }
    if (opened)
        w.close();
    // XML_Ver_StokKartlari
    opened = false;
    for (const auto &r : cards.rows) {
        const QString code = yevText(r.value(0));
        if (code.isEmpty() || !usedCards.contains(qx::foldTr(code)))
            continue;
        if (!opened) {
            w.open("StokKartlari");
            opened = true;
        }
        w.open("Stok");
        w.attr("StokKodu", code);
        w.attrIf("StokAdi", yevText(r.value(1)));
        // Card prices keep up to 15 significant digits; they are not rounded to the 4 decimals of
        // the movement prices.
        w.attr("AlisFiyati", QString::number(qx::isEmptyOrNull(r.value(2)) ? 0.0 : r.value(2).toDouble(), 'g', 15));
        w.attr("SatisFiyati", QString::number(qx::isEmptyOrNull(r.value(3)) ? 0.0 : r.value(3).toDouble(), 'g', 15));
        w.attrIf("StokBirim", yevText(r.value(4)));
        w.close();
    }
    if (opened)
        w.close();
    w.close();  // root
    if (!sink.commit(w.text(), &error))
        return fail(error);
    yevProgress(total, total, QString(), false);
    return ExportResult::Written;
}

// --- validation ----------------------------------------------------------------------

QString fileVersion(const QString &path)
{
    QByteArray text;
    QString version;
    // The result is not looked at: a file that cannot be read and one without a version both give
    // an empty text.
    yevPlainText(path, text, version);
    return version;
}

bool GetSchemaFile(const QString &version, QByteArray &schema, QString &error)
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "GetSchemaFile");
    // Two messages come from here: an unknown version is told as a bad file, while a known version
    // whose schema cannot be read or is empty is told as a missing schema. puSemaKur has to have
    // filled the folder before.
    const QString name = schemaFileOf(version);
    if (name.isEmpty()) {
        error = QStringLiteral("Hatalı XML Dosyası.");
        return false;
    }
    const QString path = schemaFolder() + name;
    bool ok = yevReadFile(path, schema);
    // Installed schemas lie enciphered; a plain one is taken as it is.
    if (ok && schema.startsWith("<FHD>"))
        ok = yevDecipher(path, schema);
    if (!ok || schema.isEmpty()) {
        error = QStringLiteral("İlgili versiyon şema dosyası bulunamadı!");
        return false;
    }
    return true;
}

// Two stages. The stream check is the usual way and accepts a valid file of any size. What it does
// not accept is read again as a whole, mainly to find the faulty line for the message. A null
// result comes with `error` filled; a document comes with its root attributes read and `sealed`
// decided, which the import relies on.
JournalDocPtr SET_DOMDoc_Validate(const QString &path, QString &error)
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "SET_DOMDoc_Validate");
    error.clear();
    const QFileInfo info(path);
    if (!info.isFile()) {
        error = QStringLiteral("Dosya bulunamıyor!...");
        return nullptr;
    }
    // The validation and the import read the file as a stream, whatever its
    // size: the read limit guards only the whole-text reading below, for a
    // file the stream does not accept.
    // The version from the start of the text: the raw one, else the
    // deciphered one (read as a stream, the tag checked by the validation).
    auto doc = std::make_shared<JournalDocument>();
    doc->path = path;
    QString version;
    {
        // The root's attributes stand at the start of the file, so its first 64 KB are enough to
        // find the version without loading the rest.
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            version = yevVersionIn(f.read(64 * 1024));
    }
    if (version.isEmpty()) {
        mdlCrypto::FileOpenReader sealed(path, QString());
        if (sealed.ok()) {
            QByteArray start(64 * 1024, '\0');
            const qint64 n = sealed.read(start.data(), start.size());
            if (n > 0) {
                start.resize(n);
                version = yevVersionIn(start);
                // The file counts as sealed only when its deciphered start names a version. One
                // that opens but names none goes on to the whole reading below.
                doc->sealed = !version.isEmpty();
            }
        }
    }
    QByteArray schemaText;
    if (!version.isEmpty()) {
        if (!GetSchemaFile(version, schemaText, error))
            return nullptr;
        // This source is used up by the check, and the root's attributes are then read through a
        // reader of their own from the start of the file.
        YevSource source(path, doc->sealed);
        if (source.ok() && qx::formats::xsdAkistaGecerli([&source](char *b, int n) { return source.read(b, n); }, schemaText)) {
            doc->root = yevRootAttributes(*doc);
            return doc;
        }
    }
    // Anything else is told as it always was, from the whole text, one
    // element a line.
    QByteArray text;
    QString why;
    if (!yevPlainText(path, text, version, &why)) {
        error = why.contains(QLatin1String("MaxInputFileBytes")) ? why : QStringLiteral("Dosya bulunamıyor!...");
        return nullptr;
    }
    if (!GetSchemaFile(version, schemaText, error))
        return nullptr;
    // The parser reports an error by line. In a file written without line breaks that would always
    // be the same long line, so each element is put on its own before the check and the number
    // leads to a single element.
    text.replace("><", ">\r\n<");
    qx::formats::XsdSonuc check;
    qx::formats::XsdSecenek options;
    options.degerHatasiOzellikAdiyla = true;
    options.okumaHatasiKoduyla = true;
    if (xmlDocPtr whole = qx::formats::xsdOkuVeDogrula(text, schemaText, check, options)) {
        // Valid as a whole after all (a DOCTYPE's text inside a value, a
        // version past the start): the stream reads it as the tree did.
        xmlFreeDoc(whole);
        // The sealed state is settled anew here, because the version may not have been in the
        // first 64 KB from which it was set above.
        doc->sealed = mdlCrypto::FileOpenReader(path, QString()).ok();
        doc->root = yevRootAttributes(*doc);
        return doc;
    }
    // The schema itself could not be used, so the message speaks of it and not of a line in the
    // user's file.
    if (check.semaGecersiz) {
        error = QStringLiteral("İlgili versiyon şema dosyası bulunamadı!");
        return nullptr;
    }
    const QList<QByteArray> rows = text.split('\n');
    const QString source = check.satir > 0 && check.satir <= rows.size()
        ? qx::decodeText(rows.at(check.satir - 1), QStringLiteral("ISO-8859-9")).trimmed()
        : QString();
    error = QStringLiteral("Dosyada Hata!..\r\n=====================\r\nKaynak : ") + source
        + QStringLiteral("\r\nHata   : ") + check.mesaj;
    return nullptr;
}

QString rootAttribute(const JournalDocPtr &doc, const char *name)
{
    return doc ? doc->root.value(QByteArray(name)) : QString();
}

ImportSummary importSummary(const JournalDocPtr &doc, const QString &validationError, const ServiceDb::Connection &yearIn)
{
    ImportSummary s;
    if (!doc) {
        s.firma = s.docTarih1 = s.docTarih2 = QStringLiteral("(Yok)");
        s.hata = QStringLiteral("HATA!...");
        Q_UNUSED(validationError);
        return s;
    }
    const ServiceDb::Connection cn = yearIn ? yearIn : mdlQuxorDB::puCn_ado(1);
    // Comes before MinMaxDate() is read further down, which holds the period this check
    // determines.
    if (!MdlQuxorGenel::MinMaxDateCheck(cn, true)) {  // it said what failed
        s.firma = s.docTarih1 = s.docTarih2 = QStringLiteral("(Yok)");
        s.hata = QStringLiteral("HATA!...");
        return s;
    }
    const QDate d1 = mdlMainLibrary::gf_dat_toDate(rootAttribute(doc, "IlkTarih"));
    const QDate d2 = mdlMainLibrary::gf_dat_toDate(rootAttribute(doc, "SonTarih"));
    // A date that the repair gives back unchanged lies in the working period. The comparison below
    // uses this: one changed end of the file's range is enough to set the error text and leave
    // `ok` false.
    const QDate r1 = MdlQuxorGenel::gdtTrhONAR_MinMax(d1, true, cn);
    const QDate r2 = MdlQuxorGenel::gdtTrhONAR_MinMax(d2, true, cn);
    s.firma = doc->root.contains("Unvan") ? rootAttribute(doc, "Unvan") : QStringLiteral("FirmaUnvan");
    s.docTarih1 = d1.toString(QStringLiteral("dd.MM.yyyy"));
    s.docTarih2 = d2.toString(QStringLiteral("dd.MM.yyyy"));
    s.mukTarih1 = qx::dateOfDayNumber(MdlQuxorGenel::MinMaxDate().minDate).toString(QStringLiteral("dd.MM.yyyy"));
    s.mukTarih2 = r2.toString(QStringLiteral("dd.MM.yyyy"));
    if (r1 != d1 || r2 != d2)
        s.hata = QStringLiteral("Tüm fişler kayıt tarih aralığı dışında!");
    s.ok = s.hata.isEmpty();
    return s;
}

// --- import ----------------------------------------------------------------------------

void XML_Al_AciklamaKayitSet(bool on) { yevState().aciklamaKayit = on; }
bool XML_Al_AciklamaKayit_bln() { return yevState().aciklamaKayit; }

QString cleanSetA(const QString &text)
{
    // Set A is taken out, not replaced: A*B becomes AB. It serves codes, names and numbers, in
    // which a space would make a different value.
    QString t = text;
    t.removeIf([](QChar c) {
        switch (c.unicode()) {
        case 10: case 13: case 9: case 30: case '*': case '[': case '\'': case ']': case '%': case '?': case '~':
        case '!': case '^': case '"': return true;
        default: return false;
        }
    });
    return t;
}

QString cleanSetC(const QString &text)
{
    // Set C turns its characters into spaces and trims the ends, so the words of a title stay
    // apart: A*B becomes A B. Length changes only at the ends.
    QString t = text;
    for (QChar &c : t)
        if (c == QLatin1Char('\'') || c == QLatin1Char('%') || c == QLatin1Char('*') || c == QChar(0x00B7))
            c = QLatin1Char(' ');
    return t.trimmed();
}

// The chart's own form of a code: the same one the posting class gives a
// line's code, so an account added from the file is the one its lines post to.
QString journalAccountCode(const QString &text) { return mdlTool::gsHesapKodOnar(cleanSetA(text)); }
// A stock code keeps its characters but set A, on the card and on the movements alike.
QString journalStockCode(const QString &text) { return cleanSetA(text).trimmed().left(25); }

namespace {

// XML_Al_HesapPlaniHallet
int yevAccounts(Node hesapPlani, const ServiceDb::Connection &cn, bool *ok)
{
    int added = 0;
    const QList<Node> items = yevElements(hesapPlani, "Hesap");
    if (items.isEmpty())
        return 0;
    QSet<QString> known;
    qx::DbRows rs;
    qx::DbStatus st;
    // `ok` is only ever set to false here, so the caller has to start it as true. A failed read
    // stops the work, because without the known codes every account of the file would look new.
    if (!MuhDb::rows(cn, QStringLiteral("SELECT [Hesap Kodu] FROM MUH_HesapPlani"), {}, &rs, &st)) {
        *ok = false;
        return 0;
    }
    for (const auto &r : rs.rows)
        known.insert(qx::foldTr(yevText(r.value(0))));
    int n = 0;
    for (Node h : items) {
        if (++n % kYevYieldEvery == 0)
            yevYield();
        QString code = journalAccountCode(yevAttr(h, "HesapKodu"));
        if (code.isEmpty() || known.contains(qx::foldTr(code)))
            continue;
        // An account that is refused is neither counted nor remembered, and the run goes on. Lines
        // that use its code still meet the silent account check of ClsMUH when they are posted.
        if (MdlMuhasebe::MUH_HesapKAYIT(code, cleanSetA(yevAttr(h, "HesapAdi")), cleanSetA(yevAttr(h, "OzelKod1")),
                                        cleanSetA(yevAttr(h, "OzelKod2")), cleanSetA(yevAttr(h, "OzelKod3")),
                                        yevTruth(h, "StokGirisi"), true, cn, false)) {
            ++added;
            // The levels it opened are in the chart now too.
            for (QString c = code; !c.isEmpty(); c = MdlMuhasebe::puHesapUstKod_str(c))
                known.insert(qx::foldTr(c));
        }
    }
    return added;
}

// XML_Al_StokKartlariHallet
int yevCards(Node kartlar, const ServiceDb::Connection &cn, bool *ok)
{
    const QList<Node> items = yevElements(kartlar, "Stok");
    if (items.isEmpty())
        return 0;
    QSet<QString> known;
    qx::DbRows rs;
    qx::DbStatus st;
    if (!MuhDb::rows(cn, QStringLiteral("SELECT Kodu FROM STK_Stok"), {}, &rs, &st)) {
        *ok = false;
        return 0;
    }
    for (const auto &r : rs.rows)
        known.insert(qx::foldTr(yevText(r.value(0))));
    std::vector<QVariantList> rows;
    for (Node s : items) {
        const QString code = journalStockCode(yevAttr(s, "StokKodu"));
        if (code.isEmpty() || known.contains(qx::foldTr(code)))
            continue;
        // Also catches a code that stands twice in the file: the first card is inserted and the
        // later one skipped.
        known.insert(qx::foldTr(code));
        // The values follow the order of the column names in the insert below, so a change has to
        // be made in both lists. The last one, the tax rate, is not in the file and starts as 0.
        // Name and unit are cut to 100 and 10 characters.
        rows.push_back({code, cleanSetA(yevAttr(s, "StokAdi")).left(100), cleanSetA(yevAttr(s, "StokBirim")).left(10),
                        yevNumber(s, "AlisFiyati", 0), yevNumber(s, "SatisFiyati", 0), 0.0});
    }
    if (rows.empty())
        return 0;
    if (!MuhDb::insertRows(cn, QStringLiteral("STK_Stok"),
                           {QStringLiteral("Kodu"), QStringLiteral("Adı"), QStringLiteral("Birim"),
                            QStringLiteral("Alış Fiyatı"), QStringLiteral("Satış Fiyatı"), QStringLiteral("Kdv Oranı (%)")},
                           rows, &st)) {
        *ok = false;
        return 0;
    }
    return int(rows.size());
}

// Lives for one import. `seen` holds the folded titles already tried, whatever came of it, so a
// customer who appears on hundreds of lines is offered to the register once.
struct YevPartyCache {
    QSet<QString> seen;
    int added = 0;
};

// XML_Al_AciklamaKayit: the cleaned title; a new party goes into the register
// by the register's own rule (title, tax and identity numbers).
QString yevParty(Node a, const ServiceDb::DbRef &parties, YevPartyCache &cache)
{
    const QString title = cleanSetC(yevAttr(a, "Unvan"));
    // With the switch off the register is not touched, yet the cleaned title is still returned,
    // since it becomes the line's description.
    if (!yevState().aciklamaKayit || title.isEmpty())
        return title;
    const QString key = qx::foldTr(title);
    if (cache.seen.contains(key))
        return title;
    // Entered before the saving, so a party that is refused or exists already is not tried again
    // at its next line.
    cache.seen.insert(key);
    MdlAcklm::Party p;
    p.title = title;
    p.idNo = cleanSetA(yevAttr(a, "TckNo"));
    p.taxOffice = cleanSetA(yevAttr(a, "VergiDairesi"));
    p.taxNo = cleanSetA(yevAttr(a, "VergiSicilNo"));
    p.address = cleanSetA(yevAttr(a, "Adres"));
    p.addressNo = cleanSetA(yevAttr(a, "AdresNo"));
    p.babs = yevInteger(a, "BaBs", 2);
    p.country = yevInteger(a, "Ulke", 52);
    p.phone = cleanSetA(yevAttr(a, "Tel"));
    p.fax = cleanSetA(yevAttr(a, "Faks"));
    p.email = cleanSetA(yevAttr(a, "EPosta"));
    p.mutabakat = yevInteger(a, "Mutabakat", 0);
    // Any other outcome is accepted without a message: the register is a side product, and a party
    // that was not saved does not hold up the voucher.
    if (MdlAcklm::save(p, false, parties) == MdlAcklm::SaveResult::Saved)
        ++cache.added;
    return title;
}

}  // namespace

ImportResult XML_Al_Quxor(const QString &path, const JournalDocPtr &doc, const ServiceDb::Connection &yearIn,
                          const ServiceDb::DbRef &parties)
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "XML_Al_Quxor");
    Q_UNUSED(path);
    ImportResult res;
    const ServiceDb::Connection cn = yearIn ? yearIn : mdlQuxorDB::puCn_ado(1);
    if (!doc || doc->path.isEmpty() || !cn) {
        res.error = !cn ? QStringLiteral("Mükellef yılı açık değil.") : QStringLiteral("Hatalı XML Dosyası.");
        return res;
    }
    // The file is read as a stream: first the chart and the cards (small,
    // kept) with the vouchers counted, read to the end, then the vouchers
    // one at a time inside the transaction.
    Node chart = nullptr, cards = nullptr;
    int total = 0;
    const bool surveyed = yevSurvey(*doc, &chart, &cards, &total);
    // Takes both copies before the result is looked at, so they are freed on the early return as
    // well. For a part the file lacks the pointer is null and nothing is freed.
    const std::unique_ptr<xmlNode, void (*)(xmlNodePtr)> chartKept(chart, xmlFreeNode), cardsKept(cards, xmlFreeNode);
    if (!surveyed) {
        res.error = QStringLiteral("Dosya okunamadı.\r\nHiçbir fiş aktarılmadı.");
        return res;
    }
    // Accounts and cards are written before the transaction below begins, so unless the caller
    // holds one of its own, a refused voucher does not take them back. A repeated import then
    // finds them among the known codes and skips them.
    bool ok = true;
    res.accountsAdded = chart ? yevAccounts(chart, cn, &ok) : 0;
    if (ok && cards)
        res.cardsAdded = yevCards(cards, cn, &ok);
    if (!ok) {
        res.error = QStringLiteral("Hesap planı veya stok kartları yazılamadı.");
        yevProgress(0, 0, QString(), false);
        return res;
    }

    // XML_Al_YevmiyeAnaHallet
    if (!MdlQuxorGenel::MinMaxDateCheck(cn, true)) {
        res.error = QStringLiteral("Mükellefin çalışma dönemi okunamadı.");
        return res;
    }
    // Kept as a copy for the whole run, so the vouchers are all measured against the same window.
    const MdlQuxorGenel::MinMaxDateRecord window = MdlQuxorGenel::MinMaxDate();
    yevProgress(total, 0, QString(), true);
    // The vouchers go in as one transaction: a voucher the database refuses
    // takes the others back with it, so the same file can be imported again
    // once the cause is mended without posting anything twice.
    qx::DbStatus tst;
    if (!cn->begin(&tst)) {
        res.error = QStringLiteral("Fişler yazılamadı: %1").arg(tst.message);
        yevProgress(0, 0, QString(), false);
        return res;
    }
    // One object posts all the vouchers, on the connection that holds the transaction, so what it
    // commits per voucher lasts only when the outer commit holds. The account check uses the same
    // connection and sees the accounts just added. It is made silent before the first line, so no
    // dialog can stop the run.
    ClsMUH m;
    m.setCN(cn);
    m.setCNHsp(cn);
    m.setInteractive(false);
    YevPartyCache partyCache;
    int done = 0;
    // The common end for a voucher that could not be posted. The depth is asked first because the
    // failure may have ended the transaction already. `refused` is 1 and not a count, since the
    // walk stops at the first one, and `posted` goes back to 0 because the rollback took the
    // earlier vouchers too.
    const auto refused = [&](const QString &dateText, const QString &ack, const QString &why) {
        if (cn->depth() > 0)
            cn->rollback();
        res.refused = 1;
        res.posted = 0;
        res.error = QStringLiteral("%1. fiş (%2%3) veritabanına yazılamadı: %4\r\nHiçbir fiş aktarılmadı.")
                        .arg(done)
                        .arg(dateText, ack.isEmpty() ? QString() : QStringLiteral(" ") + ack,
                             why.isEmpty() ? QStringLiteral("bilinmeyen hata") : why);
        yevProgress(total, total, QString(), false);
        return res;
    };
    // Set by a voucher the database refused: the walk stops there.
    std::optional<ImportResult> stop;
    // A sealed file's tag is checked again at its end, before the commit.
    const bool walked = yevEach(*doc, 2, "Yevmiyeler", "Yevmiye", [&](Node y) {
        // Counts the skipped vouchers as well, so the number in an error message is the voucher's
        // place in the file.
        ++done;
        const QString dateText = cleanSetA(yevAttr(y, "FisTarihi"));
        if (done % kYevYieldEvery == 0)
            yevYield();
        yevProgress(total, done, dateText, true);
        const QDate date = mdlMainLibrary::gf_dat_toDate(dateText);
        // Dates are compared as day numbers, with both ends of the window included. With an
        // official print date of 45000, a voucher of day 45000 is skipped and one of 45001 is
        // taken; an official date of 0 means there is none.
        const double day = qx::dayNumber(date);
        // Outside the window, or on or before the official print date: skipped.
        if (!date.isValid() || date == qx::dayZero() || day < window.minDate || day > window.maxDate
            || (window.officialDate != 0 && day <= window.officialDate)) {
            ++res.skipped;
            return true;
        }
        // The object is reused, so every header value is set again before the save is opened. An
        // attribute missing in the file gives an empty text, which clears what the previous
        // voucher left.
        m.setYA_kontrol(true);
        m.setYA_fTip(yevInteger(y, "FisTipi", 0));
        m.setYA_tarih(date);
        m.setYA_kaynak(kKaynakProgram);
        m.setYA_ack(yevAttr(y, "YevmiyeAciklama"));
        m.setYA_oKod1(yevAttr(y, "OzelKod1"));
        m.setYA_oKod2(yevAttr(y, "OzelKod2"));
        m.setYA_oKod3(yevAttr(y, "OzelKod3"));
        // Reference 0 asks for a new voucher, so there is no older one whose source would need
        // checking or whose lines would have to go.
        if (m.YA_saveStart(0, false, false) <= 0) {
            stop = refused(dateText, yevAttr(y, "YevmiyeAciklama"), m.lastStatus().message);
            return false;
        }
        // XML_Al_YevmiyeDetayHallet: a line without an amount or account is
        // left out and the rest of the voucher posted.
        bool failed = false;
        for (Node d : yevElements(y, "YevmiyeDetay")) {
            const Node aciklama = yevChild(d, "Aciklama");
            const Node hareketler = yevChild(d, "StokHareketleri");
            // As with the header, all values of the line are set each time, the empty ones too;
            // otherwise a line without a document number would take over that of the line before.
            m.setYD_tutar(yevNumber(d, "Tutar", 0));
            m.setYD_oKod1(yevAttr(d, "OzelKod1"));
            m.setYD_oKod2(yevAttr(d, "OzelKod2"));
            m.setYD_oKod3(yevAttr(d, "OzelKod3"));
            const QString evrakTarihi = yevAttr(d, "EvrakTarihi");
            // A missing date is passed as an empty QVariant, which stands for no date, and not as
            // an empty text to be read as one.
            m.setYD_tarih(evrakTarihi.isEmpty() ? QVariant() : QVariant(evrakTarihi));
            m.setYD_ba(yevInteger(d, "BA", 0));
            m.setYD_no(yevAttr(d, "EvrakNo"));
            m.setYD_tur(yevInteger(d, "EvrakTuru", 5));
            m.setYD_hKod(journalAccountCode(yevAttr(d, "HesapKodu")));
            // Needs both the mark and the element with the movements. A line marked without
            // movements is posted as an ordinary one.
            m.setYD_stok(yevTruth(d, "Stoklu") && hareketler);
            m.setYD_ack(aciklama ? yevParty(aciklama, parties, partyCache) : QString());
            // Three results matter: below 0 the whole import ends, 0 means nothing was written and
            // the voucher goes on without the line, and above 0 it is the new line's id, which its
            // stock movements need as their link.
            const qint32 line = m.YD_save(0);
            if (line < 0) {
                failed = true;
                break;
            }
            if (line == 0) {
                ++res.skippedLines;
                continue;
            }
            // XML_Al_Stok_Hareket
            if (m.YD_stok() && m.STK()) {
                ClsSTK *stk = m.STK();
                for (Node h : yevElements(hareketler, "StokHareket")) {
                    const double qty = yevNumber(h, "StokMiktar", 0);
                    const double price = yevNumber(h, "BirimFiyati", 0);
                    stk->setYD_Ref(line);
                    stk->setKod(journalStockCode(yevAttr(h, "StokKodu")));
                    stk->setMiktar(qty);
                    stk->setBFiyat(price);
                    // The file holds no total for a movement, so it is made here and rounded by
                    // the setter: 2.5 pieces at 1.2345 are 3.08625, stored as 3.09.
                    stk->setTutarT(qty * price);
                    // A result of 0 is no failure: the movement had no stock code and nothing was
                    // written.
                    if (stk->Save() < 0) {
                        failed = true;
                        break;
                    }
                }
                // The break above leaves only the loop over the movements; this one leaves the
                // loop over the lines.
                if (failed)
                    break;
            }
        }
        if (failed) {
            // Read before the cancel, so the message tells what stopped the voucher and not how
            // the cancel went. The cancel in turn comes before refused(), which rolls back the
            // transaction around the voucher's own unit of work.
            const QString why = m.lastStatus().message;
            m.YA_saveCancel();
            stop = refused(dateText, yevAttr(y, "YevmiyeAciklama"), why);
            return false;
        }
        // A result of 0 has two meanings, which failed() separates. After a failure the import
        // ends; without one the voucher had no amounts, nothing of it was kept, and it is counted
        // as skipped.
        if (m.YA_saveEnd() > 0) {
            ++res.posted;
        } else if (m.failed()) {
            stop = refused(dateText, yevAttr(y, "YevmiyeAciklama"), m.lastStatus().message);
            return false;
        } else {
            ++res.skipped;
        }
        return true;
    });
    // Asked before `walked`, because a walk stopped by a refused voucher comes back as true. The
    // rollback has been done by then.
    if (stop)
        return *stop;
    // The file broke off or a sealed file's tag did not hold. Vouchers may have been posted by
    // then, since the tag is checked only at the end, so the transaction takes them all back.
    if (!walked) {
        if (cn->depth() > 0)
            cn->rollback();
        res.posted = 0;
        res.error = QStringLiteral("Dosya okunamadı.\r\nHiçbir fiş aktarılmadı.");
        yevProgress(total, total, QString(), false);
        return res;
    }
    res.partiesAdded = partyCache.added;
    if (!cn->commit(&tst)) {
        // A failed commit may leave the transaction open or closed; it is rolled back only while
        // it is still open, so the connection is left without it.
        if (cn->depth() > 0)
            cn->rollback();
        res.posted = 0;
        res.error = QStringLiteral("Fişler yazılamadı: %1\r\nHiçbir fiş aktarılmadı.").arg(tst.message);
        yevProgress(total, total, QString(), false);
        return res;
    }
    res.ok = true;
    yevProgress(total, total, QString(), false);
    return res;
}

QString importResultText(const ImportResult &r)
{
    // The counts are told only for a finished import. A run with 12 posted and 1 skipped voucher
    // gives two lines of text; a count of 0 skipped adds none.
    if (!r.ok)
        return r.error.isEmpty() ? QStringLiteral("Aktarım yapılamadı.") : r.error;
    QString t = QStringLiteral("%1 fiş aktarıldı.").arg(r.posted);
    if (r.skipped > 0)
        t += QStringLiteral("\r\n%1 fiş aktarılmadı (dönem dışı veya tutarsız).").arg(r.skipped);
    if (r.skippedLines > 0)
        t += QStringLiteral("\r\n%1 satır tutarı veya hesabı olmadığı için alınmadı.").arg(r.skippedLines);
    return t;
}

}  // namespace MdlMuhYevmiye_EXP_IMP
