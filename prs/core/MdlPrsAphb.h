#pragma once
// The monthly premium and service declaration of an employer as the
// e-Bildirge service takes it for upload: the workplace checked, the
// document built (one block per insurance branch and incentive law, the
// insured persons' attributes in the service's order), saved in ISO-8859-9
// under the name the upload automation rebuilds.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include "common/data/DbConnection.h"

#include <functional>

class ClsVals;

namespace MdlPrsRapor {

// The six workplace values in the order of the ISYERI element.
struct AphbIsyeri {
    QString sicil, kontrol, araci, unvan, adres, vergiNo;
};

// One detail row of a person, by the detail query's field names.
using AphbKisi = QVariantMap;

struct AphbBlok {
    int sgkKol = 0;           // BELGETURU
    qint64 kanunNo = 0;       // KANUN (the XML law number, 0 none)
    QList<AphbKisi> kisiler;  // in the detail query's order
};

// The checked persons' rows: KOD, SIGORTALISICIL, TCKNO, AD, SOYAD.
using AphbKontrolSatirlari = std::function<QList<QVariantMap>()>;

// Checks 1-8 of the employer and its insured: each failure is appended to
// `history` (after one "işveren:" line); 1 when all passed, else 0. The
// workplace values go to `isyeri`. `rows` is asked only when 1-7 passed.
[[nodiscard]] qint32 pf_lng_aphbKontrol(const ClsVals *firm, int year, const AphbKontrolSatirlari &rows,
                                        QStringList &history, AphbIsyeri *isyeri);

// The document of the period: the XML declaration in ISO-8859-9, ISYERI,
// BORDRO and the blocks that have persons, in order; amounts with "."
// whatever the locale. Pure: nothing is read or written.
QByteArray aphbDocument(const AphbIsyeri &isyeri, int month, int year, const QList<AphbBlok> &blocks);

// The file path for kind 0 APHB (month "yyyymm"), 1 EGRS, 2 ECKS (today
// "yyyymmdd"): the employer's "Adı"+"Soyadı" and the name part (dots gone)
// in ASCII upper case, under `folder` (made when missing). "" when the
// folder cannot be made.
QString pf_str_xmlDosyaAdi(const ClsVals *firm, const QString &namePart, const QString &folder, int kind, int month = 0,
                           int year = 0);

// Writes `bytes` to `path` through a temporary name in its folder renamed
// over it: a failure leaves an earlier file as it was. False with the reason.
[[nodiscard]] bool aphbSave(const QString &path, const QByteArray &bytes, QString *error);

// The block of one insurance branch and incentive law (its row id) of the
// month from the employer's timesheets: its persons by the stored detail
// query; false with the reason when the query fails.
[[nodiscard]] bool pf_xml_aphbDetay_new(int sgkKol, const qx::DbConnectionPtr &cn, qint64 lawRowId, int month, AphbBlok *block,
                                        QString *error);

enum AphbSonuc { AphbYazildi = 0, AphbKontrolHatasi = 1, AphbPersonelYok = 2, AphbUzerineYazma = 3, AphbYazmaHatasi = 4 };

// The month's declaration of the employer written to `folder`: the checks
// (their messages in `history`), an existing file overwritten when
// `overwrite` (asked with its path; none: silently) agrees, the blocks of
// the stored block query, the file saved only when a block has persons.
// The written path in `path`; a failure's reason in `error`. With
// `integration` above 0 a saved file is also posted into the office
// automation (ps_xxx_aphbOtoEnt); its problems join `history`.
[[nodiscard]] AphbSonuc ps_xxx_aphb_new(const qx::DbConnectionPtr &cn, const ClsVals *firm, int year, int month,
                                        const QString &namePart, const QString &folder,
                                        const std::function<bool(const QString &)> &overwrite, QStringList &history,
                                        QString *path, QString *error, int integration = 0);

// The filed declaration in the office automation: for an employer with a
// linked ledger company (`Entegrasyon` not 0), the premium obligation of the
// linked office client marked as declared on the 15th of the month with the
// month's premiums (stored query "prs_aphbOtoEnt_select"). True when posted;
// every problem goes to `history` and the file stays written.
bool ps_xxx_aphbOtoEnt(const qx::DbConnectionPtr &cn, const ClsVals *firm, int year, int month, QStringList &history);

}  // namespace MdlPrsRapor
