/*
 * Joins the non-empty texts of one page in item order; an index out of range gives an empty
 * string.
 */
#include "reports/engine/PageList.h"

namespace qxr {

QString PageSource::pageText(int index) const
{
    if (index < 0 || index >= count())
        return {};
    QStringList parts;
    for (const PageItem &it : page(index).items)
        if (it.kind == PageItem::Text && !it.text.isEmpty())
            parts << it.text;
    return parts.join(QLatin1Char('\n'));
}

}  // namespace qxr
