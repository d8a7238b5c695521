/*
 * Keeps keys and values in two parallel lists in insertion order, with a hash from the normalised
 * key to the position in both. Lookups normalise the key and ask the hash, where -1 stands for a
 * missing key. Every change to the keys must leave lists and hash in step.
 */
#include "common/helpers/Dictionary.h"

#include "common/helpers/QxCore.h"

namespace qx {

QString Dictionary::norm(const QString &key) const { return mode_ == TextCompare ? foldTr(key) : key; }

void Dictionary::reindex()
{
    index_.clear();
    for (int i = 0; i < keys_.size(); ++i)
        index_.insert(norm(keys_[i]), i);
}

bool Dictionary::setCompareMode(int mode)
{
    // The hash holds keys normalised under the current mode, so a switch with entries present
    // would make lookups miss them.
    if (!keys_.isEmpty())
        return false;
    mode_ = mode == TextCompare ? 1 : 0;
    return true;
}

bool Dictionary::add(const QString &key, const QVariant &value)
{
    const QString n = norm(key);
    if (index_.contains(n))
        return false;
    index_.insert(n, int(keys_.size()));
    keys_.append(key);
    values_.append(value);
    return true;
}

QVariant Dictionary::item(const QString &key) const
{
    const int i = index_.value(norm(key), -1);
    // A stored Empty value looks the same as a missing key; exists() tells them apart.
    return i < 0 ? QVariant() : values_[i];
}

void Dictionary::setItem(const QString &key, const QVariant &value)
{
    const int i = index_.value(norm(key), -1);
    if (i < 0)
        add(key, value);
    else
        values_[i] = value;
}

bool Dictionary::remove(const QString &key)
{
    const int i = index_.value(norm(key), -1);
    if (i < 0)
        return false;
    keys_.removeAt(i);
    values_.removeAt(i);
    // Entries behind the removed one have moved down, so their hashed positions are stale until
    // this runs.
    reindex();
    return true;
}

void Dictionary::removeAll()
{
    keys_.clear();
    values_.clear();
    index_.clear();
}

bool Dictionary::rename(const QString &oldKey, const QString &newKey)
{
    const int i = index_.value(norm(oldKey), -1);
    if (i < 0)
        return false;
    const int j = index_.value(norm(newKey), -1);
    // Allowing j == i lets a key change only its spelling: in text mode abc can become ABC.
    if (j >= 0 && j != i)
        return false;
    // Removal comes before insertion, because both keys may normalise alike and the new hash entry
    // would then be deleted.
    index_.remove(norm(oldKey));
    keys_[i] = newKey;
    index_.insert(norm(newKey), i);
    return true;
}

QString Dictionary::storedKey(const QString &key) const
{
    const int i = index_.value(norm(key), -1);
    return i < 0 ? QString() : keys_[i];
}

}  // namespace qx
