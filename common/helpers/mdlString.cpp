#include "common/helpers/mdlString.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/VbValue.h"
#include "common/helpers/mdlMainLibrary.h"

#include <QtCore/QSet>
#include <cmath>

namespace mdlString {

bool gf_bln_likeAny(const QString &text, const QStringList &patterns)
{
    for (const QString &p : patterns)
        if (qx::likeMatch(text, p, qx::LikeSyntax::Vb, true))
            return true;
    return false;
}

bool gf_bln_likeAny(const QString &text, const QVariant &patterns)
{
    const QVariant list = mdlMainLibrary::gf_var_paramArray(patterns);
    if (list.metaType().id() == QMetaType::QStringList)
        return gf_bln_likeAny(text, list.toStringList());
    if (list.metaType().id() == QMetaType::QVariantList) {
        QStringList p;
        for (const QVariant &v : list.toList())
            p << qx::textOf(v);
        return gf_bln_likeAny(text, p);
    }
    if (qx::isEmptyOrNull(list))
        return false;
    return gf_bln_likeAny(text, QStringList{qx::textOf(list)});
}

bool gf_bln_containsAny(const QString &text, const QStringList &items)
{
    const QString t = qx::foldTr(text);
    for (const QString &i : items)
        if (!i.isEmpty() && t.contains(qx::foldTr(i)))
            return true;
    return false;
}

bool gf_bln_isHex(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

int gf_int_indexOf(const qx::Dictionary &index, const QVariant &key)
{
    if (qx::isNumberType(key))
        return key.toInt();
    if (!qx::isTextType(key))
        return -1;
    const QString k = key.toString();
    if (!index.exists(k))
        return -1;
    bool ok = false;
    const int i = index.item(k).toInt(&ok);
    return ok ? i : -1;
}

long gf_lng_countOf(const QString &text, const QString &find)
{
    if (find.isEmpty())
        return 0;
    return long(text.count(find));
}

QString gf_str_typeOfName(const QString &name)
{
    struct M { const char *mark; const char *type; };
    static const M marks[] = {{"_str_", "str"}, {"_int_", "int"}, {"_lng_", "int"}, {"_byt_", "int"},
                              {"_sng_", "dbl"}, {"_cur_", "dbl"}, {"_dbl_", "dbl"}, {"_bln_", "bln"},
                              {"_dat_", "dat"}};
    for (const M &m : marks)
        if (name.contains(QLatin1String(m.mark), Qt::CaseInsensitive))
            return QString::fromLatin1(m.type);
    return QString();
}

qx::Dictionary gf_obj_newDictionary(int compareMode) { return qx::Dictionary(compareMode); }

qx::Dictionary gf_obj_csvColumnIndex(const QStringList &columnNames)
{
    qx::Dictionary d(qx::Dictionary::TextCompare);
    for (int i = 0; i < columnNames.size(); ++i)
        if (!columnNames[i].trimmed().isEmpty())
            d.add(columnNames[i], i);
    return d;
}

QList<DatePeriod> datePeriods(const QDate &first, const QDate &last, int days)
{
    QList<DatePeriod> out;
    if (!first.isValid() || !last.isValid() || last < first)
        return out;
    for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1)) {
        const int len = month.daysInMonth();
        const int n = std::clamp(days, 1, len);
        for (int startDay = 1; startDay <= len; startDay += n) {
            const QDate start = month.addDays(startDay - 1);
            // A period never crosses its month's end.
            QDate end = month.addDays(std::min(startDay + n - 1, len) - 1);
            if (end > last)
                end = last;
            if (start >= first && start <= last)
                out.append({start, end});
        }
    }
    return out;
}

QString gf_obj_datePeriodsCsv(const QDate &first, const QDate &last, int days)
{
    QString out = QStringLiteral("clmn_dat_date1æ;clmn_dat_date2æ;clmn_lng_date1æ;clmn_lng_date2æ\n");
    for (const DatePeriod &p : datePeriods(first, last, days)) {
        out += p.start.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(';')
            + p.end.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(';')
            + QString::number(qint64(qx::dayNumber(p.start))) + QLatin1Char(';')
            + QString::number(qint64(qx::dayNumber(p.end))) + QLatin1Char('\n');
    }
    return out;
}

