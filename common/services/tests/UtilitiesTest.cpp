// The about text, random texts, file-name parts and reading an address.

#include "common/helpers/DialogSeams.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Formatters.h"
#include "common/services/MdlQuxorGenel_Utilities.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <gtest/gtest.h>

using namespace MdlQuxorGenel;

namespace {

TEST(Utilities, FileNamePartLosesEveryForbiddenCharacter)
{
    // Turkish letters stay, while blanks, punctuation and the listed signs go. A text made of
    // nothing else becomes empty.
    const QPair<QString, QString> cases[] = {
        {"A/B.C (2024)", "ABC2024"},
        {"/\\.,:;_-@*+()?!'^%&[]=|<>£#½{}€~é$\" ", ""},
        {"Ayşe Öztürk Ltd. Şti.", "AyşeÖztürkLtdŞti"},
        {"2024_muh", "2024muh"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gsFileNamePart_Repair(c.first), c.second) << c.first.toStdString();
}

TEST(Utilities, AboutTextShowsFolderAndVersion)
{
    // The version belongs to the whole process, so the old one is put back at the end for other
    // tests.
    const QString old = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("3.1.512"));
    // The version parts are padded to two, two and four digits: 3.1.512 becomes 03.01.0512. The
    // folder loses its closing slash, and the last argument chooses capitals for the labels.
    EXPECT_EQ(gsUygulamaHakkinda_str(QStringLiteral("/opt/quxor/"), gsAppVersion_str(), false),
              QStringLiteral("konum : '/opt/quxor'\r\nsürüm : '03.01.0512'"));
    EXPECT_EQ(gsUygulamaHakkinda_str(QStringLiteral("/opt/quxor"), QStringLiteral("01.00.0700"), true),
              QStringLiteral("Konum : '/opt/quxor'\r\nSürüm : '01.00.0700'"));
    qx::ScriptedMessages shown;
    gUygulamaHakkinda();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown.lastText().contains(QStringLiteral("03.01.0512'")));
    QCoreApplication::setApplicationVersion(old);
}

TEST(Utilities, RandomTextsVaryWithinTheirCodes)
{
    // Zero and negative lengths give an empty text in both modes.
    EXPECT_TRUE(gsRndStr(0).isEmpty());
    EXPECT_TRUE(gsRndStr(-3, true).isEmpty());
    for (bool secret : {false, true}) {
        QSet<QString> texts;
        for (int i = 0; i < 20; ++i) {
            const QString s = gsRndStr(64, secret);
            ASSERT_EQ(s.size(), 64);
            QSet<QChar> chars;
            for (const QChar c : s) {
                EXPECT_LT(c.unicode(), 255);
                chars.insert(c);
            }
            // Re-seeding from the clock per character gave one character over and over.
            EXPECT_GT(chars.size(), 20) << secret;
            texts.insert(s);
        }
        // Twenty texts of 64 characters must all differ, with either source of randomness.
        EXPECT_EQ(texts.size(), 20) << secret;
    }
}

TEST(Utilities, ReadUrlFileGivesTheDownloadedText)
{
    QString asked;
    // Plays the download: 0 means success, other values failure. It keeps the name of the target
    // file so that the test can check its ending and remove it.
    qx::DownloadHandler prev = qx::setDownloadHandler([&asked](const QString &address, const QString &file) -> long {
        asked = file;
        if (address.endsWith(QLatin1String("yok")))
            return 404;
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(QStringLiteral("sürüm=3.1").toUtf8());
        return 0;
    });
    EXPECT_EQ(API_ReadUrlFile(QStringLiteral("http://127.0.0.1:9/surum.txt")), QStringLiteral("sürüm=3.1"));
    EXPECT_TRUE(asked.endsWith(QLatin1String(".TMP")));
    QFile::remove(asked);
    // The handler answers 404 here, and a failed download reads as an empty text.
    EXPECT_EQ(API_ReadUrlFile(QStringLiteral("http://127.0.0.1:9/yok")), QString());
    EXPECT_EQ(API_ReadUrlFile(QStringLiteral("file:///etc/passwd")), QString());  // addresses only
    qx::setDownloadHandler(prev);
}

TEST(Utilities, DamagedCommonFileMessageLinksTheUpdatePage)
{
    // The address stands inside a single-quoted attribute, so & and ' must arrive as entities or
    // the markup would break off at the first quote.
    const QString m = gsOrtakDosyaHata_markup(QStringLiteral("https://example.com/guncel?a=1&b='2'"));
    EXPECT_TRUE(m.contains(QStringLiteral("'ortak.wdb'")));
    EXPECT_TRUE(m.contains(QStringLiteral("Foreground='Red'>problem!...</Run>")));
    EXPECT_TRUE(m.contains(QStringLiteral("NavigateUri='https://example.com/guncel?a=1&amp;b=&apos;2&apos;'")));
    qx::ScriptedMessages shown;
    gsOrtakDosyaHataGoster();
    ASSERT_EQ(shown.count(), 1);
    // Shown as plain text, the message would display its tags and have no link.
    EXPECT_TRUE(shown.shown()[0].isMarkup);
}

}  // namespace
