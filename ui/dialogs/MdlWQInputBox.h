#pragma once
// Builds, shows and reads the framework input box, one box at a time:
// InputXInit, then the setters and one InputXElement per field, then
// InputXResults (or InputXResultsEX for repeated entry).

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

class FrmWQInputBox;
class QFont;
class QObject;
class clsGridEX;

namespace MdlWQInputBox {

// Field kinds of InputXElement.
enum FieldKind {
    KindNone = 0, KindFlag1 = 1, KindAccount = 2, KindName = 3, KindNumber = 4, KindEdit5 = 5,
    KindPassword = 6, KindFlag6 = 7, KindMask = 8
};

// Loads a new box (the earlier one is dropped) and resets position, size,
// Enter in the last field, first focus field, the parent form and the
// fields-added flag; always-on-top and the help id keep their last values.
void InputXInit(bool nonClosable = false);
void InputXCaption(const QString &caption);
// Left and top, width in pixels, height (-1 = default); returns 0.
int InputXPosition(int left, int top, int width, int height);
void InputXEnterInLastCol(bool on);
void InputXAlwaysOnTop(bool on);
void InputXHelpContextID(int id);
void InputXParentForm(QObject *form);
QString InputXTag();
void setInputXTag(const QString &tag);
void InputXFont(const QFont &font);
void InputXExtraButtonVisible(bool on);
void InputXExtraButtonCaption(const QString &caption);
void InputXCustomRequired(bool on);
// One field. A value that is a list of two or three lists is a value list
// (stored values, shown texts, icon numbers; an empty text shows the value)
// with listDefault as its default; another value is the default value.
void InputXElement(const QString &caption, const QString &key = QString(), const QVariant &value = QVariant(),
                   int columnType = 0, int editType = 1, const QString &format = QString(), int maxLength = 0,
                   bool required = false, bool selectable = true, const QVariant &listDefault = QVariant(),
                   int kind = KindNone, bool lookupButton = false, bool firstFocus = false);
void InputXRequiredCols(const QVariantList &fields);
void InputXNonSelectableCols(const QVariantList &fields);
// Shows the box; true when confirmed with OK, the values then in field order.
[[nodiscard]] bool InputXResults(QVariantList &values);
// The same; with keepOpen the box stays loaded for the next entry.
[[nodiscard]] bool InputXResultsEX(bool keepOpen, QVariantList &values);
void InputXUnloadForm();

// The loaded box and its grid (nullptr when none).
FrmWQInputBox *form();
clsGridEX *grid();

}  // namespace MdlWQInputBox
