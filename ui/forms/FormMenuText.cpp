/*
 * Turns the one-line menu text into a flat item list whose parentIndex values carry the tree.
 * parse() cuts the text into fields, reads them in groups of ten and tracks the open parent of
 * each level. Each call first clears the items and the failure number of the call before.
 */
#include "ui/forms/FormMenuText.h"

#include <QtCore/QStringList>

QString FormMenuTextItem::menuCaption() const
{
    return caption.startsWith(QLatin1Char('-')) ? caption : caption + QLatin1Char('\t') + shortcut;
}

int FormMenuTextItem::iconIndex() const
{
    // Icon 10 gives image 9; 1, 0 and negative values give 0.
    return icon - 1 < 0 ? 0 : icon - 1;
}

bool FormMenuText::booleanField(const QString &field)
{
    const QString t = field.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v != 0;
}

FormMenuText::Status FormMenuText::parse(const QString &menuText)
{
    items_.clear();
    failedItem_ = 0;
    if (menuText.trimmed().isEmpty())
        return Ok;
    // One item written with its closing comma splits into eleven parts; dropping the empty last
    // one leaves the ten the loop needs.
    QStringList f = menuText.split(QLatin1Char(','));
    for (QString &s : f)
        s = s.trimmed();
    // The property page writes a comma after every field.
    if (!f.isEmpty() && f.last().isEmpty() && menuText.trimmed().endsWith(QLatin1Char(',')))
        f.removeLast();
    QList<int> parents{0};  // parent index by level
    int previousLevel = 0;
    for (int i = 0; i < f.size(); i += 10) {
        if (i + 10 > f.size()) {
            failedItem_ = int(items_.size()) + 1;
            return IncompleteItem;
        }
        FormMenuTextItem it;
        it.caption = f[i];
        it.key = f[i + 1];
        it.shortcut = f[i + 2];
        it.level = f[i + 3].toInt();
        it.type = f[i + 4].toInt();
        it.enabled = booleanField(f[i + 6]);
        it.visible = booleanField(f[i + 7]);
        it.value = booleanField(f[i + 8]);
        it.icon = int(f[i + 9].toDouble());
        // For levels 0, 1, 1, 0 the parents become 0, 1, 1, 0: the second item appends index 1 for
        // its level, the third reuses it and the fourth drops it. Going down is allowed one level
        // at a time.
        if (it.level > previousLevel) {
            if (it.level != previousLevel + 1 || it.level != parents.size()) {
                failedItem_ = int(items_.size()) + 1;
                return LevelJump;
            }
            parents.append(items_.isEmpty() ? 1 : int(items_.size()));
        } else if (it.level < 0) {
            failedItem_ = int(items_.size()) + 1;
            return LevelJump;
        } else {
            // A step back up keeps the parents of the outer levels.
            while (parents.size() > it.level + 1)
                parents.removeLast();
        }
        it.parentIndex = parents.value(it.level);
        items_.append(it);
        previousLevel = it.level;
    }
    return Ok;
}
