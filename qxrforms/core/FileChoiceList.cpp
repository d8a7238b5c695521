/*
 * Lists the files below a folder whose names match a pattern, shortened for display. Paths are
 * collected and sorted first and cut to names last.
 */
#include "qxrforms/core/FileChoiceList.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>

#include <algorithm>

namespace FileChoiceList {

QStringList names(const QString &folder, const QString &pattern)
{
    QX_TRACE("FileChoiceList", "names");
    if (folder.isEmpty() || !QDir(folder).exists())
        return {};
    const QDir base(folder);
    QStringList paths;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // The pattern is held against the file name alone, so sub-folder names play no part in the
        // match.
        if (qx::likeMatch(f.fileName(), pattern, qx::LikeSyntax::Vb, true))
            paths << base.relativeFilePath(f.filePath());
    }
    // Sorting uses the relative path, so files of one sub-folder stay together.
    std::sort(paths.begin(), paths.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList out;
    out.reserve(paths.size());
    for (const QString &p : paths) {
        const QString name = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
        // "letter.dot.txt" and "letter.txt" both give "letter"; equal names are kept as separate
        // rows. A name without a dot is shown whole.
        out << name.left(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    }
    return out;
}

}  // namespace FileChoiceList
