#pragma once
// The month's timesheets imported from a time-attendance (P.D.K.S.) file of
// an employer: the attendance field definition, the file staged in a
// temporary database (every value bound, days and times checked), the file
// checked against the employees active in the period, then the month's rows
// of the timesheet number rebuilt in one unit, each employee prepared and
// calculated in a nested level of its own. Failures are recorded, never
// raised; the caller shows them.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace qx::formats {
class XmlNode;
}

namespace MdlPersonel {

// One field entry of a text layout: the field code, its column (separated)
// or start (fixed width), and its length (fixed width).
struct PdksAlan {
    QString code;
    int column = 0;
    int length = 0;
};

// The attendance field definition ("PDKS"/"FIELDS"), e.g.
// "Kodu©1©203|000©1®001©3®007©5".
struct PdksTanim {
    QString eslesme = QStringLiteral("Kodu");  // the match field
    int dosyaTipi = 0;                          // 0 XML, 1 text
    QString veriTuru;                           // "301" fixed width, "201".."204" separated
    QList<PdksAlan> alanlar;
};
// The first part alone ("a©b©c") read into `out`; false when it does not hold three items.
[[nodiscard]] bool puPdksTanimIlk(const QString &first, PdksTanim *out);
// The entries of the second part for the layout (2 items each separated, 3
// fixed width); false when an entry has another count or a number is not one.
[[nodiscard]] bool puPdksTanimAlanlar(const QString &second, bool fixedWidth, QList<PdksAlan> *out);
// The stored text of a definition; text layouts carry their entries in order.
QString puPdksTanimMetni(const PdksTanim &t);
// The match fields a definition may name.
const QStringList &puPdksEslesmeAlanlari();

class ClsPdks
{
public:
    using Progress = std::function<void(int value, int maximum, const QString &text)>;
    using Frame = std::function<void(bool visible)>;
    using ErrorShow = std::function<void(const QString &title, const QStringList &messages)>;

    ClsPdks();
    ~ClsPdks();
    ClsPdks(const ClsPdks &) = delete;
    ClsPdks &operator=(const ClsPdks &) = delete;

    void PdksProgressBar(Progress p) { progress_ = std::move(p); }
    void PdksProgressFrame(Frame f) { frame_ = std::move(f); }
    void PdksFileName(const QString &path) { file_ = path; }
    qint16 PdksStatus() const { return status_; }
    // True when the user declined to import an already imported file again.
    bool PdksCancelled() const { return cancelled_; }
    int PdksFileType() const { return fileType_; }
    // The file dialog's filter by the file type.
    QString PdksFileFilter() const;
    // The employer-year database, the period's first and last day numbers
    // and the timesheet number; afterwards PdksStatus tells whether the
    // definition can be used.
    void PdksStart(const ServiceDb::DbRef &database, double firstDay, double lastDay, int puanNo);
    void PdksProcess();
    // Hands the recorded messages and the title to the window layer's show.
    void PdksErrorShow() const;
    void setErrorShow(ErrorShow show) { errorShow_ = std::move(show); }

    const QStringList &messages() const { return messages_; }
    QString messageTitle() const { return title_; }
    // The employees whose timesheet was built (in the order of the file's identifiers).
    const QStringList &built() const { return built_; }

private:
    void record(const QString &text);
    void titled(const QString &title, const QString &text);
    bool ps_xxx_TempFileCreate();
    bool ps_xxx_ContactCheck();
    void ps_xxx_PdksTxtProcess();
    bool ps_xxx_PdksTxtDataRead(QStringList *lines);
    bool ps_xxx_PdksTxtDefFields(bool fixed, QList<PdksAlan> *entries);
    bool ps_xxx_PdksTxtProcessSingle(const QStringList &lines, const QList<PdksAlan> &entries);
    bool ps_xxx_PdksTxtProcessDouble(const QStringList &lines, const QList<PdksAlan> &entries);
    bool pdStaging(const QStringList &lines, const QList<PdksAlan> &entries, bool fixed);
    bool ps_xxx_PdksTxtCheckTableCreate();
    bool ps_xxx_PdksTxtCheckPrs00();
    void ps_xxx_PdksXmlProcess();
    bool ps_xxx_PdksXmlProcess001(const void *root);
    bool ps_xxx_PdksXmlCheckPrs00(const qx::formats::XmlNode &root, int maxDay);
    bool ps_xxx_PdksXmlCheckTableCreate();
    bool ps_xxx_CheckTableCreate(const QString &identifiers);
    bool ps_xxx_PdksCheckPrs01();
    bool ps_xxx_PdksCheckPrs02();
    void ps_xxx_PdksPuantaj();
    QString pf_str_FieldToKod(const QString &value);
    QString activeWhere() const;
    void progress(int value, int maximum, const QString &text) const;

    ServiceDb::Connection cn_;
    bool openedHere_ = false;
    ServiceDb::Connection temp_;
    QString tempPath_;
    double firstDay_ = 0, lastDay_ = 0;
    qint16 year_ = 0, month_ = 0, puanNo_ = 1;
    PdksTanim def_;
    QString second_;
    int fileType_ = 0;
    QString file_;
    QStringList messages_;
    QString title_;
    qint16 status_ = 0;
    bool cancelled_ = false;
    Progress progress_;
    Frame frame_;
    ErrorShow errorShow_;
    QStringList built_;
};

}  // namespace MdlPersonel
