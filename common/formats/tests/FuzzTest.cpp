// Mutated inputs for the readers of stored and received text: the template
// formula evaluator and the journal file's reading (its parse and schema
// check). Run with the formats under AddressSanitizer and
// UndefinedBehaviorSanitizer too; each input must end in a result or a
// reason, never a crash, a leak or a value beside a failure.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>

#include <libxml/tree.h>

#include <cmath>

#include "common/formats/XsdKontrol.h"
#include "common/services/MdlQuxorGenel_Formula.h"

namespace {

// One random edit of the text: a character changed, put in or taken out, or
// a piece of the alphabet's hostile fragments put in.
template <class Text>
void mutate(Text &t, QRandomGenerator &rng, const QList<Text> &pieces)
{
    const int edits = 1 + int(rng.bounded(4));
    for (int e = 0; e < edits; ++e) {
        const qsizetype at = t.isEmpty() ? 0 : qsizetype(rng.bounded(quint32(t.size() + 1)));
        switch (rng.bounded(4)) {
        case 0:
            if (at < t.size())
                t.remove(at, 1 + qsizetype(rng.bounded(quint32(std::min<qsizetype>(8, t.size() - at)))));
            break;
        case 1: t.insert(at, pieces.at(int(rng.bounded(quint32(pieces.size()))))); break;
        case 2:
            if (at < t.size())
                t[at] = pieces.at(int(rng.bounded(quint32(pieces.size())))).at(0);
            break;
        default: {
            // A piece of the text itself, repeated: nesting and length.
            const qsizetype len = std::min<qsizetype>(t.size() - std::min(at, t.size()), 6);
            if (len > 0)
                t.insert(at, t.mid(at, len).repeated(1 + int(rng.bounded(200))));
        }
        }
    }
}

TEST(Fuzz, TemplateFormulasGiveAValueOrAReason)
{
    const QList<QString> seeds = {
        QStringLiteral("1 + 2 * 3"), QStringLiteral("-(2 ^ 3) / 4"), QStringLiteral("IIF(1 > 0, ABS(-5), INT(2.5))"),
        QStringLiteral("ROUND(1234.5678, 2) <> SGN(-3)"), QStringLiteral("((1.5E+3 - 2) * (3 <= 4)) ^ 0.5"),
    };
    const QList<QString> pieces = {QStringLiteral("("), QStringLiteral(")"), QStringLiteral("-"), QStringLiteral("^"),
                                   QStringLiteral("ABS("), QStringLiteral("IIF("), QStringLiteral(","), QStringLiteral("/0"),
                                   QStringLiteral("9e308"), QStringLiteral("."), QStringLiteral("<>"), QStringLiteral("X("),
                                   QStringLiteral("["), QStringLiteral(" "), QString(QChar(0x0130))};
    QRandomGenerator rng(20261228);
    const auto fn = [](const QString &name, const QVector<double> &args, double *v) {
        if (name.compare(QLatin1String("X"), Qt::CaseInsensitive) != 0)
            return false;
        *v = args.isEmpty() ? 0 : args.first();
        return true;
    };
    int ok = 0;
    for (int i = 0; i < 100000; ++i) {
        QString t = seeds.at(i % seeds.size());
        mutate(t, rng, pieces);
        const MdlQuxorGenel::FormulSonuc r = MdlQuxorGenel::gFormulHesapla(t, fn);
        if (r.ok) {
            ++ok;
            ASSERT_TRUE(std::isfinite(r.value)) << t.toStdString();
        } else {
            ASSERT_FALSE(r.error.isEmpty()) << t.toStdString();
            ASSERT_EQ(r.value, 0) << t.toStdString();
        }
    }
    // The mutations leave some formulas whole: the good path is walked too.
    EXPECT_GT(ok, 1000);
}

TEST(Fuzz, JournalFilesAreReadOrRefusedWithAReason)
{
    QFile s(QStringLiteral(QUXOR_SOURCE_DIR "/data/xml_transfer/QuxorMuhasebe_02100002.xsd"));
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    const QByteArray schema = s.readAll();
    const QByteArray seed =
        "<?xml version='1.0' encoding='ISO-8859-9'?>\r\n<QuxorMuhasebe Unvan=\"X\" Versiyon=\"01.00.00.0003\" "
        "IlkTarih=\"01.01.2024\" SonTarih=\"31.12.2024\"><Yevmiyeler><Yevmiye FisTipi=\"4\" FisTarihi=\"01.02.2024\" "
        "YevmiyeAciklama=\"A\xc7IKLAMA\"><YevmiyeDetay HesapKodu=\"100\" BA=\"0\" Tutar=\"1\" EvrakTuru=\"5\"/>"
        "<YevmiyeDetay HesapKodu=\"120.01\" BA=\"1\" Tutar=\"1\" EvrakTuru=\"5\"/></Yevmiye></Yevmiyeler></QuxorMuhasebe>";
    qx::formats::XsdSonuc first;
    xmlFreeDoc(qx::formats::xsdOkuVeDogrula(seed, schema, first));
    ASSERT_TRUE(first.ok) << first.mesaj.toStdString();
    const QList<QByteArray> pieces = {"<", ">", "\"", "&", "&amp;", "&#0;", "&#xD800;", "<!DOCTYPE a [<!ENTITY x \"y\">]>",
                                      "<![CDATA[", "]]>", "<Yevmiye>", "</Yevmiye>", "<?x?>", "\xff\xfe", QByteArray(1, '\0'), "=",
                                      " xmlns=\"u\"", "<!--", "-->"};
    QRandomGenerator rng(91);
    int ok = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray t = seed;
        mutate(t, rng, pieces);
        qx::formats::XsdSonuc r;
        xmlDoc *doc = qx::formats::xsdOkuVeDogrula(t, schema, r);
        ASSERT_EQ(doc != nullptr, r.ok) << t.constData();
        if (doc) {
            ++ok;
            xmlFreeDoc(doc);
        } else {
            ASSERT_FALSE(r.mesaj.isEmpty()) << t.constData();
        }
    }
    EXPECT_GT(ok, 20);
}

}  // namespace
