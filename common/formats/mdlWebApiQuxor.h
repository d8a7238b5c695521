#pragma once
// The operations of the maker's web API: update lists and processes, the
// updater queue, declaration portal posts, e-ledger integrators and the
// outside document service. Each builds a request document (header:
// version, program, module, command, section; parameters) and posts it
// through mdlWebApi. Credentials go enciphered ("_crypto" = 1).

#include <QtCore/QDate>
#include <QtCore/QString>

class clsHttpEvents;

namespace mdlWebApiQuxor {

QString puBackground_str();
int puDownloadList_int(const QString &version, QString &values);
int puDownloadProcess_int(const QString &version, QString &values);
int puDownloaderQueue_int(const QString &command, const QString &beginOrEnd);
int puBeyannameGonder_int(const QString &portalCode, const QString &jsonText, const QString &apiKey, QString &message);
int puEDefterDurum_int(QString &message, const QString &endPoint, const QString &userName, const QString &password,
                       const QString &bookReference, QString &replyData);
int puEDefterGonderIce_int(QString &message, const QString &csvText, const QString &userName, const QString &password,
                           const QString &taxId, const QDate &firstDay, const QDate &lastDay);
int puEDefterGonderUyumsoft_int(QString &message, const QString &endPoint, const QString &csvText,
                                const QString &userName, const QString &password, const QString &taxId,
                                const QDate &firstDay, const QDate &lastDay, QString &replyData);
int puMihsapGetData_int(QString &message, const QString &kind, const QString &title, const QString &userName,
                        const QString &password, const QString &taxOrIdNumber, const QDate &firstDate,
                        const QDate &lastDate, QString &data, clsHttpEvents *events = nullptr);
int puMihsapCommand_int(QString &message, const QString &command, const QString &title, const QString &userName,
                        const QString &password, const QString &taxOrIdNumber, const QString &data,
                        clsHttpEvents *events = nullptr);
int puMihsapSendHesapPlan_int(QString &message, const QString &title, const QString &userName,
                              const QString &password, const QString &taxNumber, const QString &data,
                              QString &replyData);

}  // namespace mdlWebApiQuxor
