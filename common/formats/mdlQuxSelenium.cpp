/*
 * Answers requests for browser automation with a message that the component is not installed, and
 * returns 0. The entry points turn a task number into its script name and pass it to one shared
 * helper, which shows the message. Only the upload entry does more: it can first report that the
 * prepared file is missing.
 */
#include "common/formats/mdlQuxSelenium.h"

#include <QtCore/QFileInfo>

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"

namespace mdlQuxSelenium {

namespace {

// An unknown task arrives as an empty name, and the message then leaves out its second line.
int qsNotInstalled(const QString &task)
{
    QString text = QStringLiteral("Tarayıcı otomasyon bileşeni (quxSelenium) bu bilgisayarda kurulu değil!..");
    if (!task.isEmpty())
        text += QStringLiteral("\r\n") + QStringLiteral("'%1' işlemi yapılamadı.").arg(task);
    qx::showMessage(text, QStringLiteral("e-Devlet"), qx::MsgOk, qx::IconExclamation);
    return 0;
}

}  // namespace

QString puQxrTaskName_str(int task)
{
    QX_TRACE("mdlQuxSelenium", "puQxrTaskName_str");
    static const char *names[] = {"POS", "EARSIV", "ETEBLIGAT"};
    // The bound must match the array length; numbers outside 0 to 2 give an empty name.
    return task >= 0 && task < 3 ? QString::fromLatin1(names[task]) : QString();
}

QString puDfbTaskName_str(int task)
{
    QX_TRACE("mdlQuxSelenium", "puDfbTaskName_str");
    static const char *names[] = {"DEFTERBEYAN_DEFTER",     "DEFTERBEYAN_HESAPOZET",  "DEFTERBEYAN_GIDER",
                                  "DEFTERBEYAN_GELIR",      "DEFTERBEYAN_BYN_DAMGA",  "DEFTERBEYAN_BYN_GECICI",
                                  "DEFTERBEYAN_BYN_KDV1",   "DEFTERBEYAN_BYN_KDV2",   "DEFTERBEYAN_BYN_MUHTASAR"};
    return task >= 0 && task < 9 ? QString::fromLatin1(names[task]) : QString();
}

QString puPrsTaskName_str(int task)
{
    QX_TRACE("mdlQuxSelenium", "puPrsTaskName_str");
    // The numbers have gaps, so this is a switch and not an array; 1 and 3 belong to the upload
    // entry and give an empty name here.
    switch (task) {
    case 0: return QStringLiteral("ISE_GIRIS");
    case 2: return QStringLiteral("ISTEN_CIKIS");
    case 4: return QStringLiteral("SGKISVERENSISTEMI");
    case 5: return QStringLiteral("ISKAZALARI");
    case 7: return QStringLiteral("AYLIK_ISGUCU");
    default: return {};
    }
}

int puEdevletQxrSelenium(int task, QObject *)
{
    QX_TRACE("mdlQuxSelenium", "puEdevletQxrSelenium");
    return qsNotInstalled(puQxrTaskName_str(task));
}

int puEdevletDfbSelenium(int task, QObject *)
{
    QX_TRACE("mdlQuxSelenium", "puEdevletDfbSelenium");
    return qsNotInstalled(puDfbTaskName_str(task));
}

int puEdevletPrsSelenium(int task, const QStringList &, QObject *, const QString &)
{
    QX_TRACE("mdlQuxSelenium", "puEdevletPrsSelenium");
    return qsNotInstalled(puPrsTaskName_str(task));
}

int puEdevletPrsUploadSelenium(int task, QObject *, const QString &preparedFile)
{
    QX_TRACE("mdlQuxSelenium", "puEdevletPrsUploadSelenium");
    // The check applies only when a path was given; an empty path goes straight on to the message
    // about the component. A folder under that name counts as missing, since isFile() is required.
    if ((task == 1 || task == 3) && !preparedFile.isEmpty() && !QFileInfo(preparedFile).isFile()) {
        qx::showMessage(QStringLiteral("xml dosyası bulunamadı.\r\nÖnce xml oluşturulmalı!.."), QStringLiteral("e-Devlet"),
                        qx::MsgOk, qx::IconExclamation);
        return 0;
    }
    return qsNotInstalled(task == 1 ? QStringLiteral("ISE_GIRIS_YUKLE") : QStringLiteral("ISTEN_CIKIS_YUKLE"));
}

int puEdevletPrsDownloadPdfSelenium(QObject *)
{
    QX_TRACE("mdlQuxSelenium", "puEdevletPrsDownloadPdfSelenium");
    return qsNotInstalled(QStringLiteral("PDF_INDIR"));
}

}  // namespace mdlQuxSelenium
