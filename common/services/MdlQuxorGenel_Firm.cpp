#include "common/services/MdlQuxorGenel_Firm.h"

#include "common/helpers/mdlTracing.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"

#include <QtCore/QStringList>

namespace MdlQuxorGenel {

namespace {

std::shared_ptr<FirmValues> &frmCurrent()
{
    static std::shared_ptr<FirmValues> values;
    return values;
}

const QStringList &frmSskParts()
{
    static const QStringList parts = {
        QStringLiteral("( SSK SİCİL NO ) M"),        QStringLiteral("( SSK SİCİL NO ) İş Kolu"),
        QStringLiteral("( SSK SİCİL NO ) Yeni"),     QStringLiteral("( SSK SİCİL NO ) Eski"),
        QStringLiteral("( SSK SİCİL NO ) Sıra No"),  QStringLiteral("( SSK SİCİL NO ) İl"),
        QStringLiteral("( SSK SİCİL NO ) İlçe"),     QStringLiteral("( SSK SİCİL NO ) Kontrol"),
        QStringLiteral("( SSK SİCİL NO ) Aracı Kodu"),
    };
    return parts;
}

QString frmSelect(const QString &table)
{
    if (runningModuleKind() == 6)
        return QStringLiteral("SELECT TOP 1 * FROM [Mukellef] WHERE ( [Mükellef Kodu] = ? )");
    return QStringLiteral("SELECT TOP 1 * FROM [") + table + QLatin1Char(']');
}

QVariantList frmSelectParams()
{
    if (runningModuleKind() == 6)
        return {QStringLiteral("( MALİ MÜŞAVİR )")};
    return {};
}

// Pads the registration-number parts of the payroll employer record to their
// column widths with leading zeros and stores the changed ones.
bool frmPadSskParts(const ServiceDb::Connection &cn, const QString &table, QStringList &columns, QVariantList &row)
{
    const qx::DbTableInfo *info = cn->tableInfo(table);
    if (!info)
        return false;
    for (const QString &part : frmSskParts()) {
        const int ci = info->columnIndex(part);
        const int ri = int(columns.indexOf(part));
        if (ci < 0 || ri < 0)
            continue;
        const int width = info->columns[size_t(ci)].size;
        if (width <= 0)
            continue;
        const QVariant stored = row.value(ri);
        const QString text = stored.isNull() ? QString() : stored.toString();
        const qint64 number = qint64(mdlMainLibrary::gf_dbl_toDouble(text));
        const QString padded = QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
        if (padded == text)
            continue;
        if (!ServiceDb::exec(cn, QStringLiteral("UPDATE [") + table + QStringLiteral("] SET [") + part +
                                     QStringLiteral("] = ?"),
                             {padded}))
            return false;
        row[ri] = padded;
    }
    return true;
}

template <class Values>
void frmSetApiMode(const Values &values, QVariant (*get)(const Values &, const QString &))
{
    const int kind = runningModuleKind();
    const int year = mdlQuxorDB::puYil_int();
    if (!((kind == 2 && year > 2018) || (kind == 5 && year >= 2018)))
        return;
    const QString key = testApiKeySetting(), secret = testApiSecretSetting();
    // The card keeps its secret sealed; older cards held it in clear.
    const QString card = get(values, QStringLiteral("SM apiSecret")).toString();
    const QString cardSecret = mdlChlString::puIsFieldCipher_bln(card) ? gs_xxx_sifreCoz(card) : card;
    const bool test = !key.isEmpty() && !secret.isEmpty() &&
                      get(values, QStringLiteral("SM apiKey")).toString() == key && cardSecret == secret;
    puApiTestRealAta(test ? 0 : 1);
}

struct FrmRecord {
    bool ok = false;
    bool found = false;
    QStringList columns;
    QVariantList row;
    ServiceDb::Connection cn;
};

FrmRecord frmRead(const ServiceDb::DbRef &database)
{
    FrmRecord r;
    const QString table = puFirmaTablo_str();
    if (table.isEmpty())
        return r;
    r.cn = ServiceDb::resolve(database);
    if (!r.cn)
        return r;
    const ServiceDb::Rows rs = ServiceDb::query(r.cn, frmSelect(table), frmSelectParams());
    if (!rs.ok)
        return r;
    r.ok = true;
    r.columns = rs.columns;
    if (!rs.rows.isEmpty()) {
        r.found = true;
        r.row = rs.rows.first();
    }
    return r;
}

}  // namespace

QString puFirmaTablo_str()
{
    switch (runningModuleKind()) {
    case 2: return QStringLiteral("ISL_Firma");
    case 3: return QStringLiteral("MUH_Firma");
    case 4: return QStringLiteral("PRS_Firma");
    case 5: return QStringLiteral("SMD_Firma");
    case 6: return QStringLiteral("OTO_Firma");
    default: return QString();
    }
}

QString testApiKeySetting()
{
    return qx::formats::settingValue(QStringLiteral("EDefter"), QStringLiteral("TestApiKey"));
}

namespace {

// A secret of the settings under the field cipher: one an older version left
// in clear is sealed on its first read; one that cannot be sealed now stays
// and is tried again next time.
QString sealedSetting(const QString &section, const QString &key)
{
    const QString stored = qx::formats::settingValue(section, key);
    if (mdlChlString::puIsFieldCipher_bln(stored))
        return gs_xxx_sifreCoz(stored);
    if (!stored.isEmpty()) {
        const QString sealed = gs_xxx_sifreYaz(stored);
        if (!sealed.isEmpty() && gs_xxx_sifreCoz(sealed) == stored)
            qx::formats::setSettingValue(section, key, sealed);
    }
    return stored;
}

}  // namespace

QString testApiSecretSetting()
{
    return sealedSetting(QStringLiteral("EDefter"), QStringLiteral("TestApiSecret"));
}

QString integratorApiKeySetting()
{
    return qx::formats::settingValue(QStringLiteral("EDefter"), QStringLiteral("EntegratorApiKey"));
}

QString integratorApiSecretSetting()
{
    return sealedSetting(QStringLiteral("EDefter"), QStringLiteral("EntegratorApiSecret"));
}

namespace {
QVariant frmNullSafe(const QVariant &v)
{
    return (v.isNull() && v.typeId() == QMetaType::QString) ? QVariant(QString()) : v;
}
QVariant frmValsGet(const FirmValues &v, const QString &k) { return v.value(k); }
QVariant frmDicGet(const qx::Dictionary &v, const QString &k) { return v.item(k); }
}  // namespace

void ps_xxx_setField2clsVals(FirmValues &values, const QStringList &columns, const QVariantList &row)
{
    for (int i = 0; i < columns.size(); ++i)
        values.Add(columns.at(i), frmNullSafe(row.value(i)), true);
}

void ps_xxx_setField2dic(qx::Dictionary &values, const QStringList &columns, const QVariantList &row)
{
    for (int i = 0; i < columns.size(); ++i)
        values.add(columns.at(i), frmNullSafe(row.value(i)));
}

std::shared_ptr<FirmValues> gFirmaBilgiEx(const ServiceDb::DbRef &database, bool *ok)
{
    QX_TRACE("MdlQuxorGenel", "gFirmaBilgiEx");
    if (ok)
        *ok = false;
    FrmRecord r = frmRead(database);
    if (!r.ok || !r.found)
        return nullptr;
    if (runningModuleKind() == 4 && !frmPadSskParts(r.cn, puFirmaTablo_str(), r.columns, r.row))
        return nullptr;
    auto values = std::make_shared<FirmValues>();
    ps_xxx_setField2clsVals(*values, r.columns, r.row);
    if (runningModuleKind() == 3) {
        const QString f = QStringLiteral("fld_00_edefterPasswordæ");
        if (values->Exists(f))
            values->setValue(f, mdlChlString::puFieldCrypto_str(values->value(f).toString(), QString(),
                                                                QStringLiteral("D")));
    }
    frmSetApiMode<FirmValues>(*values, &frmValsGet);
    if (ok)
        *ok = true;
    return values;
}

qx::Dictionary gFirmaBilgi_dic(const ServiceDb::DbRef &database)
{
    QX_TRACE("MdlQuxorGenel", "gFirmaBilgi_dic");
    qx::Dictionary values(qx::Dictionary::TextCompare);
    FrmRecord r = frmRead(database);
    if (!r.ok || !r.found)
        return values;
    ps_xxx_setField2dic(values, r.columns, r.row);
    const QString f = QStringLiteral("fld_00_userPasswordæ");
    if (values.exists(f))
        values.setItem(f, mdlChlString::puFieldCrypto_str(values.item(f).toString(), QString(), QStringLiteral("D")));
    // Payroll stores the padded parts after reading: this load shows the
    // values as they were, the next one the padded ones.
    if (runningModuleKind() == 4)
        frmPadSskParts(r.cn, puFirmaTablo_str(), r.columns, r.row);
    frmSetApiMode<qx::Dictionary>(values, &frmDicGet);
    return values;
}

void setFirmValues(std::shared_ptr<FirmValues> values) { frmCurrent() = std::move(values); }
std::shared_ptr<FirmValues> firmValues() { return frmCurrent(); }

QVariant firmValue(const QString &field)
{
    const auto &v = frmCurrent();
    return v ? v->value(field) : QVariant();
}

}  // namespace MdlQuxorGenel
