#include "ui/forms/clsPrinters.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/frmPrinters.h"

#include <QtCore/QStringList>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QToolButton>

namespace {
const QString kPrinterSection = QStringLiteral("Araclar\\Yazici");
// A typing slip such as "1-2000000000" must not build a list of that size.
constexpr int kMaxRangePages = 100000;

int pageNumberOf(const QString &s)
{
    const QString t = s.trimmed();
    int i = 0;
    while (i < t.size() && t[i].isDigit())
        ++i;
    return t.left(i).toInt();
}
}  // namespace

QString clsPrinters::pageList(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // Ranges leave their place empty and are appended expanded, in order.
    QStringList kept;
    QStringList expanded;
    for (const QString &raw : text.split(QLatin1Char(','))) {
        const QString item = raw.trimmed();
        const int dash = item.indexOf(QLatin1Char('-'));
        if (dash < 0) {
            kept << item;
            continue;
        }
        kept << QString();
        const int from = pageNumberOf(item.left(dash));
        const int to = qMin(pageNumberOf(item.mid(dash + 1)), from + kMaxRangePages - 1);
        for (int p = from; p <= to; ++p)
            expanded << QString::number(p);
    }
    QString list = kept.join(QLatin1Char(','));
    if (!expanded.isEmpty())
        list += QLatin1Char(',') + expanded.join(QLatin1Char(','));
    QString collapsed;
    for (const QChar c : list)
        if (!(c == QLatin1Char(',') && collapsed.endsWith(QLatin1Char(','))))
            collapsed += c;
    collapsed.replace(QLatin1Char(','), QLatin1Char('|'));
    return QLatin1Char('|') + collapsed + QLatin1Char('|');
}

bool clsPrinters::pageChosen(const QString &pages, int page, int currentPage)
{
    if (pages.isEmpty())
        return true;
    if (pages == QLatin1String("{current}"))
        return currentPage <= 0 || page == currentPage;
    return pages.contains(QLatin1Char('|') + QString::number(page) + QLatin1Char('|'));
}

QString clsPrinters::rememberedPrinter(const QString &reportName)
{
    if (reportName.trimmed().isEmpty())
        return QString();
    return MdlReg::RegValue(MdlReg::RegRead, kPrinterSection, reportName, QString(), 0).toString();
}

void clsPrinters::rememberPrinter(const QString &reportName, const QString &printerName)
{
    if (reportName.trimmed().isEmpty() || printerName.isEmpty())
        return;
    MdlReg::RegValue(MdlReg::RegWrite, kPrinterSection, reportName, printerName, 0);
}

bool clsPrinters::showPrinter(int flags, QWidget *owner)
{
    QX_TRACE("clsPrinters", "showPrinter");
    frmPrinters frm(owner ? owner : QApplication::activeWindow());
    QString preset = printerName_;
    if (preset.isEmpty())
        preset = rememberedPrinter(reportName_);
    if (!preset.isEmpty())
        frm.setPrinterName(preset);
    if (flags & NoCopies)
        frm.disableGroup(frm.GroupCopy);
    if (flags & NoCollate)
        frm.setCollateEnabled(false);
    if (flags & NoOutFile)
        frm.cmdOutfile->setEnabled(false);
    if (flags & NoPages)
        frm.disableGroup(frm.GroupPage);
    if (flags & NoPrintMode)
        frm.disableGroup(frm.GroupPrintmode);
    if (flags & NoOther)
        frm.disableGroup(frm.GroupOther);
    execDialog(&frm);
    if (!frm.isOK())
        return false;
    collate_ = frm.collateState() != Qt::Unchecked;
    copies_ = frm.copiesValue();
    pages_ = frm.pageOption() == 1 ? QStringLiteral("{current}") : pageList(frm.pageText());
    if (frm.pageOption() == 0)
        pages_.clear();
    printerName_ = frm.chosenPrinter();
    printMode_ = frm.printModeIndex();
    pageSet_ = frm.pageSetIndex();
    reverseOrder_ = frm.orderIndex() != 0;
    paperSize_ = frm.chosenPaper();
    duplex_ = frm.duplexIndex();
    if (frm.outFile() && frm.cmdOutfile->isEnabled()) {
        qx::FileRequest r;
        r.owner = &frm;
        r.mode = 1;
        r.filter = QStringLiteral("Yazıcı dosyaları(*.prn)|*.prn");
        if (!qx::askFile(r))
            return false;
        fileName_ = r.fileName;
    }
    rememberPrinter(reportName_, printerName_);
    return true;
}

void clsPrinters::bindPrinterSeam()
{
    qx::setPrinterHandler([](qx::PrinterRequest &r) {
        if (r.makeCurrentOnly) {
            // Printing goes by name here, so making one current means finding it.
            for (const frmPrinters::PrinterEntry &e : frmPrinters::systemPrinters())
                if (e.name == r.printerName)
                    return true;
            return false;
        }
        // Without a screen (and no test script) nobody could answer the dialog.
        if (!DialogScript::active() && QGuiApplication::platformName() == QLatin1String("offscreen"))
            return false;
        clsPrinters p;
        p.setPrinterName(r.printerName);
        p.setCopies(r.copies);
        if (!p.showPrinter(r.flags))
            return false;
        r.printerName = p.printerName();
        r.copies = p.copies();
        return true;
    });
}
