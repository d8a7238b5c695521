#include "ui/forms/MdlQuxorForm_Dpane.h"

#include "common/formats/JsonObject.h"
#include "common/formats/MdlQuxorNetwork.h"
#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorForm.h"
#include "ui/forms/DockingPane.h"

#include <QtWidgets/QWidget>

namespace MdlQuxorForm {

namespace {
// MIME Base64: lines of 76 characters.
QString mimeBase64(const QByteArray &bytes)
{
    const QByteArray b = bytes.toBase64();
    QString out;
    for (qsizetype i = 0; i < b.size(); i += 76) {
        if (i)
            out += QStringLiteral("\r\n");
        out += QString::fromLatin1(b.mid(i, 76));
    }
    return out;
}
}  // namespace

QString dpaneRecord(const QString &version, const QString &state)
{
    qx::formats::JsonObject json;
    json.setText(QStringLiteral("dpane.version"), version);
    json.setText(QStringLiteral("dpane.saveStateToString"), mimeBase64(state.toUtf8()));
    return json.toText(true);
}

QString dpaneStateOf(const QString &record, const QString &currentTag)
{
    qx::formats::JsonObject json;
    if (record.isEmpty() || !json.load(record) || !json.isObject())
        return QString();
    QString encoded = json.text(QStringLiteral("dpane.saveStateToString"));
    encoded.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const auto decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    const QString state = QString::fromUtf8(*decoded);
    const QString version = json.text(QStringLiteral("dpane.version"));
    if (version.isEmpty())
        return state;
    // A designed layout newer than the stored one wins.
    return currentTag.compare(version, Qt::CaseSensitive) <= 0 ? state : QString();
}

void gs_xxx_dpaneSave(const QString &section, const QString &valueName, DockingPane *pane)
{
    if (section.isEmpty() || !pane)
        return;
    MdlReg::RegValue(MdlReg::RegWrite, section, valueName, dpaneRecord(pane->tag(), pane->saveStateToString()), 0);
}

QString gf_str_dpaneRead(const QString &section, const QString &valueName, DockingPane *pane)
{
    if (section.isEmpty() || !pane)
        return QString();
    const QString record = MdlReg::RegValue(MdlReg::RegRead, section, valueName, QString(), 0).toString();
    return dpaneStateOf(record, pane->tag());
}

void gFormActivate(QWidget *window)
{
    if (!window || window->objectName() == lastReportedWindow())
        return;
    // The server's window list is a courtesy: without a server the module works on.
    (void)MdlQuxorNetwork::gServerModulBilgiGonder(window->objectName(), window->windowTitle());
    setLastReportedWindow(window->objectName());
}

}  // namespace MdlQuxorForm
