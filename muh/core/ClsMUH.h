#pragma once
// Writes one voucher at a time into MUH_YevmiyeAna and MUH_YevmiyeDetay, in
// one unit of work on the voucher connection: YA_saveStart opens it, the lines
// are written or deleted one by one (with their stock movements through STK),
// and YA_saveEnd fixes the header totals and commits. Nothing else commits:
// a failed statement, a refused line, YA_saveCancel, a voucher whose totals
// are both 0, or releasing the object before YA_saveEnd leaves no row of the
// voucher behind.
//
// Every automatic posting of the system goes through this class. The payroll
// and office-automation builds have no stock record, a fixed source program
// (400, 600) and a silent account check.

#include "common/data/DbConnection.h"
#include "common/data/DbUnitOfWork.h"
#include "common/services/ServiceDb.h"
#include "muh/core/ClsSTK.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

class ClsMUH
{
public:
    enum class Build { GeneralLedger, Payroll, OfficeAutomation };
    enum class State { Idle, Started, Ended, Cancelled };

    explicit ClsMUH(Build build = Build::GeneralLedger);
    ~ClsMUH();  // a started save is rolled back
    ClsMUH(const ClsMUH &) = delete;
    ClsMUH &operator=(const ClsMUH &) = delete;

    // The stock record of the current line; nullptr in the payroll and
    // office-automation builds.
    ClsSTK *STK() { return stk_.get(); }

    qint32 YA_kaynak() const { return kaynak_; }
    void setYA_kaynak(const QVariant &v);  // Null gives 1; fixed in the other builds

    // The connection of the account check and the date repair. Assigning it
    // repairs today's date into the working period as the voucher date. For
    // the life of the assignment a code once found to be a detail account,
    // and a date once repaired, are not looked up again: a posting run of
    // many vouchers asks the chart and the firm row once per code and date.
    void setCNHsp(const ServiceDb::DbRef &cn);
    ServiceDb::Connection CNHsp() const { return cnHsp_; }
    // The voucher connection (the year file or a work copy); when read unset,
    // the taxpayer-year connection.
    ServiceDb::Connection CN();
    void setCN(const ServiceDb::DbRef &cn);

    // Interactive account check (the general-ledger build's default): a
    // missing code offers to create the account, a group or a pattern opens
    // the picker. Silent: a missing code is added as "_bilinmeyen", a group
    // or pattern with exactly one detail account below it resolves to it.
    [[nodiscard]] bool interactive() const { return interactive_; }
    void setInteractive(bool on) { interactive_ = on; }

    // Header
    QString YA_ack() const { return yaAck_; }
    void setYA_ack(const QVariant &v);
    qint32 YA_fTip() const { return yaFTip_; }
    void setYA_fTip(const QVariant &v);
    [[nodiscard]] bool YA_kontrol() const { return yaKontrol_; }
    void setYA_kontrol(const QVariant &v);
    QString YA_oKod1() const { return yaOKod_[0]; }
    QString YA_oKod2() const { return yaOKod_[1]; }
    QString YA_oKod3() const { return yaOKod_[2]; }
    void setYA_oKod1(const QVariant &v);
    void setYA_oKod2(const QVariant &v);
    void setYA_oKod3(const QVariant &v);
    // The voucher's RowID; reading it while 0 reserves a new one (0 stays
    // when [(R)MUH_YevmiyeAna] is missing or the reservation failed).
    qint32 YA_ref();
    void setYA_ref(const QVariant &v);
    QString YA_spclTag() const { return yaSpclTag_; }
    void setYA_spclTag(const QVariant &v);
    QDate YA_tarih() const;
    void setYA_tarih(const QVariant &v);  // repaired into the period window after the official print date
    double YA_tutarA() const;
    void setYA_tutarA(const QVariant &v);
    double YA_tutarB() const;
    void setYA_tutarB(const QVariant &v);

