#pragma once
// What the start tests share: a temporary installation (settings store,
// program folder, keys) over one fixture data root, and a driver that answers
// the login box with real key events.

#include "testing/TempDirTest.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

class QWidget;

namespace quxor::testing {

class StartFixture : public TempDirTest
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The shared data root (with trailing "/").
    static QString dataRoot();
    QString programFolder() const { return path(QStringLiteral("prog/")); }
    QString usersDocument() const { return programFolder() + QStringLiteral("wqkur.wq"); }

    // Writes the program key with these machine-wide values; an invalid
    // QVariant leaves a value out. A workstation (usage mode 0) also gets the
    // tests' office secret.
    void install(const QVariant &useMode = 1, const QVariant &installDir = QVariant(QStringLiteral("<prog>")),
                 const QVariant &dataSource = QVariant(QStringLiteral("<root>")), int dbCompact = 0);
    // A users document with this server password (upper case as the login keeps it).
    void usersDocumentWithPassword(const QString &password);
};

// Types the text into the widget with key events.
void typeText(QWidget *w, const QString &text);

// Saves a picture of the window under build/screenshots.
void saveScreenshot(QWidget *w, const QString &name);

// Answers the next login box: types the name (when not null), the password
// and its repeat (when asked), and presses Enter; or presses Vazgeç.
struct LoginAnswer {
    QString name;          // null: keep the proposed name
    QString password;
    QString repeat;        // for the first start
    bool cancel = false;
    QString screenshot;    // file name under build/screenshots, when set
    // What was seen.
    bool shown = false;
    bool askedRepeat = false;
    QString proposedName;
};
void answerNextLogin(LoginAnswer *answer);
// An answer that types these texts.
LoginAnswer typedLogin(const QString &name, const QString &password, const QString &repeat = QString());
// Answers scheduled but not used are dropped (each test ends with it).
void dropPendingLoginAnswers();

}  // namespace quxor::testing
