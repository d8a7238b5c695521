#pragma once
// The period-end run of one cumulative period of the working year: the
// ticked steps in group order (templates before the income statement, the
// income statement, templates before the balance sheet, the balance sheet,
// the closing voucher, the next year's opening voucher, templates after the
// opening), the fixed-asset register's depreciation and inflation
// adjustment in their places, and the after-actions of an interim period.
// The window and the tests call the same entry; its questions go through
// the request's callbacks and its messages into the result.

#include "muh/core/MdlMuhasebe_DonemSonu.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace MdlMuhasebe {

// One row of the group list: number, caption, "AnaGrup" or "AraGrup".
struct DsonuGrup
{
    int groupNum = 0;
    QString groupCaption, groupRowStyle;
};
// The seven groups of a run, in their order.
const QList<DsonuGrup> &puDsonuGrupListe_obj();

// One step of a run: a period-end template (its RowID) or a fixed step
// (-1 income statement, -2 balance sheet, -3 closing, -4 opening voucher).
struct DsonuSatir
{
    qint32 RowID = 0;
    bool Check = true;
    QString Adi;
    int Grup = 0;
    QString RowFormat;
    bool IslemTamam = false;
    qint32 Siralama = 0;
    qint32 enflasyonTip = 0;
    qint32 diger = 0;
};
// The steps of the year file for a period (1..4): its period-end templates
// and the four fixed steps, the closing and opening ones ticked only for
// the year end, in group order.
// False (with `error`) when the year's templates could not be read.
[[nodiscard]] bool dsonuSatirlari(const qx::DbConnectionPtr &year, int ay, QList<DsonuSatir> *out, QString *error = nullptr);

// The fixed-asset register as the run uses it; dsonuDemirbasKaydi() gives
// the register's own operations.
struct DsonuDemirbas
{
    std::function<qint32(const QDate &E)> tarihteKayit;
    // Type 3 depreciation, type 2 inflation adjustment, from S to E.
    std::function<int(int type, const QDate &S, const QDate &E, QStringList &messages, clsEnfProcessList *list)> donemIslem;
    // -1, 0 or 1: E before, on or after 31 December 2023.
    std::function<int(const QDate &E)> enf2023Karsilastir;
};
DsonuDemirbas dsonuDemirbasKaydi();

struct DsonuIstek
{
    int ay = 4;  // the period 1..4
    // After-action of the template vouchers of an interim period: 0 none,
    // 1 correction voucher, 2 temporary cancel, 3 delete with a backup, -1
    // each template's own.
    int digerSecim = 0;
    bool dsmSor = false;
    bool enflasyonDuzeltmesi = false;  // the menu's "Enflasyon_Düzeltmesi"
    QList<DsonuSatir> satirlar;        // IslemTamam is set as steps run
    DsonuDemirbas demirbas;
    // The fixed-asset route's question; true to take it.
    std::function<bool(const QString &question)> demirbasSor;
    std::function<QString(const QString &group, const QString &description)> hesapSec;
    std::function<bool(const QString &question, const QString &title, double *value)> sayiSor;
    std::function<QList<DsonuManuelDeger>(const QString &pattern, const QDate &E, bool chSorma)> manuelDegerler;
    // True once the module is to quit: the run stops at the current row.
    std::function<bool()> cikis;
    // Before each row (from 0), so the window's progress advances and its messages run.
    std::function<void(int row)> ilerleme;
};

struct DsonuSonuc
{
    QStringList mesajlar;  // the run's message history
    QString yedekDosya;    // the backup of vouchers deleted by an after-action
    bool durdu = false;
    QString hataAdim;  // the step that failed and stopped the run
};

// The run; false when it could not start (no work database), stopped, or a
// step failed: the run then ends at that step (named in the messages and
// hataAdim), marks nothing after it done and applies no after-action.
[[nodiscard]] bool DSONU_Islem(DsonuIstek &r, DsonuSonuc *out);

// The after-actions of a run's vouchers on the year file: corrections
// posted at once, the temporary cancels, the deletes after their backup.
[[nodiscard]] bool DSONU_DigerIslem(const qx::DbConnectionPtr &year, const QList<DsonuDigerSatir> &list, int kaynak, DsonuSonuc *out);
// A voucher's mirror: its lines on the other side, " {DUZELTME}" in Özel
// Kod 2; the new voucher's RowID, 0 on a failure.
qint32 DSONU_DuzeltmeFisi(const qx::DbConnectionPtr &year, qint32 rowId, const QDate &tarih, const QString &aciklama,
                          const QString &ozelKod1, int kaynak, QString *error = nullptr);
[[nodiscard]] bool DSONU_GeciciIptal(const qx::DbConnectionPtr &year, const QList<qint32> &ids, QString *error = nullptr);
// Writes the vouchers to "kapanis yyyy.mm.csv" in the taxpayer folder (the
// first name no earlier backup took), reads the file back and only then
// deletes them in one transaction. The file's path, "" when nothing was
// deleted (*error says why).
QString DSONU_FisSil(const qx::DbConnectionPtr &year, const QDate &tarih, const QList<qint32> &ids, QString *error = nullptr);

}  // namespace MdlMuhasebe
