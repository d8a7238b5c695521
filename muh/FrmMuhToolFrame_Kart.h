#pragma once
// What the voucher service modes of the tool frame share: columns made in
// one call, the frame's messages with its caption, and a card opened in a
// second frame instance that passes the list's connection on.

#include "muh/FrmMuhToolFrame.h"

#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QVariantMap>
#include <QtWidgets/QPushButton>

namespace MuhToolKart {

inline GridColumn *column(GridControl *g, const QString &key, const QString &caption, int width,
                          int editType = GridCodes::EditNone)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(key);
    c->setWidth(width);
    c->setEditType(editType);
    if (editType == GridCodes::EditCheckBox)
        c->setColumnType(GridCodes::ColCheckBox);
    return c;
}

// A message of the mode with the window caption (MsgBoxEX's type, icon,
// default button and closing seconds).
inline int message(const FrmMuhToolFrame &f, const QString &text, int type = 0, int icon = 48, int defButton = 7,
                   int seconds = 0)
{
    return MdlWQForm::MsgBoxEX(text, QString(), QString(), f.windowTitle(), type, icon, defButton, std::nullopt, seconds,
                               seconds > 0);
}

// A button of the container, not pressed by Enter on the window.
inline QPushButton *button(FrmMuhToolFrame &f, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, f.container());
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Opens a card mode in a new instance over the list with the list's
// connection and the inputs as frame properties; true when it confirmed.
// `results` names the properties to read back.
inline bool openCard(FrmMuhToolFrame &list, int mode, const QVariantMap &inputs, QVariantMap *results)
{
    FrmMuhToolFrame card(&list);
    card.setFormTip(mode);
    card.setCN(list.CN());
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        card.setProperty(it.key().toUtf8().constData(), it.value());
    if (!card.load())
        return false;
    execDialog(&card);
    if (results)
        for (auto it = results->begin(); it != results->end(); ++it)
            it.value() = card.property(it.key().toUtf8().constData());
    return card.isOK();
}

}  // namespace MuhToolKart
