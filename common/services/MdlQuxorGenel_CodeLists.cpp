#include "common/services/MdlQuxorGenel_CodeLists.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/VbValue.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QRegularExpression>

namespace MdlQuxorGenel {

namespace {

CodeListHandler &clHandler()
{
    static CodeListHandler h;
    return h;
}

// The office automation offers no code lists; a cancelled window or a
// quitting module gives no answer.
bool clAsk(const CodeListRequest &r, CodeListAnswer *answer)
{
    if (runningModuleKind() == 6 || !clHandler())
        return false;
    *answer = clHandler()(r);
    return !answer->quitting && !answer->tag.isEmpty();
}

// The number a text begins with, as the window's tag is read: blanks are
// skipped, reading stops at the first character that is no part of a number.
double clVal(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    static const QRegularExpression lead(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch m = lead.match(t);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

}  // namespace

void setCodeListHandler(CodeListHandler handler) { clHandler() = std::move(handler); }

bool gf_bln_FaaliyetKod(QString &code, const QString &filter)
{
    QX_TRACE("MdlQuxorGenel", "gf_bln_FaaliyetKod");
    CodeListAnswer a;
    if (!clAsk({CodeListActivity, code, filter, QString()}, &a))
        return false;
    code = a.code;
    return true;
}

bool gf_bln_FaaliyetKodEX(QString &code)
{
    QX_TRACE("MdlQuxorGenel", "gf_bln_FaaliyetKodEX");
    return gf_bln_FaaliyetKod(code, faaliyetKodFilter(qx::textOf(firmValue(QStringLiteral("Faaliyet Kodu")))));
}

bool gVrgDaireKod(QString &code, QString &name, QString &province)
{
    QX_TRACE("MdlQuxorGenel", "gVrgDaireKod");
    CodeListAnswer a;
    if (!clAsk({CodeListTaxOffice, code, QString(), QString()}, &a))
        return false;
    code = a.code;
    name = a.name;
    province = a.province;
    return true;
}

bool gf_bln_TcrtSclMd(QString &code)
{
    QX_TRACE("MdlQuxorGenel", "gf_bln_TcrtSclMd");
    CodeListAnswer a;
    if (!clAsk({CodeListTradeRegistry, code, QString(), QString()}, &a))
        return false;
    code = a.code;
    return true;
}

bool gf_bln_TesvikIl(QString &code)
{
    QX_TRACE("MdlQuxorGenel", "gf_bln_TesvikIl");
    CodeListAnswer a;
    if (!clAsk({CodeListIncentiveProvince, code, QString(), QString()}, &a))
        return false;
    code = a.code;
    return true;
}

QString gf_str_prsMslkKod(const QString &code, const QString &returnColumn)
{
    QX_TRACE("MdlQuxorGenel", "gf_str_prsMslkKod");
    if (runningModuleKind() == 6 || !clHandler())
        return QString();
    const QString lower = returnColumn.toLower();
    const QString column = (lower == QLatin1String("kodu") || lower == QLatin1String("ssk_kod")) ? lower : QStringLiteral("Kodu");
    const CodeListAnswer a = clHandler()({CodeListOccupation, code, QString(), column});
    // Only the tag's number counts here; the quit flag is not asked.
    return clVal(a.tag) != 0 ? a.code : code;
}

bool SM_BilgiKopyala(const QString &accountantCode, CardColumns *card1, CardColumns *card2)
{
    QX_TRACE("MdlQuxorGenel", "SM_BilgiKopyala");
    const ServiceDb::Rows rows = ServiceDb::query(
        mdlQuxorDB::puCn_ado(3),
        QStringLiteral("SELECT * FROM [SMM_Bilgileri] ") + QStringLiteral("WHERE ( [SM Kullanıcı Kodu] = ? ) "),
        {accountantCode});
    if (!rows.ok || rows.rows.isEmpty())
        return false;
    const QVariantList &row = rows.rows.first();
    for (int i = 0; i < rows.columns.size(); ++i) {
        const QString &name = rows.columns.at(i);
        const QString upper = qx::upperTr(name);
        // Password fields by any name ("SM Parola", "SM Şifre") stay behind,
        // and so do the e-ledger service credentials: they are the firm's own
        // and must not travel into another firm's card.
        if (upper.contains(QStringLiteral("ŞİFRE")) || upper.contains(QStringLiteral("ŞIFRE")) ||
            upper.contains(QStringLiteral("PAROLA")) || name.contains(QLatin1String("apikey"), Qt::CaseInsensitive) ||
            name.contains(QLatin1String("apisecret"), Qt::CaseInsensitive))
            continue;
        const QVariant value = row.value(i).isNull() ? QVariant(QString()) : row.value(i);
        for (CardColumns *card : {card1, card2}) {
            if (card && card->hasColumn(name))
                card->setColumnValue(name, value);
        }
    }
    return true;
}

}  // namespace MdlQuxorGenel
