#pragma once

#include <QtCore/QString>

namespace mdlJsonData {

// The JSON re-emitted, indented with tabs unless compact; "" when the
// source is not JSON.
QString puJsonFormat_str(const QString &source, bool fromFile = false, bool compact = false,
                         const QString &charset = QStringLiteral("utf-8"));

}  // namespace mdlJsonData
