/*
 * Describes the visual settings as a table of fields, each with a key, a caption, a kind, its
 * choices and a pair of functions that read and write the stored value. build() forms the table
 * once; it holds no values, so readAll() calls the read functions each time and returns what is
 * stored at that moment. writeAll() goes through saveOrder() rather than the table and saves the
 * store once at the end. The key strings tie the parts together: table, save order, format check
 * and the value hash must spell them alike.
 */
#include "quxor/core/VisualSettings.h"

#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_Formatters.h"
#include "common/services/MdlQuxorGenel_Visual.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

namespace VisualSettings {

namespace {

namespace G = MdlQuxorGenel;

// Numbers the names in sequence from `first`: "Üst", "Sol", "Alt", "Sağ" become 0, 1, 2, 3. The
// number is what gets stored, so inserting a name in the middle would change the meaning of values
// already saved.
QList<QPair<int, QString>> named(std::initializer_list<const char *> names, int first = 0)
{
    QList<QPair<int, QString>> out;
    int v = first;
    for (const char *n : names)
        out.append({v++, QString::fromUtf8(n)});
    return out;
}

// For choices whose stored numbers have gaps or whose list order differs from the numeric order;
// both are kept as written.
QList<QPair<int, QString>> pairs(std::initializer_list<std::pair<int, const char *>> items)
{
    QList<QPair<int, QString>> out;
    for (const auto &p : items)
        out.append({p.first, QString::fromUtf8(p.second)});
    return out;
}

// Expands to two arguments of make(), the read and the write function. QX_INT(OnIzlemeTip) pastes
// the name into gAyarOku_OnIzlemeTip and gAyarYaz_OnIzlemeTip, so both accessors must exist under
// the same ending.
#define QX_INT(Name) [] { return QVariant(int(G::gAyarOku_##Name())); }, [](const QVariant &v) { G::gAyarYaz_##Name(v.toInt()); }
#define QX_BOOL(Name) [] { return QVariant(bool(G::gAyarOku_##Name())); }, [](const QVariant &v) { G::gAyarYaz_##Name(v.toBool()); }
// Flags kept as numbers by their accessor: true 1, false 0.
#define QX_FLAG16(Name) [] { return QVariant(G::gAyarOku_##Name() != 0); }, [](const QVariant &v) { G::gAyarYaz_##Name(v.toBool() ? 1 : 0); }

// Leaves the read and write functions empty, which is how readAll() and writeAll() know to pass
// over a heading.
Field sep(const char *key, const char *caption)
{
    Field f;
    f.key = QString::fromUtf8(key);
    f.caption = QString::fromUtf8(caption);
    f.kind = Kind::Separator;
    return f;
}

// The two functions go to the store directly; nothing is read or written while the field is being
// made.
Field make(const char *key, const char *caption, Kind kind, QList<QPair<int, QString>> choices,
           std::function<QVariant()> read, std::function<void(const QVariant &)> write, bool hidden = false)
{
    Field f;
    f.key = QString::fromUtf8(key);
    f.caption = QString::fromUtf8(caption);
    f.kind = kind;
    f.choices = std::move(choices);
    f.read = std::move(read);
    f.write = std::move(write);
    f.hidden = hidden;
    return f;
}

// The order here is that of the list returned by fields(). A new field with a value needs its key
// in saveOrder() as well, or it would be read but not written.
QList<Field> build()
{
    // Stored in milliseconds, in steps of a quarter second: "3/4 Saniye" is 750.
    const auto seconds4 = pairs({{250, "1/4 Saniye"}, {500, "2/4 Saniye"}, {750, "3/4 Saniye"}, {1000, "4/4 Saniye"},
                                 {1250, "5/4 Saniye"}, {1500, "6/4 Saniye"}, {1750, "7/4 Saniye"}, {2000, "8/4 Saniye"}});
    QList<Field> f;
    f << make("Preview", "Ön İzleme", Kind::Choice, pairs({{1, "Standart"}, {2, "Çok Fonksiyonlu"}}), QX_INT(OnIzlemeTip));
    f << make("Preview_AfterPrintClose", "Yazdır Sonrası Kapat", Kind::Flag, {}, QX_BOOL(OnIzlemeAfterPrintClose));
    f << make("Search_WaitingPeriod", "Arama Tuş Aralığı", Kind::Choice, seconds4, QX_INT(AramaPeriod));
    f << sep("Sep0", "Pencere");
    // Has no accessor pair of its own: the value is a file name text kept under Araclar\Theme, and
    // both functions must name the same entry.
    f << make("CtlForm_Tip", "Tipi", Kind::Theme, {},
              [] {
                  const QVariant v = MdlReg::RegValue(MdlReg::RegRead, QStringLiteral("Araclar\\Theme"),
                                                      QStringLiteral("FileName"), QString(), 0);
                  return QVariant(v.toString());
              },
              [](const QVariant &v) {
                  MdlReg::RegValue(MdlReg::RegWrite, QStringLiteral("Araclar\\Theme"), QStringLiteral("FileName"),
                                   v.toString(), 0);
              });
    // Runs from opaque to fully transparent: 255 is no transparency and 0 is complete, so a higher
    // level in the list is a lower number.
    f << make("CtlForm_Transparency", "Pasif Pencere Saydamlığı", Kind::Choice,
              pairs({{255, "(YOK)"}, {225, "1. Seviye"}, {205, "2. Seviye"}, {175, "3. Seviye"}, {155, "4. Seviye"},
                     {125, "5. Seviye"}, {105, "6.Seviye"}, {75, "7. Seviye"}, {55, "8. Seviye"}, {25, "9. Seviye"},
                     {0, "Tam Saydamlık"}}),
              QX_INT(FormTransparency));
    f << sep("Sep1", "Veri Biçimleri");
    // The index picks the format, 1 here and 0 for the tax number below; reading and writing must
    // use the same one.
    f << make("Frmt_TCK", "TC Kimlik No", Kind::Text, {}, [] { return QVariant(G::gNoFormat_str(1)); },
              [](const QVariant &v) { G::gNoFormatYaz(1, v.toString()); });
    f << make("Frmt_VK", "Vergi Kimlik No", Kind::Text, {}, [] { return QVariant(G::gNoFormat_str(0)); },
              [](const QVariant &v) { G::gNoFormatYaz(0, v.toString()); });
    f << sep("Sep2", "Komut Düğmeleri");
    f << make("PButton_FlatStyle", "Düz Yüzey", Kind::Flag, {}, QX_FLAG16(PButtonFlatStyle));
    // Office 2000 is 4 and stands before Office XP, which is 3. The numbers are therefore given
    // one by one; named() would store the two the wrong way round.
    f << make("PButton_Appearance", "Görünüm", Kind::Choice,
              pairs({{0, "Standard"}, {1, "Flat"}, {2, "Ultra Flat"}, {4, "Office 2000"}, {3, "Office XP"},
                     {5, "Office 2003"}, {6, "Office 2007"}}),
              QX_INT(PButtonAppearance));
    f << sep("Sep3", "Taşıyıcı Biçimleri");
    f << make("DPane_VisualTheme", "Görünüm (Theme)", Kind::Choice,
              named({"Theme Default", "Theme Grippered", "Theme Visio", "Theme Office 2003", "Theme Office XP",
                     "Theme Native Windows XP", "Theme Whidbey", "Theme Shortcut Bar 2003", "Theme Explorer",
                     "Theme Office 2007", "Theme Visual Studio 2008", "Theme Word 2007", "Theme Outlook 2007"}),
              QX_INT(DPaneVisualTheme));
    // The numbers jump from 4 to 256 and 512, so the position in the list cannot serve as the
    // value.
    f << make("DPane_SplitterStyle", "Aralık Biçimi", Kind::Choice,
              pairs({{0, "Splitter Flat"}, {1, "Splitter 3D"}, {2, "Splitter Soft 3D"}, {4, "Splitter Gradient"},
                     {256, "Splitter Gripper Office XP"}, {512, "Splitter Gripper Office 2003"}}),
              QX_INT(DPaneSplitterStyle));
    f << sep("Sep4", "Sekme Yapısı");
    f << make("TControl_BoldSelected", "Seçili Sekme Koyu", Kind::Flag, {}, QX_BOOL(TControlBoldSelected));
    f << make("TControl_OneNoteColor", "Sekmeleri Renklendir", Kind::Flag, {}, QX_BOOL(TControlOneNoteColor));
    f << make("TControl_Appearance", "Görünüm", Kind::Choice,
              named({"TabApperance Property Page", "TabApperance Property Page Selected", "TabApperance Property Page Flat",
                     "TabApperance State Buttons", "TabApperance Visual Studio", "TabApperance Flat",
                     "TabApperance Excel", "TabApperance Visio", "TabApperance Visual Studio 2005",
                     "TabApperance Property Page 2003", "TabApperance Property Page 2007",
                     "TabApperance Property Page Access 2007"}),
              QX_INT(TControlAppearance));
    // Each value is a separate power of two, yet the field holds just one of them, not a
    // combination.
    f << make("TControl_Color", "Biçim", Kind::Choice,
              pairs({{1, "TabColor Default"}, {2, "TabColor Visual Studio"}, {4, "TabColor Office 2003"},
                     {8, "TabColor Win XP"}, {16, "TabColor White"}, {32, "TabColor Office 2007"},
                     {64, "TabColor Visual Studio 2005"}, {128, "TabColor Access 2007"}}),
              QX_INT(TControlColor));
    f << make("TControl_Layout", "Planlama (Layout)", Kind::Choice,
              named({"Layout Auto Size", "Layout Size To Fit", "Layout Fixed", "Layout Compressed", "Layout Multi Row",
                     "Layout Rotated"}),
              QX_INT(TControlLayout));
    f << make("TControl_Position", "Konum", Kind::Choice, named({"Üst", "Sol", "Alt", "Sağ"}), QX_INT(TControlPosition));
    f << sep("Sep5", "Görev Paneli");
    // Counts from 1, so "Hot Track Text" is stored as 1 and "Hot Track Item" as 3.
    f << make("TPanel_HotTrackStyle", "Seçili Komut Tipi", Kind::Choice,
              named({"Hot Track Text", "Hot Track Image", "Hot Track Item"}, 1), QX_INT(TPanelHotTrackStyle));
    // Only 2 and 3 are offered; a stored value outside them has no matching caption in this list.
    f << make("TPanel_ItemLayout", "Planlama (Layout)", Kind::Choice,
              pairs({{2, "Yazı Resmin Yanında"}, {3, "Yazı Resmin Altında"}}), QX_INT(TPanelItemLayout));
    f << make("TPanel_VisualTheme", "Görünüm (Theme)", Kind::Choice,
              named({"Theme Office 2000", "Theme Office 2003", "Theme Native Windows XP", "Theme Office 2000 Plain",
                     "Theme Office XP Plain", "Theme Office 2003 Plain", "Theme Native Windows XP Plain",
                     "Theme Toolbox", "Theme Toolbox Whidbey", "Theme Listview", "Theme Listview Office 2003",
                     "Theme Listview Office XP", "Theme Shortcut Bar Office 2003", "Theme Office 2007"}),
              QX_INT(TPanelVisualTheme));
    f << make("TPanel_ShortKeys", "Kısayol Aktif", Kind::Flag, {}, QX_BOOL(TPanelShortKeys));
    f << make("TPanel_ISShortKeyCaption", "Kısayol Görünüm", Kind::Flag, {}, QX_BOOL(TPanelISShortKeyCaption));
    // The accessor keeps a yes/no value while the list needs numbers: true reads as 1, "Sağda",
    // and any number but 0 is written as true.
    f << make("TPanel_ShortKeyAlign", "Kısayol Konumu", Kind::Choice, pairs({{0, "Solda"}, {1, "Sağda"}}),
              [] { return QVariant(G::gAyarOku_TPanelShortKeyAlign() ? 1 : 0); },
              [](const QVariant &v) { G::gAyarYaz_TPanelShortKeyAlign(v.toInt() != 0); });
    f << sep("Sep6", "Durum/Görev Çubuğu");
    f << make("CBar_VisualTheme", "Görünüm (Theme)", Kind::Choice,
              named({"Theme Office 2000", "Theme Office XP", "Theme Office 2003", "Theme Native Windows XP",
                     "Theme Whidbey", "Theme Office 2007", "Theme Ribbon", "Theme Visual Studio 2008"}),
              QX_INT(CBarVisualTheme));
    // The dots are part of the key and do not split it; lookups compare the whole text.
    f << make("CBar_Options.Font.Name", "Yazı Tipi", Kind::Font, {}, [] { return QVariant(G::gAyarOku_CBarFontName()); },
              [](const QVariant &v) { G::gAyarYaz_CBarFontName(v.toString()); });
    f << make("CBar_Options.Font.Size", "Yazı Boyutu", Kind::Choice,
              pairs({{8, "8"}, {9, "9"}, {10, "10"}, {11, "11"}, {12, "12"}}), QX_INT(CBarFontSize));
    f << make("CBar_Options.Font.Bold", "Yazı Koyu", Kind::Flag, {}, QX_FLAG16(CBarFontBold));
    f << sep("Sep7", "Bilgilendirme Penceresi");
    // The last argument marks the field as hidden. It still takes part in readAll() and
    // writeAll(), so its value is carried along with the others.
    f << make("PopUp_VisualTheme", "Görünüm (Theme)", Kind::Choice,
              named({"Theme Office 2000", "Theme Office XP", "Theme Office 2003", "Theme MSN", "Theme Office 2007",
                     "Theme Blue"}),
              QX_INT(PopUpVisualTheme), true);
    f << make("PopUp_Animation", "Animasyon", Kind::Choice, named({"Yok", "Solma", "Kayma", "Açılma"}),
              QX_INT(PopUpAnimation));
    // 0 stands for no animation time here, whereas in the show delay below 0 means without a time
    // limit.
    f << make("PopUp_AnimateDelay", "Animasyon Süresi", Kind::Choice,
              pairs({{0, "( YOK )"}, {250, "1/4 Saniye"}, {500, "1/2 Saniye"}, {1000, "1 Saniye"}, {2000, "2 Saniye"},
                     {3000, "3 Saniye"}}),
              QX_INT(PopUpAnimateDelay));
    f << make("PopUp_ShowDelay", "Görünme Süresi", Kind::Choice,
              pairs({{0, "Süresiz"}, {1000, "1 Saniye"}, {2000, "2 Saniye"}, {3000, "3 Saniye"}, {4000, "4 Saniye"},
                     {5000, "5 Saniye"}}),
              QX_INT(PopUpShowDelay));
    f << make("PopUp_AllowMove", "Taşınabilir", Kind::Flag, {}, QX_FLAG16(PopUpAllowMove));
    // The same scale as the window transparency, but the list ends at 125, so the popup cannot be
    // made nearly invisible from here.
    f << make("PopUp_Transparency", "Saydamlık", Kind::Choice,
              pairs({{255, "(YOK)"}, {225, "1. Seviye"}, {205, "2. Seviye"}, {175, "3 Seviye"}, {155, "4 Seviye"},
                     {125, "5 Seviye"}}),
              QX_INT(PopUpTransparency));
    return f;
}

#undef QX_INT
#undef QX_BOOL
#undef QX_FLAG16

}  // namespace

const QList<Field> &fields()
{
    // Built at the first call and kept until the program ends, so references and the pointers from
    // field() stay valid.
    static const QList<Field> f = build();
    return f;
}

// Compares keys exactly, including letter case. Headings are found too, so a caller must test read
// and write before using them; an unknown key gives null.
const Field *field(const QString &key)
{
    for (const Field &f : fields())
        if (f.key == key)
            return &f;
    return nullptr;
}

// Differs from the table order: the window transparency comes before the search interval, and the
// theme file, second in its group's place in the table, is written last. Headings are left out
// because they hold no value.
QStringList saveOrder()
{
    return {QStringLiteral("Preview"), QStringLiteral("Preview_AfterPrintClose"), QStringLiteral("CtlForm_Transparency"),
            QStringLiteral("Search_WaitingPeriod"), QStringLiteral("Frmt_TCK"), QStringLiteral("Frmt_VK"),
            QStringLiteral("PButton_FlatStyle"), QStringLiteral("PButton_Appearance"), QStringLiteral("DPane_VisualTheme"),
            QStringLiteral("DPane_SplitterStyle"), QStringLiteral("TControl_BoldSelected"),
            QStringLiteral("TControl_OneNoteColor"), QStringLiteral("TControl_Appearance"), QStringLiteral("TControl_Color"),
            QStringLiteral("TControl_Layout"), QStringLiteral("TControl_Position"), QStringLiteral("TPanel_HotTrackStyle"),
            QStringLiteral("TPanel_ItemLayout"), QStringLiteral("TPanel_VisualTheme"), QStringLiteral("TPanel_ShortKeys"),
            QStringLiteral("TPanel_ISShortKeyCaption"), QStringLiteral("TPanel_ShortKeyAlign"),
            QStringLiteral("CBar_VisualTheme"), QStringLiteral("CBar_Options.Font.Name"),
            QStringLiteral("CBar_Options.Font.Size"), QStringLiteral("CBar_Options.Font.Bold"),
            QStringLiteral("PopUp_VisualTheme"), QStringLiteral("PopUp_Animation"), QStringLiteral("PopUp_AnimateDelay"),
            QStringLiteral("PopUp_ShowDelay"), QStringLiteral("PopUp_AllowMove"), QStringLiteral("PopUp_Transparency"),
            QStringLiteral("CtlForm_Tip")};
}

// The hash has one entry for each field with a read function, hidden ones included, and can be
// changed and given back to writeAll().
QHash<QString, QVariant> readAll()
{
    QHash<QString, QVariant> out;
    for (const Field &f : fields())
        if (f.read)
            out.insert(f.key, f.read());
    return out;
}

void writeAll(const QHash<QString, QVariant> &values)
{
    for (const QString &key : saveOrder()) {
        const Field *f = field(key);
        // A key absent from the hash leaves its stored value alone, so a partial set can be
        // written. A key that is present is written even when its value is empty; for a number
        // field that means 0.
        if (f && f->write && values.contains(key))
            f->write(values.value(key));
    }
    // Saved once after all the writes rather than per field, and also when no value was written.
    MdlReg::RegXmlSave();
}

bool formatKeyAllowed(QChar c)
{
    // Character 8 is Backspace, let through so that typing can be corrected. The 0 is the digit
    // placeholder; the other digits are refused.
    return c == QChar(8) || QStringLiteral(" ()-0[]_").contains(c);
}

// Returns "" when the format is acceptable, which includes every key other than the two number
// formats. writeAll() does not run this check itself.
QString formatCheck(const QString &key, const QString &value)
{
    int need = 0;
    if (key == QLatin1String("Frmt_VK"))
        need = 10;
    else if (key == QLatin1String("Frmt_TCK"))
        need = 11;
    else
        return QString();
    // Only the zeros count, not the separators: "000 000 00 00" has 10 and passes as Frmt_VK, but
    // as Frmt_TCK it gives the message asking for 11.
    if (mdlTool::TextCountChar(value, QStringLiteral("0")) == need)
        return QString();
    return QString::number(need) + QStringLiteral(" Adet '0' olmalıdır!..");
}

// Pairs each package's full path with its short name, sorted by file name. A missing theme folder
// gives an empty list.
QList<QPair<QString, QString>> themePackages(const QString &programFolder)
{
    QList<QPair<QString, QString>> out;
    QDir dir(QDir(programFolder).filePath(QStringLiteral("theme")));
    const QStringList files = dir.entryList({QStringLiteral("theme_quxor.*.wqp")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        // "theme_quxor.Blue.wqp" splits into three parts and yields "Blue". With further dots, as
        // in "theme_quxor.Blue.Dark.wqp", the name is still just "Blue".
        const QStringList parts = name.split(QLatin1Char('.'));
        out.append({dir.filePath(name), parts.size() > 1 ? parts.at(1) : QString()});
    }
    return out;
}

}  // namespace VisualSettings
