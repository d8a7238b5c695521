#pragma once
// One shortcut of a window: modifier mask (1 Shift, 2 Ctrl, 4 Alt), key name
// and code from the key table, enabled flag and a tag for the handler.

#include <QtCore/QString>

class ClsShortKey
{
public:
    int Mask() const { return mask_; }
    // 0..7 are taken. Ctrl+Alt (6) is a real combination (AltGr on Turkish
    // keyboards), so it is kept rather than falling back to the bare key.
    void setMask(int mask);
    QString Key() const { return key_; }
    // Trimmed and upper-cased; taken with its code only when the key table
    // knows the name.
    void setKey(const QString &name);
    int KeyCode() const { return keyCode_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool v) { enabled_ = v; }
    QString Tag() const { return tag_; }
    void setTag(const QString &v) { tag_ = v; }

private:
    int mask_ = 0;
    QString key_;
    int keyCode_ = 0;
    bool enabled_ = true;
    QString tag_;
};
