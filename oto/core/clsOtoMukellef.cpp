#include "oto/core/clsOtoMukellef.h"

#include "common/data/DbConnection.h"
#include "oto/core/MdlOto.h"

clsOtoMukellef::~clsOtoMukellef()
{
    if (changed() && puKaydet_lng() != 1 && onSaveFailed_)
        onSaveFailed_(QStringLiteral("'%1' mükellef kaydındaki değişiklikler kaydedilemedi: %2").arg(key_, lastError_));
    release();
}

void clsOtoMukellef::release()
{
    if (cn_ && ownsCn_)
        cn_->close();
    cn_.reset();
    ownsCn_ = false;
}

bool clsOtoMukellef::setCN(const mdlDatabaseAdo::CnArg &cn)
{
    if (changed() && puKaydet_lng() != 1)
        return false;
    release();
    bool opened = false;
    cn_ = mdlDatabaseAdo::DBCNFromVar(cn, opened);
    ownsCn_ = opened;
    found_ = false;
    values_.clear();
    columns_.clear();
    textColumn_.clear();
    selectSql_.clear();
    dirty_.clear();
    const QString code = code_;
    code_.clear();
    if (!cn_ || !cn_->isOpen()) {
        lastError_ = QStringLiteral("Ofis veri tabanına bağlanılamadı.");
        return false;
    }
    // The loaded code is read again from the new connection.
    return code.isEmpty() || setMukKod(code) == 1;
}

int clsOtoMukellef::columnOf(const QString &field) const
{
    const QString name = MdlOto::unbracketed(field);
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

long clsOtoMukellef::setMukKod(const QString &code)
{
    if (code == code_)
        return 1;
    if (changed()) {
        const long saved = puKaydet_lng();
        if (saved != 1) {
            if (onSaveFailed_)
                onSaveFailed_(QStringLiteral("'%1' mükellef kaydındaki değişiklikler kaydedilemedi: %2").arg(key_, lastError_));
            return saved;
        }
    }
    code_ = code;
    return load() ? 1 : -1;
}

bool clsOtoMukellef::load()
{
    found_ = false;
    values_.clear();
    dirty_.clear();
    key_.clear();
    if (code_.isEmpty())
        return true;
    if (!cn_ || !cn_->isOpen()) {
        lastError_ = QStringLiteral("Ofis veri tabanına bağlanılmadı.");
        return false;
    }
    qx::DbStatus st;
    if (selectSql_.isEmpty()) {
        if (!cn_->rewrite(QStringLiteral("SELECT TOP 1 * FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"), &selectSql_, &st)) {
            lastError_ = st.message;
            return false;
        }
        const qx::DbTableInfo *info = cn_->tableInfo(QStringLiteral("Mukellef"));
        if (!info) {
            selectSql_.clear();
            lastError_ = QStringLiteral("'Mukellef' tablosu bulunamadı.");
            return false;
        }
        columns_.clear();
        textColumn_.clear();
        for (const qx::DbColumnInfo &c : info->columns) {
            columns_ << c.name;
            textColumn_ << (c.logicalType == QLatin1String("TXT") || c.logicalType == QLatin1String("MEMO"));
        }
    }
    qx::DbRows rows;
    if (!cn_->execRows(selectSql_, {code_}, &rows, &st)) {
        lastError_ = st.message;
        return false;
    }
    if (rows.rows.empty())
        return true;
    values_.resize(columns_.size());
    for (int i = 0; i < columns_.size(); ++i) {
        const int at = rows.column(columns_.at(i));
        if (at < 0) {
            // Column spellings differ between engines in case only.
            for (int j = 0; j < rows.columns.size(); ++j)
                if (rows.columns.at(j).compare(columns_.at(i), Qt::CaseInsensitive) == 0)
                    values_[i] = rows.rows.front().at(j);
        } else {
            values_[i] = rows.rows.front().at(at);
        }
    }
    const int keyAt = columnOf(QStringLiteral("Mükellef Kodu"));
    key_ = keyAt >= 0 ? values_.at(keyAt).toString() : code_;
    found_ = true;
    return true;
}

QVariant clsOtoMukellef::Deger(const QString &field) const
{
    if (!found_)
        return QString();
    const int i = columnOf(field);
    if (i < 0)
        return QString();
    const QVariant &v = values_.at(i);
    if (v.isNull() || !v.isValid())
        return textColumn_.at(i) ? QVariant(QString()) : QVariant();
    return v;
}

bool clsOtoMukellef::setDeger(const QString &field, const QVariant &value)
{
    if (!found_)
        return false;
    const int i = columnOf(field);
    if (i < 0)
        return false;
    values_[i] = value.isValid() ? value : QVariant();
    dirty_.insert(i);
    return true;
}

long clsOtoMukellef::puKaydet_lng()
{
    if (!changed())
        return 1;
    if (!cn_ || !cn_->isOpen()) {
        lastError_ = QStringLiteral("Ofis veri tabanına bağlanılmadı.");
        return -1;
    }
    QStringList sets;
    QVariantList params;
    for (int i : dirty_) {
        sets << u'[' + columns_.at(i) + QStringLiteral("] = ?");
        params << values_.at(i);
    }
    params << key_;
    qx::DbStatus st;
    if (!cn_->exec(QStringLiteral("UPDATE Mukellef SET ") + sets.join(QStringLiteral(", ")) +
                       QStringLiteral(" WHERE ( [Mükellef Kodu] = ? )"),
                   params, &st)) {
        lastError_ = st.message.isEmpty() ? QStringLiteral("Mükellef kaydı yazılamadı.") : st.message;
        // The data layer's status code, negative so that it never reads as 1.
        return -long(qMax(1, st.code));
    }
    const int keyAt = columnOf(QStringLiteral("Mükellef Kodu"));
    if (keyAt >= 0 && dirty_.count(keyAt))
        key_ = values_.at(keyAt).toString();
    dirty_.clear();
    lastError_.clear();
    return 1;
}
