#pragma once
// The HTTP progress companion of a module main window: it holds the HTTP
// object and re-raises its progress. Web-API transfers post through the
// registered companion, so their progress shows in that window's chrome.

#include <QtCore/QObject>
#include <QtCore/QString>

#include "common/formats/HttpClient.h"

class clsHttpEvents : public QObject
{
    Q_OBJECT
public:
    explicit clsHttpEvents(QObject *parent = nullptr);
    ~clsHttpEvents() override;

    qx::formats::HttpClient *httpObject() { return &http_; }

    // The companion web-API transfers use when the caller names none.
    static void setRegistered(clsHttpEvents *events);
    static clsHttpEvents *registered();

    // Raised by the HTTP object.
    void raiseBegin() { emit BeginReceive(); }
    // Returns true when a receiver asked to abort.
    [[nodiscard]] bool raisePercent(int percent)
    {
        bool abort = false;
        emit PercentDone(percent, &abort);
        return abort;
    }
    void raiseInfo(const QString &name, const QString &value) { emit ProgressInfo(name, value); }
    void raiseEnd(bool success) { emit EndReceive(success); }

signals:
    void BeginReceive();
    // Set *abort to true to stop the transfer.
    void PercentDone(int percent, bool *abort);
    void ProgressInfo(const QString &name, const QString &value);
    void EndReceive(bool success);

private:
    qx::formats::HttpClient http_;
};
