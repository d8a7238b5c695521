#pragma once
// The window menu definition "MenuText": ten comma-separated fields per item
// (caption, key, shortcut text, level, type, hide, enabled, visible, value,
// icon), items in menu order, levels forming a tree in reading order.

#include <QtCore/QList>
#include <QtCore/QString>

struct FormMenuTextItem {
    QString caption;
    QString key;
    QString shortcut;
    int level = 0;
    int type = 0;        // 0 normal, 1 check, 2 option
    bool enabled = true;
    bool visible = true;
    bool value = false;  // ticked (check) or selected (option)
    int icon = 0;        // the field as given
    int parentIndex = 0; // 1-based index of the parent item, 0 for top items
    // The caption given to the menu: separators as they are, else caption,
    // a tab and the shortcut text.
    QString menuCaption() const;
    // Image of the icon strip: icon n ≥ 1 selects n − 1, 0 selects 0 as well.
    int iconIndex() const;
};

class FormMenuText
{
public:
    enum Status { Ok = 0, LevelJump = 1, IncompleteItem = 2 };
    // Parses the text; on an error the items before the faulty one are kept.
    Status parse(const QString &menuText);
    const QList<FormMenuTextItem> &items() const { return items_; }
    int failedItem() const { return failedItem_; }

    // A flag field of the stored texts (menu and shortcut records): "True" or
    // "False" in any case, or a number other than 0.
    static bool booleanField(const QString &field);

private:
    QList<FormMenuTextItem> items_;
    int failedItem_ = 0;
};
