#include "oto/core/clsOtoMukellef.h"

#include "common/data/DbConnection.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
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
    columnIndex_.clear();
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
    return columnIndex_.value(MdlOto::unbracketed(field).toCaseFolded(), -1);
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
        columnIndex_.clear();
        textColumn_.clear();
        resultColumns_.clear();
        resultMap_.clear();
        for (const qx::DbColumnInfo &c : info->columns) {
            columnIndex_.insert(c.name.toCaseFolded(), int(columns_.size()));
            columns_ << c.name;
            textColumn_ << (c.logicalType == QLatin1String("TXT") || c.logicalType == QLatin1String("MEMO"));
        }
    }
    // Where each result column goes, worked out once for the statement's
    // columns (their spellings differ between engines in case only).
    const auto mapColumns = [this](const QStringList &names) {
        if (names == resultColumns_)
            return;
        resultColumns_ = names;
        resultMap_.assign(size_t(names.size()), -1);
        for (int j = 0; j < names.size(); ++j)
            resultMap_[size_t(j)] = columnIndex_.value(names.at(j).toCaseFolded(), -1);
    };
    values_.fill(QVariant(), columns_.size());
    if (cn_->engine() == qx::DbEngine::Sqlite) {
        // The statement stays prepared on the connection from code to code.
        QSqlQuery *q = cn_->execCached(selectSql_, {code_}, &st);
        if (!q) {
            lastError_ = st.message;
            return false;
        }
        if (!q->next())
            return true;
        const QSqlRecord rec = q->record();
        if (rec.count() != resultColumns_.size()) {
            QStringList names;
            for (int j = 0; j < rec.count(); ++j)
                names << rec.fieldName(j);
            mapColumns(names);
        }
        for (size_t j = 0; j < resultMap_.size(); ++j)
            if (resultMap_[j] >= 0)
                values_[resultMap_[j]] = q->value(int(j));
        q->finish();
    } else {
        qx::DbRows rows;
        if (!cn_->execRows(selectSql_, {code_}, &rows, &st)) {
            lastError_ = st.message;
            return false;
        }
        if (rows.rows.empty())
            return true;
        mapColumns(rows.columns);
        QVector<QVariant> &row = rows.rows.front();
        for (size_t j = 0; j < resultMap_.size(); ++j)
            if (resultMap_[j] >= 0)
                values_[resultMap_[j]] = std::move(row[qsizetype(j)]);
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
