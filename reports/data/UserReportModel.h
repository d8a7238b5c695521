#pragma once
// What the user-defined report designer computes, without windows: the
// catalogue's report types, table trees and fields, the field lists the user
// moves fields between, the join path between two tables of a tree and the
// query built from the chosen fields, the private work database the query
// runs on, the virtual fields with their formulas, the page texts with their
// placeholders, and the report file.
//
// The query is always built here from catalogue rows: a report file names its
// fields by their catalogue keys, and whatever SQL or table it holds besides
// is never run or copied. Result columns are named from the catalogue, so two
// fields of one name from different tables stay apart and no text the user
// typed (a virtual field's name) reaches the SQL.

#include "common/data/DbConnection.h"
#include "common/helpers/ClsItemGenel.h"
#include "common/services/MdlQuxorGenel_Expression.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

// One table of a report type's tree.
struct AgacDugum {
    QString TabloAdi;
    qint32 ParentIndex = 0;
    QString DirectLink;
    QString OzelKosul;
};

// One table of the query.
struct KullanilanTablo {
    qint32 Index = 0;
    QString TabloAdi;
    QString OzelKosul;
};

// A column of a saved report as the file gives it.
struct UserReportColumn {
    QString key;        // catalogue key, or the virtual field's name
    bool virtualField = false;
    QString formula;
    QString caption;
    bool visible = true;
    int width = 0;
};

// A report file's content.
struct UserReportFile {
    QString reportType;
    QList<UserReportColumn> columns;
    QList<QPair<QString, int>> groups;   // column key, order (1 / -1)
    QList<QPair<QString, int>> sortKeys;
    QString header[4], footer[4];        // positions 1 centre, 2 left, 3 right
    QString query;                       // as built when saved; shown, never run
};

class UserReportModel : public MdlQuxorGenel::FonksiyonNesnesi
{
public:
    // The catalogue's `Modül`: "Muhasebe", "İşletme" or "Personel".
    explicit UserReportModel(const QString &moduleName = QStringLiteral("Muhasebe"));
    ~UserReportModel() override;
    UserReportModel(const UserReportModel &) = delete;
    UserReportModel &operator=(const UserReportModel &) = delete;

    QString moduleName() const { return module_; }
    // The catalogue's database (default: the common database of the broker).
    void setCatalogue(qx::DbConnectionPtr cn) { catalogue_ = std::move(cn); }

    // --- report types, tree and field lists -----------------------------------------
    // The distinct report types of the module, in catalogue order.
    QStringList KokTabloDoldur();
    void KokTabloEkle(const QString &type);
    const QList<ClsItemGenel> &reportTypes() const { return types_; }
    // Reads the type's tree and starts the field lists afresh; false when the
    // catalogue cannot be read.
    [[nodiscard]] bool AgacDoldur(const QString &type);
    QString reportType() const { return type_; }
    const QList<AgacDugum> &tree() const { return agac_; }
    void setTree(const QList<AgacDugum> &nodes) { agac_ = nodes; }
    void AlanlariYenile();
    void MevcutAlanlariDoldur();
    void MevcutAlanEkle(const QString &fieldName, const QString &table, const QString &tableCaption,
                        const QString &fieldSql, const QString &lookupTable, const QString &lookupColumn,
                        const QString &lookupLink, const QString &caption, bool visible);
    static void AlanEkle(QList<ClsItemGenel> &collection, const QString &key, const QString &fieldName,
                         const QString &sourceTable, const QString &tableCaption, const QString &fieldSql,
                         const QString &lookupTable, const QString &lookupColumn, const QString &lookupLink,
                         const QString &caption, bool visible, bool isVirtual, const QString &formula);
    // "[" in front and "]" behind where missing, unless the text holds "[" or " AS ".
    static QString bracketed(const QString &text);

    QList<ClsItemGenel> &available() { return mevcut_; }
    QList<ClsItemGenel> &used() { return kullan_; }
    const QList<ClsItemGenel> &available() const { return mevcut_; }
    const QList<ClsItemGenel> &used() const { return kullan_; }
    int availableIndex(const QString &key) const;

    // Moves rows (0-based, in the selection's order) into the report (direction
    // 0) or back (1). Back, a field a virtual field's formula uses stays; its
    // message text is added to *refused. The number of rows moved.
    int MoveSelectedItems(int direction, const QList<int> &rows, QStringList *refused = nullptr);

