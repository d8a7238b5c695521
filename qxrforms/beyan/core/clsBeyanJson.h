#pragma once
// The monthly VAT declaration (KDV1) and the withholding VAT declaration
// (KDV2) as JSON documents built straight from the declaration tables,
// without an export template. The portal's JSON comes from the template
// exporter; this builder is the second way to the same figures.

#include "common/formats/JsonObject.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class clsBeyanJson
{
public:
    // The taxpayer-year connection and the firm's VAT period setting (0 monthly, 1 quarterly).
    explicit clsBeyanJson(const ServiceDb::Connection &cn, int donemTipi = 0);

    // The 109 and special-base pages as ";" texts with their column names.
    void kdv1_init(int donem, const QDate &ilk, const QDate &son, const QString &kdv109Csv, const QString &ozelMatrahCsv);
    QString kdv1_str();
    void kdv2_init(int donem, const QDate &ilk, const QDate &son);
    // A second-page row that fails its check ends the list with a message
    // (kdv2Mesaji); the rows before it stay.
    QString kdv2_str();
    QString kdv2Mesaji() const { return mesaj_; }

    void prKdvX_genel(const QString &tur);
    // Numbers of 1 or more as "0.00" texts, between 0 and 1 as "0.0#"
    // texts, others as the value setter writes them.
    void prAddJsonValue(const QString &path, const QVariant &value);

private:
    void kdv1Matrah();
    void kdv1OzelMatrah();
    void kdv1Istisnalar();
    void kdv1Indirimler();
    void kdv1EkKismiTevkifat();
    void kdv1Ekler109();
    void kdv1Ihrac();

    ServiceDb::Connection cn_;
    int donemTipi_ = 0, donem_ = 0;
    QDate ilk_, son_;
    QString k109_, ozel_, mesaj_;
    qx::formats::JsonObject doc_;
};
