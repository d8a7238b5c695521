#pragma once
// The rows of a freelance book as a grid's record set.

#include "smd/core/MdlSMDefter.h"
#include "smd/core/SmdDefter.h"

#include "common/data/DbConnection.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "ui/grid/GridRowSource.h"

#include <QtCore/QDate>

#include <cmath>

// The rows of one book: those of the period window (the books), or every
// counted row of the year (the document register). Each written row goes to
// the year file at once through the book's row write (a new row draws its
// reference in the same transaction). "Aylar" is computed, never stored:
// the month's number and name ("05-Mayıs") or its number ("05. Ay").
class SmdKitapKayitlari : public BufferedRecordSet
{
public:
    enum AyBicimi { AyAdi, AyNo };
    SmdKitapKayitlari(int defter, qx::DbConnectionPtr cn, AyBicimi ay = AyAdi) : defter_(defter), cn_(std::move(cn)), ay_(ay)
    {
        names_ = SmdDefter::sutunlar(defter);
        names_ << QStringLiteral("Aylar");
        tarih_ = int(names_.indexOf(QStringLiteral("Tarih")));
        kontrol_ = int(names_.indexOf(QStringLiteral("Kontrol")));
    }
    bool load(qint32 ilk, qint32 son, QString *error)
    {
        return read(SmdDefter::kitapSql(defter_), {double(ilk), double(son)}, error);
    }
    // Every row of the year with `Kontrol` set.
    bool loadSayilanlar(QString *error) { return read(SmdDefter::sayilanlarSql(defter_), {}, error); }
    bool read(const QString &sql, const QVariantList &params, QString *error)
    {
        recs_.clear();
        // Each value goes from the engine's row straight into the record as
        // the grid shows it (dates as dates, flags as booleans): no row set
        // of variants in between.
        qx::DbReader rd;
        qx::DbStatus st;
        if (!cn_ || !cn_->read(sql, params, &rd, &st)) {
            *error = st.message;
            return false;
        }
        const int n = int(names_.size()) - 1;  // "Aylar" is worked out, not read
        QVector<int> types(n);
        for (int f = 0; f < n; ++f)
            types[f] = fieldType(f);
        while (rd.next()) {
            Record rec;
            rec.v.resize(names_.size());
            for (int f = 0; f < n; ++f) {
                if (rd.isNull(f)) {
                    if (f == kontrol_)
                        rec.v[f] = true;  // a flag never set counts as set
                    continue;
                }
                switch (types.at(f)) {
                case GridDataType::Date: {
                    const double d = rd.toDouble(f);
                    if (d > 0)
                        rec.v[f] = qx::dateOfDayNumber(std::floor(d));
                    break;
                }
                case GridDataType::Boolean: rec.v[f] = rd.toLongLong(f) != 0; break;
                case GridDataType::Text: rec.v[f] = rd.toString(f); break;
                case GridDataType::Integer: rec.v[f] = rd.toLongLong(f); break;
                default: rec.v[f] = rd.toDouble(f); break;
                }
            }
            recs_.append(std::move(rec));
        }
        if (!rd.status().ok()) {
            recs_.clear();
            *error = rd.status().message;
            return false;
        }
        return true;
    }
    int fieldCount() const override { return int(names_.size()); }
    QString fieldName(int f) const override { return names_.value(f); }
    int fieldType(int f) const override
    {
        const QString &n = names_.value(f);
        if (f == tarih_)
            return GridDataType::Date;
        if (n == QLatin1String("Kontrol"))
            return GridDataType::Boolean;
        static const QStringList texts{QStringLiteral("Evrak No"),   QStringLiteral("Açıklama"),   QStringLiteral("FaaliyetKod1"),
                                       QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3"),
                                       QStringLiteral("Aylar")};
        if (texts.contains(n))
            return GridDataType::Text;
        static const QStringList longs{QStringLiteral("RowID"),        QStringLiteral("Evrak Tipi"), QStringLiteral("Tevkifat"),
                                       QStringLiteral("Kaynak Modül"), QStringLiteral("Evrak Türü"), QStringLiteral("Kdv2"),
                                       QStringLiteral("Stopaj"),       QStringLiteral("KiraID")};
        return longs.contains(n) ? GridDataType::Integer : GridDataType::Double;
    }
    int fieldSize(int f) const override
    {
        const QString &n = names_.value(f);
        if (n == QStringLiteral("Açıklama"))
            return 100;
        if (n.startsWith(QStringLiteral("Özel Kod")))
            return 25;
        return fieldType(f) == GridDataType::Text ? 255 : 0;
    }
    QVariant value(int r, int f) const override
    {
        if (!has(r))
            return QVariant();
        if (f == int(names_.size()) - 1)
            return ay_ == AyAdi ? MdlSMDefter::aylarMetni(get(r, tarih_)) : MdlSMDefter::ayNoMetni(get(r, tarih_));
        return get(r, f);
    }
    MdlSMDefter::Satir row(int r) const
    {
        MdlSMDefter::Satir s;
        for (int i = 0; i + 1 < names_.size(); ++i)
            s.insert(names_.at(i), has(r) ? get(r, i) : QVariant());
        return s;
    }
    bool update(int r) override { return RowSave(r); }
    // Writes the row; a new one takes its reference in the row's own transaction.
    bool RowSave(int r)
    {
        if (!has(r))
            return false;
        MdlSMDefter::Satir s = row(r);
        if (recs_.at(r).isNew)
            s.remove(QStringLiteral("RowID"));
        QString error;
        if (!SmdDefter::satirYaz(cn_, defter_, s, &error)) {
            error_ = error;
            return false;
        }
        QVector<QVariant> v(names_.size());
        for (int i = 0; i + 1 < names_.size(); ++i)
            v[i] = shown(i, s.value(names_.at(i)));
        written(r, v);
        lastSaved_ = s;
        return true;
    }
    // The values of the row written last (the next new row's defaults come from it).
    const MdlSMDefter::Satir &lastSaved() const { return lastSaved_; }
    bool remove(int r) override
    {
        if (!has(r))
            return false;
        QString error;
        if (!recs_.at(r).isNew && !SmdDefter::satirSil(cn_, defter_, recs_.at(r).v.value(0).toInt(), &error)) {
            error_ = error;
            return false;
        }
        recs_.removeAt(r);
        return true;
    }
    QString source() const override { return MdlSMDefter::defterTablosu(defter_); }
    bool isNewRecord(int r) const { return has(r) && recs_.at(r).isNew; }

private:
    // Dates show as dates; flags as booleans.
    QVariant shown(int f, const QVariant &v) const
    {
        if (f == tarih_)
            return qx::isEmptyOrNull(v) || v.toDouble() <= 0 ? QVariant() : QVariant(qx::dateOfDayNumber(std::floor(v.toDouble())));
        if (f == kontrol_)
            return qx::isEmptyOrNull(v) || mdlMainLibrary::gf_bln_toBoolean(v);
        return v;
    }
    int defter_;
    qx::DbConnectionPtr cn_;
    QStringList names_;
    AyBicimi ay_;
    int tarih_ = 2, kontrol_ = 1;
    MdlSMDefter::Satir lastSaved_;
};

