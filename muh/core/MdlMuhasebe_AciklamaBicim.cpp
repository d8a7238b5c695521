#include "muh/core/MdlMuhasebe_AciklamaBicim.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QStringList>

namespace MdlMuhasebe {

namespace {

const QString AcfSection = QStringLiteral("DEFTER");
const char *const AcfKeys[] = {"YAACIKLAMA", "YDACIKLAMA", "YDEVRAKNO"};

int acfStoredMode(const char *key)
{
    const QVariant v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, AcfSection, QString::fromUtf8(key),
                                               MdlQuxorGenel::PrmTaxpayerYear, 0);
    bool ok = false;
    const int m = v.toString().trimmed().toInt(&ok);
    return ok && m >= 0 && m <= 3 ? m : 0;
}

// One table's acfPass: the rows' key and fields, each field rewritten in its
// mode (0 leaves it), the rows whose text changed written back.
bool acfPass(const qx::DbConnectionPtr &cn, const QString &table, const QString &key, const QStringList &fields,
          const QList<int> &modes, AciklamaBicimSonuc *res, const std::function<void()> &advance, qx::DbStatus *st)
{
    QString select = QStringLiteral("SELECT ") + key;
    QString update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
    for (int i = 0; i < fields.size(); ++i) {
        select += QStringLiteral(", ") + fields.at(i);
        update += (i ? QStringLiteral(", ") : QString()) + fields.at(i) + QStringLiteral(" = ?");
    }
    select += QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY ") + key;
    update += QStringLiteral(" WHERE ( ") + key + QStringLiteral(" = ? )");
    qx::DbRows r;
    if (!MuhDb::rows(cn, select, {}, &r, st))
        return false;
    ServiceDb::Transaction t(cn);
    if (!t.isActive())
        return false;
    for (const auto &row : r.rows) {
        advance();
        ++res->satirlar;
        QVariantList values;
        bool changed = false;
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant v = row.value(i + 1);
            const QString before = v.isNull() ? QString() : v.toString();
            const QString after = before.isEmpty() ? before : aciklamaBicimle(before, modes.at(i));
            changed = changed || after != before;
            values << (v.isNull() ? QVariant() : QVariant(after));
        }
        if (!changed)
            continue;
        values << row.value(0);
        if (!MuhDb::exec(cn, update, values, st))
            return false;
        ++res->yazilan;
    }
    return t.commit();
}

qint64 acfRowCount(const qx::DbConnectionPtr &cn, const QString &table)
{
    QVariant v;
    return cn && MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, &v, nullptr) ? v.toLongLong() : 0;
}

}  // namespace

QString aciklamaBicimle(const QString &text, int mode)
{
    switch (mode) {
    case AckBicimBuyuk:
        return qx::upperTr(text);
    case AckBicimKucuk:
        return qx::lowerTr(text);
    case AckBicimBaslik:
        return mdlString::gf_str_titleCase(text);
    default:
        return text;
    }
}

AciklamaBicimSecim aciklamaBicimOku()
{
    AciklamaBicimSecim s;
    s.macAck = acfStoredMode(AcfKeys[0]);
    s.dacAck = acfStoredMode(AcfKeys[1]);
    s.dacEvr = acfStoredMode(AcfKeys[2]);
    return s;
}

bool aciklamaBicimKaydet(const AciklamaBicimSecim &s)
{
    const int modes[] = {s.macAck, s.dacAck, s.dacEvr};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, AcfSection, QString::fromUtf8(AcfKeys[i]),
                                MdlQuxorGenel::PrmTaxpayerYear, modes[i], {}, &ok);
        if (!ok)
            return false;
    }
    return true;
}

AciklamaBicimSonuc prAciklamaBicimlendir(const qx::DbConnectionPtr &year, int headerMode, int lineMode, int docNoMode,
                                         bool headerList, bool partyList, const Progress &progress,
                                         const qx::DbConnectionPtr &partiesIn)
{
    QX_TRACE("MdlMuhasebe", "prAciklamaBicimlendir");
    AciklamaBicimSonuc res;
    if (!year) {
        res.error = QStringLiteral("Açıklama biçimlendirilemedi: veritabanı açık değil.");
        return res;
    }
    const qx::DbConnectionPtr parties = partyList ? (partiesIn ? partiesIn : mdlQuxorDB::puCn_ado(4)) : nullptr;
    if (partyList && !parties) {
        res.error = QStringLiteral("Açıklama biçimlendirilemedi: mükellefin açıklama dosyası açılamadı.");
        return res;
    }
    const bool headers = headerMode >= 1, list = headers && headerList, lines = lineMode >= 1 || docNoMode >= 1;
    qint64 total = (headers ? acfRowCount(year, QStringLiteral("MUH_YevmiyeAna")) : 0) +
                   (list ? acfRowCount(year, QStringLiteral("MUH_YAAcklm")) : 0) +
                   (lines ? acfRowCount(year, QStringLiteral("MUH_YevmiyeDetay")) : 0) +
                   (partyList ? acfRowCount(parties, QStringLiteral("GNL_Aciklama")) : 0);
    qint64 done = 0;
    const auto advance = [&] {
        ++done;
        if (progress && (done % 256 == 0 || done == total))
            progress(int(std::min<qint64>(done, INT_MAX)), int(std::min<qint64>(total, INT_MAX)));
    };
    qx::DbStatus st;
    const QString ack = QStringLiteral("[Açıklama]");
    bool ok = (!headers || acfPass(year, QStringLiteral("MUH_YevmiyeAna"), QStringLiteral("RowID"), {ack}, {headerMode}, &res,
                                advance, &st)) &&
              (!list || acfPass(year, QStringLiteral("MUH_YAAcklm"), QStringLiteral("Ref"), {ack}, {headerMode}, &res, advance,
                             &st)) &&
              (!lines || acfPass(year, QStringLiteral("MUH_YevmiyeDetay"), QStringLiteral("RowID"),
                              {ack, QStringLiteral("[Evrak No]")}, {lineMode, docNoMode}, &res, advance, &st)) &&
              (!partyList || acfPass(parties, QStringLiteral("GNL_Aciklama"), QStringLiteral("Ref"),
                                  {QStringLiteral("[Ünvanı]")}, {lineMode}, &res, advance, &st));
    res.ok = ok;
    if (!ok)
        res.error = st.message.isEmpty() ? QStringLiteral("Açıklama biçimlendirilemedi.")
                                         : QStringLiteral("Açıklama biçimlendirilemedi: ") + st.message;
    return res;
}

}  // namespace MdlMuhasebe
