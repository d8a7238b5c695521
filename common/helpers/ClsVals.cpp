/*
 * Stores the entries in a list and, beside it, a dictionary from key to list position. Lookups go
 * through the dictionary to a position and then into the list, so adding and removing must update
 * both. The two text builders walk the list and therefore keep insertion order.
 */
#include "common/helpers/ClsVals.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/VbValue.h"

int ClsVals::Add(const QString &key, const QVariant &value, bool ignoreDuplicate)
{
    if (index_.exists(key))
        return ignoreDuplicate ? 0 : kErrDuplicateKey;
    // The size before the append is the index the new entry gets, so this line must come first.
    index_.add(key, int(items_.size()));
    items_.append(ClsVal(key, value));
    return 0;
}

const ClsVal *ClsVals::Item(const QString &key) const
{
    const QVariant i = index_.item(key);
    return i.isValid() ? &items_[i.toInt()] : nullptr;
}

QVariant ClsVals::value(const QString &key) const
{
    const ClsVal *v = Item(key);
    return v ? v->value() : QVariant();
}

void ClsVals::setValue(const QString &key, const QVariant &value)
{
    const QVariant i = index_.item(key);
    if (i.isValid())
        items_[i.toInt()].setValue(value);
    else
        Add(key, value);
}

bool ClsVals::Remove(const QString &key)
{
    const QVariant i = index_.item(key);
    if (!i.isValid())
        return false;
    items_.removeAt(i.toInt());
    // Removal shifts later entries down, so all positions are rebuilt: with A, B, C and B removed,
    // C moves from 2 to 1.
    index_.removeAll();
    for (int k = 0; k < items_.size(); ++k)
        index_.add(items_[k].key(), k);
    return true;
}

void ClsVals::Clear()
{
    items_.clear();
    index_.removeAll();
}

QString ClsVals::Liste() const
{
    QString out;
    for (const ClsVal &v : items_) {
        const QVariant x = v.value();
        if (qx::isEmptyOrNull(x))
            continue;
        QString text;
        // Bool is tested on its own so that it is also written without quotes.
        if (x.metaType().id() == QMetaType::Bool || qx::isNumberType(x)) {
            text = qx::textOf(x);
        } else {
            const QString t = qx::textOf(x);
            if (t.isEmpty())
                continue;
            text = QLatin1Char('"') + QString(t).replace(QLatin1Char(' '), QStringLiteral("&nbsp;")) + QLatin1Char('"');
        }
        out += v.key() + QLatin1Char('=') + text + QStringLiteral("\r\n");
    }
    return out;
}

QString ClsVals::Tanimlar(int upperBound) const
{
    QString out;
    QStringList seen;
    for (const ClsVal &v : items_) {
        QString name = v.key();
        const qsizetype p = name.indexOf(QLatin1Char('('));
        // With upperBound 10, X(1) and X(2) both become X(10), and the duplicate check below
        // leaves one Dim line.
        if (p >= 0)
            name = name.left(p).trimmed() + QLatin1Char('(') + QString::number(upperBound) + QLatin1Char(')');
        const QString folded = qx::foldTr(name);
        if (seen.contains(folded))
            continue;
        seen << folded;
        out += QStringLiteral("Dim ") + name + QStringLiteral("\r\n");
    }
    return out;
}
