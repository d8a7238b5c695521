#include "common/services/MdlQuxorGenel_Visual.h"

#include "common/services/MdlQuxorGenel_DefaultTheme.h"

#include "common/formats/ClsPackage.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/mdldftrbynconst.h"

#include <QtCore/QFileInfo>

namespace MdlQuxorGenel {

namespace {

enum class VisRule { Unchanged, Range, OneOf23, Flag };

struct VisDef {
    const char *section;
    const char *key;
    QVariant def;
    VisRule rule;
    int lo, hi, fallback;
    bool cached;
};

// One row per setting; the reader and writer below address them by name.
const QHash<QString, VisDef> &visDefs()
{
    static const QHash<QString, VisDef> d = {
        {"CBarVisualTheme", {"Araclar\\Codejock\\CBar", "VisualTheme", 1, VisRule::Range, 0, 7, 1, true}},
        {"CBarFontName", {"Araclar\\Codejock\\CBar", "FontName", QStringLiteral("Verdana"), VisRule::Unchanged, 0, 0, 0, true}},
        {"CBarFontSize", {"Araclar\\Codejock\\CBar", "FontSize", 8, VisRule::Range, 7, 12, 8, true}},
        {"CBarFontBold", {"Araclar\\Codejock\\CBar", "FontBold", 1, VisRule::Range, 0, 1, 1, true}},
        {"DPaneVisualTheme", {"Araclar\\Codejock\\DPane", "VisualTheme", 0, VisRule::Unchanged, 0, 0, 0, true}},
        {"DPaneSplitterStyle", {"Araclar\\Codejock\\DPane\\PaintManager", "SplitterStyle", 0, VisRule::Unchanged, 0, 0, 0, true}},
        {"PButtonAppearance", {"Araclar\\Codejock\\PButton", "Appearance", 0, VisRule::Unchanged, 0, 0, 0, true}},
        {"PButtonFlatStyle", {"Araclar\\Codejock\\PButton", "FlatStyle", 0, VisRule::Unchanged, 0, 0, 0, true}},
        {"PopUpVisualTheme", {"Araclar\\Codejock\\PopUp", "VisualTheme", 0, VisRule::Range, 0, 5, 0, true}},
        {"PopUpAnimation", {"Araclar\\Codejock\\PopUp", "Animation", 0, VisRule::Range, 0, 3, 0, true}},
        {"PopUpAnimateDelay", {"Araclar\\Codejock\\PopUp", "AnimateDelay", 0, VisRule::Unchanged, 0, 0, 0, true}},
        {"PopUpShowDelay", {"Araclar\\Codejock\\PopUp", "ShowDelay", 0, VisRule::Unchanged, 0, 0, 0, true}},
        {"PopUpTransparency", {"Araclar\\Codejock\\PopUp", "Transparency", 255, VisRule::Unchanged, 0, 0, 0, true}},
        {"PopUpAllowMove", {"Araclar\\Codejock\\PopUp", "AllowMove", 1, VisRule::Range, 0, 1, 1, true}},
        {"TControlAppearance", {"Araclar\\Codejock\\TControl", "Appearance", 0, VisRule::Unchanged, 0, 0, 0, true}},
        {"TControlColor", {"Araclar\\Codejock\\TControl", "Color", 32, VisRule::Unchanged, 0, 0, 0, true}},
        {"TControlLayout", {"Araclar\\Codejock\\TControl\\PaintManager", "Layout", 0, VisRule::Unchanged, 0, 0, 0, true}},
        {"TControlPosition", {"Araclar\\Codejock\\TControl\\PaintManager", "Position", 0, VisRule::Unchanged, 0, 0, 0, true}},
        {"TControlBoldSelected", {"Araclar\\Codejock\\TControl\\PaintManager", "BoldSelected", 1, VisRule::Flag, 0, 0, 0, true}},
        {"TControlOneNoteColor", {"Araclar\\Codejock\\TControl\\PaintManager", "OneNoteColor", 1, VisRule::Flag, 0, 0, 0, true}},
        {"TPanelVisualTheme", {"Araclar\\Codejock\\TPanel", "VisualTheme", 0, VisRule::Range, 0, 13, 0, true}},
        {"TPanelFontName", {"Araclar\\Codejock\\TPanel", "FontName", QStringLiteral("Verdana"), VisRule::Unchanged, 0, 0, 0, true}},
        {"TPanelFontSize", {"Araclar\\Codejock\\TPanel", "FontSize", 12, VisRule::Range, 8, 16, 10, true}},
        {"TPanelItemLayout", {"Araclar\\Codejock\\TPanel", "ItemLayout", 3, VisRule::OneOf23, 0, 0, 3, true}},
        {"TPanelHotTrackStyle", {"Araclar\\Codejock\\TPanel", "HotTrackStyle", 3, VisRule::Range, 1, 3, 3, true}},
        {"TPanelShortKeys", {"Araclar\\Codejock\\TPanel", "ShortKeys", 1, VisRule::Flag, 0, 0, 0, true}},
        {"TPanelShortKeyAlign", {"Araclar\\Codejock\\TPanel", "ShortKeyAlign", 0, VisRule::Flag, 0, 0, 0, true}},
        {"TPanelISShortKeyCaption", {"Araclar\\Codejock\\TPanel", "ISShortKeyCaption", 1, VisRule::Flag, 0, 0, 0, true}},
        {"AramaPeriod", {"Araclar\\Arama", "Period", 500, VisRule::Unchanged, 0, 0, 0, true}},
        {"FormTransparency", {"Araclar\\Form", "Transparency", 255, VisRule::Range, 0, 255, 255, false}},
        {"OnIzlemeTip", {"Araclar\\OnIzleme", "Tip", 2, VisRule::Unchanged, 0, 0, 0, false}},
        {"OnIzlemeAfterPrintClose", {"Araclar\\OnIzleme", "AfterPrintClose", 0, VisRule::Flag, 0, 0, 0, false}},
    };
    return d;
}

QHash<QString, QVariant> &visCache()
{
    static QHash<QString, QVariant> c;
    return c;
}

QVariant visRead(const char *name)
{
    const VisDef &d = visDefs()[QLatin1String(name)];
    const QString cacheKey = QLatin1String(name);
    if (d.cached && visCache().contains(cacheKey))
        return visCache().value(cacheKey);
    QVariant v = MdlReg::RegValue(MdlReg::RegRead, QLatin1String(d.section), QLatin1String(d.key), d.def, 0);
    if (d.def.typeId() != QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        v = ok ? QVariant(n) : QVariant(d.def.toLongLong());
    }
    if (d.cached)
        visCache().insert(cacheKey, v);
    return v;
}

void visWrite(const char *name, const QVariant &value)
{
    const VisDef &d = visDefs()[QLatin1String(name)];
    QVariant v = value;
    if (d.def.typeId() != QMetaType::QString) {
        qint64 n = value.toLongLong();
        switch (d.rule) {
        case VisRule::Range:
            if (n < d.lo || n > d.hi)
                n = d.fallback;
            break;
        case VisRule::OneOf23:
            if (n != 2 && n != 3)
                n = d.fallback;
            break;
        case VisRule::Flag:
            n = n != 0 ? 1 : 0;
            break;
        case VisRule::Unchanged:
            break;
        }
        v = n;
    }
    MdlReg::RegValue(MdlReg::RegWrite, QLatin1String(d.section), QLatin1String(d.key), v.toString(), 0);
    if (d.cached)
        visCache().insert(QLatin1String(name), v);
}

std::function<void(const ThemeEntries &)> &visThemeReceiver()
{
    static std::function<void(const ThemeEntries &)> r;
    return r;
}

ThemeEntries &visThemeEntries()
{
    static ThemeEntries e;
    return e;
}

}  // namespace

#define QX_VISUAL_INT(Type, Name)                                          \
    Type gAyarOku_##Name() { return Type(visRead(#Name).toLongLong()); }   \
    void gAyarYaz_##Name(Type value) { visWrite(#Name, qint64(value)); }
#define QX_VISUAL_TEXT(Name)                                               \
    QString gAyarOku_##Name() { return visRead(#Name).toString(); }        \
    void gAyarYaz_##Name(QString value) { visWrite(#Name, value); }
#define QX_VISUAL_FLAG(Name)                                               \
    bool gAyarOku_##Name() { return visRead(#Name).toLongLong() != 0; }    \
    void gAyarYaz_##Name(bool value) { visWrite(#Name, qint64(value ? 1 : 0)); }

QX_VISUAL_INT(qint16, CBarVisualTheme)
QX_VISUAL_TEXT(CBarFontName)
QX_VISUAL_INT(qint16, CBarFontSize)
QX_VISUAL_INT(qint16, CBarFontBold)
QX_VISUAL_INT(qint16, DPaneVisualTheme)
QX_VISUAL_INT(qint16, DPaneSplitterStyle)
QX_VISUAL_INT(qint16, PButtonAppearance)
QX_VISUAL_INT(qint16, PButtonFlatStyle)
QX_VISUAL_INT(qint16, PopUpVisualTheme)
QX_VISUAL_INT(qint16, PopUpAnimation)
QX_VISUAL_INT(qint16, PopUpAnimateDelay)
QX_VISUAL_INT(qint16, PopUpShowDelay)
QX_VISUAL_INT(qint16, PopUpTransparency)
QX_VISUAL_INT(qint16, PopUpAllowMove)
QX_VISUAL_INT(qint16, TControlAppearance)
QX_VISUAL_INT(qint16, TControlColor)
QX_VISUAL_INT(qint16, TControlLayout)
QX_VISUAL_INT(qint16, TControlPosition)
QX_VISUAL_FLAG(TControlBoldSelected)
QX_VISUAL_FLAG(TControlOneNoteColor)
QX_VISUAL_INT(qint16, TPanelVisualTheme)
QX_VISUAL_TEXT(TPanelFontName)
QX_VISUAL_INT(qint16, TPanelFontSize)
QX_VISUAL_INT(qint16, TPanelItemLayout)
QX_VISUAL_INT(qint16, TPanelHotTrackStyle)
QX_VISUAL_FLAG(TPanelShortKeys)
QX_VISUAL_FLAG(TPanelShortKeyAlign)
QX_VISUAL_FLAG(TPanelISShortKeyCaption)
QX_VISUAL_INT(qint16, AramaPeriod)
QX_VISUAL_INT(qint32, FormTransparency)
QX_VISUAL_INT(qint32, OnIzlemeTip)
QX_VISUAL_FLAG(OnIzlemeAfterPrintClose)

#undef QX_VISUAL_INT
#undef QX_VISUAL_TEXT
#undef QX_VISUAL_FLAG

void gAyarCacheReset()
{
    visCache().clear();
}

QString themePrefix()
{
    switch (mdldftrbynconst::gf_int_moduleKind()) {
    case 2: return QStringLiteral("ISL");
    case 3: return QStringLiteral("MUH");
    case 4: return QStringLiteral("PRS");
    case 5: return QStringLiteral("SMD");
    case 6: return QStringLiteral("OTO");
    default: return QStringLiteral("QXR");
    }
}

QString themePath()
{
    QString path = MdlReg::RegValue(MdlReg::RegRead, QStringLiteral("Araclar\\Theme"), QStringLiteral("FileName"),
                                    QString(), 0).toString();
    if (path.isEmpty()) {
        path = MdlReg::RegValue(MdlReg::RegRead, QStringLiteral("Araçlar\\Theme"), QStringLiteral("FileName"),
                                QString(), MdlReg::HKEY_LOCAL_MACHINE).toString();
        if (!path.isEmpty())
            MdlReg::RegValue(MdlReg::RegWrite, QStringLiteral("Araclar\\Theme"), QStringLiteral("FileName"), path, 0);
    }
    // Nothing chosen yet: the theme that ships with the program, so that a
    // new installation never opens windows without their chrome.
    if (path.isEmpty())
        path = defaultThemePackage();
    return path;
}

void setThemeReceiver(std::function<void(const ThemeEntries &)> receiver)
{
    visThemeReceiver() = std::move(receiver);
}

const ThemeEntries &themeEntries()
{
    return visThemeEntries();
}

bool Theme_Load(bool showMessage)
{
    QX_TRACE("MdlQuxorGenel", "Theme_Load");
    const QString path = themePath();
    ClsPackage pkg;
    if (path.isEmpty() || !QFileInfo::exists(path) || !pkg.Load(path)) {
        if (showMessage)
            qx::showMessage(QStringLiteral("Tema yüklenemedi!."), QString(), qx::MsgOk, qx::IconExclamation);
        return true;
    }
    const QString prefix = themePrefix();
    ThemeEntries e;
    e.colors = pkg.GetDataAsString(QStringLiteral("GNL_TxtColors"));
    e.measures = pkg.GetDataAsString(prefix + QStringLiteral("_TxtCtlForm"));
    e.formPicture = pkg.GetData(ClsPackage::KindBmp, prefix + QStringLiteral("_BmpCtlForm")).picture;
    e.menuPicture = pkg.GetData(ClsPackage::KindJpeg, prefix + QStringLiteral("_JpgMenuIcons")).picture;
    const char *grid[] = {"GNL_BmpGridFalse", "GNL_BmpGridTrue", "GNL_BmpGridRenksizBilye", "GNL_BmpGridRenksizStok"};
    for (int i = 0; i < 4; ++i)
        e.gridPictures.insert(i + 1, pkg.GetData(ClsPackage::KindBmp, QLatin1String(grid[i])).picture);
    if (prefix == QLatin1String("MUH")) {
        const char *muh[] = {"MUH_BmpGridStok", "MUH_BmpGridFisFT", "MUH_BmpGridFisTF", "MUH_BmpGridFisTT"};
        for (int i = 0; i < 4; ++i)
            e.gridPictures.insert(i + 5, pkg.GetData(ClsPackage::KindBmp, QLatin1String(muh[i])).picture);
    } else if (prefix == QLatin1String("ISL")) {
        e.gridPictures.insert(5, pkg.GetData(ClsPackage::KindBmp, QStringLiteral("ISL_BmpGridStok")).picture);
    }
    visThemeEntries() = e;
    if (visThemeReceiver())
        visThemeReceiver()(visThemeEntries());
    return false;
}

}  // namespace MdlQuxorGenel
