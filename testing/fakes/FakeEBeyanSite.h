#pragma once
// A small stand-in for the tax authority's e-declaration site on 127.0.0.1:
// the home page whose "Giriş" image opens the login form in a new window,
// the login form, the pages behind the login (each with the secure-logout
// label), the package-sending page with its upload form in a frame, the
// check button and the result link, the searches, the logout and the
// announcements. It records the logins and the uploaded files.

#include "testing/fakes/FakeHttpService.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>

namespace quxor::testing {

class FakeEBeyanSite
{
public:
    struct Login {
        QString user, password, secondPassword;  // username, password2, password1
        bool accepted = false;
    };
    struct Upload {
        QString fieldName, fileName;
        QByteArray bytes;
    };

    FakeEBeyanSite(const QString &user, const QString &password, const QString &secondPassword);
    bool start();
    // The site's home address, ending in "/".
    QString home() const;

    bool loggedIn() const;
    // The site ends the session by itself.
    void endSession();
    QList<Login> logins() const;
    QList<Upload> uploads() const;
    // Paths asked for, in order (without the query).
    QStringList visited() const;
    int checksPressed() const;

    FakeHttpService &http() { return http_; }

private:
    FakeReply page(const FakeRequest &r, const QByteArray &title, const QByteArray &body, bool needsLogin);
    bool hasSession(const FakeRequest &r) const;

    FakeHttpService http_;
    QString user_, password_, second_;
    mutable QMutex mutex_;
    QByteArray session_;
    int sessions_ = 0;
    QList<Login> logins_;
    QList<Upload> uploads_;
    QStringList visited_;
    int checks_ = 0;
};

}  // namespace quxor::testing
