// Hot paths of the formats layer: a 1 MB JSON document, a 100,000-row CSV
// load, the declaration XML writer and the field cipher.
#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>

#include "common/formats/CsvTable.h"
#include "common/formats/JsonObject.h"
#include "common/formats/MdlXML.h"
#include "common/helpers/TextCodec.h"
#include "common/formats/XmlNode.h"
#include "common/formats/mdlChlString.h"

using namespace qx::formats;
using qx::encodeText;

namespace {

// About 1 MB: an array of voucher lines.
QString benchJsonText()
{
    // The text is built on the first call and kept for the whole run, so the parse and the write
    // benchmark work on the same document and neither pays for building it. Callers get a QString
    // that shares the data.
    static QString text;
    if (!text.isEmpty())
        return text;
    JsonObject doc;
    JsonObject lines = doc.setArray(QStringLiteral("satirlar"));
    for (int i = 0; i < 9000; ++i) {
        JsonObject l = lines.appendObject();
        l.setText(QStringLiteral("hesap"), QStringLiteral("320.01.001"));
        l.setText(QStringLiteral("aciklama"), QStringLiteral("Satıcı ödemesi ğüşıöç"));
        l.setNumber(QStringLiteral("borc"), 1234.56, 2);
        l.setNumber(QStringLiteral("alacak"), 0, 2);
        l.setInteger(QStringLiteral("sira"), lines.size());
    }
    text = doc.toText();
    return text;
}

// Row 1234 comes out as 1234;"Cari; 70 ""A""";234.50;01.01.2024, since 1234 % 97 is 70 and 1234 %
// 1000 is 234. The quoted field holds both the delimiter and doubled quotes, so a loader cannot
// get through a row by splitting at semicolons alone.
QString benchCsvText(int rows)
{
    QString t = QStringLiteral("kod;ad;tutar;tarih\r\n");
    for (int i = 0; i < rows; ++i)
        t += QStringLiteral("%1;\"Cari; %2 \"\"A\"\"\";%3.50;01.01.2024\r\n").arg(i).arg(i % 97).arg(i % 1000);
    return t;
}

void BM_JsonParse1MB(benchmark::State &state)
{
    const QString text = benchJsonText();
    for (auto _ : state) {
        // A new object for each pass keeps one parse from building on the last. Its destruction is
        // inside the measured time too.
        JsonObject j;
        benchmark::DoNotOptimize(j.load(text));
    }
    // Counted in UTF-8 bytes, which exceed text.size() because the Turkish letters take two bytes
    // each. The conversion runs once, after the loop, and is not timed.
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}
BENCHMARK(BM_JsonParse1MB)->Unit(benchmark::kMillisecond);

void BM_JsonWrite1MB(benchmark::State &state)
{
    JsonObject j;
    // Parsing is preparation here, and only toText is timed. If it fails, the function must return
    // before the loop, or the rate would be that of an empty document.
    if (!j.load(benchJsonText())) {
        state.SkipWithError("the benchmark's own text did not parse");
        return;
    }
    qsizetype n = 0;
    for (auto _ : state) {
        const QString t = j.toText(state.range(0) == 1);
        n = t.size();
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(state.iterations() * n);
}
// Registers two runs: Arg(1) passes true to toText and Arg(0) passes false.
BENCHMARK(BM_JsonWrite1MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CsvLoad100k(benchmark::State &state)
{
    const QString text = benchCsvText(100000);
    for (auto _ : state) {
        CsvTable t;
        t.setDelimiter(QLatin1Char(';'));
        // The first line of the text is the heading, which is why the count checked below is
        // 100,000 and not 100,001.
        t.setHasColumnNames(true);
        benchmark::DoNotOptimize(t.loadText(text));
        if (t.rowCount() != 100000)
            state.SkipWithError("row count");
    }
}
BENCHMARK(BM_CsvLoad100k)->Unit(benchmark::kMillisecond);

void BM_CsvWrite100k(benchmark::State &state)
{
    CsvTable t;
    t.setDelimiter(QLatin1Char(';'));
    t.setHasColumnNames(true);
    // Loaded once outside the loop, so a pass costs toCsv alone.
    t.loadText(benchCsvText(100000));
    for (auto _ : state)
        benchmark::DoNotOptimize(t.toCsv());
}
BENCHMARK(BM_CsvWrite100k)->Unit(benchmark::kMillisecond);

// A declaration with 10,000 lines, then encoded in ISO-8859-9.
void BM_XmlWriterDeclaration(benchmark::State &state)
{
    for (auto _ : state) {
        // The writer is called without an object, so its document is state shared by all callers.
        // Each pass must start with a reset, or it would add to the declaration of the pass
        // before.
        MdlXML::XML_Reset();
        MdlXML::XML_Header(QStringLiteral("?xml version=\"1.0\" encoding=\"ISO-8859-9\"?"));
        MdlXML::XML_Begin(QStringLiteral("beyanname"), MdlXML::XML_Attr(QStringLiteral("kodVer"), QStringLiteral("KDV1")));
        for (int i = 0; i < 10000; ++i) {
            MdlXML::XML_Begin(QStringLiteral("kalem"));
            // The ampersand and the angle brackets have to be escaped in XML, and the Turkish
            // letters exist in ISO-8859-9, so both the escaping and the final encoding have real
            // work.
            MdlXML::XML_Set(QStringLiteral("unvan"), QStringLiteral("Şirin & Ortakları <Ltd>"));
            MdlXML::XML_Set(QStringLiteral("tutar"), 1234.565 + i, 2);
            // Closes the kalem opened at the top of this pass. The argument is true for i = 0, 10,
            // 20 and so on, 1,000 of the 10,000 lines.
            MdlXML::XML_End(i % 10 == 0);
        }
        // Closes beyanname. Each XML_Begin needs its XML_End before the result is read.
        MdlXML::XML_End();
        benchmark::DoNotOptimize(encodeText(MdlXML::XML_Result(), QStringLiteral("ISO-8859-9")));
    }
}
BENCHMARK(BM_XmlWriterDeclaration)->Unit(benchmark::kMillisecond);

void BM_XmlParse(benchmark::State &state)
{
    MdlXML::XML_Reset();
    MdlXML::XML_Begin(QStringLiteral("r"));
    for (int i = 0; i < 10000; ++i)
        MdlXML::XML_Set(QStringLiteral("k"), QStringLiteral("değer %1").arg(i));
    MdlXML::XML_End();
    // Taken out of the shared writer before timing starts, so the loop measures loadXml alone, on
    // one unchanging text.
    const QString text = MdlXML::XML_Result();
    for (auto _ : state) {
        XmlNode x;
        benchmark::DoNotOptimize(x.loadXml(text));
    }
}
BENCHMARK(BM_XmlParse)->Unit(benchmark::kMillisecond);

void BM_FieldCipherRoundTrip(benchmark::State &state)
{
    const QString phrase = QStringLiteral("benchmark-phrase");
    for (auto _ : state) {
        // One pass is two calls: the output of the first is the input of the second, under the
        // same phrase. The reported time is therefore that of the pair.
        const QString e = mdlChlString::puFieldCrypto_str(QStringLiteral("parola123"), phrase, QStringLiteral("E"));
        benchmark::DoNotOptimize(mdlChlString::puFieldCrypto_str(e, phrase, QStringLiteral("D")));
    }
}
BENCHMARK(BM_FieldCipherRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    return benchsupport::runPlain<QCoreApplication>(argc, argv);
}
