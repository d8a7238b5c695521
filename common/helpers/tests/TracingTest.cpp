/*
 * Drives the trace macros through small nested functions and checks the lines they produce, first
 * through a capturing sink and then through the default file sink. The switch, sink, program
 * folder, program name and trace file are shared by the process, so the fixture sets up the sink
 * and name and resets what the tests change. Tests that write a file must first remove the
 * capturing sink, and they clear the file name themselves.
 */
#include "common/helpers/HostSystem.h"
#include "common/helpers/mdlTracing.h"
#include "testing/TempDirTest.h"

#include <QtCore/QFile>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace mdlTracing;

// Captures trace lines for the lifetime of the test and restores the switch.
class TraceCapture : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The sink holds a pointer to this fixture, so TearDown must put the old one back before
        // the object is gone.
        previous_ = setTraceSink([this](const TraceLine &l) { lines.push_back(l); });
        setTraceProgramName(QStringLiteral("quxor"));
    }
    void TearDown() override
    {
        setTraceSink(previous_);
        setTraceOverride(0);
        qx::setProgramFolder(QString());
        setTraceProgramName(QString());
    }
    std::vector<TraceLine> lines;
    TraceSink previous_;
};

namespace {

int tracedLeaf(int x)
{
    // The arguments appear in the entry line; the exit line carries the bare name.
    QX_TRACE_ARGS("mdlLeaf", "tracedLeaf", gf_str_traceParam(QStringLiteral("x"), x));  // unqualified on purpose
    return x * 2;
}

int tracedOuter(int x)
{
    QX_TRACE("mdlOuter", "tracedOuter");
    // Written between entry and exit, so it is one level deeper than the entry of this function.
    gs_xxx_trace(QStringLiteral("quxor"), QStringLiteral("mdlOuter"), QStringLiteral("inside"), TraceInside);
    return tracedLeaf(x) + 1;
}

}  // namespace

TEST_F(TraceCapture, EntryAndExitPairWithNesting)
{
    setTraceOverride(1);
    EXPECT_EQ(tracedOuter(3), 7);
    // Must stop the test on a mismatch, because the loop below uses the same index for the five
    // expected rows.
    ASSERT_EQ(lines.size(), 5u);
    struct Want { const char *module; const char *text; int kind; int depth; };
    // An exit has the depth of its own entry: the leaf opens and closes at 1, the outer function
    // at 0.
    const Want want[] = {
        {"mdlOuter", "tracedOuter", TraceEntry, 0},
        {"mdlOuter", "inside", TraceInside, 1},
        {"mdlLeaf", "tracedLeaf(x:[3])", TraceEntry, 1},
        {"mdlLeaf", "tracedLeaf", TraceExit, 1},
        {"mdlOuter", "tracedOuter", TraceExit, 0},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].moduleName, QString::fromUtf8(want[i].module)) << i;
        EXPECT_EQ(lines[i].text, QString::fromUtf8(want[i].text)) << i;
        EXPECT_EQ(lines[i].kind, want[i].kind) << i;
        EXPECT_EQ(lines[i].depth, want[i].depth) << i;
        EXPECT_EQ(lines[i].exeName, QStringLiteral("quxor"));
    }
}

TEST_F(TraceCapture, OffWritesNothingAndSkipsArguments)
{
    setTraceOverride(0);
    int evaluated = 0;
    // Counts its calls, to prove that the macro doesn't evaluate its arguments while tracing is
    // off.
    auto sideEffect = [&] { ++evaluated; return QStringLiteral("v"); };
    {
        QX_TRACE_ARGS("m", "p", sideEffect());
        gs_xxx_trace(QStringLiteral("x"), QStringLiteral("m"), QStringLiteral("p"), TraceEntry);
    }
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(evaluated, 0);
    EXPECT_EQ(gf_str_traceParam(QStringLiteral("kind"), 3), QStringLiteral("kind:[]"));
}

TEST_F(TraceCapture, SwitchedOffMidScopeStillClosesTheEntry)
{
    setTraceOverride(1);
    {
        QX_TRACE("m", "p");
        // The scope ends after the switch goes off. Its exit line must still come, or the entry
        // would stay open in the log.
        setTraceOverride(0);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].kind, TraceExit);
}

