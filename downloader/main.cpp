// quxor_downloader: the updater program the main program starts.
#include "downloader/mdlDownLoader.h"

#include "common/helpers/mdlGetFileVersion.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QStringList>
#include <QtWidgets/QApplication>

QX_FILE_VERSION("01.00.0000");

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quxor_downloader"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    MdlWQForm::bindMessageSeam();
    // The whole command line as one text, as the main program wrote it.
    QStringList args = QApplication::arguments();
    args.removeFirst();
    mdlDownLoader::Main(args.join(QLatin1Char(' ')));
    return 0;
}
