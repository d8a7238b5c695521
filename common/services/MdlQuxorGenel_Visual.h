#pragma once
// Per-user look settings (command bars, docking panes, buttons, pop-up
// notices, tab controls, task panel, search delay, window transparency, report
// preview) and the theme package loader. Each setting has a reader with its
// default and a writer with its range rule; most are read from the store
// once per module run and kept.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <functional>

namespace MdlQuxorGenel {

#define QX_VISUAL_SETTING(Type, Name) \
    Type gAyarOku_##Name();           \
    void gAyarYaz_##Name(Type value);

QX_VISUAL_SETTING(qint16, CBarVisualTheme)
QX_VISUAL_SETTING(QString, CBarFontName)
QX_VISUAL_SETTING(qint16, CBarFontSize)
QX_VISUAL_SETTING(qint16, CBarFontBold)
QX_VISUAL_SETTING(qint16, DPaneVisualTheme)
QX_VISUAL_SETTING(qint16, DPaneSplitterStyle)
QX_VISUAL_SETTING(qint16, PButtonAppearance)
QX_VISUAL_SETTING(qint16, PButtonFlatStyle)
QX_VISUAL_SETTING(qint16, PopUpVisualTheme)
QX_VISUAL_SETTING(qint16, PopUpAnimation)
QX_VISUAL_SETTING(qint16, PopUpAnimateDelay)
QX_VISUAL_SETTING(qint16, PopUpShowDelay)
QX_VISUAL_SETTING(qint16, PopUpTransparency)
QX_VISUAL_SETTING(qint16, PopUpAllowMove)
QX_VISUAL_SETTING(qint16, TControlAppearance)
QX_VISUAL_SETTING(qint16, TControlColor)
QX_VISUAL_SETTING(qint16, TControlLayout)
QX_VISUAL_SETTING(qint16, TControlPosition)
QX_VISUAL_SETTING(bool, TControlBoldSelected)
QX_VISUAL_SETTING(bool, TControlOneNoteColor)
QX_VISUAL_SETTING(qint16, TPanelVisualTheme)
QX_VISUAL_SETTING(QString, TPanelFontName)
QX_VISUAL_SETTING(qint16, TPanelFontSize)
QX_VISUAL_SETTING(qint16, TPanelItemLayout)
QX_VISUAL_SETTING(qint16, TPanelHotTrackStyle)
QX_VISUAL_SETTING(bool, TPanelShortKeys)
QX_VISUAL_SETTING(bool, TPanelShortKeyAlign)
QX_VISUAL_SETTING(bool, TPanelISShortKeyCaption)
QX_VISUAL_SETTING(qint16, AramaPeriod)
QX_VISUAL_SETTING(qint32, FormTransparency)
QX_VISUAL_SETTING(qint32, OnIzlemeTip)
QX_VISUAL_SETTING(bool, OnIzlemeAfterPrintClose)

#undef QX_VISUAL_SETTING

// Forgets the cached settings (a new module run reads the store again).
void gAyarCacheReset();

// What a theme package hands out.
struct ThemeEntries {
    QString colors;            // "GNL_TxtColors"
    QString measures;          // prefix + "_TxtCtlForm"
    QImage formPicture;        // prefix + "_BmpCtlForm"
    QImage menuPicture;        // prefix + "_JpgMenuIcons"
    QHash<int, QImage> gridPictures;  // grid pictures 1..8 of the form companion
};

// The package prefix of the running library: "MUH", "ISL", "SMD", "PRS",
// "OTO", or "QXR" for the main program.
QString themePrefix();
// The theme package path: the per-user setting, else the machine-wide value
// (then copied into the per-user setting).
QString themePath();
// The window layer receives the entries (skin, colours, menu icons, grid
// pictures); bound once at start.
void setThemeReceiver(std::function<void(const ThemeEntries &)> receiver);
const ThemeEntries &themeEntries();

// Loads the theme package; true when no theme was loaded (with showMessage,
// after "Tema yüklenemedi!.").
[[nodiscard]] bool Theme_Load(bool showMessage);

}  // namespace MdlQuxorGenel
