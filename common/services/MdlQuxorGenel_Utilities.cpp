#include "common/services/MdlQuxorGenel_Utilities.h"

#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Formatters.h"
#include "common/services/MdlQuxorGenel_RunState.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MdlQuxorGenel {

namespace {
QRandomGenerator &plainRandom()
{
    // Seeded once: seeding again per character from the clock repeats the
    // same character for a whole second.
    static QRandomGenerator gen(QRandomGenerator::system()->generate());
    return gen;
}
}  // namespace

QString gsUygulamaHakkinda_str(const QString &folder, const QString &version, bool mainProgram)
{
    QString f = QDir::toNativeSeparators(folder);
    while (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))))
        f.chop(1);
    return (mainProgram ? QStringLiteral("Konum : '") : QStringLiteral("konum : '")) + f + QStringLiteral("'\r\n")
         + (mainProgram ? QStringLiteral("Sürüm : '") : QStringLiteral("sürüm : '")) + version
         + QLatin1Char('\'');
}

void gUygulamaHakkinda()
{
    QX_TRACE("MdlQuxorGenel", "gUygulamaHakkinda");
    qx::showMessage(gsUygulamaHakkinda_str(QCoreApplication::applicationDirPath(), gsAppVersion_str(),
                                           runningModuleKind() == 1),
                    QString(), qx::MsgOk, qx::IconInformation);
}

QString gsRndStr(int length, bool secret)
{
    QString out;
    if (length <= 0)
        return out;
    out.reserve(length);
    QRandomGenerator *gen = secret ? QRandomGenerator::system() : &plainRandom();
    for (int i = 0; i < length; ++i)
        out += QChar(ushort(gen->bounded(255)));
    return out;
}

QString gsFileNamePart_Repair(const QString &text)
{
    static const QString bad = QStringLiteral("/\\.,:;_-@*+()?!'^%&[]=|<>£#½{}€~é$\" ");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!bad.contains(c))
            out += c;
    return out;
}

QString API_ReadUrlFile(const QString &address)
{
    QX_TRACE("MdlQuxorGenel", "API_ReadUrlFile");
    const QString file = mdlTool::FSO_TMPFileName(QStringLiteral(".TMP"));
    if (mdlOlmazsaOlmaz::API_DownloadFile(address, file, true) != 0)
        return QString();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString gsOrtakDosyaHata_markup(const QString &updateAddress)
{
    const QString link = updateAddress.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return QStringLiteral("<StackPanel Margin='4'>"
                          "<TextBlock TextWrapping='Wrap'>Ortak veri dosyanız <Bold>'ortak.wdb'</Bold> ile ilgili bir "
                          "<Run FontWeight='Bold' Foreground='Red'>problem!...</Run> var.</TextBlock>"
                          "<TextBlock TextWrapping='Wrap'>Dosyayı güncelleme sayfamızdan indirebilirsiniz: "
                          "<Hyperlink NavigateUri='%1'>%2</Hyperlink></TextBlock></StackPanel>")
        .arg(link, link);
}

void gsOrtakDosyaHataGoster()
{
    QX_TRACE("MdlQuxorGenel", "gsOrtakDosyaHataGoster");
    const QString address =
        MdlReg::RegValue(MdlReg::RegRead, QStringLiteral("Genel"), QStringLiteral("GuncellemeAdresi"), QString(), 0)
            .toString();
    qx::MessageRequest r;
    r.text = gsOrtakDosyaHata_markup(address);
    r.isMarkup = true;
    r.icon = qx::IconCritical;
    r.source = QStringLiteral("MdlQuxorGenel");
    qx::showMessage(r);
}

namespace {
std::function<void()> &utAddressPage()
{
    static std::function<void()> f;
    return f;
}
}  // namespace

void setAddressPageHandler(std::function<void()> handler) { utAddressPage() = std::move(handler); }

void WEBAdress()
{
    QX_TRACE("MdlQuxorGenel", "WEBAdress");
    const int kind = runningModuleKind();
    if (kind == 1 || kind == 4)
        return;
    if (utAddressPage())
        utAddressPage()();
    else
        qx::showMessage(QStringLiteral("'Adres Bilgileri' bu sürümde bulunmuyor."));
}

QString gf_str_MenuRestore(const QString &menuText, bool &found, const ServiceDb::DbRef &database)
{
    QX_TRACE("MdlQuxorGenel", "gf_str_MenuRestore");
    found = false;
    auto item = [](const QString &caption, const QString &key, const QString &flags) {
        return caption + QLatin1Char(',') + key + QStringLiteral(",,") + flags;
    };
    const QString itemFlags = QStringLiteral("1,0,0,1,1,0,0,");
    // A comma inside a caption or key would shift every later field of the menu text.
    auto clean = [](QString s) { return s.remove(QLatin1Char(',')); };
    QString items = item(QStringLiteral("S.M./S.M.M.M. Bilgileri"), QStringLiteral("SMX"),
                         QStringLiteral("0,0,-1,-1,-1,0,0,"))
                  + item(QStringLiteral("S.M./S.M.M.M. Bilgi İşlemleri"), QStringLiteral("SM_Islem"), itemFlags)
                  + item(QStringLiteral("-"), QStringLiteral("Sep-"), itemFlags);
    bool openedHere = false;
    const ServiceDb::Connection cn = ServiceDb::resolve(database, &openedHere);
    if (cn && cn->isOpen()) {
        const ServiceDb::Rows rs = ServiceDb::query(
            cn, QStringLiteral("SELECT [SM Adı], [SM Soyadı], [SM Kullanıcı Kodu] FROM SMM_Bilgileri"));
        for (const QVariantList &row : rs.rows) {
            const QString caption = clean(row.value(0).toString()) + QLatin1Char(' ') + clean(row.value(1).toString());
            items += item(caption, QStringLiteral("SM") + clean(row.value(2).toString()), itemFlags);
            found = true;
        }
    }
    return items + menuText;
}

void gBellekBosalt()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace MdlQuxorGenel
