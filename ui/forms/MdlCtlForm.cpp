#include "ui/forms/MdlCtlForm.h"

#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/menus/MdlMenuDeclares.h"

#include <QtCore/QStringList>

namespace MdlCtlForm {

namespace {

struct CtlFormModuleValues {
    std::shared_ptr<ClsFormPicture> pictureForm;
    std::shared_ptr<ClsFormPicture> pictureMenu;
    QString measures;
    QString colors;
    bool quit = false;
};

CtlFormModuleValues &ctlFormValues()
{
    static CtlFormModuleValues v;
    return v;
}

// The fixed key list; the letter I is not in it.
const char *const ctlFormKeyList =
    "A,65|B,66|C,67|D,68|E,69|F,70|G,71|H,72|J,74|K,75|L,76|M,77|N,78|O,79|P,80|R,82|S,83|T,84|"
    "U,85|V,86|Y,89|Z,90|Q,81|W,87|X,88|1,49|2,50|3,51|4,52|5,53|6,54|7,55|8,56|9,57|0,48|"
    "F1,112|F2,113|F3,114|F4,115|F5,116|F6,117|F7,118|F8,119|F9,120|F10,121|F11,122|F12,123|"
    "INS,45|DELETE,46|PAGEUP,33|PAGEDOWN,34|HOME,36|END,35|ESCAPE,27|TAB,9";

}  // namespace

std::shared_ptr<ClsFormPicture> puPictureForm_obj() { return ctlFormValues().pictureForm; }
void puPictureFormAta(std::shared_ptr<ClsFormPicture> picture) { ctlFormValues().pictureForm = std::move(picture); }
QString puMeasures_str() { return ctlFormValues().measures; }
void puMeasuresAta(const QString &measures) { ctlFormValues().measures = measures; }
QString puColors_str() { return ctlFormValues().colors; }
void puColorsAta(const QString &colors) { ctlFormValues().colors = colors; }
std::shared_ptr<ClsFormPicture> puPictureMenu_obj() { return ctlFormValues().pictureMenu; }
void puPictureMenuAta(std::shared_ptr<ClsFormPicture> picture) { ctlFormValues().pictureMenu = std::move(picture); }
bool puQuit_bln() { return ctlFormValues().quit; }
void puQuitAta(bool quit) { ctlFormValues().quit = quit; }

QStringList keyNames()
{
    QStringList out;
    for (const QString &entry : QString::fromLatin1(ctlFormKeyList).split(QLatin1Char('|')))
        out << entry.section(QLatin1Char(','), 0, 0);
    return out;
}

const QHash<QString, int> &puKeys_obj()
{
    static const QHash<QString, int> keys = [] {
        QHash<QString, int> k;
        for (const QString &entry : QString::fromLatin1(ctlFormKeyList).split(QLatin1Char('|'))) {
            const QStringList p = entry.split(QLatin1Char(','));
            k.insert(p.value(0), p.value(1).toInt());
        }
        return k;
    }();
    return keys;
}

int gKeyCode(const QString &name)
{
    return puKeys_obj().value(name, 0);
}

void bindThemeReceiver()
{
    MdlQuxorGenel::setThemeReceiver([](const MdlQuxorGenel::ThemeEntries &e) {
        puColorsAta(e.colors);
        puMeasuresAta(e.measures);
        puPictureFormAta(std::make_shared<ClsFormPicture>(e.formPicture));
        puPictureMenuAta(std::make_shared<ClsFormPicture>(e.menuPicture));
    });
}

QColor toQColor(qint64 vbColour)
{
    qint32 c = qint32(vbColour);
    if (MdlMenuDeclares::isSystemColour(c))
        c = MdlMenuDeclares::TranslateColor(c);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QColor themeColor(const QString &colorText, const QString &section, const QString &key)
{
    return toQColor(mdlOlmazsaOlmaz::gGetColor(section, key, colorText));
}

}  // namespace MdlCtlForm
