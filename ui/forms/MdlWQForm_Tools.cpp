/*
 * Keeps a process-wide table of tool openers and the calculator's remembered value, and supplies
 * the notes file name and the font map. gAracAl looks in the table first and then tries the two
 * built-in tools, so a registration under a built-in name takes precedence. The calculator value
 * is read from the settings once and then served from memory until gHesMak_Forget drops it.
 */
#include "ui/forms/MdlWQForm_Tools.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MdlReg.h"
#include "ui/forms/FrmWQHesMak.h"
#include "ui/forms/FrmWQNot.h"

#include <QtWidgets/QApplication>

#include <QtCore/QHash>
#include <QtGui/QFontDatabase>
#include <optional>

namespace MdlWQForm {

namespace {
QHash<QString, ToolOpener> &tools()
{
    static QHash<QString, ToolOpener> t;
    return t;
}
// Empty means "not read yet", which keeps it apart from a remembered 0.
std::optional<double> &calcValue()
{
    static std::optional<double> v;
    return v;
}
}  // namespace

// Registering a name again replaces its earlier opener.
void registerTool(const QString &name, ToolOpener opener) { tools().insert(name, std::move(opener)); }
namespace {
// The framework's own tools, which open without a registration.
bool ownTool(const QString &name)
{
    return name == QStringLiteral("Hesap Makinası") || name == QStringLiteral("Not Sayfası");
}
}  // namespace

bool hasTool(const QString &name) { return tools().contains(name) || ownTool(name); }

void gAracAl(const QString &toolName, QObject *grid, bool groupboxVisible, bool pageSort, bool pageReport,
             bool pageGeneral, bool pageColumns, bool pageFonts, bool fontStyleBold)
{
    const auto it = tools().constFind(toolName);
    // A name that is neither registered nor built in is ignored silently; hasTool tells
    // beforehand.
    if (it == tools().cend()) {
        // The framework's own tools open without a registration.
        if (toolName == QStringLiteral("Hesap Makinası"))
            gHesapMakinasi(QApplication::activeWindow());
        else if (toolName == QStringLiteral("Not Sayfası"))
            gNotSayfasi(QApplication::activeWindow());
        return;
    }
    ToolRequest r;
    r.name = toolName;
    r.grid = grid;
    r.groupboxVisible = groupboxVisible;
    r.pageSort = pageSort;
    r.pageReport = pageReport;
    r.pageGeneral = groupboxVisible ? true : pageGeneral;
    r.pageColumns = pageColumns;
    r.pageFonts = pageFonts;
    r.fontStyleBold = fontStyleBold;
    (*it)(r);
}

double gHesMak_Deger()
{
    if (!calcValue()) {
        const QString text = MdlReg::RegValue(MdlReg::RegRead, QStringLiteral("Araclar\\HesapMakinasi"),
                                              QStringLiteral("Deger"), QStringLiteral("0"), 0)
                                 .toString();
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        // Text that is not a number counts as 0, and that 0 is remembered too, so the settings are
        // not read again.
        calcValue() = ok ? v : 0.0;
    }
    return *calcValue();
}

void gHesMak_DegerAta(double value)
{
    calcValue() = value;
    // Fifteen significant digits drop binary rounding noise: 0.1 + 0.2 is stored as "0.3". The
    // value in memory keeps full precision until it is forgotten and read back.
    MdlReg::RegValue(MdlReg::RegWrite, QStringLiteral("Araclar\\HesapMakinasi"), QStringLiteral("Deger"),
                     QString::number(value, 'g', 15).replace(QLatin1Char(','), QLatin1Char('.')), 0);
}

void gHesMak_Forget() { calcValue().reset(); }

QString gNotDosyaAdi() { return mdlQuxorDB::puMukDir_str() + QStringLiteral("quxornot.doc"); }

const QMap<QString, QString> &gFonts()
{
    static QMap<QString, QString> fonts;
    // Filled once, so fonts installed later do not appear; while the map is empty each call tries
    // again.
    if (fonts.isEmpty())
        for (const QString &f : QFontDatabase::families())
            if (!f.isEmpty())
                fonts.insert(f, f);
    return fonts;
}

}  // namespace MdlWQForm
