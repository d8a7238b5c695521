#pragma once
// The tools the grids and windows open by name ("Not Sayfası", "Hesap
// Makinası", "Filtre", "Arama", "Alanlar ve Özellikler", "Ön İzleme"), and
// the small shared services beside them. Each tool's dialog registers its
// opener when its library is linked; the calculator and the notes page are
// this library's own and open without one.

#include <QtCore/QMap>
#include <QtCore/QString>
#include <functional>

class QObject;

namespace MdlWQForm {

struct ToolRequest {
    QString name;
    QObject *grid = nullptr;
    bool groupboxVisible = false;
    bool pageSort = true, pageReport = true, pageGeneral = true, pageColumns = true, pageFonts = true;
    bool fontStyleBold = false;
};
using ToolOpener = std::function<void(const ToolRequest &)>;
void registerTool(const QString &name, ToolOpener opener);
bool hasTool(const QString &name);

// Opens a tool for a grid wrapper; "Alanlar ve Özellikler" shows its general
// page whenever the group box is visible.
void gAracAl(const QString &toolName, QObject *grid = nullptr, bool groupboxVisible = false, bool pageSort = true,
             bool pageReport = true, bool pageGeneral = true, bool pageColumns = true, bool pageFonts = true,
             bool fontStyleBold = false);

// The calculator's remembered value ("Araclar\HesapMakinasi", "Deger").
double gHesMak_Deger();
void gHesMak_DegerAta(double value);
void gHesMak_Forget();
// The notes file of the current taxpayer.
QString gNotDosyaAdi();
// Installed font names, each as key and value, sorted.
const QMap<QString, QString> &gFonts();

}  // namespace MdlWQForm
