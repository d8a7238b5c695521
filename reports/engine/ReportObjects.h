#pragma once
// The report object model: a report holds pages, data components,
// variables and registered functions; a page holds bands; a band holds
// views. Every object has a name (looked up without regard to case) and a
// position and size in the engine's screen units (pixels at 96 dpi);
// pages measure paper and margins in millimetres.

#include "common/data/DbConnection.h"
#include "reports/engine/PageList.h"
#include "reports/engine/ReportDataSet.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QFont>

#include <functional>
#include <memory>
#include <vector>

namespace qxr {

enum class ObjectKind {
    Report, Page, Band, Memo, CheckBox, Picture, Line, Database, Query, Table, UserData
};

enum class BandKind {
    Title, PageHeader, Header, MasterData, GroupHeader, GroupFooter, Footer, PageFooter, Summary
};

class Report;

class ReportObject
{
public:
    explicit ReportObject(ObjectKind kind, QString name = {}) : name(std::move(name)), kind_(kind) {}
    virtual ~ReportObject() = default;
    ReportObject(const ReportObject &) = delete;
    ReportObject &operator=(const ReportObject &) = delete;

    ObjectKind kind() const { return kind_; }
    // The class name the driver's callers know the object by ("TfrxMemoView", …).
    QString className() const;
    [[nodiscard]] bool isView() const
    {
        return kind_ == ObjectKind::Memo || kind_ == ObjectKind::CheckBox || kind_ == ObjectKind::Picture ||
               kind_ == ObjectKind::Line;
    }

    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;

    ReportObject *parent() const { return parent_; }
    const std::vector<std::unique_ptr<ReportObject>> &children() const { return children_; }
    template <class T>
    T *add(std::unique_ptr<T> child)
    {
        T *raw = child.get();
        child->parent_ = this;
        children_.push_back(std::move(child));
        return raw;
    }
    // Removes and destroys a child; false when it is not one.
    [[nodiscard]] bool remove(ReportObject *child);
    // This object or a descendant of that name (case-insensitive), depth first.
    ReportObject *find(const QString &objectName);

private:
    ObjectKind kind_;
    ReportObject *parent_ = nullptr;
    std::vector<std::unique_ptr<ReportObject>> children_;
};

// A visible object inside a band.
class ReportView : public ReportObject
{
public:
    using ReportObject::ReportObject;
    // Object alignment within the band: 0 none, 1 docked left, 2 docked
    // right, 3 centred, 4 full width.
    int align = 0;
    Frame frame;
    QColor fill;           // invalid: none
    QString dataSetName;   // a data set of the report, by name
    QString dataField;     // a field of that data set
    bool shiftWithPrevious = false;
};

class MemoView : public ReportView
{
public:
    explicit MemoView(QString n = {}) : ReportView(ObjectKind::Memo, std::move(n)) {}
    QString text;
    QFont font{QStringLiteral("DejaVu Sans"), 10};
    QColor color = Qt::black;
    int hAlign = 0;  // 0 left, 1 right, 2 centre, 3 justified
    int vAlign = 0;  // 0 top, 1 bottom, 2 centre
    bool wordWrap = true;
    bool allowHtml = false;  // <b>, <i>, <u> tags drawn on one line; others dropped
    // The text's value is an RTF document (a letter typed in the program),
    // laid out with its paragraphs and fonts; inside it "[Date]" becomes
    // today and "[<data set>.\"<field>\"]" the field of the current row;
    // any other bracketed text stays as typed.
    bool rtf = false;
    bool hideZeros = false;
    // The memo grows with its wrapped text; the band grows with it, and every
    // growing memo of the band takes the band's new height, so rows line up.
    bool stretch = false;
    int formatKind = 0;  // 0 text, 1 numeric, 2 date and time, 3 Boolean
    QString formatText;
};

class CheckBoxView : public ReportView
{
public:
    explicit CheckBoxView(QString n = {}) : ReportView(ObjectKind::CheckBox, std::move(n)) {}
    QString expression;   // used when no data field is bound
    int checkedStyle = 1;
    int uncheckedStyle = 0;
};

class PictureView : public ReportView
{
public:
    explicit PictureView(QString n = {}) : ReportView(ObjectKind::Picture, std::move(n)) {}
    QImage image;
    QString fileName;  // read when the report is prepared and no image is held
    bool keepAspect = true;
};

// A line from the top left to the bottom right corner of its box (a
// horizontal line has height 0, a vertical one width 0).
class LineView : public ReportView
{
public:
    explicit LineView(QString n = {}) : ReportView(ObjectKind::Line, std::move(n)) {}
};

class ReportBand : public ReportObject
{
public:
    ReportBand(BandKind k, QString n = {}) : ReportObject(ObjectKind::Band, std::move(n)), bandKind(k) {}
    BandKind bandKind;
    QString dataSetName;   // master data
    QString condition;     // group header
    bool reprintOnNewPage = false;  // header, group header
    bool startNewPage = false;
    bool printOnFirstPage = true;   // page header and footer
    int rowCount = 0;      // master data without a data set prints this many times
};

class ReportPage : public ReportObject
{
public:
    explicit ReportPage(QString n = {}) : ReportObject(ObjectKind::Page, std::move(n)) {}
    double paperWidth = 210, paperHeight = 297;  // millimetres, portrait
    int orientation = 0;                         // 0 portrait, 1 landscape
    double marginLeft = 10, marginRight = 10, marginTop = 10, marginBottom = 10;
    int columns = 0;
    QSizeF sheetMm() const
    {
        return orientation == 1 ? QSizeF(paperHeight, paperWidth) : QSizeF(paperWidth, paperHeight);
    }
};

class DatabaseComponent : public ReportObject
{
public:
    explicit DatabaseComponent(QString n = {}) : ReportObject(ObjectKind::Database, std::move(n)) {}
    QString connectionString;  // a database path of the data layer
    bool loginPrompt = false;
    bool connected = false;
    // A connection handed over by the caller; without one the component opens
    // its connection text when a data set first needs it.
    qx::DbConnectionPtr connection;
    qx::DbConnectionPtr connect(QString *error);
    void disconnect();

private:
    bool openedHere_ = false;
};

class QueryComponent : public ReportObject
{
public:
    QueryComponent(ObjectKind k, QString n) : ReportObject(k, std::move(n)) {}
    QString databaseName;
    QString sql;        // Query
    QString tableName;  // Table
};

class UserDataComponent : public ReportObject
{
public:
    explicit UserDataComponent(QString n = {}) : ReportObject(ObjectKind::UserData, std::move(n)) {}
    std::shared_ptr<UserDataSet> dataSet = std::make_shared<UserDataSet>(QStringList());
};

struct ReportFunction
{
    QString name;
    QString declaration;
    QString description;
    QString category;
    std::function<QVariant(const QVariantList &args)> call;
};

class Report : public ReportObject
{
public:
    Report() : ReportObject(ObjectKind::Report, QStringLiteral("Report")) {}

