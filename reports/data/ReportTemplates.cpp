/*
 * Lists a folder's template files whose names begin with the report name, ignoring case, as paths
 * under that folder.
 */
#include "reports/data/ReportTemplates.h"

#include <QtCore/QDir>

QStringList reportTemplates(const QString &folder, const QString &reportName, bool dmx)
{
    const QDir dir(folder);
    QStringList out;
    const QString dmxEnd = QStringLiteral(".DMX.qxr");
    for (const QString &f : dir.entryList(QDir::Files, QDir::Name)) {
        if (!f.startsWith(reportName, Qt::CaseInsensitive))
            continue;
        const bool isDmx = f.endsWith(dmxEnd, Qt::CaseInsensitive);
        // A ".DMX.qxr" name also ends in ".qxr", so the plain list has to exclude it explicitly.
        if (dmx ? isDmx : (!isDmx && f.endsWith(QStringLiteral(".qxr"), Qt::CaseInsensitive)))
            out << dir.filePath(f);
    }
    return out;
}
