#pragma once
// One running copy per installation and user: a lock file in the user's
// runtime folder and a local server beside it. A second start finds the lock
// held, asks the first copy to come to the front and ends.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <memory>

class QLockFile;
class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `key` tells installations apart (the settings folder is a good one).
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy; it then listens for later starts.
    // False when another copy holds the lock: that copy has been asked to
    // come to the front.
    bool acquire();
    bool isPrimary() const { return primary_; }
    QString lockPath() const;
    QString serverName() const;

    // The key the program uses: its settings store folder and the user.
    static QString defaultKey();

signals:
    // A later start asked this copy to show its window.
    void raiseRequested();

private:
    void onNewConnection();
    bool askPrimaryToRaise();

    QString key_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer *server_ = nullptr;
    bool primary_ = false;
};
