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
    columnIndex_.clear();
    spelling_.clear();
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
    // The callers' spellings are few and asked for again code after code.
    const auto known = spelling_.constFind(field);
    if (known != spelling_.constEnd())
        return *known;
    const int i = columnIndex_.value(MdlOto::unbracketed(field).toCaseFolded(), -1);
    if (!columnIndex_.isEmpty()) {
        if (spelling_.size() > 256)
            spelling_.clear();
        spelling_.insert(field, i);
    }
    return i;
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

bool clsOtoMukellef::fetch(const QString &sql, const QString &code, QVector<QVariant> *row, QStringList *names) const
{
    qx::DbStatus st;
    if (cn_->engine() == qx::DbEngine::Sqlite) {
        // On the file's own handle, the statement kept prepared from code to
        // code: the driver would build the result's record at every run.
        if (!cn_->execSqliteRow(sql, {code}, row, names, &st)) {
            lastError_ = st.message;
            return false;
        }
        return true;
    }
    qx::DbRows rows;
    if (!cn_->execRows(sql, {code}, &rows, &st)) {
        lastError_ = st.message;
        return false;
    }
    if (names)
        *names = rows.columns;
    row->clear();
    if (!rows.rows.empty())
        *row = std::move(rows.rows.front());
    return true;
}

bool clsOtoMukellef::prepareStatements()
{
    qx::DbStatus st;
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
    spelling_.clear();
    textColumn_.clear();
    resultMap_.clear();
    for (const qx::DbColumnInfo &c : info->columns) {
        columnIndex_.insert(c.name.toCaseFolded(), int(columns_.size()));
        columns_ << c.name;
        textColumn_ << (c.logicalType == QLatin1String("TXT") || c.logicalType == QLatin1String("MEMO"));
    }
    keyAt_ = columnOf(QStringLiteral("Mükellef Kodu"));
    if (keyAt_ < 0) {
        selectSql_.clear();
        lastError_ = QStringLiteral("'Mukellef' tablosunda 'Mükellef Kodu' alanı yok.");
        return false;
    }
    used_.fill(false, columns_.size());
    used_[keyAt_] = true;
    narrowCols_.clear();
    narrowSql_.clear();
    return true;
}

bool clsOtoMukellef::readWhole(const QString &code) const
{
    QVector<QVariant> row;
    QStringList names;
    if (!fetch(selectSql_, code, &row, resultMap_.empty() ? &names : nullptr))
        return false;
    // Where each result column goes, worked out once (the spellings differ
    // between engines in case only); the table keeps its shape meanwhile.
    if (resultMap_.empty()) {
        resultMap_.assign(size_t(names.size()), -1);
        for (int j = 0; j < names.size(); ++j)
            resultMap_[size_t(j)] = columnIndex_.value(names.at(j).toCaseFolded(), -1);
    }
    if (row.isEmpty())
        return true;
    for (size_t j = 0; j < resultMap_.size() && j < size_t(row.size()); ++j) {
        const int i = resultMap_[j];
        // A field changed meanwhile keeps its change.
        if (i >= 0 && !loaded_[i] && !dirty_.count(i)) {
            values_[i] = std::move(row[qsizetype(j)]);
            loaded_[i] = true;
        }
    }
    rowFound_ = true;
    return true;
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
    if (selectSql_.isEmpty() && !prepareStatements())
        return false;
    values_.fill(QVariant(), columns_.size());
    loaded_.fill(false, columns_.size());
    rowFound_ = false;
    // The fields asked for so far, when any: most callers read a few fields
    // of code after code, and the whole row is read only when another one is
    // asked for.
    if (narrowSql_.isEmpty() && narrowCols_.size() > 1) {
        QStringList fields;
        for (int i : narrowCols_)
            fields << u'[' + columns_.at(i) + u']';
        qx::DbStatus st;
        if (!cn_->rewrite(QStringLiteral("SELECT TOP 1 ") + fields.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"),
                          &narrowSql_, &st)) {
            lastError_ = st.message;
            return false;
        }
    }
    if (narrowSql_.isEmpty()) {
        if (!readWhole(code_))
            return false;
    } else {
        QVector<QVariant> row;
        if (!fetch(narrowSql_, code_, &row, nullptr))
            return false;
        for (int j = 0; j < row.size() && j < narrowCols_.size(); ++j) {
            values_[narrowCols_.at(j)] = std::move(row[j]);
            loaded_[narrowCols_.at(j)] = true;
        }
        rowFound_ = !row.isEmpty();
    }
    if (!rowFound_)
        return true;
    key_ = values_.at(keyAt_).toString();
    found_ = true;
    return true;
}

void clsOtoMukellef::noteUsed(int i) const
{
    if (used_.at(i))
        return;
    used_[i] = true;
    narrowCols_.clear();
    for (int c = 0; c < used_.size(); ++c)
        if (used_.at(c))
            narrowCols_ << c;
    narrowSql_.clear();
}

QVariant clsOtoMukellef::Deger(const QString &field) const
{
    if (!found_)
        return QString();
    const int i = columnOf(field);
    if (i < 0)
        return QString();
    noteUsed(i);
    // A field the last read left out: the rest of the row, once.
    if (!loaded_.at(i) && !readWhole(key_))
        return textColumn_.at(i) ? QVariant(QString()) : QVariant();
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
    loaded_[i] = true;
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
    if (dirty_.count(keyAt_))
        key_ = values_.at(keyAt_).toString();
    dirty_.clear();
    lastError_.clear();
    return 1;
}
