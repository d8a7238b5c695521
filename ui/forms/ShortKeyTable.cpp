#include "ui/forms/ShortKeyTable.h"
#include "ui/forms/FormMenuText.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QStringList>

QString ShortKeyTable::keyText(int mask, const QString &key)
{
    QString t;
    if (mask & 1)
        t += QStringLiteral("SHIFT+");
    if (mask & 2)
        t += QStringLiteral("CTRL+");
    if (mask & 4)
        t += QStringLiteral("ALT+");
    return t + qx::upperTr(key.trimmed());
}

void ShortKeyTable::load(const QString &definition)
{
    entries_.clear();
    if (definition.isEmpty())
        return;
    const QChar recordEnd(0x00AE), fieldSep(0x00A9);
    QString text = definition;
    if (!text.endsWith(recordEnd))
        text += recordEnd;
    for (const QString &record : text.split(recordEnd)) {
        if (record.isEmpty())
            continue;
        const QStringList f = record.split(fieldSep);
        if (f.size() != 4)
            continue;
        ShortKeyAdd(f[0].trimmed().toInt(), f[1], FormMenuText::booleanField(f[2]), f[3]);
    }
}

bool ShortKeyTable::ShortKeyAdd(int mask, const QString &key, bool enabled, const QString &tag)
{
    const QString text = keyText(mask, key);
    for (const auto &e : entries_)
        if (e.first == text)
            return false;
    auto item = std::make_shared<ClsShortKey>();
    item->setMask(mask);
    item->setKey(key);
    item->setEnabled(enabled);
    item->setTag(tag);
    entries_.append({text, item});
    return true;
}

ClsShortKey *ShortKeyTable::ShortKeyItem(int mask, const QString &key) const
{
    const QString text = keyText(mask, key);
    for (const auto &e : entries_)
        if (e.first == text)
            return e.second.get();
    return nullptr;
}

bool ShortKeyTable::dispatch(int &keyCode, int shiftMask, const Handler &handler)
{
    if (busy_)
        return false;
    busy_ = true;
    bool fired = false;
    // A copy: a handler may add entries.
    const auto entries = entries_;
    for (const auto &e : entries) {
        ClsShortKey *it = e.second.get();
        if (keyCode != 0 && it->Mask() == shiftMask && it->KeyCode() == keyCode && it->enabled()) {
            if (handler)
                handler(e.first, it);
            keyCode = 0;
            fired = true;
        }
    }
    busy_ = false;
    return fired;
}
