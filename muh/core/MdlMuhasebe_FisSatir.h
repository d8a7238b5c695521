#pragma once
// The rules of voucher line entry that need no window: the voucher totals of
// the work copy, the save command's condition, the balancing amount of the
// "-" key and the account-closing amount of "+", the deletion of stored lines
// (kept hidden until the save), the header date's effect on the document
// dates, and the duplicate-line check with its report.

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <functional>

namespace MdlMuhasebe {

// The debit and credit totals of the work copy's lines that are not deleted
// (hidden ones included); collection vouchers sum their credit lines into
// both, payment vouchers their debit lines. False when they could not be read.
[[nodiscard]] bool prFisToplam(const qx::DbConnectionPtr &work, int fisTip, double &borc, double &alacak);
// The save command's rule: an amount, both sides equal, something changed.
[[nodiscard]] bool fisKaydetEnabled(double borc, double alacak, bool changed);

// A side and an amount for the current line.
struct SatirTutar {
    bool change = false;  // false: leave the line as it is
    int ba = 0;
    double tutar = 0;
};
// "-": the amount that balances the voucher, from the other lines of the work
// copy that are not deleted (hidden ones included).
SatirTutar fisBakiyeTutari(const qx::DbConnectionPtr &work, qint32 currentRowId);
// "+": the amount that closes the account's balance over the working year.
SatirTutar hesapKapatmaTutari(const QString &hesapKodu, const qx::DbConnectionPtr &mainDB);

// Deleting lines of the work copy: stored lines (state 0 or 2) become
// deleted and hidden; new lines (state 1) go at once with their stock
// movements. False when a statement failed.
[[nodiscard]] bool fisSatirSil(const qx::DbConnectionPtr &work, const QList<qint32> &rowIds);

// After the header date changed: document dates later than it become it.
[[nodiscard]] bool fisEvrakTarihiSinirla(const qx::DbConnectionPtr &work, double headerDay);

// --- duplicate-line check ------------------------------------------------------
// The chosen account codes prepared for the check: each code normalised as an
// account code and stripped to letters, digits and "."; a line's account
// matches when it begins with one of them. No code matches every account in
// the query; a line is checked only when its code matches a prefix (with no
// codes, no line is checked).
struct DblRecKodlar {
    QStringList prefixes;
    QString text;  // the codes as the user keeps them
};
DblRecKodlar dblRecHazirla(const QString &codesText);
[[nodiscard]] bool dblRecKontrolEdilir(const DblRecKodlar &codes, const QString &hesapKodu);

// The display of the equal lines found in other vouchers: a statement with
// its bound values (the report's grid reads it on the taxpayer-year database).
struct DblRecSorgu {
    QString sql;
    QVariantList params;
    [[nodiscard]] bool isEmpty() const { return sql.isEmpty(); }
};
// The number of equal lines: in the voucher being edited (the work copy, when
// given, other lines than lineRowId) first; otherwise in the other vouchers of
// the taxpayer-year database, with the display query. Every value is bound.
int MUH_DblRec_Check(DblRecSorgu &display, qint32 fisRowId, qint32 lineRowId, const QString &hesapKodu,
                     const QString &evrakNo, const QString &aciklama, int ba, double tutar,
                     const DblRecKodlar &codes, const qx::DbConnectionPtr &work,
                     const qx::DbConnectionPtr &mainDB = nullptr);
// The report of the equal lines (bound by the windows; without a binding
// nothing is shown), then the question; true when the user cancels.
using DblRecShowHandler = std::function<void(const DblRecSorgu &)>;
DblRecShowHandler setDblRecShowHandler(DblRecShowHandler handler);
[[nodiscard]] bool MUH_DblRec_Show(const DblRecSorgu &display);
// The rows of the display: Fiş (reference - date - description), Hesap
// (code - name), Açıklama (document number and line description), Borç, Alacak.
struct DblRecSatir {
    QString fis, hesap, aciklama;
    double borc = 0, alacak = 0;
};
QList<DblRecSatir> dblRecSatirlar(const DblRecSorgu &display, const qx::DbConnectionPtr &mainDB = nullptr);
// The caller's decision: true when the row may be written.
[[nodiscard]] bool dblRecDevam(int count, const DblRecSorgu &display);

}  // namespace MdlMuhasebe
