#include "ui/dialogs/MdlWQForm_InputBox.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "ui/dialogs/MdlWQInputBox.h"

#include <QtCore/QDate>
#include <QtCore/QVariantList>

namespace MdlWQForm {

QString gInputBox(const QString &prompt, const QString &winTitle, const QString &defaultText, int kind,
                  const QString &format, bool &cancelled, std::optional<int> helpId)
{
    QX_TRACE("MdlWQForm", "gInputBox");
    using namespace MdlWQInputBox;
    InputXInit(false);
    InputXEnterInLastCol(true);
    InputXCaption(winTitle);
    if (helpId)
        InputXHelpContextID(*helpId);
    const QString key = QStringLiteral("VALUE");
    switch (kind) {
    case 1: {
        const QString text = defaultText.isEmpty() ? QStringLiteral("0") : defaultText;
        bool ok = false;
        const double number = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        InputXElement(prompt, key, ok ? QVariant(number) : QVariant(text), 0, -1, format, 0, false, true, QVariant(),
                      KindNumber);
        break;
    }
    case 2: {
        const QDate d = QDate::fromString(defaultText, QStringLiteral("dd.MM.yyyy"));
        InputXElement(prompt, key, d.isValid() ? QVariant(d) : QVariant(), 0, 4, format, 0, true);
        break;
    }
    case 3:
        InputXElement(prompt, key, defaultText, 0, 1, format, 0, true, true, QVariant(), KindEdit5);
        break;
    case 4:
        InputXElement(prompt, key, defaultText, 0, 1, format, 0, true, true, QVariant(), KindName);
        break;
    default:
        InputXElement(prompt, key, defaultText, 0, 1, format, 0, true);
        break;
    }
    QVariantList values{defaultText};
    if (!InputXResults(values)) {
        cancelled = true;
        return defaultText;
    }
    const QVariant v = values.value(0);
    if (kind == 2) {
        // The card keeps dates as day numbers.
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        bool number = false;
        const double day = v.toDouble(&number);
        if (number)
            return qx::dateOfDayNumber(day).toString(QStringLiteral("dd.MM.yyyy"));
    }
    QString out = v.toString();
    if (kind == 1)
        out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

}  // namespace MdlWQForm
