/*
 * Parses JSON from a text or a file and writes it out again; unreadable files, blank text and text
 * that does not parse all give an empty string.
 */
#include "common/formats/mdlJsonData.h"

#include <QtCore/QFile>

#include "common/formats/JsonObject.h"
#include "common/helpers/TextCodec.h"
#include "common/helpers/mdlTracing.h"

namespace mdlJsonData {

QString puJsonFormat_str(const QString &source, bool fromFile, bool compact, const QString &charset)
{
    QX_TRACE("mdlJsonData", "puJsonFormat_str");
    QString text = source;
    if (fromFile) {
        QFile f(source);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The charset matters only for files; an empty one means UTF-8.
        text = qx::decodeText(f.readAll(), charset.isEmpty() ? QStringLiteral("utf-8") : charset);
    }
    qx::formats::JsonObject j;
    if (text.trimmed().isEmpty() || !j.load(text))
        return {};
    return j.toText(compact);
}

}  // namespace mdlJsonData
