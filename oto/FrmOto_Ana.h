#pragma once
// The office module's main window ("Muhasebe Ofis Otomasyonu"): the modules'
// main window with the office's key table (OtoMenu); the cash check and the
// office's ledger decide which groups work (MenuEnabled); Ctrl+Tab and
// Ctrl+Shift+Tab walk the task panel; a right click on the content area
// opens the chrome's menu; web transfers show their progress in the chrome;
// the column sets of the office's lists and cards are handed out from here.

#include "oto/core/OtoGridSablon.h"
#include "ui/services/ModuleMainWindow.h"

#include <QtCore/QList>

class clsHttpEvents;
namespace qx::formats {
class HttpClient;
}

class FrmOto_Ana : public ModuleMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QString panelCursor READ panelCursor)
public:
    static constexpr int kHelpContext = 5000310;
    // The key the status bar's click runs: the office switch.
    static QString mukellefKey() { return QStringLiteral("OTO_MukSecim"); }

    explicit FrmOto_Ana(QWidget *parent = nullptr);
    ~FrmOto_Ana() override;

    // The cash check (a warning when the working year is past the cash
    // year), "Genel" and "Raporlar" enabled by it, the document item named
    // and enabled by the office's ledger.
    void MenuEnabled();

    // The HTTP object the module's web calls use, so that their progress
    // shows in this window.
    qx::formats::HttpClient *httpObject();
    clsHttpEvents *httpEvents() const { return http_; }

    // Moves the task panel's cursor to the next (previous) usable item and
    // shows it selected; Return runs it. The key under the cursor.
    void panelNavigate(bool forward);
    QString panelCursor() const { return cursor_; }

    // A template grid's columns, the value lists of the common database read.
    QList<OtoGrid::Kolon> sablon(const QString &name) const;

protected:
    bool handleKey(const QString &key) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The petitions' entries are read from their folder at each showing.
    void showEvent(QShowEvent *e) override;

private:
    QStringList panelKeys() const;
    // The cash check's groups on the menu and the panel, after the
    // companion's rights.
    void applyGroups();

    clsHttpEvents *http_ = nullptr;
    QString cursor_;
    bool paraIzni_ = true;
};
