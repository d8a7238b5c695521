/*
 * Runs the first stage of an upgrade at the program's end, with a popup and a wait cursor around
 * it. The stage runs on the calling thread, so the popup has to be painted before it starts and is
 * taken down after it returns.
 */
#include "quxor/MdlQuxorGenel_Guncelleme.h"

#include "quxor/core/UpdaterCommandLine.h"
#include "ui/forms/CtlPopUp.h"

#include "common/helpers/mdlTracing.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>

namespace MdlQuxorGenel {

QString updateNoticeMarkup()
{
    return QStringLiteral(
        "<StackPanel TextBlock.FontFamily='Lucida Console' TextBlock.FontQuality='ClearType' TextBlock.FontSize='14'>"
        "<Border Padding='1'><Border.Background><LinearGradientBrush StartPoint='0, 0' EndPoint='0, 1'>"
        "<GradientStop Color='gray' Offset='0'/><GradientStop Color='white' Offset='0.5'/></LinearGradientBrush>"
        "</Border.Background><TextBlock Foreground='black' HorizontalAlignment='center' FontWeight='Normal' "
        "Margin='1, 0, 0, 0' >güncellemeler denetleniyor...</TextBlock></Border><Border Padding = '3' "
        "BorderBrush='#e3efff' BorderThickness='1, 1, 0, 0'><Border.Background><LinearGradientBrush "
        "StartPoint='0, 0' EndPoint='0,1'><GradientStop Color='gray' Offset='1'/><GradientStop Color='red' "
        "Offset='0'/></LinearGradientBrush></Border.Background></Border></StackPanel>");
}

// Both tests come before the popup, so the notice does not flash up when there is nothing to do. A
// list with even one entry left stops the run, and stage 1 is not started over work that is still
// waiting.
void gDikkatVeGuncelleme(CtlPopUp *popup, const MdlQuxorQux::UpdateSite &site)
{
    QX_TRACE("MdlQuxorGenel", "gDikkatVeGuncelleme");
    if (MdlQuxorQux::puProcessListCount_int(UpdaterCommandLine::processListFile(site.programFolder)) > 0)
        return;
    // Without an upgrade script there is nothing to build a list from.
    if (!QFileInfo::exists(MdlQuxorQux::scriptPath(site)))
        return;
    if (popup) {
        popup->setDefaultLocation(2);
        popup->show(updateNoticeMarkup());
        // Painted before stage 1 holds the thread.
        QCoreApplication::processEvents();
    }
    // Qt stacks override cursors, so this call needs exactly one restore; a return added between
    // the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MdlQuxorQux::puUpgradeProcess01(site);
    QApplication::restoreOverrideCursor();
    if (popup)
        popup->hidden();
}

}  // namespace MdlQuxorGenel