    QMap<QString, QVariant> variables;  // keys kept as given; looked up without regard to case
    std::vector<ReportFunction> functions;
    long previewButtons = 0;
    QString languageFile;
    QMap<QString, QString> languageTexts;
    bool printDialog = true;  // the engine's print dialog setting
    // The pages of the last preparation (see ReportEngine::prepare).
    PageList prepared;

    void clear();
    std::vector<ReportPage *> pages() const;
    ReportPage *addPage(const QString &name);

    void setVariable(const QString &name, const QVariant &value);
    [[nodiscard]] bool hasVariable(const QString &name) const;
    QVariant variable(const QString &name) const;

    // Registers a function from its declaration ("function Name(a: String): String");
    // the name is the word after "function"/"procedure" (or the text before "(").
    ReportFunction *addFunction(const QString &declaration, const QString &description,
                                const QString &category = QStringLiteral("WQFunctions"),
                                std::function<QVariant(const QVariantList &)> call = {});
    const ReportFunction *function(const QString &name) const;

    // Data sets attached from outside (user data sets of the caller), by name.
    void attachDataSet(const QString &name, std::shared_ptr<ReportDataSet> ds);
    void detachDataSet(const QString &name);
    // The data set of that name: a query, a table, a user data component or
    // an attached set; nullptr when none.
    std::shared_ptr<ReportDataSet> dataSet(const QString &name);
    QStringList dataSetNames() const;
    // Closes and forgets the query and table sets read so far, so that the
    // next use reads changed SQL or a new connection.
    void resetDataSets();
    // Reads the language resource file (XML elements with a name and a text);
    // a missing file leaves the texts empty. False when the file exists but is no such XML.
    [[nodiscard]] bool loadLanguageFile(const QString &path);

private:
    struct Attached
    {
        QString name;
        std::shared_ptr<ReportDataSet> ds;
    };
    std::vector<Attached> attached_;
    QMap<QString, std::shared_ptr<ReportDataSet>> built_;  // query and table sets, by lower-case name
};

}  // namespace qxr
