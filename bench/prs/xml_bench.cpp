// The bulk employment-start XML of 2,000 employees due, on either engine; in
// one run:
//
// BM_PrsXmlGiris/<engine>: "Giriş XML'i oluştur" from its list to the bytes
// of the file: the stored query of the employees due read
// (MdlPersonel::puXmlBildirgeSatirlari), the batch built with the attribute
// rule (puXmlBildirgeOlustur) and encoded in ISO-8859-9.
// BM_PrsXmlGirisRaw/<engine>: the same employees and values read from the
// base tables in one statement on sqlite3 or libpq (the occupation code
// spelled from its stored number) and the same document written by string
// appends (plan: the cards due scanned, their identity rows by key).
//
// Both sides give the same figure (the document's length in bytes). Arg 0
// SQLite, 1 PostgreSQL. Run by hand: build/bench/prs/quxor_bench_prs_xml
#include "bench/support/BenchSupport.h"

#include "prs/core/MdlPersonel_XmlBildirge.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Read from the environment before main starts; 2,000 employees stand when the variable isn't set.
const int kEmployees = benchsupport::envCount("QUXOR_BENCH_PRS_XML_EMPLOYEES", 2000);

// Indexed by engine, 0 SQLite and 1 PostgreSQL: 0 not tried yet, 1 ready, 2 failed.
int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
// Seconds an iteration and document length, left by the raw run for BM_PrsXmlGiris to compare
// with; both stay 0 until the raw run of the same engine has finished.
double gRaw[2], gRawBytes[2];
// The day the entry dates are counted from and the lower bound both sides filter by, so data and
// queries have to share this one value.
double gToday = 0;

// Builds an engine's data once. The library may call a benchmark function several times while it
// settles the iteration count, and later calls get the first outcome back.
bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    // Marked failed before any work, so every early return below leaves 2 and a broken engine
    // isn't built again; only the last step turns it to 1.
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxprsxml"), QStringLiteral("PRSXML"), 4);
    if (!cn)
        return false;
    gToday = double(qx::dayNumber(QDate::currentDate()));
    QList<QVariantList> cards, ids, codes, defaults;
    for (int i = 0; i < kEmployees; ++i) {
        // Padded to five digits (i = 0 gives X00001), so sorting by code keeps the order of
        // insertion up to 99,999 employees.
        const QString c = QStringLiteral("X%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        // Entry dates run from tomorrow to 20 days ahead and start over (i = 19 gives +20, i = 20
        // gives +1), so every card passes the "from today" filter.
        cards.append({c, QStringLiteral("Ayşe %1").arg(i), QStringLiteral("Şahin"), gToday + 1 + i % 20, 241101});
        // Eleven digits whatever the index: i = 7 gives 10000000007.
        ids.append({c, QStringLiteral("1%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("İşletme")});
        codes.append({c});
        // Twelve rows an employee, all with the same insurance branch; rawSql folds them into one
        // value with MIN, where a plain join would repeat the employee twelve times.
        for (int m = 1; m <= 12; ++m)
            defaults.append({c, m});
    }
    qx::DbStatus st;
    // The chain stops at the first statement that fails, which leaves that statement's message in
    // st for the line printed below.
    const bool ok =
        cn->exec(QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Soyadı], [Parametre Kodu], [( SSK SİCİL NO ) M], "
                                "[( SSK SİCİL NO ) İş Kolu], [( SSK SİCİL NO ) Sıra No], [( SSK SİCİL NO ) Aracı Kodu], [Adres], "
                                "[CSGBIskolu] ) VALUES ( 'BÜYÜK', 'LTD', 'GENEL', '2', '1071', '1234567', '000', 'Liman Cad. 7', 9 )"),
                 {}, &st)
        && cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [E-Giriş], "
                                         "[Meslek Kodu (İşkur)] ) VALUES ( ?, ?, ?, ?, 1, ? )"),
                          cards, &st)
        && cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [TC Kimlik No], [Mezuniyet Bölümü] ) VALUES ( ?, ?, ? )"),
                          ids, &st)
        && cn->insertRows(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu] ) VALUES ( ?, ?, 1, '1' )"),
                          defaults, &st);
    if (!ok || !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "batch data: %s\n", qPrintable(st.message));
        return false;
    }
    bool firmOk = false;
    auto firm = MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(cn), &firmOk);
    if (!firmOk || !firm)
        return false;
    // The product side takes the employer from these shared values and not from a parameter, so
    // they must be set before its first run.
    MdlQuxorGenel::setFirmValues(firm);
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// Prepares the engine on first use; callers leave without measuring when the connection comes back
// null.
qx::DbConnectionPtr openEngine(benchmark::State &state, int engine)
{
    return benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine], &gCn[engine]);
}

// The raw loop picks columns by position, 0 for the identity number up to 9 for the insurance
// branch, so a change in the order here must be followed there. The day is cast to an integer
// because to_string of a double would add decimals.
std::string rawSql()
{
    return "SELECT i2.\"TC Kimlik No\", i1.\"Adı\", i1.\"Soyadı\", i1.\"Giriş Tarihi\", i2.\"Mezuniyet Bölümü\", "
           "i1.\"Meslek Kodu (İşkur)\", i1.\"Görevi\", i1.\"Sakatlık İndirim Tipi\", i2.\"Öğrenim Durumu\", "
           "( SELECT MIN( d.\"Sigorta Kolu\" ) FROM \"PRS_PuanDef\" d WHERE d.\"Kodu\" = i1.\"Kodu\" AND d.\"fld_00_puanNoæ\" = 1 ) "
           "FROM \"PRS_Isci01\" i1 JOIN \"PRS_Isci02\" i2 ON i1.\"Kodu\" = i2.\"Kodu\" WHERE i1.\"E-Giriş\" = 1 AND i1.\"Giriş Tarihi\" >= "
           + std::to_string(qint64(gToday)) + " ORDER BY i1.\"Kodu\"";
}

