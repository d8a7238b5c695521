#pragma once
// The ledger sums the tax declarations read: one definition row (an account
// expression, the side, up to three special-code filters, the period flags
// and the dates) turned into an amount, an account expression turned into an
// SQL condition for the declarations' own queries, and the withholding flag
// of a document type. No state; a database argument left empty means the
// current taxpayer-year database (document types: the common definitions).
//
// Account expression: items of a sign ("+" or "-") and an account or group
// code; the next sign or a "," ends an item, and text after a "," belongs to
// no item until the next sign. A missing leading sign means "+". The "-"
// items are summed on the opposite side. A detail account matches itself, a
// group account itself and the codes below it by level. A main account
// (three digits) missing from the chart matches nothing; any other code
// missing from it (or an item that is no code) makes the amount fail, naming
// it: a stored definition would otherwise read 0 unseen.

#include "common/services/ServiceDb.h"

#include <optional>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>
#include <map>
#include <memory>
#include <tuple>

namespace MdlMuhasebe {

// Period flags, read bit by bit.
enum BynDonem : qint32 {
    BynAcilis = 1,  // opening vouchers (type 1), whatever their date
    BynDonemIci = 2,  // types 2, 3 and 4, and every summed voucher within the dates
};

// The SQL of one side's sum (column `Toplam`) with its bound values; it ends
// with a blank so that a caller can append " AND ( … )".
struct BynSql {
    QString sql;
    QVariantList params;
};

// An amount, or why none could be read: a failed query never comes back as 0.
struct [[nodiscard]] BynTutar {
    double value = 0;
    bool ok = false;
    QString error;
};

// One item of an account expression as written: its sign and its code text.
struct HesapIfadeKalemi {
    QChar sign;
    QString code;
};

// The items of an expression in order (the comma rule applied, blank items left out).
QList<HesapIfadeKalemi> puHesapIfadeKalemleri(const QString &expression);

// The plus items' total on `side` less the minus items' total on the other
// side; each total rounded to 2 decimals, the difference not rounded again.
// An empty expression gives 0 without a query.
BynTutar puBynHesapTutar_dbl(const QString &expression, qint32 side, const QString &ozelKod1,
                             const QString &ozelKod2, const QString &ozelKod3, qint32 flags, qint32 firstDay,
                             qint32 lastDay, const ServiceDb::DbRef &cn = ServiceDb::DbRef());

// The sum's SQL without an account condition: active vouchers, the side, the
// dates (flag 2), the voucher types of the flags (never type 5), no line
// tagged "{DUZELTME}" in special code 2, and the non-empty filters as bound
// values.
BynSql puBynTutarSql_str(qint32 side, const QString &ozelKod1, const QString &ozelKod2, const QString &ozelKod3,
                         qint32 flags, qint32 firstDay, qint32 lastDay);

// The condition of the expression's "+" items (mode 0) or "-" items (mode 1)
// on the column ("Hesap Kodu" is bracketed, "YD.[Hesap Kodu]" kept): terms
// joined with " OR ", "False" when there is none. Its literals are codes of
// the chart (or "|" lists of code characters): nothing else of the
// expression reaches the text. "" when the chart could not be read.
[[nodiscard]] QString puHesapIfadeSql_str(const QString &expression, const QString &column, qint32 mode,
                            const ServiceDb::DbRef &cn = ServiceDb::DbRef());

// The codes of the expression that match nothing in the chart (in order),
// for the definition editor's warning; nothing when the chart could not be
// read (`error` says why).
[[nodiscard]] std::optional<QStringList> puHesapIfadeBulunamayan(const QString &expression, const ServiceDb::DbRef &cn = ServiceDb::DbRef(),
                                                                 QString *error = nullptr);

// The sums of many definitions over one span in one grouped pass: the span's
// lines are summed once by account, side and the special codes the filters
// use, and each expression's amount is then taken from those groups exactly
// as puBynHesapTutar_dbl computes it (a line counts once on its side when
// any "+" item covers it, once on the other when any "-" item does, each
// side's total rounded to the kuruş). An expression with a "|" list item is
// summed by its own queries.
class BynToplamlar
{
public:
    // `ozelKodlar[i]`: whether any amount asked will filter on special code i + 1.
    BynToplamlar(qint32 flags, qint32 firstDay, qint32 lastDay, std::array<bool, 3> ozelKodlar,
                 const ServiceDb::DbRef &cn = ServiceDb::DbRef());
    // Runs the grouped query and learns the chart's kind of each code of
    // `expressions`; false with `error()` when a query fails. An amount asked
    // later of codes not named here looks them up first.
    [[nodiscard]] bool oku(const QStringList &expressions);
    BynTutar tutar(const QString &expression, qint32 side, const QString &ozelKod1 = QString(),
                   const QString &ozelKod2 = QString(), const QString &ozelKod3 = QString());
    const QString &error() const { return error_; }

private:
    struct Grup {
        QString hesap;
        qint32 ba = 0;
        QVariant ozel[3];
        qint64 kurus = 0;
    };
    [[nodiscard]] bool kapsar(const QList<HesapIfadeKalemi> &items, QChar sign, const QString &account) const;
    // Learns the chart's kind of the codes of `expressions` not known yet.
    [[nodiscard]] bool ogren(const QStringList &expressions);

    qint32 flags_, first_, last_;
    std::array<bool, 3> ozel_;
    ServiceDb::Connection cn_;
    QString error_;
    QList<Grup> gruplar_;
    QHash<QString, int> turler_;  // normalised code -> 1 group, 2 detail, 0 not in the chart
};

// puBynHesapTutar_dbl's amounts for a reading that asks many of them over a
// few spans: each span, period flags and set of special-code filters gets
// its grouped pass (BynToplamlar) on first use, and every amount of it comes
// from its groups.
class BynOnbellek
{
public:
    explicit BynOnbellek(const ServiceDb::DbRef &cn = ServiceDb::DbRef()) : cn_(cn) {}
    BynTutar tutar(const QString &expression, qint32 side, const QString &ozelKod1, const QString &ozelKod2,
                   const QString &ozelKod3, qint32 flags, qint32 firstDay, qint32 lastDay);

private:
    using Anahtar = std::tuple<qint32, qint32, qint32, int>;  // flags, span, filters
    ServiceDb::DbRef cn_;
    std::map<Anahtar, std::unique_ptr<BynToplamlar>> gecisler_;
};

// True when the document type is subject to withholding; false when not, or
// when no single row of GNL_EvrakTur answers.
[[nodiscard]] bool puEvrakTurStopaj_bln(qint32 documentType, const ServiceDb::DbRef &cn = ServiceDb::DbRef::broker(3));

}  // namespace MdlMuhasebe
