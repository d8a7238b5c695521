/*
 * Fills a period's VAT declaration from the ledger, following the definitions the user keeps for
 * each table. prKdv1Read drives it: the special base rows are worked out first, then an Okuyucu
 * loads definitions, ledger sums and the period's lines, its table methods queue column values,
 * and one last step writes them. The partial withholding list is rebuilt after that, straight into
 * its own table. Errors travel as a text with a false result, and the first one stops the run. The
 * carry-over of the opening amount and the CSV text of the special base rows stand apart.
 */
#include "muh/core/MdlMuhasebe_Kdv1.h"

#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "muh/core/MdlMuhasebe_Beyan.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>

namespace MdlMuhasebe {

namespace {

double yuvarla(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

// One row of Byn_Kdv_Tanim. `hm` and `hv` are account expressions for the base and the tax, each
// with its side in `bm` and `bv`; M and V are their amounts, 0 until hazirla computes them. The
// rate stays a QVariant because table 10 must tell a missing rate from a rate of 0.
struct Tanim {
    int tablo = 0, sira = 0, kod = 0;
    QString madde, hm, hv;
    int bm = 0, bv = 0;
    QVariant oran;
    QString ozel[3];
    double M = 0, V = 0;
};

// A line of the period. Its `level` text carries the table tag that etiketli looks for.
struct Satir {
    int id = 0;
    QString level;
};

// Two digits with a leading zero: 1 gives <Tablo01/>, 11 gives <Tablo11/>.
QString tablo(int n) { return QStringLiteral("<Tablo%1/>").arg(n, 2, 10, QLatin1Char('0')); }

// Call order matters: hazirla first, then the table methods in any order, yazHepsi last. The table
// methods read the members hazirla filled and put their values in `yazilacak_`, so the declaration
// lines stay untouched until yazHepsi. Each step returns false after storing its text, which lets
// the caller chain them with &&.
class Okuyucu
{
public:
    Okuyucu(const Kdv1Baglam &b, int donem, qint32 ilk, qint32 son) : b_(b), donem_(donem), ilk_(ilk), son_(son) {}

    // Reads in dependent stages: the definitions say which accounts and special codes are needed,
    // the ledger sums follow from them, and the lines of the period come last. A definition whose
    // amount can't be read ends the run, since skipping it would declare too little without a
    // word.
    bool hazirla()
    {
        const ServiceDb::Rows t = ServiceDb::query(
            b_.yil, QStringLiteral("SELECT [Tablo No], [Sırala], Kod, [Madde No], [HKod Matrah], [BA Matrah], [Oran Kdv], "
                                   "[HKod Vergi], [BA Vergi], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM Byn_Kdv_Tanim "
                                   "ORDER BY [Tablo No], [Sırala], Kod, RowId"));
        if (!t.ok)
            return hata(QStringLiteral("Beyanname tanımları okunamadı: ") + t.error);
        // Marks each special code column that at least one definition fills. The sums object takes
        // these marks when it is built, so all definitions have to be read before it.
        std::array<bool, 3> ozel{false, false, false};
        QStringList ifadeler;
        for (const QVariantList &r : t.rows) {
            Tanim d;
            d.tablo = r.value(0).toInt();
            d.sira = r.value(1).toInt();
            d.kod = r.value(2).toInt();
            d.madde = r.value(3).toString().trimmed();
            d.hm = r.value(4).toString().trimmed();
            d.bm = r.value(5).toInt();
            d.oran = r.value(6);
            d.hv = r.value(7).toString().trimmed();
            d.bv = r.value(8).toInt();
            for (int i = 0; i < 3; ++i) {
                d.ozel[i] = r.value(9 + i).toString().trimmed();
                ozel[i] = ozel[i] || !d.ozel[i].isEmpty();
            }
            ifadeler << d.hm << d.hv;
            tanimlar_.append(d);
        }
        BynToplamlar top(BynDonemIci, ilk_, son_, ozel, b_.yil);
        // All base and tax expressions go in together, before the first amount is asked for.
        if (!top.oku(ifadeler))
            return hata(QStringLiteral("Defter toplamları okunamadı: ") + top.error());
        for (Tanim &d : tanimlar_) {
            const BynTutar m = top.tutar(d.hm, d.bm, d.ozel[0], d.ozel[1], d.ozel[2]);
            const BynTutar v = top.tutar(d.hv, d.bv, d.ozel[0], d.ozel[1], d.ozel[2]);
            if (!m.ok || !v.ok)
                return hata(QStringLiteral("Tablo %1, kod %2 tanımının tutarı okunamadı: %3")
                                .arg(d.tablo)
                                .arg(d.kod)
                                .arg(m.ok ? v.error : m.error));
            d.M = m.value;
            d.V = v.value;
        }
        // This order carries meaning: several tables pair their definitions with these lines by
        // position.
        const ServiceDb::Rows s = ServiceDb::query(
            b_.yil, QStringLiteral("SELECT Id, Level FROM Byn_Kdv WHERE ( [Dönem] = ? ) ORDER BY [Sırala], Id"), {donem_});
        if (!s.ok)
            return hata(QStringLiteral("Beyanname satırları okunamadı: ") + s.error);
        for (const QVariantList &r : s.rows)
            satirlar_.append({r.value(0).toInt(), r.value(1).toString()});
        return satirlarTam();
    }

    // A period without its delivered lines would read as an empty declaration.
    bool satirlarTam()
    {
        // Without the template there is no list of expected lines to compare with, so the check
        // falls back to asking whether the period has a line at all.
        if (!b_.ortak || !b_.ortak->tableExists(QStringLiteral("BYN_Kdv1_Sablon")))
            return satirlar_.isEmpty() ? hata(QString::fromUtf8("%1. dönemin beyanname satırları yıl dosyasında yok.").arg(donem_))
                                       : true;
        const ServiceDb::Rows t = ServiceDb::query(b_.ortak, QStringLiteral("SELECT Id FROM BYN_Kdv1_Sablon ORDER BY Id"));
        if (!t.ok)
            return hata(QStringLiteral("Beyanname satır şablonu okunamadı: ") + t.error);
        // Collects all missing numbers, but the message names the first five: with 7 missing it
        // gives the count 7, five numbers and an ellipsis.
        QStringList eksik;
        for (const QVariantList &r : t.rows)
            if (!var(r.value(0).toInt()))
                eksik << r.value(0).toString();
        if (eksik.isEmpty())
            return true;
        return hata(QString::fromUtf8("%1. dönemin %2 beyanname satırı yıl dosyasında yok (%3 numaralı satır%4). Mükellef "
                                      "yılını kapatıp yeniden açın: eksik satırlar yeniden yüklenir, girilmiş değerler korunur.")
                        .arg(donem_)
                        .arg(eksik.size())
                        .arg(eksik.mid(0, 5).join(QStringLiteral(", ")))
                        .arg(eksik.size() > 5 ? QStringLiteral(", …") : QString()));
    }

    // The definitions of a table in an order; `secim` filters.
    QList<const Tanim *> tanimlar(int t, bool kodSirasi, const std::function<bool(const Tanim &)> &secim = {}) const
    {
        // The pointers lead into `tanimlar_` and hold as long as that list isn't changed; after
        // hazirla nothing in the class does.
        QList<const Tanim *> out;
        for (const Tanim &d : tanimlar_)
            if (d.tablo == t && (!secim || secim(d)))
                out << &d;
        // The stable sort keeps definitions with the same code in the order they were read.
        // Without `kodSirasi` they stay in the order of [Sırala], then code.
        if (kodSirasi)
            std::stable_sort(out.begin(), out.end(), [](const Tanim *a, const Tanim *b) { return a->kod < b->kod; });
        return out;
    }

    // The result keeps the order of the period's lines, which the pairing by position depends on.
    QList<int> etiketli(const QString &etiket) const
    {
        QList<int> out;
        for (const Satir &s : satirlar_)
            if (s.level.contains(etiket))
                out << s.id;
        return out;
    }

    // The order is that of the lines, not of the set, and a number the period lacks is left out,
    // so the result can be shorter than the request.
    QList<int> numarali(const QSet<int> &ids) const
    {
        QList<int> out;
        for (const Satir &s : satirlar_)
            if (ids.contains(s.id))
                out << s.id;
        return out;
    }

    bool var(int id) const
    {
        return std::any_of(satirlar_.cbegin(), satirlar_.cend(), [id](const Satir &s) { return s.id == id; });
    }

    // Sets the given columns of line `id` of the period; written by yazHepsi.
    bool yaz(int id, const QList<std::pair<QString, QVariant>> &degerler)
    {
        // A column set twice for a line keeps its place and takes the later value. An empty list
        // creates no entry at all, so yazHepsi can't meet a line without columns. No database
        // access happens here, and the result is true in every case.
        for (const auto &d : degerler) {
            auto &line = yazilacak_[id];
            auto it = std::find_if(line.begin(), line.end(), [&](const auto &x) { return x.first == d.first; });
            if (it != line.end())
                it->second = d.second;
            else
                line.append(d);
        }
        return true;
    }

    // The lines that share their set of columns go in one batch each.
    bool yazHepsi()
    {
        // The key is the list of column names in the order they were queued. Lines with Matrah and
        // KodNo form one batch, lines with KodNo alone another, and each batch needs a single
        // statement text.
        QMap<QStringList, QList<std::pair<int, QVariantList>>> gruplar;
        for (auto it = yazilacak_.cbegin(); it != yazilacak_.cend(); ++it) {
            QStringList cols;
            QVariantList p;
            for (const auto &d : it.value()) {
                cols << d.first;
                p << d.second;
            }
            // Line number and period go last, matching the two placeholders of the WHERE part
            // after those of the SET part.
            p << it.key() << donem_;
            gruplar[cols].append({it.key(), p});
        }
        for (auto g = gruplar.cbegin(); g != gruplar.cend(); ++g) {
            QStringList set;
            for (const QString &c : g.key())
                set << c + QStringLiteral(" = ?");
            QList<QVariantList> rows;
            for (const auto &r : g.value())
                rows << r.second;
            qx::DbStatus st;
            int failed = -1;
            // `failed` is the position in the batch; it is turned back into the line number for
            // the message, or 0 when the position is unknown. No transaction is opened here, so a
            // caller that wants all batches or none must hold one.
            if (!b_.yil->execMany(QStringLiteral("UPDATE Byn_Kdv SET ") + set.join(QStringLiteral(", ")) +
                                      QStringLiteral(" WHERE ( Id = ? ) AND ( [Dönem] = ? )"),
                                  rows, &st, &failed))
                return hata(QStringLiteral("%1 numaralı satır yazılamadı: %2")
                                .arg(failed >= 0 && failed < g.value().size() ? g.value().at(failed).first : 0)
                                .arg(st.message));
        }
        // The queue is emptied after the last batch has gone through, so a second call would write
        // nothing twice.
        yazilacak_.clear();
        return true;
    }

    // Stores the text and returns false, so that a failing step can end in one statement.
    bool hata(const QString &h)
    {
        hata_ = h;
        return false;
    }

    const QString &hataMetni() const { return hata_; }

    // The first definition by code goes to the first line tagged for table 1, the second to the
    // second; a surplus on either side is ignored. A base of zero or less isn't queued, so the
    // column keeps what it held. KodNo is queued for every paired line, even when it is empty.
    bool Kdv_Muh_Tablo01_Oku()
    {
        const auto d = tanimlar(1, true);
        const auto s = etiketli(tablo(1));
        for (int i = 0; i < d.size() && i < s.size(); ++i) {
            // Without its rate a base would be declared with no tax on it.
            if (d[i]->M != 0 && !(d[i]->oran.toDouble() > 0))
                return hata(QString::fromUtf8("Tablo 1, kod %1 tanımında KDV oranı yok: %2 TL matrahın vergisi "
                                              "hesaplanamaz. Tanıma oranı girin.")
                                .arg(d[i]->kod)
                                .arg(QString::number(d[i]->M, 'f', 2)));
            QList<std::pair<QString, QVariant>> v;
            if (d[i]->M > 0)
                v.append({QStringLiteral("Matrah"), d[i]->M});
            if (d[i]->oran.toDouble() > 0)
                v.append({QStringLiteral("[Oran Kdv]"), d[i]->oran.toDouble()});
            // The operation kind the file names the line by (empty: left out).
            v.append({QStringLiteral("KodNo"), d[i]->madde});
            if (!yaz(s[i], v))
                return false;
        }
        return true;
    }

    // Pairs by position like table 1, but in the definitions' own order. Here the article field
    // holds the RowId of a withholding kind, from which the fraction text and the declared code
    // are fetched.
    bool Kdv_Muh_Tablo02_Oku()
    {
        const auto d = tanimlar(2, false);
        const auto s = etiketli(tablo(2));
        for (int i = 0; i < d.size() && i < s.size(); ++i) {
            QList<std::pair<QString, QVariant>> v;
            if (d[i]->M > 0)
                v.append({QStringLiteral("Matrah"), d[i]->M});
            if (d[i]->oran.toDouble() > 0)
                v.append({QStringLiteral("[Oran Kdv]"), d[i]->oran.toDouble()});
            bool sayi = false;
            // A text that isn't a number, or 0, names no kind; the line then gets its base and
            // rate alone.
            const int k = d[i]->madde.toInt(&sayi);
            if (sayi && k != 0) {
                const ServiceDb::Rows t = ServiceDb::query(
                    b_.ortak, QStringLiteral("SELECT Kod, Kesir, Oran FROM BYN_Tevkifat WHERE ( RowId = ? )"), {k});
                if (!t.ok)
                    return hata(QStringLiteral("Tevkifat türleri okunamadı: ") + t.error);
                // At a rate of 1.0 the whole tax is withheld, which is no partial withholding, so
                // neither the fraction nor the code is queued. The same goes for a kind that isn't
                // in the table.
                if (!t.rows.isEmpty() && t.rows.first().value(2).toDouble() != 1.0) {
                    v.append({QStringLiteral("[Oran Tevk]"), t.rows.first().value(1).toString()});
                    v.append({QStringLiteral("KodNo"), t.rows.first().value(0).toString()});
                }
            }
            if (!yaz(s[i], v))
                return false;
        }
        return true;
    }

    // Lines and definitions are paired first, and the line's number then decides what it receives:
    // those in `ikisi` take base and tax, those in `vergi` the tax alone. A line in neither set
    // gets nothing but still uses up its definition, so removing such a line or definition shifts
    // the pairs after it.
    bool Kdv_Muh_Tablo03_Oku()
    {
        static const QSet<int> ikisi{22, 24, 25, 26, 102}, vergi{30, 113, 114, 115};
        const auto d = tanimlar(3, false);
        const auto s = etiketli(tablo(3));
        for (int i = 0; i < d.size() && i < s.size(); ++i) {
            QList<std::pair<QString, QVariant>> v;
            if (ikisi.contains(s[i]) && d[i]->M > 0)
                v.append({QStringLiteral("Matrah"), d[i]->M});
            if ((ikisi.contains(s[i]) || vergi.contains(s[i])) && d[i]->V > 0)
                v.append({QStringLiteral("Vergi"), d[i]->V});
            if (!yaz(s[i], v))
                return false;
        }
        return true;
    }

    bool Kdv_Muh_Tablo04_Oku()
    {
        const auto d = tanimlar(4, true, [](const Tanim &t) { return t.kod >= 34 && t.kod <= 36; });
        const auto s = numarali({34, 35, 36});
        for (int i = 0; i < d.size() && i < s.size(); ++i)
            if (d[i]->V > 0 && !yaz(s[i], {{QStringLiteral("Vergi"), yuvarla(d[i]->V)}}))
                return false;
        return true;
    }

    // Line 34 and the rate groups of table 11 (line 108) are two places for one
    // purchase's VAT: a period where an account feeds both would deduct it twice.
    bool Kdv_Muh_CifteIndirimYok()
    {
        // Cuts an expression at its signs and drops them: 191.01+191.02-191.03 gives three codes.
        // A subtracted account counts as used as well.
        const auto hesaplar = [](const QString &ifade) {
            QStringList out;
            static const QRegularExpression re(QStringLiteral("[+-]?\\s*([^+\\s-][^+-]*)"));
            for (auto it = re.globalMatch(ifade); it.hasNext();)
                out << it.next().captured(1).trimmed();
            return out;
        };
        // Two accounts meet when they are equal or one lies below the other by level: 191 meets
        // 191.01, but 191.1 doesn't meet 191.10. The equality test comes first, so a longer code
        // is certain when the character after the prefix is read.
        const auto kesisir = [](const QString &a, const QString &b) {
            const auto alt = [](const QString &ust, const QString &h) {
                return h == ust || (h.startsWith(ust) && h.at(ust.size()) == QLatin1Char('.'));
            };
            return alt(a, b) || alt(b, a);
        };
        // Definitions whose amount is 0 are left out on both sides, because they deduct nothing in
        // this period. The two expressions are compared account by account; the special codes play
        // no part. The message names the shorter code, which is the one that covers the other.
        for (const Tanim *t34 : tanimlar(4, true, [](const Tanim &t) { return t.kod == 34 && t.V != 0; }))
            for (const Tanim *t11 : tanimlar(11, true, [](const Tanim &t) { return t.kod >= 1011 && t.kod <= 1015 && t.V != 0; }))
                for (const QString &a : hesaplar(t34->hv))
                    for (const QString &b : hesaplar(t11->hv))
                        if (kesisir(a, b))
                            return hata(QString::fromUtf8("34. satır (Bu döneme ait indirilecek KDV) ile 108. satır (tablo 11, "
                                                          "oranlara göre indirilecek KDV, kod %1) aynı hesaptan okunuyor: %2. "
                                                          "Alış KDV'si iki kez indirilirdi; tanımlardan birini boşaltın.")
                                            .arg(t11->kod)
                                            .arg(a.size() <= b.size() ? a : b));
        return true;
    }

    // Works by code instead of position: the definitions give the tax of each rate group, and the
    // line numbers are fixed here. Totals and rate lines are queued even when they are 0, so an
    // amount from an earlier run is overwritten.
    bool Kdv_Muh_Tablo11_Oku()
    {
        QHash<int, double> g;
        for (const Tanim *d : tanimlar(11, true, [](const Tanim &t) { return !t.hv.isEmpty(); }))
            g.insert(d->kod, d->V);
        const auto top = [&](int from) {
            double s = 0;
            for (int c = from; c < from + 5; ++c)
                s += g.value(c);
            return s;
        };
        const std::pair<int, double> toplamlar[] = {{108, top(1011)}, {109, top(1021)}, {110, top(1031)}};
        for (const auto &t : toplamlar)
            if (!yaz(t.first, {{QStringLiteral("Vergi"), t.second}}))
                return false;
        struct Oran {
            int satir, kod;
            double oran;
        };
        static const Oran oranlar[] = {{1001, 1011, 1},  {1002, 1012, 8},  {1003, 1013, 18}, {1004, 1014, 10},
                                       {1005, 1015, 20}, {1006, 1031, 1},  {1007, 1034, 10}, {1008, 1035, 20}};
        for (const Oran &o : oranlar) {
            const double v = g.value(o.kod);
            // The ledger holds the tax, so the base is worked back from it: 200 at 20 percent
            // gives 200 / 0.20 = 1000. The rates in the list are all above 0, so the division
            // holds.
            if (!yaz(o.satir, {{QStringLiteral("Vergi"), v}, {QStringLiteral("[Oran Kdv]"), o.oran},
                               {QStringLiteral("Matrah"), v / (o.oran / 100)}}))
                return false;
        }
        return true;
    }

    // The amount comes from the base expression of the definition but goes into the tax column.
    bool Kdv_Muh_Tablo06_Oku()
    {
        const auto d = tanimlar(6, true);
        const auto s = etiketli(tablo(6));
        for (int i = 0; i < d.size() && i < s.size(); ++i)
            if (d[i]->M > 0 && !yaz(s[i], {{QStringLiteral("Vergi"), d[i]->M}}))
                return false;
        return true;
    }

    // Tables 7 to 9: the five detail lines from `ilkSatir` on, packed.
    bool istisna(int t, int ilkSatir)
    {
        // Code 83 of table 9 is left out because Kdv_Muh_Satir83_Oku writes that line; here it
        // would take one of the five detail lines.
        const auto d = tanimlar(t, true, [t](const Tanim &x) { return !(t == 9 && x.kod == 83); });
        // The detail lines are two numbers apart: from 46 they are 46, 48, 50, 52 and 54.
        const auto s = numarali({ilkSatir, ilkSatir + 2, ilkSatir + 4, ilkSatir + 6, ilkSatir + 8});
        int n = 0;
        for (const Tanim *x : d) {
            // A sixth definition with an amount finds no line left and is passed over without an
            // error.
            if (n >= s.size())
                break;
            // A definition without amounts takes no line. If the first and third of three have
            // amounts, they land on the first and second line.
            if (x->M <= 0 && x->V <= 0)
                continue;
            QList<std::pair<QString, QVariant>> v;
            if (x->M > 0)
                v.append({QStringLiteral("Matrah"), x->M});
            if (x->V > 0)
                v.append({QStringLiteral("Vergi"), x->V});
            v.append({QStringLiteral("KodNo"), QString::number(x->kod)});
            v.append({QStringLiteral("MaddeNo"), x->madde});
            if (!yaz(s[n++], v))
                return false;
        }
        return true;
    }

    // Takes the first definition with code 83 in whatever table it stands. A missing definition, a
    // missing line, an empty expression or an amount of zero or less is no error; the line is then
    // left as it is.
    bool Kdv_Muh_Satir83_Oku()
    {
        const Tanim *d = nullptr;
        for (const Tanim &t : tanimlar_)
            if (t.kod == 83 && !d)
                d = &t;
        if (!d || !var(83) || d->hv.isEmpty() || d->V <= 0)
            return true;
        return yaz(83, {{QStringLiteral("Vergi"), d->V}});
    }

    // The definition's code is the line number itself, so no pairing is needed. Definitions
    // without an article are passed over.
    bool Kdv_Muh_Tablo10_Oku()
    {
        for (const Tanim *d : tanimlar(10, false, [](const Tanim &t) { return !t.madde.isEmpty(); })) {
            // A missing rate stops the run even when the amount is 0, while a rate of 0 that was
            // entered is accepted.
            if (d->oran.isNull() || !d->oran.isValid())
                return hata(QStringLiteral("İhraç kaydıyla teslimler tablosunda %1 numaralı satırın tanımında KDV oranı yok.")
                                .arg(d->kod));
            const double oran = d->oran.toDouble();
            // Base, code and rate are queued whatever the amount. The tax follows for a positive
            // base: 1000 at 20 percent gives 200.
            QList<std::pair<QString, QVariant>> v{
                {QStringLiteral("Matrah"), d->M}, {QStringLiteral("KodNo"), d->madde}, {QStringLiteral("[Oran Kdv]"), oran}};
            if (d->M > 0)
                v.append({QStringLiteral("Vergi"), yuvarla(d->M * oran / 100)});
            if (d->V > 0)
                v.append({QStringLiteral("[YükVergi]"), d->V});
            if (!yaz(d->kod, v))
                return false;
        }
        return true;
    }

    // The second number is the first detail line of the table; the other four follow from it in
    // `istisna`.
    bool Kdv_Muh_Tablo07_Oku() { return istisna(7, 46); }
    bool Kdv_Muh_Tablo08_Oku() { return istisna(8, 58); }
    bool Kdv_Muh_Tablo09_Oku() { return istisna(9, 70); }

private:
    // A reference, not a copy: the context must outlive the reader.
    const Kdv1Baglam &b_;
    int donem_;
    qint32 ilk_, son_;
    QList<Tanim> tanimlar_;
    QList<Satir> satirlar_;
    // Waiting values by line number, filled by yaz and emptied by yazHepsi.
    QMap<int, QList<std::pair<QString, QVariant>>> yazilacak_;
    QString hata_;
};

Kdv1Sonuc basarisiz(const QString &h)
{
    Kdv1Sonuc r;
    r.ok = false;
    r.hata = h;
    return r;
}

// An amount that rounds to zero is written as 0, so -0.004 doesn't become -0.00; 12.5 becomes
// 12.50. The decimal sign is a point whatever the locale.
QString sayi(double v) { return mdlMainLibrary::gf_dbl_round(v, 2) == 0 ? QStringLiteral("0") : QString::number(v, 'f', 2); }

}  // namespace

// The order is shared with ozelMatrahCsv, which lists its values by position; a column added or
// moved here must be changed there too.
QStringList ozelMatrahSutunlari()
{
    return {QStringLiteral("fld_str_islemTuruæ"),
            QStringLiteral("fld_dbl_islemBedeliæ"),
            QStringLiteral("fld_dbl_matrahDusulecekTutaræ"),
            QStringLiteral("fld_dbl_matrahæ"),
            QStringLiteral("fld_dbl_kdvOranæ"),
            QStringLiteral("fld_dbl_vergiæ"),
            QStringLiteral("fld_dbl_ozelMatrahaDahilOlmayanæ")};
}

// The heading line is present even without rows. Lines are parted by CR LF with none after the
// last, and the rate is written as a whole number.
QString ozelMatrahCsv(const QList<OzelMatrahSatiri> &rows)
{
    QStringList lines{ozelMatrahSutunlari().join(QLatin1Char(';'))};
    for (const OzelMatrahSatiri &r : rows)
        lines << QStringList{r.islemTuru,     sayi(r.islemBedeli), sayi(r.matrahDusulecek), sayi(r.matrah),
                             QString::number(qRound(r.kdvOran)), sayi(r.vergi), sayi(r.dahilOlmayan)}
                     .join(QLatin1Char(';'));
    return lines.join(QStringLiteral("\r\n"));
}

// Works apart from Okuyucu, with sums of its own, and hands its rows to the caller instead of
// writing them to a table. `out` must point to a list; it is emptied first, so a failure can leave
// it with the rows made up to then.
Kdv1Sonuc Kdv_Muh_Tablo12_Oku(const Kdv1Baglam &b, qint32 ilk, qint32 son, QList<OzelMatrahSatiri> *out)
{
    QX_TRACE("FrmQxrBeyan", "Kdv_Muh_Tablo12_Oku");
    out->clear();
    const ServiceDb::Rows t = ServiceDb::query(
        b.yil, QStringLiteral("SELECT [Madde No], [HKod Matrah], [BA Matrah], [HKod Vergi], [BA Vergi], [Oran Kdv], "
                              "[Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM Byn_Kdv_Tanim WHERE ( [Tablo No] = 12 ) "
                              "ORDER BY [Madde No], RowId"));
    if (!t.ok)
        return basarisiz(QStringLiteral("Özel matrah tanımları okunamadı: ") + t.error);
    std::array<bool, 3> ozel{false, false, false};
    QStringList ifadeler;
    for (const QVariantList &r : t.rows) {
        ifadeler << r.value(1).toString() << r.value(3).toString();
        for (int i = 0; i < 3; ++i)
            ozel[i] = ozel[i] || !r.value(6 + i).toString().trimmed().isEmpty();
    }
    BynToplamlar top(BynDonemIci, ilk, son, ozel, b.yil);
    // Without definitions there is nothing to ask the ledger for, and the loop below doesn't run
    // either.
    if (!t.rows.isEmpty() && !top.oku(ifadeler))
        return basarisiz(QStringLiteral("Defter toplamları okunamadı: ") + top.error());
    for (const QVariantList &r : t.rows) {
        const QString hm = r.value(1).toString().trimmed();
        if (hm.isEmpty())
            continue;
        const QString o[3] = {r.value(6).toString().trimmed(), r.value(7).toString().trimmed(), r.value(8).toString().trimmed()};
        const BynTutar m = top.tutar(hm, r.value(2).toInt(), o[0], o[1], o[2]);
        if (!m.ok)
            return basarisiz(QStringLiteral("Özel matrah tanımının tutarı okunamadı: ") + m.error);
        OzelMatrahSatiri s;
        s.islemTuru = r.value(0).toString().trimmed();
        // This kind of operation is declared without VAT, so its amount goes to `dahilOlmayan`
        // alone and the tax expression isn't read.
        if (s.islemTuru == QLatin1String("KDV_HESAPLAMAKSIZIN")) {
            s.dahilOlmayan = m.value;
        } else {
            s.islemBedeli = m.value;
            // Here the tax expression gives the part to be taken off the base, not a tax. With
            // 1000 in the first, 800 in the second and 20 percent, the base is 200, the tax 40 and
            // 800 stay outside the special base.
            if (m.value > 0) {
                const BynTutar v = top.tutar(r.value(3).toString().trimmed(), r.value(4).toInt(), o[0], o[1], o[2]);
                if (!v.ok)
                    return basarisiz(QStringLiteral("Özel matrah tanımının tutarı okunamadı: ") + v.error);
                const double oran = r.value(5).toDouble();
                s.islemBedeli = yuvarla(m.value);
                s.matrahDusulecek = yuvarla(v.value);
                s.matrah = yuvarla(m.value - v.value);
                s.kdvOran = qRound(oran);
                // The tax is taken from the unrounded difference and rounded once. The rate is
                // used here as stored, while the row shows it as a whole number.
                s.vergi = oran > 0 ? yuvarla((m.value - v.value) * oran / 100) : 0;
                s.dahilOlmayan = yuvarla(v.value);
            }
        }
        // Rows with neither a base nor an outside amount are dropped, among them those whose first
        // amount was zero or less.
        if (s.matrah > 0 || s.dahilOlmayan > 0)
            out->append(s);
    }
    return {};
}

QString prHesapKosul_str(const QString &expression, const ServiceDb::Connection &cn)
{
    QX_TRACE("FrmQxrBeyan", "prHesapKosul_str");
    QStringList terms;
    QString text = expression;
    // Signs don't matter for the choice of lines, so a subtracted account is selected like an
    // added one.
    text.replace(QLatin1Char('-'), QLatin1Char('+'));
    for (const QString &part : text.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        if (item.isEmpty() || item.contains(QLatin1Char('|')))
            continue;
        const qint8 kind = MdlQuxorGenel::MUH_HesapKontrol(item, cn);
        if (kind == MdlQuxorGenel::kHesapOkunamadi)
            return QString();  // the failure: a condition is never empty
        const QString code = mdlTool::gsHesapKodOnar(item);
        // The code becomes part of the statement text instead of a bound value, so one with a
        // quote would break the literal and is left out.
        if (code.isEmpty() || code.contains(QLatin1Char('\'')))
            continue;
        if (kind == 2)
            terms << QStringLiteral("YD.[Hesap Kodu] = '%1'").arg(code);
        else if (kind == 1)
            terms << QStringLiteral("YD.[Hesap Kodu] LIKE '%1.%'").arg(code);
    }
    // Without a usable account the condition is False and selects no line. The empty text stays
    // free to mean that the chart couldn't be read.
    return terms.isEmpty() ? QStringLiteral("False") : terms.join(QStringLiteral(" OR "));
}

// Rebuilds the period's list of partial withholding: one row for each credit line that falls under
// a definition of table 2, less the returns in the same voucher. Rows are inserted while reading,
// and no transaction is opened here.
Kdv1Sonuc Kdv_Muh_KsmTvkft_Oku(const Kdv1Baglam &b, int donem, qint32 ilk, qint32 son)
{
    QX_TRACE("FrmQxrBeyan", "Kdv_Muh_KsmTvkft_Oku");
    // The conditions of the definitions, checked before they reach a statement.
    const auto kosul = [&](const QString &hm, int mode, QString *out) {
        *out = mode < 0 ? prHesapKosul_str(hm, b.yil) : puHesapIfadeSql_str(hm, QStringLiteral("YD.[Hesap Kodu]"), mode, b.yil);
        return !out->isEmpty();
    };
    QString err;
    // The old list goes first, so a repeated run doesn't double it. The early return further down
    // for missing document types leaves the period with an empty list.
    if (!ServiceDb::exec(b.yil, QStringLiteral("DELETE FROM Byn_Kdv1_KsmTvk WHERE ( [Dönem] = ? )"), {donem}, &err))
        return basarisiz(QStringLiteral("Kısmi tevkifat listesi silinemedi: ") + err);
    const ServiceDb::Rows t = ServiceDb::query(
        b.yil, QStringLiteral("SELECT [Madde No], [HKod Matrah], [BA Matrah], [Oran Kdv], [Özel Kod 1], [Özel Kod 2], "
                              "[Özel Kod 3] FROM Byn_Kdv_Tanim WHERE ( [Tablo No] = 2 ) ORDER BY Kod, RowId"));
    if (!t.ok)
        return basarisiz(QStringLiteral("Kısmi tevkifat tanımları okunamadı: ") + t.error);
    // Document types that lead to a declaration document kind.
    QHash<int, QString> belge;
    if (b.tanim && b.ortak) {
        const ServiceDb::Rows kinds = ServiceDb::query(b.ortak, QStringLiteral("SELECT RowId, fld_str_jsonKodæ FROM Byn_Kdv1_BlgTur"));
        const ServiceDb::Rows types = ServiceDb::query(b.tanim, QStringLiteral("SELECT Ref, Kdv FROM GNL_EvrakTur"));
        if (!kinds.ok || !types.ok)
            return basarisiz(QStringLiteral("Belge türleri okunamadı: ") + (kinds.ok ? types.error : kinds.error));
        QHash<int, QString> json;
        // Two steps lead to the code: a document type's Kdv value is the RowId of a declaration
        // kind, and that kind holds the text. Types without a matching kind are left out.
        for (const QVariantList &r : kinds.rows)
            json.insert(r.value(0).toInt(), r.value(1).toString());
        for (const QVariantList &r : types.rows)
            if (json.contains(r.value(1).toInt()))
                belge.insert(r.value(0).toInt(), json.value(r.value(1).toInt()));
    }
    // No document type qualifies, so no line could. Going on would also put an empty IN list into
    // the statement.
    if (belge.isEmpty())
        return {};
    QStringList typeList;
    for (auto it = belge.cbegin(); it != belge.cend(); ++it)
        typeList << QString::number(it.key());
    static const QString kCut = QStringLiteral("\n\r\t*['%?~!^\"()]") + QChar(0x1E);
    for (const QVariantList &r : t.rows) {
        const QString madde = r.value(0).toString().trimmed(), hm = r.value(1).toString().trimmed();
        if (madde.isEmpty() || hm.isEmpty())
            continue;
        const int bm = r.value(2).toInt();
        const double oranKdv = r.value(3).toDouble();
        // A text that isn't a number gives 0, and a kind that isn't found skips the definition
        // without an error.
        const int k = madde.toInt();
        const ServiceDb::Rows kind =
            ServiceDb::query(b.ortak, QStringLiteral("SELECT Oran, Kesir FROM BYN_Tevkifat WHERE ( RowId = ? )"), {k});
        if (!kind.ok)
            return basarisiz(QStringLiteral("Tevkifat türleri okunamadı: ") + kind.error);
        if (kind.rows.isEmpty())
            continue;
        const double tvkOran = kind.rows.first().value(0).toDouble();
        const QString kesir = kind.rows.first().value(1).toString();
        // The filter text and its values are built once and serve both statements below. In each
        // of them two other placeholders come before the filter, so `fp` is appended after two
        // values.
        QString filtre;
        QVariantList fp;
        for (int i = 0; i < 3; ++i) {
            const QString o = r.value(4 + i).toString().trimmed();
            if (o.isEmpty())
                continue;
            filtre += QStringLiteral("AND ( YD.[Özel Kod %1] LIKE ? ) ").arg(i + 1);
            fp << o;
        }
        QVariantList p{ilk, son};
        p << fp;
        QString arti, eksi;
        // The mode -1 goes to prHesapKosul_str and finds the lines to list; 1 goes to
        // puHesapIfadeSql_str and finds the returns. An empty text from either means failure, not
        // an empty choice.
        if (!kosul(hm, -1, &arti) || !kosul(hm, 1, &eksi))
            return basarisiz(QStringLiteral("Kısmi tevkifat tanımının hesapları okunamadı (hesap planı): ") + hm);
        const ServiceDb::Rows lines = ServiceDb::query(
            b.yil,
            QStringLiteral("SELECT YA.RowID, YA.Tarih, YD.[Evrak Tarihi], YD.[Evrak No], YD.[Açıklama], YD.Tutar, "
                           "YD.[Evrak Türü] FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA ON YA.RowID = "
                           "YD.YevmiyeRowID WHERE ( YA.Kontrol = True ) AND ( YA.Tarih BETWEEN ? AND ? ) AND ( YD.BA = 1 ) ") +
                filtre + QStringLiteral("AND ( ") + arti +
                QStringLiteral(" ) AND ( YD.[Evrak Türü] IN ( ") + typeList.join(QStringLiteral(", ")) +
                QStringLiteral(" ) ) ORDER BY YA.Tarih, YD.RowID"),
            p);
        if (!lines.ok)
            return basarisiz(QStringLiteral("Kısmi tevkifat satırları okunamadı: ") + lines.error);
        for (const QVariantList &l : lines.rows) {
            QString unvan = l.value(4).toString();
            // The shortened name is both stored in the list and used to look up the party further
            // down.
            for (const QChar c : kCut)
                unvan.remove(c);
            // Returns stand on the side opposite to the definition's: with `bm` 0 those with BA 1
            // are summed, otherwise those with BA 0.
            QVariantList rp{l.value(0), bm == 0 ? 1 : 0};
            rp << fp;
            const ServiceDb::Rows iade = ServiceDb::query(
                b.yil,
                QStringLiteral("SELECT ROUND( SUM( KURUS( YD.Tutar ) ) / 100, 2 ) FROM MUH_YevmiyeDetay AS YD WHERE "
                               "( YD.YevmiyeRowID = ? ) AND ( YD.BA = ? ) ") +
                    filtre + QStringLiteral("AND ( ") + eksi + QStringLiteral(" )"),
                rp);
            if (!iade.ok)
                return basarisiz(QStringLiteral("İadeler okunamadı: ") + iade.error);
            // A sum over no lines is Null and counts as 0. Each figure is rounded before the next
            // uses it: a line of 1000 with returns of 100, 20 percent VAT and a withholding rate
            // of 0.5 gives 900, then 180, then 90.
            const double iadeler = yuvarla(iade.rows.isEmpty() ? 0 : iade.rows.first().value(0).toDouble());
            const double matrah = yuvarla(l.value(5).toDouble() - iadeler);
            const double kdv = yuvarla(matrah * oranKdv / 100);
            const double tvk = yuvarla(kdv * tvkOran);
            // These texts stay when there is no party database or the name isn't in it, so the row
            // is still listed. With several parties of one name the first row read is taken.
            QString tc = QStringLiteral("Bulunamadı"), vkn = QStringLiteral("Bulunamadı");
            if (b.taraf) {
                const ServiceDb::Rows party = ServiceDb::query(
                    b.taraf, QStringLiteral("SELECT [TC Kimlik No], [Vergi Sicil No] FROM GNL_Aciklama WHERE ( [Ünvanı] = ? )"),
                    {unvan});
                if (!party.ok)
                    return basarisiz(QStringLiteral("Cari kayıtlar okunamadı: ") + party.error);
                if (!party.rows.isEmpty()) {
                    tc = party.rows.first().value(0).toString();
                    vkn = party.rows.first().value(1).toString();
                }
            }
            // The document's own date is preferred; the voucher's date stands in when it is Null
            // or 0.
            const QVariant tarih = l.value(2).isNull() || l.value(2).toInt() == 0 ? l.value(1) : l.value(2);
            if (!ServiceDb::exec(b.yil,
                                 QStringLiteral("INSERT INTO Byn_Kdv1_KsmTvk ( [Dönem], [TC Kimlik No], [Vergi Kimlik No], "
                                                "[Ünvanı], Tarih, [Sıra No], [Cinsi (İşlem Türü)], Tutar, [Kdv Oranı], Kdv, "
                                                "[Tvk Kesir], [Tvk Oran], [Tvk Tutar], fld_str_belgeTuræ ) VALUES ( ?, ?, ?, ?, "
                                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                                 {donem, tc, vkn, unvan, tarih, l.value(3).toString(), k, matrah, oranKdv, kdv, kesir, tvkOran,
                                  tvk, belge.value(l.value(6).toInt())},
                                 &err))
                return basarisiz(QStringLiteral("Kısmi tevkifat satırı yazılamadı: ") + err);
        }
    }
    return {};
}

// The order decides what a failure leaves behind: table 12 and all of Okuyucu's reading come
// before the first write, so an error there changes nothing in the database. The withholding list
// comes after the lines are written. No transaction is opened here.
Kdv1Sonuc prKdv1Read(const Kdv1Baglam &b, int donem, qint32 ilk, qint32 son, QList<OzelMatrahSatiri> *ozelMatrah)
{
    QX_TRACE("FrmQxrBeyan", "prKdv1Read");
    if (!b.yil)
        return basarisiz(QStringLiteral("Mükellef yılı veritabanı açık değil."));
    Kdv1Sonuc r;
    bool ok = false;
    const QVariant n = ServiceDb::value(b.yil, QStringLiteral("SELECT COUNT(*) FROM TMP_EvrakSih WHERE ( Tarih BETWEEN ? AND ? )"),
                                        {ilk, son}, 0, 0, &ok);
    // A hint for the caller, not a condition: documents waiting in the period set the flag, and a
    // count that can't be read leaves it unset instead of stopping the run.
    r.bekleyenEvrak = ok && n.toLongLong() > 0;
    QList<OzelMatrahSatiri> om;
    Kdv1Sonuc s = Kdv_Muh_Tablo12_Oku(b, ilk, son, &om);
    if (!s.ok)
        return s;
    Okuyucu o(b, donem, ilk, son);
    // The chain stops at the first false, so yazHepsi runs when every table has been read and the
    // double deduction check has passed.
    const bool done = o.hazirla() && o.Kdv_Muh_Tablo01_Oku() && o.Kdv_Muh_Tablo02_Oku() && o.Kdv_Muh_Tablo03_Oku() &&
                      o.Kdv_Muh_Tablo04_Oku() && o.Kdv_Muh_CifteIndirimYok() && o.Kdv_Muh_Tablo11_Oku() && o.Kdv_Muh_Tablo06_Oku() &&
                      o.Kdv_Muh_Tablo07_Oku() && o.Kdv_Muh_Tablo08_Oku() && o.Kdv_Muh_Tablo09_Oku() &&
                      o.Kdv_Muh_Satir83_Oku() && o.Kdv_Muh_Tablo10_Oku() && o.yazHepsi();
    if (!done)
        return basarisiz(o.hataMetni());
    s = Kdv_Muh_KsmTvkft_Oku(b, donem, ilk, son);
    if (!s.ok)
        return s;
    // Handed over at the very end, so the caller's list stays as it was when any step fails.
    if (ozelMatrah)
        *ozelMatrah = om;
    return r;
}

// Reads the opening amount for code 32 and writes nothing. There are three outcomes: `ok` false
// with a text, `ok` with `degisti` false when no usable definition exists, and `degisti` true with
// the amount in `tutar`, which may be 0. A caller should look at `degisti` before using the
// amount.
DonembasiKdv Kdv_DonembasiATA(const ServiceDb::Connection &yil)
{
    QX_TRACE("FrmQxrBeyan", "Kdv_DonembasiATA");
    DonembasiKdv r;
    const ServiceDb::Rows t = ServiceDb::query(
        yil, QStringLiteral("SELECT [HKod Vergi], [BA Vergi], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM Byn_Kdv_Tanim "
                            "WHERE ( Kod = 32 ) ORDER BY [Tablo No], RowId"));
    if (!t.ok) {
        r.ok = false;
        r.hata = t.error;
        return r;
    }
    // The first definition decides: if its tax expression is empty, a later one with the same code
    // isn't tried.
    if (t.rows.isEmpty() || t.rows.first().value(0).toString().trimmed().isEmpty())
        return r;
    const QVariantList &d = t.rows.first();
    const BynTutar v = puBynHesapTutar_dbl(d.value(0).toString(), d.value(1).toInt(), d.value(2).toString().trimmed(),
                                           d.value(3).toString().trimmed(), d.value(4).toString().trimmed(), BynAcilis, 0, 0, yil);
    if (!v.ok) {
        r.ok = false;
        r.hata = v.error;
        return r;
    }
    r.degisti = true;
    r.tutar = v.value;
    return r;
}

}  // namespace MdlMuhasebe
