#include "ui/dialogs/MdlWQInputBox.h"

#include "common/helpers/mdlTracing.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QPointer>
#include <QtGui/QFont>
#include <QtWidgets/QApplication>

namespace MdlWQInputBox {

namespace {

struct InputBoxState
{
    int left = -1, top = -1, width = -1, height = -1;
    bool enterInLastCol = false;
    int firstFocus = 0;
    QPointer<QObject> parentForm;
    bool hasParent = false;
    int helpId = 0;
    bool alwaysOnTop = false;
    QString tag;
    bool fieldsAdded = false;
    QVariantList requiredCols, nonSelectableCols;
    std::unique_ptr<QFont> font;
    FrmWQInputBox *box = nullptr;
};

InputBoxState &ib()
{
    static InputBoxState s;
    return s;
}

bool isValueList(const QVariant &v)
{
    if (v.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList rows = v.toList();
    return (rows.size() == 2 || rows.size() == 3) && rows[0].typeId() == QMetaType::QVariantList;
}

void dropBox()
{
    delete ib().box;
    ib().box = nullptr;
}

}  // namespace

FrmWQInputBox *form() { return ib().box; }
clsGridEX *grid() { return ib().box ? ib().box->gridEX : nullptr; }

void InputXInit(bool nonClosable)
{
    QX_TRACE("MdlWQInputBox", "InputXInit");
    InputBoxState &s = ib();
    s.left = s.top = s.width = s.height = -1;
    s.enterInLastCol = false;
    s.firstFocus = 0;
    s.parentForm = nullptr;
    s.hasParent = false;
    s.fieldsAdded = false;
    dropBox();
    s.box = new FrmWQInputBox(QApplication::activeWindow());
    s.box->setNonClosable(nonClosable);
    while (s.box->GridEX1->columns().count() > 0)
        s.box->GridEX1->columns().remove(1);
}

void InputXCaption(const QString &caption)
{
    if (ib().box) {
        ib().box->CtlForm1->setCaption(caption);
        ib().box->setWindowTitle(caption);
    }
}

int InputXPosition(int left, int top, int width, int height)
{
    ib().left = left;
    ib().top = top;
    ib().width = width;
    ib().height = height;
    return 0;
}

void InputXEnterInLastCol(bool on) { ib().enterInLastCol = on; }
void InputXAlwaysOnTop(bool on) { ib().alwaysOnTop = on; }
void InputXHelpContextID(int id) { ib().helpId = id; }

void InputXParentForm(QObject *f)
{
    ib().parentForm = f;
    ib().hasParent = f != nullptr;
}

QString InputXTag() { return ib().tag; }
void setInputXTag(const QString &tag) { ib().tag = tag; }
void InputXFont(const QFont &font) { ib().font = std::make_unique<QFont>(font); }

void InputXExtraButtonVisible(bool on)
{
    if (ib().box)
        ib().box->setExtraButtonVisible(on);
}

void InputXExtraButtonCaption(const QString &caption)
{
    if (ib().box)
        ib().box->setExtraButtonCaption(caption);
}

void InputXCustomRequired(bool on)
{
    if (ib().box)
        ib().box->setCustomRequired(on);
}

void InputXRequiredCols(const QVariantList &fields) { ib().requiredCols = fields; }
void InputXNonSelectableCols(const QVariantList &fields) { ib().nonSelectableCols = fields; }

void InputXElement(const QString &caption, const QString &key, const QVariant &value, int columnType, int editType,
                   const QString &format, int maxLength, bool required, bool selectable, const QVariant &listDefault,
                   int kind, bool lookupButton, bool firstFocus)
{
    QX_TRACE("MdlWQInputBox", "InputXElement");
    FrmWQInputBox *box = ib().box;
    if (!box)
        return;
    ib().fieldsAdded = true;
    GridControl *g = box->GridEX1;
    const int number = g->columns().count() + 1;
    const QString k = key.isEmpty() ? caption + QString::number(number) : key;
    if (kind == KindPassword || kind == KindMask)
        editType = -1;
    GridColumn *c = g->columns().add(k);
    c->setCaption(caption);
    c->setColumnType(columnType);
    c->setEditType(editType);
    if (firstFocus)
        box->setFirstFocusColl(c->index());
    const bool list = isValueList(value);
    if (editType == -1 && !list && kind != KindPassword && kind != KindMask) {
        c->setSortType(GridCodes::SortNumeric);
        c->setTextAlignment(GridCodes::AlignRight);
    }
    c->setButtonStyle(lookupButton ? 1 : 0);
    if (list) {
        const QVariantList rows = value.toList();
        const QVariantList values = rows[0].toList(), texts = rows[1].toList();
        QVector<QVariantList> items(2);
        items[0].append(QVariant());
        items[1].append(QVariant());
        for (int i = 0; i < values.size(); ++i) {
            const QString text = texts.value(i).toString();
            items[0].append(values[i]);
            items[1].append(text.isEmpty() ? values[i].toString() : text);
        }
        c->setHasValueList(true);
        box->gridEX->colValueListSet(true, c, items);
        if (rows.size() == 3) {
            const QVariantList icons = rows[2].toList();
            for (int i = 0; i < icons.size() && i < c->valueList().count(); ++i)
                c->valueList().item(i).imageIndex = icons[i].toInt();
        }
        c->setDefaultValue(listDefault);
    } else if (value.isValid()) {
        c->setDefaultValue(value);
    }
    box->setRequired(number, required);
    static const char *const flags[] = {"", "000001", "0000001", "0000002", "0000003", "", "0000005", "0000006", ""};
    if (kind == KindEdit5)
        c->setEditType(5);
    else if (kind == KindMask)
        c->setTag(QStringLiteral("{maskEdit}"));
    else if (kind > 0 && kind < 8)
        c->setTag(QLatin1String(flags[kind]));
    c->setFormat(format);
    c->setMaxLength(maxLength);
    c->setSelectable(selectable);
    box->gridEX->xmlColumnsClear();
}

namespace {

const QString kCardCaption = QStringLiteral("·cardcaption·");

// The card's title line shows the box's caption (a hidden last column), not a
// record counter, which means nothing in an input box.
void captionColumn(FrmWQInputBox *box)
{
    GridControl *g = box->GridEX1;
    GridColumn *c = g->columns().item(kCardCaption);
    if (!c) {
        c = g->columns().add(kCardCaption);
        c->setCardCaption(true);
        c->setVisible(false);
        c->setSelectable(false);
        c->setEditType(0);
        box->gridEX->xmlColumnsClear();
    }
    c->setDefaultValue(box->CtlForm1->caption());
}

void defValues(FrmWQInputBox *box)
{
    clsGridEX *gx = box->gridEX;
    captionColumn(box);
    gx->ubErase();
    QVariantList row;
    for (int f = 1; f <= box->GridEX1->columns().count(); ++f)
        row.append(box->GridEX1->columns().item(f)->defaultValue());
    gx->ubRowAdd(row);
    if (ib().font)
        box->GridEX1->setFont(*ib().font);
    (void)gx->rebindEX();  // unbound rows of its own: a failure was named by the grid
    gx->setRow(1);
}

bool showBox(QVariantList &values, bool keepOpen, bool ex)
{
    FrmWQInputBox *box = ib().box;
    if (!box)
        return false;
    if (ib().hasParent)
        box->setParentForm(ib().parentForm);
    box->setEnterInLastCol(ib().enterInLastCol);
    if (ib().firstFocus > 0)
        box->setFirstFocusColl(ib().firstFocus);
    defValues(box);
    box->FormResize(ib().left, ib().top, ib().width, ib().height);
    box->setHelpContextId(ib().helpId);
    box->setAlwaysOnTop(ib().alwaysOnTop);
    execDialog(box);
    const bool ok = box->InputXIfOk();
    QApplication::processEvents();
    if (!ib().fieldsAdded)
        return ok;
    if (ok) {
        GridControl *g = box->GridEX1;
        int n = 0;
        for (int f = 1; f <= g->columns().count(); ++f)
            if (!g->columns().item(f)->cardCaption())
                n = f;
        if (values.size() < n)
            values.resize(n);
        for (int f = 1; f <= n; ++f) {
            GridColumn *c = g->columns().item(f);
            if (c->cardCaption())
                continue;
            const QVariant v = box->gridEX->ubValues(f, 1);
            values[f - 1] = v;
            if (ex)
                c->setDefaultValue(v);
        }
    }
    if (ex && keepOpen) {
        box->gridEX->ubErase();
        return ok;
    }
    dropBox();
    return ok;
}

}  // namespace

bool InputXResults(QVariantList &values)
{
    QX_TRACE("MdlWQInputBox", "InputXResults");
    return showBox(values, false, false);
}

bool InputXResultsEX(bool keepOpen, QVariantList &values)
{
    QX_TRACE("MdlWQInputBox", "InputXResultsEX");
    return showBox(values, keepOpen, true);
}

void InputXUnloadForm()
{
    dropBox();
    ib().parentForm = nullptr;
    ib().hasParent = false;
    ib().tag.clear();
}

}  // namespace MdlWQInputBox