QString gf_str_between(const QString &text, const QString &startMark, const QString &endMark)
{
    if (startMark.isEmpty() || endMark.isEmpty())
        return QString();
    const qsizetype s = text.indexOf(startMark);
    if (s < 0)
        return QString();
    const qsizetype from = s + startMark.size();
    const qsizetype e = text.indexOf(endMark, from);
    return e < 0 ? QString() : text.mid(from, e - from);
}

QString gf_str_afterMark(const QString &text, const QString &startMark, const QString &endMark)
{
    if (startMark.isEmpty())
        return QString();
    const qsizetype s = text.indexOf(startMark);
    if (s < 0)
        return QString();
    const qsizetype from = s + startMark.size();
    const qsizetype e = endMark.isEmpty() ? -1 : text.indexOf(endMark, from);
    return e < 0 ? text.mid(from) : text.mid(from, e - from);
}

QString gf_str_keyValue(const QString &text, const QString &key, const QString &startMark, const QString &endMark)
{
    if (text.isEmpty() || key.isEmpty() || startMark.isEmpty() || endMark.isEmpty())
        return QString();
    const qsizetype k = qx::foldTr(text).indexOf(qx::foldTr(key));
    if (k < 0)
        return QString();
    const qsizetype s = text.indexOf(startMark, k + key.size());
    if (s < 0)
        return QString();
    const qsizetype from = s + startMark.size();
    const qsizetype e = text.indexOf(endMark, from);
    return e < 0 ? QString() : text.mid(from, e - from);
}

QStringList gf_var_textsBetweenMarks(const QString &text, const QString &startMark, const QString &endMark, int strip)
{
    QStringList out;
    if (startMark.isEmpty() || endMark.isEmpty())
        return out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype s = text.indexOf(startMark, pos);
        if (s < 0)
            break;
        const qsizetype from = s + startMark.size();
        const qsizetype e = text.indexOf(endMark, from);
        if (e < 0)
            break;
        if (e > from) {
            const QString inner = text.mid(from, e - from);
            const QString item = strip > 0 ? inner : startMark + inner + endMark;
            if (!out.contains(item))
                out << item;
            pos = e + endMark.size();
        } else {
            pos = from;
        }
    }
    return out;
}

QString gf_str_textBetweenMarks(const QString &text, const QString &startMark, const QString &endMark, int strip)
{
    const QStringList all = gf_var_textsBetweenMarks(text, startMark, endMark, strip);
    return all.isEmpty() ? QString() : all.first();
}

qx::Dictionary gf_obj_textsBetweenMarks(const QString &text, const QString &startMark, const QString &endMark,
                                        int strip)
{
    qx::Dictionary d;
    for (const QString &s : gf_var_textsBetweenMarks(text, startMark, endMark, strip))
        d.add(s, s);
    return d;
}

