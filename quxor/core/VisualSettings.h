#pragma once
// The look settings of the visual-parameters card without a window: its
// fields in display order with their captions, choice lists and the
// per-user accessor each is read and written through; the number-format
// rules; the theme packages of the program folder.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

namespace VisualSettings {

enum class Kind { Choice, Flag, Text, Separator, Theme, Font };

struct Field {
    QString key;
    QString caption;
    Kind kind = Kind::Choice;
    QList<QPair<int, QString>> choices;  // stored value, caption
    std::function<QVariant()> read;      // flags as bool, choices as int, texts as text
    std::function<void(const QVariant &)> write;
    bool hidden = false;
};

// The card's fields in display order.
const QList<Field> &fields();
const Field *field(const QString &key);
// The keys in the order they are saved (CtlForm_Tip last).
QStringList saveOrder();

// Every value of the card as read now.
QHash<QString, QVariant> readAll();
// Writes every value (the keys of saveOrder), then the theme package path,
// and saves the per-user layout file.
void writeAll(const QHash<QString, QVariant> &values);

// Typing into a number-format field: only backspace, space, "(", ")", "-",
// "0", "[", "]", "_" pass.
bool formatKeyAllowed(QChar c);
// "" when the format may be stored; otherwise the notice (the required
// count followed by " Adet '0' olmalıdır!..").
QString formatCheck(const QString &key, const QString &value);

// Theme packages "theme_quxor.<name>.wqp" under <program folder>/theme/:
// full path and the name part, in name order.
QList<QPair<QString, QString>> themePackages(const QString &programFolder);

}  // namespace VisualSettings
