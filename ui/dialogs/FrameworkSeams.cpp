/*
 * Installs the handlers through which other modules reach message boxes, printers, the desktop,
 * the grid's expression evaluator and the template choice. bind() has to run before any of them is
 * needed; its lambdas capture nothing, so they depend on no object's lifetime.
 */
#include "ui/dialogs/FrameworkSeams.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "ui/forms/DesktopSeams.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/clsPrinters.h"
#include "ui/grid/GridJetExpr.h"

#include <QtCore/QDir>

namespace FrameworkSeams {

void bind()
{
    MdlWQForm::bindMessageSeam();
    clsPrinters::bindPrinterSeam();
    DesktopSeams::bindDesktopSeams();
    // Filters and counted conditions of the grids: the grid's own evaluator,
    // never a database.
    qx::setScriptEvaluator([](const QString &expression, QString *error) {
        QString why;
        const QVariant v = gridJetEval(expression, &why);
        if (error)
            *error = why;
        // The error text alone decides: if there is one, the value is dropped for an invalid
        // QVariant.
        return why.isEmpty() ? v : QVariant();
    });
    // Several templates match: the user picks one by name.
    MdlQuxorGenel::setTemplateChoiceHandler([](const QString &folder, const QString &pattern, const QString &title) {
        QStringList names;
        // Cuts only the last extension, so "a.b.txt" is offered as "a.b"; a name without a dot
        // stays whole.
        for (const QString &f : QDir(folder).entryList(QDir::Files, QDir::Name))
            if (qx::likeMatch(f, pattern, qx::LikeSyntax::Vb, true))
                names << f.left(f.lastIndexOf(QLatin1Char('.')));
        if (names.isEmpty())
            return QString();
        const int n = MdlWQForm::gSelectBox(title.isEmpty() ? QStringLiteral("Rapor şablonunu seçiniz") : title, true,
                                            names);
        // The box counts from 1: answer 2 picks names.at(1), and 0 or less gives an empty string,
        // just as no match does.
        return n > 0 ? names.at(n - 1) : QString();
    });
    MdlQuxorGenel::setUserReportHandler([](const MdlQuxorGenel::UserReportRequest &) {
        MdlWQForm::gNotInThisVersion(QStringLiteral("Kullanıcı Tanımlı Rapor"));
    });
}

}  // namespace FrameworkSeams