    // --- join paths and the query --------------------------------------------------
    // Node indexes from 1. The path text ("a-b,b-c"), or an invalid value.
    QVariant YolBul(int source, int target, int cameFrom);
    static void YolEkle(QString &path, int from, int to);
    static void YolKaldir(QString &path);
    QString LinkBul(const QString &edge) const;
    int AgacTablo_Index(const QString &table) const;
    QString AgacTablo_OzelKosul(const QString &table) const;

    void KullanilanTablolariBul();
    void DirectLinks_Olustur();
    void SqlTablolariBul();
    void OzelKosul_AraziDurum_Hallet();
    void KosulSqlOlustur();
    // The whole apply: the steps above, then the query text (with the " · "
    // marker), "" when no field is used.
    QString buildQuery();
    // The query text of the tables and clauses as they stand.
    QString prQuery_str() const;
    const QList<KullanilanTablo> &queryTables() const { return tablolar_; }
    QString linkClause() const { return linkClause_; }
    QString conditionClause() const { return kosul_; }
    // The result column of used field i (0-based): the catalogue column's own
    // name, numbered when an earlier field has it; "K" + position for a virtual
    // field. The grid's filter writes its conditions by these names.
    QString columnName(int i) const;

    // --- the work database -----------------------------------------------------------
    // Copies every table the query names that the work database lacks from the
    // year, common or common definitions database (made on first need). False
    // with the reason when a copy failed.
    [[nodiscard]] bool prTabloKopyala(const QString &query, QString *error = nullptr);
    qx::DbConnectionPtr workDb() const { return work_; }
    QString workDbPath() const { return workPath_; }
    // Deletes the work database; the next need makes a new one.
    void Del_RprMukFile();

    // --- virtual fields ------------------------------------------------------------------
    [[nodiscard]] bool SanalAlan_Ekle(const QString &name, const QString &formula);
    void SanalAlan_ItemEkle(const QString &name, const QString &formula, const QString &caption, bool visible);
    // The row of the field updated, -1 when no virtual field has the name.
    int SanalAlan_Guncelle(QString &name, QString &formula);
    void SanalAlan_Sil(int row);
    QString Sanal_Alanda_Kullanilmissa(int row) const;

    // --- formulas ----------------------------------------------------------------------
    // The value of a used field's column on a row (column 0-based), as the
    // query gave it.
    using RowValue = std::function<QVariant(int column)>;
    // Replaces the references by the row's values.
    QString FormulIsle(const QString &formula, const RowValue &value) const;
    QString FonksiyonHesapla(const QString &name, const QString &arguments) override;
    // The cell of a virtual field: a number, a text or Empty for an empty
    // formula; *failed when the formula cannot be evaluated on this row.
    QVariant evaluateCell(const QString &formula, int rowNumber, const RowValue &value, bool *failed);

    // --- page texts ----------------------------------------------------------------------
    // The five placeholders' values: year and the firm's name, surname, tax
    // office and tax number.
    void TextIsle_BilgiAl();
    void setPlaceholderValues(const QString &year, const QString &name, const QString &surname,
                              const QString &taxOffice, const QString &taxNumber);
    QString TextIsle(const QString &text) const;
    QString header[4], footer[4];

    // --- report files ------------------------------------------------------------------
    // False for an empty name or one holding "\", "/" or "."; *messageKey then
    // names the message.
    [[nodiscard]] static bool validReportName(const QString &name, QString *messageKey = nullptr);
    // The report as it stands: type, used fields, page texts and query (the
    // caller adds widths, groups and sort keys).
    UserReportFile fileContent() const;
    // Written to a temporary name and renamed.
    [[nodiscard]] static bool writeFile(const QString &path, const UserReportFile &file, QString *error = nullptr);
    [[nodiscard]] static bool readFile(const QString &path, UserReportFile *file, QString *error = nullptr);
    // Selects the file's report type and rebuilds the used fields from its
    // columns; columns whose key the catalogue does not offer are left out and
    // listed in *missing.
    [[nodiscard]] bool applyFile(const UserReportFile &file, QStringList *missing = nullptr);

private:
    qx::DbConnectionPtr catalogue() const;
    QString module_;
    qx::DbConnectionPtr catalogue_;
    QList<ClsItemGenel> types_;
    QString type_;
    QList<AgacDugum> agac_;
    QList<ClsItemGenel> mevcut_, kullan_;
    QList<KullanilanTablo> tablolar_;
    QString path_;
    bool found_ = false;
    QString linkClause_, kosul_;
    qx::DbConnectionPtr work_;
    QString workPath_;
    QStringList copied_;
    int sanalRow_ = 0;
    bool fnFailed_ = false;
    QString year_, adi_, soyadi_, vergiDaire_, vergiNo_;
};
