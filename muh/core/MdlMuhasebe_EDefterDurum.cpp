/*
 * Keeps the year's e-ledger status record, an XML text stored in a single parameter, in step with
 * the integrator's answers. eddRead and eddWrite are the only way to that parameter here, and both
 * work on the whole text, so a change means load, edit one sendBook child, write back.
 * prDurumCsv_obj turns the same text into rows for display and sends each log through
 * prLogCsv_str. puEDefterDurumSorgu asks first and opens the record only when the answer calls for
 * a change.
 */
#include "muh/core/MdlMuhasebe_EDefterDurum.h"

#include "common/formats/XmlNode.h"
#include "common/formats/mdlWebApiQuxor.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QDate>

namespace MdlMuhasebe {

namespace {

using qx::formats::CsvTable;
using qx::formats::XmlNode;

QString eddRead(const ServiceDb::Connection &cn)
{
    // A given connection selects the given-database scope, none the taxpayer-year scope. eddWrite
    // must choose in the same way, or a changed record would land in another place than the one it
    // was read from.
    return MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("E-DEFTER"), QStringLiteral("DURUM"),
                                   cn ? MdlQuxorGenel::PrmGivenDatabase : MdlQuxorGenel::PrmTaxpayerYear, QString(), cn)
        .toString();
}

bool eddWrite(const XmlNode &doc, const ServiceDb::Connection &cn)
{
    bool ok = false;
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("E-DEFTER"), QStringLiteral("DURUM"),
                            cn ? MdlQuxorGenel::PrmGivenDatabase : MdlQuxorGenel::PrmTaxpayerYear, doc.toXml(false), cn,
                            &ok);
    return ok;
}

// The record's dates as stored ("dd.mm.yyyy"), read back the same way; a
// text that is no date stays out.
QString eddDate(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

int eddEntry(const XmlNode &doc, const QString &reference)
{
    // The index counts children of any tag, not just sendBook ones, so it can go straight to
    // child() and removeChild(). With a repeated id the first entry wins.
    for (int i = 0; i < doc.childCount(); ++i) {
        const XmlNode b = doc.child(i);
        if (b.tag() == QLatin1String("sendBook") && b.attr(QStringLiteral("id")) == reference)
            return i;
    }
    return -1;
}

}  // namespace

QString prLogCsv_str(const QString &log)
{
    QString text = log;
    // Tabs must go before the semicolons become tabs, otherwise a tab inside a field would split
    // it: "a;b<tab>c;d" has to give the three columns a, bc and d.
    text.remove(QLatin1Char('\t'));
    text.replace(QLatin1Char(';'), QLatin1Char('\t'));
    CsvTable t;
    t.setDelimiter(QLatin1Char('\t'));
    t.setHasColumnNames(false);
    t.loadText(text);
    if (t.rowCount() == 0)
        return QString();
    t.deleteRow(0);
    QStringList lines;
    for (int r = 0; r < t.rowCount(); ++r)
        lines << t.row(r).join(QLatin1Char('\t'));
    return lines.join(QStringLiteral("\r\n"));
}

std::shared_ptr<CsvTable> prDurumCsv_obj(const QString &recordText)
{
    auto t = std::make_shared<CsvTable>();
    t->setDelimiter(QLatin1Char(';'));
    t->setHasColumnNames(true);
    // Loading the heading alone gives the table its four columns, so a caller gets a usable table
    // even when the record is empty or cannot be parsed.
    t->loadText(QStringLiteral("id;date1;date2;csvData"));
    XmlNode doc;
    if (recordText.trimmed().isEmpty() || !doc.loadXml(recordText))
        return t;
    for (int i = 0; i < doc.childCount(); ++i) {
        const XmlNode b = doc.child(i);
        if (b.tag() != QLatin1String("sendBook"))
            continue;
        // Taken once, before the first setCell: that call adds the row, and a count read again
        // afterwards would point one row further.
        const int r = t->rowCount();
        t->setCell(r, 0, b.attr(QStringLiteral("id")));
        t->setCell(r, 1, eddDate(b.attr(QStringLiteral("date1"))));
        t->setCell(r, 2, eddDate(b.attr(QStringLiteral("date2"))));
        t->setCell(r, 3, prLogCsv_str(b.content()));
    }
    return t;
}

QString eDefterDurumKaydi_str(const ServiceDb::Connection &yearCn) { return eddRead(yearCn); }

QString eDefterDurumEndPoint_str(const QString &integratorCode)
{
    const QString code = integratorCode.trimmed().toUpper();
    if (code == QLatin1String("UYUMSOFT_BILGI"))
        return QStringLiteral("uyumbilgi");
    if (code == QLatin1String("UYUMSOFT_KURUM"))
        return QStringLiteral("uyumkurumsal");
    return QString();
}

EDefterDurumSonuc puEDefterDurumSorgu(const QString &endPoint, const QString &userName, const QString &password,
                                      const QString &reference, const ServiceDb::Connection &yearCn)
{
    QX_TRACE("FrmMuhXMLAlVer", "prEdfDurumSorgu");
    EDefterDurumSonuc out;
    QString reply;
    out.status = mdlWebApiQuxor::puEDefterDurum_int(out.message, endPoint, userName, password, reference, reply);
    // With another status the record is not even read; the message still reaches the caller.
    if (out.status != 1 && out.status != 2)
        return out;
    XmlNode doc;
    const QString text = eddRead(yearCn);
    if (text.trimmed().isEmpty() || !doc.loadXml(text))
        return out;
    const int i = eddEntry(doc, reference);
    if (i < 0)
        return out;
    if (out.status == 1) {
        XmlNode entry = doc.child(i);
        // doc is what gets written below, so this relies on child() handing back a node that
        // shares its data with doc.
        entry.setContent(reply);
    } else {
        doc.removeChild(i);
    }
    // True only when the write went through, so the caller can tell a stored change from a status
    // that found no entry.
    out.recordChanged = eddWrite(doc, yearCn);
    return out;
}

}  // namespace MdlMuhasebe
