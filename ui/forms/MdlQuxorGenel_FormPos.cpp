#include "ui/forms/MdlQuxorGenel_FormPos.h"

#include "common/formats/JsonObject.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/CtlForm.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>
#include <cmath>

namespace MdlQuxorGenel {

namespace {
QSize &screenOverride()
{
    static QSize s;
    return s;
}
// 1000 twips at 15 twips a pixel.
constexpr int kMinSide = 67;
}  // namespace

QSize formPosScreenSize()
{
    if (screenOverride().isValid())
        return screenOverride();
    QScreen *s = QGuiApplication::primaryScreen();
    // The whole desktop of the screens there now: a window left on a screen
    // that is gone falls outside it and is centred again.
    return s ? s->availableVirtualGeometry().size() : QSize();
}

void setFormPosScreenSizeOverride(const QSize &size) { screenOverride() = size; }

QString formPosJson(int state, int left, int top, int width, int height, bool sizable)
{
    qx::formats::JsonObject json;
    if (state == 0) {
        json.setInteger(QStringLiteral("form.left"), left);
        json.setInteger(QStringLiteral("form.top"), top);
        if (sizable) {
            json.setInteger(QStringLiteral("form.width"), width);
            json.setInteger(QStringLiteral("form.height"), height);
        }
    }
    json.setInteger(QStringLiteral("form.state"), state);
    return json.toText(true);
}

FormPlacement formPosPlace(const QString &stored, bool enabled, bool sizable, const QSize &screen,
                           const QRect &current, int currentState, int minWidth, int minHeight)
{
    const int sw = screen.width(), sh = screen.height();
    const int cx = sw < 1 ? 0 : int(std::lround((sw - current.width()) / 2.0));
    const int cy = sh < 1 ? 0 : int(std::lround((sh - current.height()) / 2.0));
    FormPlacement p{cx, cy, current.width(), current.height(), currentState};
    qx::formats::JsonObject json;
    if (enabled && !stored.isEmpty() && json.load(stored) && json.isObject()) {
        if (json.has(QStringLiteral("form.state")))
            p.state = int(json.integer(QStringLiteral("form.state")));
        if (json.has(QStringLiteral("form.left")))
            p.left = int(json.integer(QStringLiteral("form.left")));
        if (json.has(QStringLiteral("form.top")))
            p.top = int(json.integer(QStringLiteral("form.top")));
        if (sizable && json.has(QStringLiteral("form.width")))
            p.width = int(json.integer(QStringLiteral("form.width")));
        if (sizable && json.has(QStringLiteral("form.height")))
            p.height = int(json.integer(QStringLiteral("form.height")));
        if (p.left < 0)
            p.left = cx;
        if (p.top < 0)
            p.top = cy;
    }
    p.width = qMax(p.width, minWidth);
    p.height = qMax(p.height, minHeight);
    if (p.left + p.width > sw)
        p.left = cx;
    if (p.top + p.height > sh)
        p.top = cy;
    return p;
}

void FormPOSSave(CtlForm *chrome, const QString &section, bool enabled)
{
    QX_TRACE("MdlQuxorGenel", "FormPOSSave");
    if (!enabled || !chrome)
        return;
    const QString text = formPosJson(chrome->WindowState(), chrome->formLeft(), chrome->formTop(),
                                     chrome->formWidth(), chrome->FormHeight(), chrome->Sizable());
    MdlReg::RegValue(MdlReg::RegWrite, section, chrome->formName(), text, 0);
}

void FormPOSRead(CtlForm *chrome, const QString &section, bool enabled)
{
    QX_TRACE("MdlQuxorGenel", "FormPOSRead");
    if (!chrome || !chrome->OwnerForm())
        return;
    if (chrome->MinWidth() < kMinSide)
        chrome->setMinWidth(kMinSide);
    if (chrome->MinHeight() < kMinSide)
        chrome->setMinHeight(kMinSide);
    QString stored;
    if (enabled) {
        const QVariant v = MdlReg::RegValue(MdlReg::RegRead, section, chrome->formName(), QString(), 0);
        stored = v.toString();
    }
    const QRect current(chrome->formLeft(), chrome->formTop(), chrome->formWidth(), chrome->FormHeight());
    const FormPlacement p = formPosPlace(stored, enabled, chrome->Sizable(), formPosScreenSize(), current,
                                         chrome->WindowState(), chrome->MinWidth(), chrome->MinHeight());
    // Also for a maximised window: these are the bounds it returns to.
    chrome->formMove(p.left, p.top, p.width, p.height);
    chrome->setWindowState(p.state);
}

}  // namespace MdlQuxorGenel
