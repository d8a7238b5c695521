/*
 * Helpers that the report tests share: a ledger table with known content, a new database on the
 * engine under test, and two ways to look at a produced PDF. The PDF helpers run pdftotext and
 * pdftoppm as child processes and wait up to a minute for them. A database test gets its
 * connection from createDb, which relies on the data root set in SetUp, and can then pass it to
 * fillLedger.
 */
#include "ReportTestSupport.h"


#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

namespace reporttest {

bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString pdfText(const QString &path, bool layout)
{
    // The trailing "-" makes pdftotext write to standard output, so no text file is left behind. A
    // run that doesn't start, takes over 60 seconds or exits with a code other than 0 gives an
    // empty string.
    QProcess p;
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << path << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

void pdfScreenshot(const QString &pdf, const QString &name, int page)
{
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    QProcess p;
    // -f and -l carry the same number, so one page is drawn. With -singlefile pdftoppm puts no
    // page number in the file name: the name "kasa" gives kasa.png.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), pdf,
                                         dir + QLatin1Char('/') + name});
    p.waitForFinished(60000);
}

bool fillLedger(const qx::DbConnectionPtr &cn, int fillers, QString *error)
{
    qx::DbStatus st;
    auto run = [&](const QString &sql) {
        if (!cn->exec(sql, {}, &st)) {
            if (error)
                *error = sql + QStringLiteral(": ") + st.message;
            return false;
        }
        return true;
    };
    if (!mdlDatabaseAdo::DBCreateTable(cn, QStringLiteral("Hesaplar"),
                                       QStringLiteral("Hesap Kodu,TXT,25|Hesap Adı,TXT,60|Grup,TXT,40|Tutar,DBL|"
                                                      "Tarih,DATE|Aktif,BOOLEAN"))) {
        if (error)
            *error = mdlDatabaseAdo::DBLastError();
        return false;
    }
    struct Row { const char *code, *name, *group; double amount; int active; };
    // Two groups with fixed amounts: 1330.5 for "100 Kasa" and 4920 for "120 Alıcılar", 6250.5
    // together. A test that checks totals depends on these numbers.
    const Row rows[] = {
        {"100.01", "Merkez Kasa", "100 Kasa", 1080.0, -1},
        {"100.02", "Şube Kasası", "100 Kasa", 250.5, 0},
        {"120.01", "Çağdaş Ticaret", "120 Alıcılar", 3000.0, -1},
        {"120.02", "Işık Gıda", "120 Alıcılar", 1919.5, -1},
        {"120.03", "Öztürk İnşaat", "120 Alıcılar", 0.5, 0},
    };
    if (!cn->begin(&st))
        return false;
    for (const Row &r : rows)
        if (!cn->exec(QStringLiteral("INSERT INTO [Hesaplar] ([Hesap Kodu], [Hesap Adı], Grup, Tutar, Tarih, Aktif) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {QString::fromUtf8(r.code), QString::fromUtf8(r.name), QString::fromUtf8(r.group), r.amount,
                       QDate(2024, 3, 15), r.active != 0},
                      &st)) {
            if (error)
                *error = st.message;
            return false;
        }
    // Codes are padded to three digits, so i = 0 gives "320.001". Each filler adds 10.0 to the
    // total: 40 fillers bring 6250.5 to 6650.5.
    for (int i = 0; i < fillers; ++i)
        if (!cn->exec(QStringLiteral("INSERT INTO [Hesaplar] ([Hesap Kodu], [Hesap Adı], Grup, Tutar, Tarih, Aktif) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {QStringLiteral("320.%1").arg(i + 1, 3, 10, QLatin1Char('0')), QStringLiteral("Satıcı %1").arg(i + 1),
                       QStringLiteral("320 Satıcılar"), 10.0, QDate(2024, 3, 15), true},
                      &st)) {
            if (error)
                *error = st.message;
            return false;
        }
    (void)run;
    return cn->commit(&st);
}

void EngineDbTest::SetUp()
{
    EngineTest::SetUp();
    qx::DbConnection::setDataRoot(path());
}

qx::DbConnectionPtr EngineDbTest::createDb(const QString &name)
{
    qx::DbStatus st;
    auto cn = qx::DbConnection::create(path(name), GetParam(), &st);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. After a failure the caller still gets the null pointer.
    EXPECT_TRUE(cn) << st.message.toStdString();
    return cn;
}

}  // namespace reporttest
