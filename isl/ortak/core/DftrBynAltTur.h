#pragma once
// The taxpayer's service-sale (kind 2) and goods (kind 3) sub-types in the
// per-taxpayer file, kept equal to the ledger-declaration service: a new
// one exists here only when the service took it, a deletion goes to the
// service first, and equalise sends what the service lacks before it
// fetches the service's list.

#include "isl/ortak/core/clsDftrByn.h"

#include <QtCore/QList>
#include <QtCore/QString>

class DftrBynAltTur
{
public:
    // The client works on `cn` as its code-list connection, so that a new
    // row and its service create share one transaction.
    DftrBynAltTur(clsDftrByn &client, int kind, const ServiceDb::Connection &cn);

    struct Satir {
        qint64 ref = 0;
        QString ad, kod, id;
    };
    // Every row, by name.
    [[nodiscard]] bool liste(QList<Satir> *out, QString *error);

    enum class Sonuc { Eklendi, ZatenVar, Reddedildi, Hata };
    // A new name: refused when the table has it (compared as text); the row
    // and the service's create in one transaction, rolled back when refused.
    Sonuc yeni(const QString &ad, qint64 *ref, QString *message);
    // Renames the row, then asks the service; the new name stays here even
    // when the service refuses it (false then, with its message).
    [[nodiscard]] bool guncelle(qint64 ref, const QString &ad, QString *message);
    // A row with a service id goes only after the service deleted it; one
    // without is deleted here alone.
    [[nodiscard]] bool sil(qint64 ref, QString *message);
    // Sends every row without a code (a failure does not stop the others),
    // then downloads the service's list; false when the download failed.
    [[nodiscard]] bool esitle(int *sent);

    QString tablo() const;

private:
    clsDftrByn &client_;
    int kind_;
    ServiceDb::Connection cn_;
};