bool isAllDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString gf_str_digitsOnly(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

QString gf_str_removeChars(const QVariant &value, const QString &characters)
{
    QString out;
    for (const QChar c : qx::textOf(value))
        if (c != QChar(30) && !characters.contains(c))
            out += c;
    return out;
}

QString gf_str_removeSpaces(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    return t;
}

QString gf_str_replaceAll(const QString &text, const QString &find, const QString &replacement)
{
    if (find.isEmpty())
        return text;
    QString t = text;
    if (replacement.contains(find))
        return t.replace(find, replacement);
    while (t.contains(find))
        t.replace(find, replacement);
    return t;
}

QString gf_str_replaceList(const QString &text, const QString &replacement, const QStringList &list)
{
    QString out = text;
    for (const QString &item : list) {
        if (item.isEmpty() || qx::equalsTr(item, replacement))
            continue;
        // Without case: find on the folded text, replace in the original.
        QString folded = qx::foldTr(out);
        const QString fi = qx::foldTr(item);
        qsizetype pos = folded.indexOf(fi);
        while (pos >= 0) {
            out.replace(pos, item.size(), replacement);
            folded = qx::foldTr(out);
            pos = folded.indexOf(fi, pos + replacement.size());
        }
    }
    return out;
}

QString gf_str_upperTr(const QString &text, bool removeSpaces)
{
    const QString t = qx::upperTr(text);
    return removeSpaces ? gf_str_removeSpaces(t) : t;
}

QString gf_str_lowerTr(const QString &text, bool removeSpaces)
{
    const QString t = qx::lowerTr(text);
    return removeSpaces ? gf_str_removeSpaces(t) : t;
}

QString gf_str_titleCase(const QString &text, bool removeSpaces)
{
    static const QString seps = QStringLiteral(" .,:;/*-+");
    QString lower = qx::lowerTr(text.trimmed());
    // Empty parts (runs of blanks) are dropped.
    lower = lower.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    QString out;
    out.reserve(lower.size());
    bool capNext = true;
    for (const QChar c : lower) {
        out += capNext ? qx::upperTr(QString(c)) : QString(c);
        capNext = seps.contains(c);
    }
    return removeSpaces ? gf_str_removeSpaces(out) : out;
}

QString gf_str_numberText(const QVariant &value, int decimals)
{
    const int t = value.metaType().id();
    if (value.isValid() && !value.isNull() && (t == QMetaType::Double || t == QMetaType::Float)) {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return QString();
        decimals = std::clamp(decimals, 0, 15);
        return QString::number(mdlMainLibrary::gf_dbl_round(d, decimals), 'f', decimals);
    }
    return qx::textOf(value);
}

QString gf_str_fitWidth(const QString &text, int width, int alignment, bool dots)
{
    if (width <= 0)
        return QString();
    const int len = int(text.size());
    if (len <= width) {
        const int pad = width - len;
        if (alignment == 1)
            return QString(pad, QLatin1Char(' ')) + text;
        if (alignment == 2)
            return QString(pad / 2, QLatin1Char(' ')) + text + QString(pad - pad / 2, QLatin1Char(' '));
        return text + QString(pad, QLatin1Char(' '));
    }
    const bool mark = dots && width >= 3;
    if (alignment == 1) {
        QString t = text.right(width);
        if (mark)
            t.replace(0, 2, QStringLiteral(".."));
        return t;
    }
    if (alignment == 2) {
        const int cut = len - width;
        QString t = text.mid(cut / 2, width);
        if (mark) {
            t[0] = QLatin1Char('.');
            t[width - 1] = QLatin1Char('.');
        }
        return t;
    }
    QString t = text.left(width);
    if (mark)
        t.replace(width - 2, 2, QStringLiteral(".."));
    return t;
}

QString gf_str_sqlInsertUpdate(const QString &table, const qx::Dictionary &fields, const QString &kind,
                               QVariantList *boundValues)
{
    auto ident = [](const QString &name) {
        QString n = name.trimmed();
        if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')) && n.size() >= 2)
            n = n.mid(1, n.size() - 2);
        n.replace(QLatin1String("]"), QLatin1String("]]"));
        return QLatin1Char('[') + n + QLatin1Char(']');
    };
    if (boundValues)
        boundValues->clear();
    if (table.trimmed().isEmpty() || fields.isEmpty())
        return QString();
    const QString k = kind.trimmed();
    const bool insert = k.startsWith(QLatin1Char('I'), Qt::CaseInsensitive) || k.startsWith(QChar(0x0130))
        || k.startsWith(QChar(0x0131));
    QStringList names, marks;
    for (int i = 0; i < fields.count(); ++i) {
        if (boundValues)
            boundValues->append(fields.itemAt(i));
        if (insert) {
            names << ident(fields.keyAt(i));
            marks << QStringLiteral("?");
        } else {
            names << ident(fields.keyAt(i)) + QStringLiteral(" = ?");
        }
    }
    if (insert)
        return QStringLiteral("INSERT INTO ") + ident(table) + QStringLiteral(" (") + names.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    return QStringLiteral("UPDATE ") + ident(table) + QStringLiteral(" SET ") + names.join(QStringLiteral(", "));
}

}  // namespace mdlString
