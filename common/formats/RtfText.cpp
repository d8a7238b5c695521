#include "common/formats/RtfText.h"

#include "common/helpers/TextCodec.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

namespace RtfText {

namespace {

struct CharState {
    bool bold = false, italic = false, underline = false;
    int font = 0;
    int halfPoints = 0;  // 0: the document's default size
    int color = 0;       // index into the colour table, 0 the automatic colour
};

QString familyOf(const QTextCharFormat &f, const QTextDocument &doc)
{
    const QStringList fams = f.fontFamilies().toStringList();
    if (!fams.isEmpty() && !fams.first().isEmpty())
        return fams.first();
    return doc.defaultFont().family();
}

void escapeText(const QString &text, QByteArray *out)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out->append('\\');
            out->append(char(u));
        } else if (u == '\t') {
            out->append("\\tab ");
        } else if (u == 0x2028 || u == '\n') {
            out->append("\\line ");
        } else if (u >= 0x20 && u < 0x80) {
            out->append(char(u));
        } else if (u < 0x20) {
            continue;
        } else {
            const QByteArray b = qx::encodeWindows1254(QString(c));
            if (b.size() == 1 && b.at(0) != '?') {
                out->append(QByteArrayLiteral("\\'") + QByteArray::number(uchar(b.at(0)), 16).rightJustified(2, '0'));
            } else {
                // Signed 16-bit as RTF wants, then one fallback character.
                out->append("\\u" + QByteArray::number(qint16(u)) + "?");
            }
        }
    }
}

}  // namespace

QByteArray write(const QTextDocument &doc)
{
    QStringList fonts{doc.defaultFont().family()};
    QList<QColor> colors;
    // First pass: the font and colour tables.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString fam = familyOf(f, doc);
            if (!fonts.contains(fam))
                fonts << fam;
            if (f.hasProperty(QTextFormat::ForegroundBrush)) {
                const QColor c = f.foreground().color();
                if (!colors.contains(c))
                    colors << c;
            }
        }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset162 ";
        escapeText(fonts.at(i), &out);
        out += ";}";
    }
    out += "}\n{\\colortbl ;";
    for (const QColor &c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ";";
    out += "}\n\\viewkind4\\uc1";
    const int defaultHalf = qRound((doc.defaultFont().pointSizeF() > 0 ? doc.defaultFont().pointSizeF() : 8.25) * 2);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        out += "\\pard";
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        out += a & Qt::AlignHCenter ? "\\qc" : (a & Qt::AlignRight) ? "\\qr" : "\\ql";
        out += "\\plain";
        CharState cur;  // after \plain
        bool first = true;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            CharState s;
            s.bold = f.fontWeight() >= QFont::Bold;
            s.italic = f.fontItalic();
            s.underline = f.fontUnderline();
            s.font = int(fonts.indexOf(familyOf(f, doc)));
            s.halfPoints = f.fontPointSize() > 0 ? qRound(f.fontPointSize() * 2) : defaultHalf;
            s.color = f.hasProperty(QTextFormat::ForegroundBrush) ? int(colors.indexOf(f.foreground().color())) + 1 : 0;
            QByteArray words;
            if (first || s.font != cur.font)
                words += "\\f" + QByteArray::number(s.font);
            if (first || s.halfPoints != cur.halfPoints)
                words += "\\fs" + QByteArray::number(s.halfPoints);
            if (s.color != cur.color)
                words += "\\cf" + QByteArray::number(s.color);
            if (s.bold != cur.bold)
                words += s.bold ? "\\b" : "\\b0";
            if (s.italic != cur.italic)
                words += s.italic ? "\\i" : "\\i0";
            if (s.underline != cur.underline)
                words += s.underline ? "\\ul" : "\\ulnone";
            if (!words.isEmpty())
                out += words + ' ';
            escapeText(it.fragment().text(), &out);
            cur = s;
            first = false;
        }
        if (b.next().isValid())
            out += "\\par\n";
    }
    out += "}\n";
    return out;
}