TEST_F(TraceCapture, MarkerProgramSwitchesTraceOn)
{
    qx::setProgramFolder(path());
    // With -1 nothing is forced and the marker file in the program folder decides, so the folder
    // has to be set first.
    setTraceOverride(-1);
    EXPECT_FALSE(gf_bln_traceEnabled());
    writeFile(QStringLiteral("VaRiri_Dedor.exe"), QByteArray());
    // Looked up once per process: a marker appearing later changes nothing.
    EXPECT_FALSE(gf_bln_traceEnabled());
    // Setting -1 again drops the remembered answer, and the next query finds the marker. The file
    // is empty; its presence is enough.
    setTraceOverride(-1);
    EXPECT_TRUE(gf_bln_traceEnabled());
}

TEST_F(TraceCapture, ParameterFormsAndSecrets)
{
    // Needed because with tracing off the brackets stay empty.
    setTraceOverride(1);
    struct Case { const char *name; QVariant value; const char *want; };
    // A list shows its length instead of its items. Masking goes by the parameter name, in Turkish
    // or English, and also when the telling word is only part of it, as in dbParola.
    const Case cases[] = {
        {"kind", 3, "kind:[3]"},
        {"text", QStringLiteral("abc"), "text:[abc]"},
        {"empty", QVariant(), "empty:[Empty]"},
        {"list", QVariantList{1, 2, 3}, "list:[Array(3)]"},
        {"password", QStringLiteral("gizli"), "password:[***]"},
        {"Şifre", QStringLiteral("gizli"), "Şifre:[***]"},
        {"SM apiKey", QStringLiteral("k"), "SM apiKey:[***]"},
        {"dbParola", QStringLiteral("p"), "dbParola:[***]"},
        {"accessToken", QStringLiteral("t"), "accessToken:[***]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gf_str_traceParam(QString::fromUtf8(c.name), c.value), QString::fromUtf8(c.want)) << c.name;
    const QString longText(500, QLatin1Char('a'));
    const QString cut = gf_str_traceParam(QStringLiteral("t"), longText);
    // The bound covers the name and brackets too, and leaves the exact cut open.
    EXPECT_LT(cut.size(), 200);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("t:[aaa")));
}

TEST_F(TraceCapture, DefaultSinkAppendsToTheTraceFile)
{
    // An empty sink selects the default one, which writes to the trace file.
    setTraceSink(TraceSink());
    setTraceFile(path(QStringLiteral("trace.log")));
    setTraceOverride(1);
    tracedLeaf(1);
    setTraceFile(QString());
    const QByteArray log = readFile(QStringLiteral("trace.log"));
    // One call gives two lines, the entry marked > and the exit marked <.
    EXPECT_EQ(log.count('\n'), 2);
    EXPECT_TRUE(log.contains("> tracedLeaf(x:[1])"));
    EXPECT_TRUE(log.contains("< tracedLeaf"));
}

TEST_F(TraceCapture, TheTraceFileIsTheOwnersAloneAndNoLinkIsFollowed)
{
    setTraceSink(TraceSink());
    setTraceOverride(1);
    struct Case {
        const char *name;
        // An existing file starts at 0644 and must end at 0600 too, so setting the mode on
        // creation alone would not pass.
        bool preexisting;
    } cases[] = {{"yeni.log", false}, {"acik.log", true}};
    for (const auto &c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        if (c.preexisting) {
            writeFile(QString::fromLatin1(c.name), "eski satır\n");
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
        }
        setTraceFile(file);
        tracedLeaf(2);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0) << c.name;
        // The mask removes the file type bits that st_mode also holds.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
        EXPECT_TRUE(readFile(QString::fromLatin1(c.name)).contains("> tracedLeaf(x:[2])")) << c.name;
    }
    // A link planted where the trace goes is not written through.
    const QString victim = writeFile(QStringLiteral("baskasi.txt"), "dokunulmaz");
    // Asserted because without the link the last check would pass while proving nothing.
    ASSERT_TRUE(QFile::link(victim, path(QStringLiteral("tuzak.log"))));
    setTraceFile(path(QStringLiteral("tuzak.log")));
    tracedLeaf(3);
    setTraceFile(QString());
    EXPECT_EQ(readFile(QStringLiteral("baskasi.txt")), QByteArray("dokunulmaz"));
}
