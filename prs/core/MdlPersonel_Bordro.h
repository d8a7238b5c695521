#pragma once
// The payroll register's data: which tables it reads, how they are joined,
// its columns and the items of its printed header and footer are rows of
// four design tables of the common database. They are turned into a work
// database holding one table `Bordro`, rebuilt when the employer or the
// months change; the saved grid layout lives per employer (special design)
// or in common, the header and footer choice in the common definitions.
// The grid half (prs/clsPrsBordro) binds a grid to it.

#include "common/data/DbConnection.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace MdlPersonel {

// 1 employer-based register ("isvrn"), 2 employee-based ("isci").
QString bordroTypeWord(int type);

struct BordroTablo {
    QString path, name, alias, linkType, link, where, tableOrder;
};

struct BordroAlan {
    QString formula, ref, caption, format, tag;
    int aggFunction = 0, clmnType = 0, sortType = 1, textAlign = 0, group = 0;
    bool visible = true;
};

struct BordroHfItem {
    QString key, formula, caption, prefix;
};

// The six page positions in the order the window lists them.
const QStringList &bordroHfPositions();

// The extra payment or deduction a column caption names ("EkOdeme_03"):
// kind 1 payment, 2 deduction, 0 neither; `nn` its slot.
int bordroEkKolon(const QString &caption, int *nn);

class PrsBordroData
{
public:
    PrsBordroData() = default;
    ~PrsBordroData();
    PrsBordroData(const PrsBordroData &) = delete;
    PrsBordroData &operator=(const PrsBordroData &) = delete;

    // Reads the type's design rows (common database) and the header and
    // footer items; false with the Turkish reason.
    [[nodiscard]] bool puInit(int type, bool alwaysCommon, QString *error);

    int bordroType() const { return type_; }
    QString typeWord() const { return bordroTypeWord(type_); }
    const QList<BordroTablo> &tables() const { return tables_; }
    const QList<BordroAlan> &fields() const { return fields_; }

    // 1 special (the employer's year file), 2 common; 0 means 2.
    int pupLayoutLocation() const { return location_; }
    void setPupLayoutLocation(int location) { location_ = location == 1 ? 1 : 2; }
    // A different month list marks the data changed.
    void setPupMonths(const QList<int> &months);
    QString pupMonths() const { return months_; }
    bool monthsChanged() const { return monthsChanged_; }
    int pupYear() const { return year_; }
    void setPupYear(int year) { year_ = year; }
    QString pupPrsKod() const { return prsKod_; }
    void setPupPrsKod(const QString &code) { prsKod_ = code; }

    // "{prsKod_str}" the code as a SQL text, "{months_str}" the months,
    // "{year_int}" the year.
    QString placeholders(const QString &text) const;
    // "formula AS ref, …" and the join of the design rows, built once.
    QString fieldList();
    QString join();
    // "SELECT * FROM Bordro WHERE … · ORDER BY …", placeholders replaced.
    QString prSqlRead_str() const;

    // First build: the common source tables, then the employer switch.
    // `applyLayout` tells the grid half to apply the saved layout.
    [[nodiscard]] bool puStart(const qx::DbConnectionPtr &employer, bool *applyLayout, QString *error);
    // A later change of employer, year or months.
    [[nodiscard]] bool puRefresh(const qx::DbConnectionPtr &employer, bool *applyLayout, QString *error);
    // Copies the type's tables of the employer file (true) or the common ones.
    [[nodiscard]] bool prTables_bln(bool employerFile, QString *error);
    [[nodiscard]] bool prTable_bln(const BordroTablo &t, QString *error);
    // Drops and creates `Bordro` from the design's SQL.
    [[nodiscard]] bool rebuild(QString *error);
    int rebuildCount() const { return rebuilds_; }

    qx::DbConnectionPtr employer() const { return employer_; }
    qx::DbConnectionPtr temp() const { return temp_; }
    QString tempPath() const { return tempPath_; }
    // Closes the work database and deletes it.
    void puTempDbClose();

    // The location a connection's saved layout gives: 1 when it holds a
    // markup layout (and the common one is not forced), else 2.
    int locationOf(const qx::DbConnectionPtr &employer);
    // The connection of a location: the employer's year file or the common
    // definitions database.
    qx::DbConnectionPtr layoutConnection(int location) const;
    // op 0 delete, 1 read (default `value`), 2 write, in one transaction on `cn`.
    QVariant prLYTvalue_var(int op, const qx::DbConnectionPtr &cn, const QVariant &value, bool *ok = nullptr) const;
    QString layoutKey() const { return QStringLiteral("bordro_layout_") + typeWord(); }

    // Header and footer: the item keys chosen for a position (default the
    // design's), stored in the common definitions database.
    QStringList hfKeys(const QString &position) const;
    [[nodiscard]] bool puSetHFcontent(const QString &position, const QStringList &keys);
    // "fld_bln_checkedæ;fld_str_captionæ;fld_str_keyæ" rows of every item.
    QString puHFitems_csv(const QString &position) const;
    // The printed text of a position from the work database.
    QString hfText(const QString &position) const;
    // 360 twips a line of the tallest text (the footer one line more).
    static int headerTwips(const QStringList &texts);
    static int footerTwips(const QStringList &texts);
    const QList<BordroHfItem> &HFitems() const { return hfItems_; }
    const QHash<QString, QString> &HFdefaults() const { return hfDefaults_; }

    // The employer's extra payment (kind 1) or deduction (2) of slot NN:
    // its name when applied, else "Tanımsız_NN".
    [[nodiscard]] bool readEkler(QString *error);
    QString ekName(int kind, int nn, bool *applied = nullptr) const;

private:
    [[nodiscard]] bool employerSwitch(const qx::DbConnectionPtr &employer, bool first, bool *applyLayout, QString *error);
    [[nodiscard]] bool ensureTemp(QString *error);

    int type_ = 1;
    bool alwaysCommon_ = false;
    int location_ = 2;
    int year_ = 0;
    QString months_;
    bool monthsChanged_ = false;
    QString prsKod_;
    QList<BordroTablo> tables_;
    QList<BordroAlan> fields_;
    QList<BordroHfItem> hfItems_;
    QHash<QString, QString> hfDefaults_;
    QString fieldList_, join_;
    bool built_ = false;
    qx::DbConnectionPtr employer_;
    QString employerText_;
    qx::DbConnectionPtr temp_;
    QString tempPath_;
    int rebuilds_ = 0;
    struct Ek {
        QString name;
        bool applied = false;
    };
    QHash<int, Ek> ekOdeme_, ekKesinti_;
};

}  // namespace MdlPersonel
