#pragma once
// The save of one e-ledger document (a header row and its lines) in one
// transaction: required columns, the version of its period, the audit
// stamps by change level, lines written under the header, removed lines
// deleted or, once uploaded, marked for the service's delete. A failure
// half way leaves the tables as they were.

#include "isl/ortak/core/clsDftrByn.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace DftrBynBelge {

using Satir = QHash<QString, QVariant>;

struct Belge {
    int macRef = 0;  // mapping references of the header and line tables
    int dacRef = 0;
    // Data field → value; fld_00_refæ 0 or absent for a new document.
    Satir baslik;
    // Lines in grid order, each with its fld_00_refæ (0 or absent when new).
    QList<Satir> satirlar;
    // fld_00_refæ of lines removed from the grid.
    QList<qint64> silinenler;
    // 0 nothing, 1 only local codes, 2 document data changed.
    int degisim = 2;
    // Column → caption, for the messages; the column name otherwise.
    QHash<QString, QString> basliklar;
};

struct Sonuc {
    bool kaydedildi = false;  // written and committed
    qint64 ref = 0;           // the document's fld_00_refæ
    bool silindi = false;     // removed (a document never uploaded left without lines)
    bool silinecek = false;   // marked for the service's delete
    QString mesaj;            // Turkish, when nothing was saved
    QString sutun;            // the column a check stopped at
};

[[nodiscard]] Sonuc belgeKaydet(clsDftrByn &client, const Belge &b);

// The version of a document dated `day` for the header table's collection.
int versiyon(clsDftrByn &client, int macRef, double day);

}  // namespace DftrBynBelge
