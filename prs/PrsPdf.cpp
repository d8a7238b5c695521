/*
 * Opens the PDF browser modally on the employer's folder and gives it callbacks for changing the
 * employer and finding the folder again.
 */
#include "prs/PrsPdf.h"
#include "prs/PrsWindowKit.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "prs/MdlPersonel_Mukellef.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "ui/pdf/FrmWQPdf.h"

namespace MdlPersonel {

namespace {

QString pdfFolder()
{
    QString p = mdlQuxorDB::puMukPdfDir_str();
    while (p.endsWith(u'/') || p.endsWith(u'\\'))
        p.chop(1);
    return p;
}

}  // namespace

void puPdfOnIzle(QWidget *owner)
{
    FrmWQPdf w(owner, PrsWindowKit::goToModule());
    w.gridVisible = true;
    w.path = pdfFolder();
    w.pattern = QStringLiteral("*.pdf");
    w.FormCaption = QStringLiteral("SGK Onaylı Hizmet Listesi ve Tahakkuk İncele");
    w.workingYear = mdlQuxorDB::puYil_int();
    w.mailFromEmployer = true;
    w.chooseTaxpayer = [] { return gMukSecim(); };
    // The folder is worked out at call time, so after a switch it is the new employer's.
    w.taxpayerPdfFolder = [] { return pdfFolder(); };
    w.load();
    (void)w.runModal();
}

}  // namespace MdlPersonel