    // Line
    QString YD_ack() const { return ydAck_; }
    void setYD_ack(const QVariant &v);
    qint32 YD_ba() const { return ydBa_; }
    void setYD_ba(const QVariant &v);
    QString YD_hKod() const { return ydHKod_; }
    void setYD_hKod(const QVariant &v);  // normalised, then checked against the chart on CNHsp
    QString YD_no() const { return ydNo_; }
    void setYD_no(const QVariant &v);
    QString YD_oKod1() const { return ydOKod_[0]; }
    QString YD_oKod2() const { return ydOKod_[1]; }
    QString YD_oKod3() const { return ydOKod_[2]; }
    void setYD_oKod1(const QVariant &v);
    void setYD_oKod2(const QVariant &v);
    void setYD_oKod3(const QVariant &v);
    // The current line's RowID; reading it while 0 reserves one in
    // [(R)MUH_YevmiyeDetay] and gives it to the stock record.
    qint32 YD_Ref();
    void setYD_Ref(const QVariant &v);
    QString YD_spclTag() const { return ydSpclTag_; }
    void setYD_spclTag(const QVariant &v);
    [[nodiscard]] bool YD_stok() const { return ydStok_; }
    void setYD_stok(const QVariant &v);
    QVariant YD_tarih() const { return ydTarih_; }  // a QDate or Empty
    void setYD_tarih(const QVariant &v);
    qint32 YD_tur() const { return ydTur_; }
    void setYD_tur(const QVariant &v);
    double YD_tutar() const { return ydTutar_; }
    void setYD_tutar(const QVariant &v);

    // The null-safe value rounded to 2 decimals.
    static double Round(const QVariant &xv_var_val);

    // Opens the save of voucher `ref` (0 new); with the source check a voucher
    // of another source program is never overwritten. The voucher's RowID, 0
    // when the save could not be opened (see lastStatus()).
    qint32 YA_saveStart(qint32 xv_lng_ref, bool xv_bln_kynkChck, bool xv_bln_detailDelete,
                        const QString &xv_str_kayitSahibi = QString());
    // Writes the current line as line `ref` (0 new): its RowID; 0 when the
    // line has no amount or account (nothing written); a negative amount is
    // written as the same amount on the other side; -1 when it failed or
    // was refused, which also dooms the save (see lastStatus()).
    qint32 YD_save(qint32 xv_lng_ref);
    // Deletes a line with its stock movements: 0 deleted, 2 no such line,
    // -1 the reference is not unique, 1 the delete failed (the save is doomed).
    qint32 YD_delete(qint32 xv_lng_ref);
    // Fixes the totals and commits: the voucher's RowID; 0 when it was rolled
    // back (no amount, an earlier failure, a failed commit, a closed connection).
    qint32 YA_saveEnd();
    void YA_saveCancel();

    State state() const { return state_; }
    // True once a statement or a line of the started save failed.
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] qx::DbStatus lastStatus() const { return last_; }

private:
    // An amount setter's value: a text in the program's form or a plain
    // number; another text leaves 0 and the refusal for the next save.
    double amountOf(const QVariant &v, const QString &what);
    bool fail(const qx::DbStatus &st);
    bool fail(const QString &message);
    QString cleanText(const QVariant &v, int width) const;
    qint32 reserve(const QString &table, bool *ok);
    // PostgreSQL: a new line's insert that takes its number from the line
    // reservations in the same statement and returns it.
    bool reservingInsert(const QString &layerSql, QString *engineSql, qx::DbStatus *st);
    void dropUnit();

    Build build_;
    std::unique_ptr<ClsSTK> stk_;
    qint32 kaynak_ = 1;
    ServiceDb::Connection cnHsp_;
    ServiceDb::Connection cn_;
    bool hasDetailBorc_ = false;
    QString reservingInsert_[2];  // by hasDetailBorc_, for cn_
    QSet<QString> detailCodes_;
    QHash<QString, double> repairedDates_;
    bool interactive_ = true;

    QString yaAck_;
    qint32 yaFTip_ = 4;
    bool yaKontrol_ = true;
    QString yaOKod_[3];
    qint32 yaRef_ = 0;
    QString yaSpclTag_;
    double yaTarih_ = 0;  // day number; 0 unset
    double yaTutarA_ = 0;
    double yaTutarB_ = 0;

    QString ydAck_;
    qint32 ydBa_ = 0;
    QString ydHKod_;
    QString ydNo_;
    QString ydOKod_[3];
    qint32 ydRef_ = 0;
    QString ydSpclTag_;
    bool ydStok_ = false;
    QVariant ydTarih_;
    qint32 ydTur_ = 5;
    double ydTutar_ = 0;
    QString textError_;  // an amount text that could not be read, reported by the next save

    // A new voucher's header is written once, with its totals, at the end.
    bool headerPending_ = false;
    QVariantList pendingHeader_;

    State state_ = State::Idle;
    bool failed_ = false;
    std::unique_ptr<qx::DbUnitOfWork> unit_;
    qx::DbStatus last_;
};
