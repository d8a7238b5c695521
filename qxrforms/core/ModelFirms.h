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
bool isInsideRoot(const QString &modelFolder);

// Puts the shipped model firms in place under the root when the root holds
// no model firm at all. Their charts come from the common database's
// uniform chart (MUH_Hesap_BA_Karakter). False with the reason on a fault;
// nothing half made stays behind.
bool ensureShipped(QString *error = nullptr);

// Makes one model firm from a display name and chart rows (code, name) in
// <root><folder>/; refused when the folder exists.
bool create(const QString &folder, const QString &displayName, const QList<QPair<QString, QString>> &chart,
            QString *error = nullptr);

}  // namespace ModelFirms