namespace {

struct Group {
    CharState chr;
    Qt::Alignment align = Qt::AlignLeft;
    int uc = 1;
    enum Dest { Text, Skip, FontTable, ColorTable } dest = Text;
};

class Reader
{
public:
    Reader(const QByteArray &in, QTextDocument *doc) : in_(in), doc_(doc), cursor_(doc) {}

    bool run(QString *error)
    {
        if (!in_.trimmed().startsWith("{\\rtf")) {
            if (error)
                *error = QStringLiteral("RTF değil");
            return false;
        }
        doc_->clear();
        cursor_ = QTextCursor(doc_);
        QList<Group> stack;
        Group g;
        int skipChars = 0;
        QByteArray fontName;
        int fontIndex = -1;
        int r = -1, gr = -1, bl = -1;
        bool firstBlock = true;
        auto applyBlock = [&] {
            QTextBlockFormat bf = cursor_.blockFormat();
            bf.setAlignment(g.align);
            cursor_.setBlockFormat(bf);
        };
        auto emitText = [&](const QString &t) {
            if (g.dest == Group::FontTable) {
                fontName += t.toUtf8();
                return;
            }
            if (g.dest != Group::Text || t.isEmpty())
                return;
            if (firstBlock) {
                applyBlock();
                firstBlock = false;
            }
            cursor_.insertText(t, format(g.chr));
        };
        const int n = int(in_.size());
        for (int i = 0; i < n;) {
            const char c = in_.at(i);
            if (c == '{') {
                stack << g;
                ++i;
                continue;
            }
            if (c == '}') {
                if (g.dest == Group::FontTable && fontIndex >= 0) {
                    QString name = QString::fromUtf8(fontName).trimmed();
                    if (name.endsWith(u';'))
                        name.chop(1);
                    fonts_.insert(fontIndex, name);
                    fontIndex = -1;
                    fontName.clear();
                }
                if (stack.isEmpty())
                    break;
                const Group::Dest inner = g.dest;
                g = stack.takeLast();
                // The table's own group ends: keep reading its entries at its level.
                if (inner == Group::FontTable && g.dest == Group::FontTable)
                    fontName.clear();
                ++i;
                continue;
            }
            if (c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            if (c != '\\') {
                int j = i;
                while (j < n && in_.at(j) != '\\' && in_.at(j) != '{' && in_.at(j) != '}' && in_.at(j) != '\r' &&
                       in_.at(j) != '\n')
                    ++j;
                QByteArray chunk = in_.mid(i, j - i);
                i = j;
                if (skipChars > 0) {
                    const int k = qMin(skipChars, int(chunk.size()));
                    chunk.remove(0, k);
                    skipChars -= k;
                }
                if (g.dest == Group::ColorTable) {
                    for (char ch : chunk)
                        if (ch == ';') {
                            colors_ << (r < 0 ? QColor() : QColor(r, qMax(gr, 0), qMax(bl, 0)));
                            r = gr = bl = -1;
                        }
                    continue;
                }
                emitText(qx::decodeWindows1254(chunk));
                continue;
            }
            // A control symbol or word.
            if (i + 1 >= n)
                break;
            const char d = in_.at(i + 1);
            if (d == '\\' || d == '{' || d == '}') {
                i += 2;
                if (skipChars > 0) {
                    --skipChars;
                    continue;
                }
                emitText(QString(QLatin1Char(d)));
                continue;
            }
            if (d == '\'') {
                const QByteArray hex = in_.mid(i + 2, 2);
                i += 4;
                if (skipChars > 0) {
                    --skipChars;
                    continue;
                }
                bool ok = false;
                const int v = hex.toInt(&ok, 16);
                if (ok)
                    emitText(qx::decodeWindows1254(QByteArray(1, char(v))));
                continue;
            }
            if (d == '*') {
                g.dest = Group::Skip;
                i += 2;
                continue;
            }
            if (d == '~') {
                emitText(QString(QChar(0xA0)));
                i += 2;
                continue;
            }
            if (!std::isalpha(uchar(d))) {
                i += 2;  // \- \_ \| and the rest: nothing to show
                continue;
            }
            int j = i + 1;
            while (j < n && std::isalpha(uchar(in_.at(j))))
                ++j;
            const QByteArray word = in_.mid(i + 1, j - i - 1);
            bool hasArg = false;
            int arg = 0;
            int k = j;
            if (k < n && (in_.at(k) == '-' || std::isdigit(uchar(in_.at(k))))) {
                ++k;
                while (k < n && std::isdigit(uchar(in_.at(k))))
                    ++k;
                arg = in_.mid(j, k - j).toInt();
                hasArg = true;
            }
            if (k < n && in_.at(k) == ' ')
                ++k;
            i = k;

            if (word == "fonttbl") {
                g.dest = Group::FontTable;
            } else if (word == "colortbl") {
                g.dest = Group::ColorTable;
            } else if (word == "stylesheet" || word == "info" || word == "pict" || word == "header" ||
                       word == "footer" || word == "object" || word == "listtable" || word == "listoverridetable" ||
                       word == "generator" || word == "themedata" || word == "latentstyles") {
                g.dest = Group::Skip;
            } else if (g.dest == Group::FontTable) {
                if (word == "f")
                    fontIndex = arg;
            } else if (g.dest == Group::ColorTable) {
                if (word == "red")
                    r = arg;
                else if (word == "green")
                    gr = arg;
                else if (word == "blue")
                    bl = arg;
            } else if (g.dest == Group::Skip) {
                // inside a skipped group nothing counts
            } else if (word == "par") {
                if (firstBlock) {
                    applyBlock();
                    firstBlock = false;
                }
                cursor_.insertBlock();
                applyBlock();
            } else if (word == "pard") {
                g.align = Qt::AlignLeft;
                if (!firstBlock)
                    applyBlock();
            } else if (word == "ql" || word == "qc" || word == "qr" || word == "qj") {
                g.align = word == "qc" ? Qt::AlignHCenter : word == "qr" ? Qt::AlignRight
                                     : word == "qj" ? Qt::AlignJustify : Qt::AlignLeft;
                if (!firstBlock)
                    applyBlock();
            } else if (word == "plain") {
                g.chr = CharState();
            } else if (word == "b") {
                g.chr.bold = !hasArg || arg != 0;
            } else if (word == "i") {
                g.chr.italic = !hasArg || arg != 0;
            } else if (word == "ul") {
                g.chr.underline = !hasArg || arg != 0;
            } else if (word == "ulnone") {
                g.chr.underline = false;
            } else if (word == "f") {
                g.chr.font = arg;
            } else if (word == "fs") {
                g.chr.halfPoints = arg;
            } else if (word == "cf") {
                g.chr.color = arg;
            } else if (word == "uc") {
                g.uc = qMax(0, arg);
            } else if (word == "u") {
                emitText(QString(QChar(ushort(qint16(arg)))));
                skipChars = g.uc;
            } else if (word == "tab") {
                emitText(QStringLiteral("\t"));
            } else if (word == "line") {
                emitText(QString(QChar(0x2028)));
            }
        }
        return true;
    }

private:
    QTextCharFormat format(const CharState &s) const
    {
        QTextCharFormat f;
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        const QString fam = fonts_.value(s.font);
        if (!fam.isEmpty())
            f.setFontFamilies({fam});
        if (s.halfPoints > 0)
            f.setFontPointSize(s.halfPoints / 2.0);
        if (s.color > 0 && s.color < colors_.size() && colors_.at(s.color).isValid())
            f.setForeground(colors_.at(s.color));
        return f;
    }

    QByteArray in_;
    QTextDocument *doc_;
    QTextCursor cursor_;
    QHash<int, QString> fonts_;
    QList<QColor> colors_;  // entry 0 is the automatic colour
};

}  // namespace

bool read(const QByteArray &rtf, QTextDocument *doc, QString *error)
{
    if (!rtf.trimmed().startsWith("{\\rtf")) {
        if (error)
            *error = QStringLiteral("Dosya zengin metin (RTF) biçiminde değil.");
        return false;
    }
    Reader r(rtf, doc);
    return r.run(error);
}

}  // namespace RtfText