// An empty value writes nothing at all, not even the name, so columns without data add no bytes to
// the document.
void attr(std::string &out, const char *name, const std::string &v)
{
    if (v.empty())
        return;
    out += ' ';
    out += name;
    out += "=\"";
    out += v;
    out += '"';
}

void BM_PrsXmlGirisRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    // Printed before the clock starts, so asking for the plan costs the measurement nothing.
    std::fprintf(stderr, "plan:\n%s\n", raw.plan(rawSql()).c_str());
    qint64 ns = 0;
    double bytes = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        // One text comes back, rows parted by ';' and fields by '|'; the prepared names and
        // departments contain neither.
        const QString all = QString::fromStdString(raw.rows(rawSql()));
        std::string out = "<?xml version='1.0' encoding='ISO-8859-9'?>\r\n<SGK4AISEGIRIS>\r\n\t<ISYERI";
        // The employer's attributes are constants that repeat the PRS_Firma row written in
        // prepareEngine; changing that row without these would make the two lengths differ.
        attr(out, "ISYERISICIL", "210710000123456700000");
        attr(out, "ISYERIARACINO", "000");
        attr(out, "ISYERIUNVAN", "BÜYÜK LTD");
        attr(out, "ISYERIADRES", "Liman Cad. 7");
        out += "/>\r\n\t<SIGORTALILAR>\r\n";
        for (const QString &row : all.split(u';', Qt::SkipEmptyParts)) {
            const QStringList f = row.split(u'|');
            // A day number on SQLite, a date on PostgreSQL.
            const QString day = f.value(3);
            const QDate entry = day.contains(u'-') ? QDate::fromString(day.left(10), QStringLiteral("yyyy-MM-dd"))
                                                   : qx::dateOfDayNumber(day.toDouble());
            // The stored number loses leading zeros, so it is padded to six digits before the dot
            // goes in after the fourth: 241101 gives 2411.01, and 51301 would give 0513.01.
            const QString job = f.value(5).rightJustified(6, u'0');
            out += "\t\t<SIGORTALI";
            attr(out, "TCKNO", f.value(0).toStdString());
            attr(out, "AD", f.value(1).toStdString());
            attr(out, "SOYAD", f.value(2).toStdString());
            attr(out, "ISEGIRISTARIHI", entry.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
            attr(out, "SIGORTAKOLU", f.value(9).rightJustified(2, u'0').toStdString());
            // An empty field converts to 0 and so gives H.
            attr(out, "OZURLUKODU", f.value(7).toInt() > 0 ? "E" : "H");
            attr(out, "OGRENIMKODU", f.value(8).toStdString());
            attr(out, "MEZUNIYETBOLUMU", f.value(4).toStdString());
            attr(out, "CSGBISKOLU", "09");
            attr(out, "MESLEKKODU", (job.left(4) + u'.' + job.mid(4)).toStdString());
            attr(out, "GOREVKODU", f.value(6).toStdString());
            out += "/>\r\n";
        }
        out += "\t</SIGORTALILAR>\r\n</SGK4AISEGIRIS>";
        // Encoding belongs to the timed work on both sides. The length is taken from these bytes,
        // where a letter such as ş is one byte, against two in the UTF-8 of out.
        const QByteArray file = qx::encodeIso88599(QString::fromStdString(out));
        ns += t.nsecsElapsed();
        bytes = double(file.size());
    }
    // Total nanoseconds to seconds an iteration: 300,000,000 ns over 10 iterations gives 0.03.
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawBytes[engine] = bytes;
    state.counters["employees"] = kEmployees;
}

void BM_PrsXmlGiris(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double bytes = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        QString why;
        QList<MdlPersonel::XmlBildirgeSatir> rows;
        MdlPersonel::XmlBildirgeSonuc out;
        t.start();
        // The document is built only if the rows were read; a failure is looked at after the clock
        // has stopped.
        const bool ok =
            MdlPersonel::puXmlBildirgeSatirlari(cn, MdlPersonel::kXmlGiris, MdlQuxorGenel::firmValues().get(), gToday, &rows, &why)
            && MdlPersonel::puXmlBildirgeOlustur(MdlPersonel::kXmlGiris, MdlQuxorGenel::firmValues().get(), rows, cn, 2024,
                                                 QString(), false, &out, &why);
        const QByteArray file = qx::encodeIso88599(out.xml);
        ns += t.nsecsElapsed();
        // An empty document counts as a failure too; with no error text, the batch's own messages
        // tell the reason.
        if (!ok || out.xml.isEmpty()) {
            state.SkipWithError(qPrintable(why.isEmpty() ? out.messages.join(u'\n') : why));
            return;
        }
        bytes = double(file.size());
    }
    peak.count(state);
    state.counters["employees"] = kEmployees;
    // The ratio is reported only when both documents have the same length, as times for different
    // output can't be compared.
    if (!benchsupport::sameFigures(state, bytes, gRawBytes[engine], "the document's length"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

// Engine by engine: the common database's qualifier the stored query takes
// follows the first data root the process made (noticed, not traced).
BENCHMARK(BM_PrsXmlGirisRaw)->Arg(0)->Unit(benchmark::kMillisecond);
// Benchmarks run in the order registered, so the raw run comes first for each engine and its
// figures are there to compare with.
BENCHMARK(BM_PrsXmlGiris)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsXmlGirisRaw)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsXmlGiris)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        // Lets go of the global connections here instead of leaving them to static destruction
        // after main has returned.
        for (auto &c : gCn)
            c.reset();
    });
}
