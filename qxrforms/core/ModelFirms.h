#pragma once
// Model firms of the general ledger: folders below
// "<data root>_data/_muhasebe/_muhkaynak/" that hold "listeadi.hsp" (the
// display name) and the template year file "xxxxmuh.wdb" a new taxpayer
// starts from. The program ships the uniform chart of accounts as one; it is
// put in place when an office has no model firm yet.

#include <QtCore/QList>
#include <QtCore/QString>

namespace ModelFirms {

struct Model {
    QString name;   // display name (CR, LF and double quotes removed)
    QString path;   // the model's folder, without a trailing separator
};

// The root folder of the model firms, with a trailing "/".
QString root();

// Every model firm below the root at any depth, in the order found (name
// order per folder, sub-folders after the folder's own file).
QList<Model> list();

// The template year file of a model folder ("" when it has none); the name
// is matched without regard to letter case.
QString templateOf(const QString &modelFolder);

// True when the folder lies inside the root (the only place a template is
// taken from).
[[nodiscard]] bool isInsideRoot(const QString &modelFolder);

// Puts the shipped model firms in place under the root when the root holds
// no model firm at all. Their charts come from the common database's
// uniform chart (MUH_Hesap_BA_Karakter). False with the reason on a fault;
// nothing half made stays behind.
[[nodiscard]] bool ensureShipped(QString *error = nullptr);

// Makes one model firm from a display name and chart rows (code, name) in
// <root><folder>/; refused when the folder exists.
[[nodiscard]] bool create(const QString &folder, const QString &displayName, const QList<QPair<QString, QString>> &chart,
            QString *error = nullptr);

// The check of a new model firm's folder name: "" when it is one plain
// folder name (no separators, "..", characters a file name cannot hold,
// leading or trailing blanks), else the user's text.
QString folderError(const QString &folder);

// True when <root><folder> is taken: the folder exists, on disk or as a
// folder of databases, or one of the root's folders has that name in
// another letter case (the data folder may live on a case-blind disk).
[[nodiscard]] bool folderTaken(const QString &folder);

// A new model firm <root><folder>/ from the model in `sourceFolder`: its
// database copied as "XXXXmuh.wdb", then "listeAdi.HSP" with the display
// name between double quotes. Refused with "Aynı İsimde Bir Model Firma
// Var!" for a taken name; on any failure the new folder is removed, so a
// half-made model is never listed.
[[nodiscard]] bool createFrom(const QString &folder, const QString &displayName, const QString &sourceFolder,
                QString *error = nullptr);

// Moves a model firm's folder (with any model below it) into the trash. On
// the server engine its databases are first written into the folder as
// SQLite files, so the trash keeps them, and then dropped. Only folders
// inside the root are taken.
[[nodiscard]] bool remove(const QString &modelFolder, QString *error = nullptr);

}  // namespace ModelFirms
