#include "ui/forms/SkinSlices.h"

QString SkinSlices::builtInMeasures()
{
    return QStringLiteral("5,32,5,32,5,5,5,5,32,5,34,32,34,32,34,32,34,32,32,32,20,32,20,32,20,32,20,32,"
                          "20,32,20,32,20,32,20,32,20,32,20,32,20,32,20,32,6,32,28,32,32,28,14,28,30,32,"
                          "30,32,14,32,90,32,243,32,");
}

void SkinSlices::parse(const QString &measures)
{
    slices_.clear();
    QString number;
    bool hasWidth = false;  // the current slice has its width and waits for its height
    for (const QChar c : measures) {
        if (c != QLatin1Char(',')) {
            number += c;
            continue;
        }
        const int v = number.trimmed().toInt();
        if (hasWidth) {
            slices_.last().setHeight(v);
            hasWidth = false;
        } else {
            const int x = slices_.isEmpty() ? 0 : slices_.last().x() + slices_.last().width();
            slices_.append(QRect(x, 0, v, 0));
            hasWidth = true;
        }
        number.clear();
    }
    parsed_ = true;
}
