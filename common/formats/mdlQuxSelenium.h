#pragma once
// Browser automation of government sites. The automation component is not
// part of this installation: every entry point keeps its arguments, tells the
// user so and returns 0 without doing anything.

#include <QtCore/QString>
#include <QtCore/QStringList>

class QObject;

namespace mdlQuxSelenium {

// The names of the tasks, as the automation scripts know them ("" for an
// unknown task).
QString puQxrTaskName_str(int task);
QString puDfbTaskName_str(int task);
QString puPrsTaskName_str(int task);

int puEdevletQxrSelenium(int task, QObject *callingChrome);
int puEdevletDfbSelenium(int task, QObject *callingChrome);
int puEdevletPrsSelenium(int task, const QStringList &employeeSelection, QObject *callingChrome,
                         const QString &database = QString());
// Task 1 uploads the employment-start file of "_data/_e-giris/", 3 the end
// file of "_data/_e-cikis/"; a missing file is reported first.
int puEdevletPrsUploadSelenium(int task, QObject *callingChrome, const QString &preparedFile = QString());
int puEdevletPrsDownloadPdfSelenium(QObject *callingChrome);

}  // namespace mdlQuxSelenium
