#pragma once
// The macro player on Qt WebEngine: a browser with tabs that plays the
// macro lines the web-macro control builds (URL GOTO, TAG with FORM, ATTR,
// CONTENT and EXTRACT, TAB, FRAME, WAIT, CLEAR and the SET lines). Page
// elements are reached through a script of our own, run in a world apart
// from the page's scripts; a file field is filled with the file's bytes.
// Each player has a profile of its own that keeps nothing on disk and
// caches no page, so every macro sees the site as it is.

#include "ui/web/WebMacroPlayer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QTabWidget;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

class WebEngineMacroPlayer : public QWidget, public WebMacroPlayer
{
    Q_OBJECT
public:
    // Failure codes of play (1 is success).
    enum Result {
        Ok = 1,
        ErrSyntax = -910,
        ErrUnknownCommand = -911,
        ErrElementNotFound = -921,
        ErrFrameNotFound = -922,
        ErrTabNotFound = -923,
        ErrFileNotFound = -924,
        ErrPageLoad = -933,
        ErrPageTimeout = -934,
        ErrMacroTimeout = -935,
        ErrScript = -940,
        ErrStopped = -101,
    };

    explicit WebEngineMacroPlayer(QWidget *parent = nullptr);
    ~WebEngineMacroPlayer() override;

    void initialise() override;
    long play(const QString &macro) override;
    QString lastError() const override { return lastError_; }
    QString lastExtract() const override;
    int extractCount() const override { return int(extracts_.size()); }
    QString extract(int number, bool *ok) const override;
    long currentTab() const override;
    long tabCount() const override;
    QString currentTabCaption() const override;
    void stop() override { stopRequested_ = true; }
    void close() override;
    void showAddressBar(bool on) override;
    void showStatusText(bool on) override;
    void showBrowser(bool on) override;
    void enable(bool on) override;
    void setAddressBarText(const QString &text) override;
    QWidget *hostWidget() override { return this; }

    QWebEngineView *view(int tab) const;  // from 1
    QWebEngineProfile *profile() const { return profile_; }
    // A new tab at the end (pages opening a window land here).
    QWebEngineView *openTab();

    // The line split into its command and its NAME=value parameters, the
    // values decoded (<SP>, <BR>, <LF>); false for an empty or comment line.
    struct Line {
        QString command;
        QStringList words;                 // words without "=" (SET's name and value, TAB's verb)
        QList<QPair<QString, QString>> params;
        QString param(const QString &name) const;
        bool hasParam(const QString &name) const;
    };
    static bool parseLine(const QString &text, Line *line);
    static QString decodeValue(const QString &value);

private:
    long runLine(const Line &line);
    long runUrl(const Line &line);
    long runTag(const Line &line);
    long runTab(const Line &line);
    long runFrame(const Line &line);
    long runWait(const Line &line);
    long runClear();
    long runSet(const Line &line);
    long fail(long code, const QString &text);
    QVariant script(QWebEnginePage *page, const QString &source, int timeoutMs, bool *ok);
    [[nodiscard]] bool waitLoaded(QWebEngineView *v, int timeoutMs);
    void pump(int ms);
    int stepMs() const;
    bool macroExpired() const;
    QWebEngineView *current() const;
    void watch(QWebEngineView *v);
    void refreshAddress();

    QWebEngineProfile *profile_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QLineEdit *address_ = nullptr;
    QLabel *status_ = nullptr;
    QString lastError_;
    QStringList extracts_;
    bool stopRequested_ = false;
    bool closed_ = false;
    int frame_ = 0;
    // Settings of the running macro.
    int timeoutPage_ = 30;
    int timeoutMacro_ = -1;
    int timeoutStep_ = -1;
    int lineDelayMs_ = 0;
    bool markObject_ = false;
    QElapsedTimer macroClock_;
};
