#pragma once
// Template files of the engine: the object model as XML (extension ".qxr").
// The README's "Report templates" section documents the format.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace qxr {

class Report;

class ReportTemplate
{
public:
    // Replaces the report's content by the template. False with a Turkish
    // reason (line and column) when the text is no template; the report is
    // then left cleared.
    [[nodiscard]] static bool read(Report &report, const QByteArray &xml, QString *error = nullptr);
    [[nodiscard]] static bool load(Report &report, const QString &path, QString *error = nullptr);
    static QByteArray write(const Report &report);
    // Written to a temporary name beside the target and renamed.
    [[nodiscard]] static bool save(const Report &report, const QString &path, QString *error = nullptr);
};

}  // namespace qxr
