#pragma once
// Backups of a single-user installation: the whole "_data" folder or chosen
// taxpayer lists, zipped by the updater program into the backup folder. A
// backup folder that holds the data root, or lies inside the folder to be
// zipped, is refused; a busy updater means the backup was not started.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace MdlQuxorYedek {

enum Result { Started = 0, Refused = 1, NotStarted = 2 };

inline const QString kNoFolder = QStringLiteral("Yedekleme Dizini Belirtilmemiş!");
inline const QString kContainsData = QStringLiteral("Yedekleme dizini veri kaynağını içermemelidir!");
inline const QString kBusy = QStringLiteral("Yedekleme başlatılmadı: güncelleme programı çalışıyor. Daha sonra yeniden deneyiniz.");
inline const QString kStarted = QStringLiteral("Yedekleme başlatıldı. Tamamlandığında ayrıca bildirilecektir.");

// "" when the backup folder may take the backups; otherwise why not (the
// services' folder rule: it holds the data root or lies inside "_data").
QString folderProblem(const QString &backupFolder);
// The user's choice of the backup folder (the services' chooser).
bool gYedekDizinAl();

// <backup>/_Genel/<ddmmyyyy_hhmmss>.zip
QString generalZipName(const QString &backupFolder, const QDateTime &at);
// <backup>/_Mukellef/<MODULE>_<LIST>_<ddmmyyyy_hhmmss>.zip
QString listZipName(const QString &backupFolder, const QString &module, const QString &list, const QDateTime &at);

// The general backup: Started (the updater got it), Refused (message says
// why) or NotStarted (the updater is busy; message says so).
Result puYedekGenel_lng(QString &message, const QString &programFolder);
Result puYedekMukellef_lng(const QString &zipFile, const QString &source, const QString &programFolder,
                           QString *message = nullptr);
// Starts the updater's zip job without waiting; false when it could not start.
bool prZipStart(const QString &zipFile, const QString &source, const QString &programFolder);

// A taxpayer-list folder found under <data root>_data.
struct ListFolder {
    QString module;   // "Muhasebe" …
    QString list;     // the list's name
    QString folder;   // no trailing separator
};
QList<ListFolder> listFolders(const QString &dataRoot);
QString ModulAdi(const QString &folder);
QString ListeAdi(const QString &file);

}  // namespace MdlQuxorYedek
