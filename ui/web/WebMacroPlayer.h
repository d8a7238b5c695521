#pragma once
// What the web-macro control asks of the browser that plays its macros:
// play a macro text (1 is success), the last error and the extracts of the
// last play, the tabs, stop and close, and the look of the browser. The
// control knows nothing else of it, so tests can stand in a player that only
// records what it was given.

#include <QtCore/QString>

class QWidget;

class WebMacroPlayer
{
public:
    virtual ~WebMacroPlayer() = default;

    virtual void initialise() = 0;
    virtual long play(const QString &macro) = 0;
    virtual QString lastError() const = 0;
    // "#EANF#" when the element to extract from was not found, "NODATA" when
    // the last play extracted nothing.
    virtual QString lastExtract() const = 0;
    virtual int extractCount() const = 0;
    // The extract with that number (from 1); ok false when there is none.
    virtual QString extract(int number, bool *ok) const = 0;
    virtual long currentTab() const = 0;
    virtual long tabCount() const = 0;
    virtual QString currentTabCaption() const = 0;
    virtual void stop() = 0;
    virtual void close() = 0;

    virtual void showAddressBar(bool on) = 0;
    virtual void showStatusText(bool on) = 0;
    virtual void showBrowser(bool on) = 0;
    virtual void enable(bool on) = 0;
    virtual void setAddressBarText(const QString &text) = 0;

    // The player's window, which fills the control and takes its focus.
    virtual QWidget *hostWidget() = 0;
};
