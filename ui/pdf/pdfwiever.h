#pragma once
// The PDF viewer control: one PDF inside a host window, with six toolbars,
// a status bar holding the file's path, and the outline bar "dış hat" with
// the document's bookmarks. Every toolbar command runs between
// commandBefore (a host may cancel it) and commandAfter.
//
// Commands 1045 and 1047 are our view's further actions: 1045 toggles "fit
// to page width", 1047 toggles continuous page mode. Cursor mode 1 pans the
// page with the hand, 2 selects. See PdfViewRules for the layout bits.

#include <QtCore/QMap>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPdfDocument;
class QPdfView;
class QScrollArea;
class QStackedWidget;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class pdfwiever : public QWidget
{
    Q_OBJECT
    // For the walks, which read the shown page without linking the library.
    Q_PROPERTY(int currentPage READ currentPage)
    Q_PROPERTY(int pageCount READ pageCount)

public:
    enum Command {
        CmdOpen = 1020, CmdPrint = 1021, CmdZoomIn = 1022, CmdZoomOut = 1023, CmdFitActual = 1025,
        CmdFitPage = 1026, CmdFitWidth = 1027, CmdZoomBox = 1030, CmdFirst = 1031, CmdPrevious = 1033,
        CmdPageBox = 1034, CmdNext = 1035, CmdLast = 1036, CmdSingle = 1037, CmdContinuous = 1038,
        CmdSpacing = 1039, CmdMargins = 1040, CmdSurround = 1042, CmdHand = 1043, CmdSelect = 1044,
        CmdWidthToggle = 1045, CmdOutline = 1046, CmdFlowToggle = 1047, CmdRotateLeft = 1048,
        CmdRotateRight = 1049, CmdSaveCopy = 1055, CmdMail = 1056
    };
    enum Toolbar { TbStandard = 1058, TbPageExplorer = 1059, TbPageLayout = 1060, TbZoom = 1061,
                   TbCursor = 1062, TbRotate = 1063 };
    static constexpr long kErrorCannotOpen = 7001;

    explicit pdfwiever(QWidget *parent = nullptr);
    ~pdfwiever() override;

    // Always 0; the open's code is lastError() (0, 7001, or another failure).
    long fileOpen(const QString &file, const QString &userPassword = QString(),
                  const QString &ownerPassword = QString());
    // Closes the document and shows the fileEmpty placeholder; true when
    // nothing was open or the close went through.
    bool fileClose();
    long lastError() const { return lastError_; }

    // The design values by property name (tbarVisible, SBarVisible, fileEmpty,
    // TBzoomVisible, mailServer, Version, ...); Visible and Customize apply at once.
    QVariant designValue(const QString &name) const;
    void setDesignValue(const QString &name, const QVariant &value);
    // The saved bag (its own keys, mailPassword never in it) and its read.
    QVariantMap writeProperties() const;
    void readProperties(const QVariantMap &bag);
    // In memory only.
    void setMailPassword(const QString &password) { mailPassword_ = password; }
    QString mailPassword() const { return mailPassword_; }

    QString layoutXml() const;
    void layoutApply(const QString &layout);

    float currentDpi() const { return zoom_; }
    void setCurrentDpi(float zoom);
    // manuelZoom: a percent, as the zoom box takes it.
    void setManuelZoom(long percent);
    void manuelZoom(long percent) { setManuelZoom(percent); }
    bool pdfVisible() const;
    void setPdfVisible(bool visible);
    QString sbarPaneFiletext() const;
    void setSbarPaneFiletext(const QString &text);

    // The run of a toolbar command, as a click on it.
    void execute(int id);
    QAction *command(int id) const { return commands_.value(id); }
    QToolBar *toolbar(int id) const { return toolbars_.value(id); }
    QLineEdit *pageBox() const { return pageBox_; }
    QLineEdit *zoomBox() const { return zoomBox_; }
    QTreeWidget *outlineTree() const { return tree_; }
    QDockWidget *outlineBar() const { return outlineBar_; }
    QStatusBar *statusBar() const;
    QPdfView *view() const { return view_; }
    QPdfDocument *document() const { return doc_; }
    QMainWindow *CBar() const { return frame_; }

    // The open document's file ("" when a placeholder or nothing shows).
    QString openFile() const { return openFile_; }
    // The placeholder shown ("" none).
    QString placeholderShown() const { return placeholder_; }
    int currentPage() const { return page_; }
    int pageCount() const { return count_; }
    int rotation() const { return rotation_; }
    int layoutFlags() const { return flags_; }
    int cursorMode() const { return cursor_; }

    // The folder the save-a-copy command used last, shared by every viewer.
    static QString lastSaveFolder();

signals:
    void commandBefore(int id, bool *cancel);
    void commandAfter(int id);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildCommands();
    void applyView();
    void applyToolbars();
    void showPlaceholder(const QString &path);
    void closeShown();
    void loadOutline();
    void viewChanged();
    void afterOpen();
    void run(int id);
    void print();
    void saveCopy();
    void mail();
    void renderRotated();

    QMainWindow *frame_ = nullptr;
    QStackedWidget *stack_ = nullptr;
    QPdfView *view_ = nullptr;
    QScrollArea *rotatedArea_ = nullptr;
    QLabel *rotated_ = nullptr;
    QPdfDocument *doc_ = nullptr;
    QDockWidget *outlineBar_ = nullptr;
    QTreeWidget *tree_ = nullptr;
    QLineEdit *pageBox_ = nullptr, *zoomBox_ = nullptr, *fileBox_ = nullptr;
    QMap<int, QAction *> commands_;
    QMap<int, QToolBar *> toolbars_;
    QVariantMap design_;
    QString mailPassword_;
    QString openFile_, placeholder_, heldLayout_;
    QList<QTreeWidgetItem *> levels_;
    float zoom_ = 72;
    int zoomIndex_ = 0, page_ = 1, count_ = 0, rotation_ = 0, flags_ = 69, cursor_ = 1;
    long lastError_ = 0;
    bool shownOnce_ = false, activated_ = false;
};
