#pragma once
// What the tests ask of the test module plugin besides its entry: its own
// copy of the message box answers from a script, and what the last run did.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

namespace quxor::testing {

class TestModuleProbe
{
public:
    virtual ~TestModuleProbe() = default;
    // From now on the module's message boxes show nothing: they are answered
    // from `answers`, then by their default button.
    virtual void scriptMessages(const QList<int> &answers) = 0;
    // Each shown box as "title|content|type|icons|default button".
    virtual QStringList shownMessages() const = 0;
    // The taxpayer folder name to choose at start ("" chooses none).
    virtual void setTaxpayerChoice(const QString &folderName) = 0;
    // Of the last run: "startResult", "hidden" (window names in the order
    // they were hidden), "userName", "usersDocument", "settingsRoot",
    // "sockActive", "caption" (the status bar of the main window).
    virtual QVariantMap lastRun() const = 0;
};

}  // namespace quxor::testing

#define QuxorTestModuleProbe_iid "org.quxor.testing.TestModuleProbe/1.0"
Q_DECLARE_INTERFACE(quxor::testing::TestModuleProbe, QuxorTestModuleProbe_iid)
