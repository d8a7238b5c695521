/*
 * Supplies the date and number symbols the program works with, checks them, and inspects the web
 * browser and PDF reader through the registry. An override set by setRegionalFormatOverride
 * replaces the built-in Turkish format for later calls until it is cleared. The three bool checks
 * answer true when something is wrong. In the calls to RegApiValue a last argument of 1 goes with
 * a value to store, and 0 with a read.
 */
#include "common/services/MdlQuxorGenel_Regional.h"

#include "common/helpers/mdlTracing.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QRegularExpression>
#include <cmath>
#include <optional>

namespace MdlQuxorGenel {

namespace {

// Empty means no override, so regionalFormat falls back to the Turkish form.
std::optional<RegionalFormat> &regOverride()
{
    static std::optional<RegionalFormat> o;
    return o;
}

// Leading number of a version text ("11.0.1" → 11.0), 0 when none.
double regLeadingNumber(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+(\\.\\d+)?)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

// A 64-bit process has to name the 32-bit registry branch itself; Windows redirects a 32-bit
// process there on a 64-bit system.
QString regBrowserKey()
{
    return sizeof(void *) == 8 ? QStringLiteral("SOFTWARE\\WOW6432Node\\Microsoft\\Internet Explorer")
                               : QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer");
}

}  // namespace

RegionalFormat turkishRegionalFormat()
{
    RegionalFormat f;
    f.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    f.dateSeparator = QStringLiteral(".");
    f.decimalSymbol = QStringLiteral(",");
    f.groupSymbol = QStringLiteral(".");
    f.groupsDigits = true;
    f.fractionDigits = 2;
    return f;
}

RegionalFormat regionalFormat()
{
    // The program writes and reads dates and amounts in its own Turkish form
    // whatever the system locale says: Qt's tr_TR short date is "d.MM.yyyy"
    // and C.UTF-8's "d MMM yyyy", neither of which the program uses.
    if (regOverride())
        return *regOverride();
    return turkishRegionalFormat();
}

void setRegionalFormatOverride(const RegionalFormat &format) { regOverride() = format; }
void clearRegionalFormatOverride() { regOverride().reset(); }

// The separator is taken from the format under test, so "dd/MM/yyyy" with "/" passes, while
// "d.MM.yyyy" fails for its one-digit day. The built-in format passes, so an error can come from
// an override only.
bool Main_DateFormat(bool showMessage)
{
    QX_TRACE("MdlQuxorGenel", "Main_DateFormat");
    const RegionalFormat f = regionalFormat();
    const QString sep = f.dateSeparator;
    const bool ok = f.shortDateFormat.toUpper() ==
                    QStringLiteral("DD") + sep + QStringLiteral("MM") + sep + QStringLiteral("YYYY");
    if (!ok && showMessage) {
        qx::showMessage(QStringLiteral("Bölgesel ayarlarda \nKısa tarih biçimi 'gg.aa.yyyy' Olmalı!.."),
                        QString(), qx::MsgOk, qx::IconCritical);
    }
    return !ok;
}

// With one symbol for both uses, "1.234" could be read as 1234 or as 1.234.
bool Main_NumberFormat(bool showMessage)
{
    QX_TRACE("MdlQuxorGenel", "Main_NumberFormat");
    const RegionalFormat f = regionalFormat();
    const bool bad = f.decimalSymbol == f.groupSymbol;
    if (bad && showMessage) {
        qx::showMessage(QStringLiteral("Bölgesel ayarlarda \nOndalık simgesi ile basamak gruplandırma "
                                       "simgesi\naynı olamaz!.."),
                        QString(), qx::MsgOk, qx::IconCritical);
    }
    return bad;
}

bool gf_bln_TarayiciKontrol(bool showMessage)
{
    QX_TRACE("MdlQuxorGenel", "gf_bln_TarayiciKontrol");
    const QString key = regBrowserKey();
    const QString version = MdlReg::RegApiValue(MdlReg::HKEY_LOCAL_MACHINE, key, QStringLiteral("svcVersion"),
                                                MdlReg::REG_SZ, QVariant(), 0, QString());
    // Two characters are enough for the major version: "11.0.9600" gives "11" and passes, "9.0"
    // gives "9.", which is read as 9 and fails.
    const bool suitable = !version.isEmpty() && regLeadingNumber(version.left(2)) >= 11;
    if (suitable) {
        const QString emu = key + QStringLiteral("\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION");
        const QString exe = QStringLiteral("quxor.exe");
        const QString have = MdlReg::RegApiValue(MdlReg::HKEY_LOCAL_MACHINE, emu, exe, MdlReg::REG_DWORD,
                                                 QVariant(), 0, QString());
        // The value is written in a silent check only, and only when none is there, so an existing
        // setting is kept.
        if (have.isEmpty() && !showMessage) {
            MdlReg::RegApiValue(MdlReg::HKEY_LOCAL_MACHINE, emu, exe, MdlReg::REG_DWORD, qint32(11000), 1);
        }
        return false;
    }
    if (showMessage) {
        qx::MessageRequest r;
        r.title = QStringLiteral("ÜZGÜNÜZ");
        r.icon = qx::IconCritical;
        r.buttons = qx::MsgOk;
        const QString body = APP_message(QStringLiteral("explorer11pach2"));
        const QString footer = APP_message(QStringLiteral("explorer11pach3"));
        r.text = footer.isEmpty() ? body : body + QStringLiteral("\n\n") + footer;
        qx::showMessage(r);
    }
    return true;
}

QString PDFVersion()
{
    const QString v = MdlReg::RegApiValue(MdlReg::HKEY_CLASSES_ROOT, QStringLiteral("AcroExch.FDFDoc\\AcrobatVersion"),
                                          QString(), MdlReg::REG_SZ, QVariant(), 0, QString());
    // PDFState reads "0.0" as major version 0 and answers 255.
    return v.isEmpty() ? QStringLiteral("0.0") : v;
}

qint32 PDFState(qint32 kind)
{
    QX_TRACE("MdlQuxorGenel", "PDFState");
    const QString version = PDFVersion();
    // Only the first two number groups count: "10.1.4" gives 10.1 and rounds to 10.
    const int major = int(std::lround(regLeadingNumber(version)));
    if (major <= 0)
        return 255;
    // Returning here keeps the registry untouched for older readers, whatever kind asks for.
    if (major < 9)
        return 1;
    if (kind == 1 || kind == 2) {
        const bool on = kind == 1;
        QString userKey = QStringLiteral("Software\\Adobe\\Acrobat Reader\\{VER}\\Originals");
        // The key takes the full version text, not the rounded number: "11.0" leads to a branch
        // named 11.0.
        userKey.replace(QStringLiteral("{VER}"), version);
        MdlReg::RegApiValue(MdlReg::HKEY_CURRENT_USER, userKey, QStringLiteral("bBrowserIntegration"),
                            MdlReg::REG_DWORD, qint32(on ? 1 : 0), 1);
        const QString docKey = major <= 10 ? QStringLiteral("AcroExch.Document.7")
                                           : QStringLiteral("AcroExch.Document.11");
        MdlReg::RegApiValue(MdlReg::HKEY_CLASSES_ROOT, docKey, QStringLiteral("EditFlags"), MdlReg::REG_SZ,
                            on ? QStringLiteral("00000001") : QStringLiteral("00000000"), 1);
    }
    return 0;
}

// The "," and "." are fixed signs of the pattern and do not come from the format's symbols; only
// the grouping flag and the digit count matter. The Turkish default gives "#,##0.00", and 0
// fraction digits leave out the point as well.
QString localeNumberFormat()
{
    const RegionalFormat f = regionalFormat();
    QString s = f.groupsDigits ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (f.fractionDigits > 0)
        s += QLatin1Char('.') + QString(f.fractionDigits, QLatin1Char('0'));
    return s;
}

}  // namespace MdlQuxorGenel
