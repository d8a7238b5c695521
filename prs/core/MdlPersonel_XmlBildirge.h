#pragma once
// The bulk employment-start and employment-end batches of an employer for the
// social-security institution: the employees due (two stored queries), the
// batch document (ISO-8859-9 declaration, tabs and CR LF of the DOM writer)
// with its workplace and insured attributes, the end batch's previous and
// current period wages, and the notice flags cleared once the file exists.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <functional>

class ClsVals;

namespace MdlPersonel {

constexpr int kXmlGiris = 2;  // the window's type of the start batch
constexpr int kXmlCikis = 3;  // of the end batch

struct XmlBildirgeKolon {
    QString key;
    QString caption;
    int maxLength = 0;  // 0 no cut
    bool required = false;
    bool shown = false;
    bool date = false;  // written "dd.mm.yyyy"
};
// The grid's columns of a type in their order, tick and employee code included.
const QList<XmlBildirgeKolon> &puXmlBildirgeKolonlari(int type);

// One grid row by column key (KODU the employee code).
using XmlBildirgeSatir = QVariantMap;

// The employees due on `today` (a day number): start notices still to make
// from their entry day on; end notices of exits from ten days before today to
// today. The employer's ministry branch comes from the firm values.
[[nodiscard]] bool puXmlBildirgeSatirlari(const ServiceDb::Connection &cn, int type, const ClsVals *firm, double today,
                                          QList<XmlBildirgeSatir> *rows, QString *error);

struct XmlBildirgeSonuc {
    QString xml;            // the declaration and the document; "" when refused or nothing ticked
    QStringList messages;   // why it was refused, each text once
    QStringList codes;      // the employees written, whose flags the caller clears after the file
};

// The batch of the ticked rows. An end batch reads the previous period from
// the employer's year file of that year (`folder` + year + "prs.wdb") when it
// differs from `year`; with `buildTimesheets` an exit month without a
// timesheet gets timesheet 1 prepared and calculated first. Missing values,
// or a period with several branch or missing-reason groups, refuse the batch
// (messages set, xml empty). False only when a read failed (*error).
[[nodiscard]] bool puXmlBildirgeOlustur(int type, const ClsVals *firm, const QList<XmlBildirgeSatir> &ticked,
                                        const ServiceDb::Connection &cn, int year, const QString &folder,
                                        bool buildTimesheets, XmlBildirgeSonuc *out, QString *error);

// The start (type 2) or end (type 3) flag of the employees set to 0, in one unit.
[[nodiscard]] bool puXmlBildirgeBayrakSifirla(const ServiceDb::Connection &cn, int type, const QStringList &codes,
                                              QString *error);

// Writes a built batch under `folder` by the social-security file-name rule
// (kind 1 start, 2 end; today's date), ISO-8859-9 with a line end, through a
// temporary name. An existing file is replaced only when `overwrite` agrees.
enum XmlKayit { XmlKaydedildi, XmlUzerineYazilmadi, XmlKaydedilemedi };
[[nodiscard]] XmlKayit puXmlBildirgeKaydet(const ClsVals *firm, const QString &namePart, const QString &folder, int type,
                                           const QString &xml, const std::function<bool(const QString &)> &overwrite,
                                           QString *path, QString *error);

// The exit month's timesheet 1 prepared, calculated and saved for `code` with
// the active month moved there and back; false (rolled back) when it failed.
[[nodiscard]] bool ps_xxx_Puantaj(const QString &code, int month, const ServiceDb::Connection &cn, QString *error);

}  // namespace MdlPersonel
