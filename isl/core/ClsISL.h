#pragma once
// Writes rows of the income book (ISL_Gelir, members GL_*) and of the
// expense book (ISL_Gider, members GD_*), one of each held at a time; every
// automatic posting into the business ledger goes through it. A save is one
// unit of work on the writer's connection (a savepoint inside a caller's
// open unit): its row and the row number it reserved land together or not
// at all. Values assigned stay after a save; a caller writing many rows sets
// the reference to 0 and assigns what it needs again.
//
// The payroll and office-automation builds have a fixed source (400, 600)
// and no stock record.

#include "common/data/DbConnection.h"
#include "common/services/ServiceDb.h"
#include "muh/core/ClsSTK.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

class ClsISL
{
public:
    enum class Build { BusinessLedger, Payroll, OfficeAutomation };

    explicit ClsISL(Build build = Build::BusinessLedger);
    ~ClsISL();
    ClsISL(const ClsISL &) = delete;
    ClsISL &operator=(const ClsISL &) = delete;

    Build build() const { return build_; }

    // The stock record bound to the writer; nullptr in the payroll and
    // office-automation builds. Its record reference and side follow the
    // row numbers the writer reserves.
    ClsSTK *STK() { return stk_.get(); }

    // The writer's connection; the taxpayer-year connection when none is set.
    ServiceDb::Connection CN();
    // Takes the connection and resets the values marked for reset.
    void setCN(const ServiceDb::DbRef &cn);

    // Income row
    qint32 GL_Kaynak() const { return glKaynak_; }
    void setGL_Kaynak(const QVariant &v);  // Null gives 100; fixed in the other builds
    // The row's number; reading it while 0 reserves one in [(R)ISL_Gelir]
    // (0 stays when the table is missing or the reservation failed).
    qint32 GL_Ref();
    void setGL_Ref(const QVariant &v);
    bool GL_Kontrol() const { return glKontrol_; }
    void setGL_Kontrol(const QVariant &v);
    QDate GL_Tarih() const;
    void setGL_Tarih(const QVariant &v);  // repaired into the connection's period
    QString GL_No() const { return glNo_; }
    void setGL_No(const QVariant &v);
    QString GL_Ack() const { return glAck_; }
    void setGL_Ack(const QVariant &v);
    QString GL_FKod1() const { return glFKod_[0]; }
    QString GL_FKod2() const { return glFKod_[1]; }
    void setGL_FKod1(const QVariant &v);
    void setGL_FKod2(const QVariant &v);
    double GL_Tutar1() const { return glTutar1_; }
    void setGL_Tutar1(const QVariant &v) { glTutar1_ = Round(v); }
    double GL_Oran1() const { return glOran_[0]; }
    double GL_Oran2() const { return glOran_[1]; }
    void setGL_Oran1(const QVariant &v) { glOran_[0] = rate(v); }
    void setGL_Oran2(const QVariant &v) { glOran_[1] = rate(v); }
    double GL_Kdv1() const { return glKdv_[0]; }
    double GL_Kdv2() const { return glKdv_[1]; }
    void setGL_Kdv1(const QVariant &v) { glKdv_[0] = Round(v); }
    void setGL_Kdv2(const QVariant &v) { glKdv_[1] = Round(v); }
    double GL_Tutar2() const { return glTutar2_; }
    void setGL_Tutar2(const QVariant &v) { glTutar2_ = Round(v); }
    qint32 GL_ETip() const { return glETip_; }
    void setGL_ETip(const QVariant &v);
    qint32 GL_Tur() const { return glTur_; }
    void setGL_Tur(const QVariant &v);
    qint32 GL_Tvkft() const { return glTvkft_; }
    void setGL_Tvkft(const QVariant &v);
    qint32 GL_Istsn() const { return glIstsn_; }
    void setGL_Istsn(const QVariant &v);
    double GL_KKart() const { return glKKart_; }
    void setGL_KKart(const QVariant &v) { glKKart_ = Round(v); }
    qint32 GL_Grup() const { return glGrup_; }
    void setGL_Grup(const QVariant &v);
    QString GL_OKod1() const { return glOKod_[0]; }
    QString GL_OKod2() const { return glOKod_[1]; }
    QString GL_OKod3() const { return glOKod_[2]; }
    void setGL_OKod1(const QVariant &v);
    void setGL_OKod2(const QVariant &v);
    void setGL_OKod3(const QVariant &v);
    bool GL_Stok() const { return glStok_; }
    void setGL_Stok(const QVariant &v);

    // Expense row
    qint32 GD_Kaynak() const { return gdKaynak_; }
    void setGD_Kaynak(const QVariant &v);  // Null gives 0; fixed in the other builds
    qint32 GD_Ref();  // as GL_Ref, in [(R)ISL_Gider]
    void setGD_Ref(const QVariant &v);
    bool GD_Kontrol() const { return gdKontrol_; }
    void setGD_Kontrol(const QVariant &v);
    QDate GD_Tarih() const;
    void setGD_Tarih(const QVariant &v);
    QString GD_No() const { return gdNo_; }
    void setGD_No(const QVariant &v);
    QString GD_Ack() const { return gdAck_; }
    void setGD_Ack(const QVariant &v);
    double GD_Tutar1() const { return gdTutar1_; }
    void setGD_Tutar1(const QVariant &v) { gdTutar1_ = Round(v); }
    double GD_Oran1() const { return gdOran_[0]; }
    double GD_Oran2() const { return gdOran_[1]; }
    void setGD_Oran1(const QVariant &v) { gdOran_[0] = rate(v); }
    void setGD_Oran2(const QVariant &v) { gdOran_[1] = rate(v); }
    double GD_Kdv1() const { return gdKdv_[0]; }
    double GD_Kdv2() const { return gdKdv_[1]; }
    void setGD_Kdv1(const QVariant &v) { gdKdv_[0] = Round(v); }
    void setGD_Kdv2(const QVariant &v) { gdKdv_[1] = Round(v); }
    double GD_Tutar2() const { return gdTutar2_; }
    void setGD_Tutar2(const QVariant &v) { gdTutar2_ = Round(v); }
    qint32 GD_ETip() const { return gdETip_; }
    void setGD_ETip(const QVariant &v);
    qint32 GD_Tur() const { return gdTur_; }
    void setGD_Tur(const QVariant &v);
    qint32 GD_Kdv2Islm() const { return gdKdv2Islm_; }
    void setGD_Kdv2Islm(const QVariant &v);
    qint32 GD_Stp() const { return gdStp_; }
    void setGD_Stp(const QVariant &v);
    double GD_StpGV() const { return gdStpGV_; }
    double GD_StpDV() const { return gdStpDV_; }
    void setGD_StpGV(const QVariant &v) { gdStpGV_ = Round(v); }
    void setGD_StpDV(const QVariant &v) { gdStpDV_ = Round(v); }
    qint32 GD_Grup() const { return gdGrup_; }
    void setGD_Grup(const QVariant &v);
    QString GD_OKod1() const { return gdOKod_[0]; }
    QString GD_OKod2() const { return gdOKod_[1]; }
    QString GD_OKod3() const { return gdOKod_[2]; }
    void setGD_OKod1(const QVariant &v);
    void setGD_OKod2(const QVariant &v);
    void setGD_OKod3(const QVariant &v);
    bool GD_Stok() const { return gdStok_; }
    void setGD_Stok(const QVariant &v);
    qint32 GD_Kira() const { return gdKira_; }
    void setGD_Kira(const QVariant &v);

    // Deletes the row numbered `ref`: -1 when exactly one row went, 0 when
    // none did (a reference of 0 or less deletes nothing), 1 when the
    // statement failed (see lastStatus()).
    [[nodiscard]] qint32 GD_Delete(qint32 ref);
    [[nodiscard]] qint32 GL_Delete(qint32 ref);

    // Writes the held row as row `ref` (0 a new one) and returns its number.
    // With the source check, only a row of the held source is rewritten. An
    // expense row that does not exist always gets a fresh number; an income
    // row keeps the given one (and that number is reserved with it). 0 when
    // nothing was written: the unit rolled back, see lastStatus().
    [[nodiscard]] qint32 GL_Save(qint32 ref, bool checkSource);
    [[nodiscard]] qint32 GD_Save(qint32 ref, bool checkSource);

    // Null gives 0; rounded to 2 decimals by the shared rule.
    static double Round(const QVariant &value);

    // The failure of the last save, delete or reservation ("" message when none).
    qx::DbStatus lastStatus() const { return last_; }

private:
    static double rate(const QVariant &v);
    static QString cleanText(const QVariant &v, int width);
    void reset();
    qint32 reserve(bool income);
    double repairDate(const QVariant &v);
    QString firmActivityCodes();
    bool recordGivenNumber(const QString &table, qint32 ref);
    qint32 fail(const qx::DbStatus &st);

    Build build_;
    std::unique_ptr<ClsSTK> stk_;
    ServiceDb::Connection cn_;
    bool cnSet_ = false;
    bool firmCodesRead_ = false;
    QString firmCodes_;
    QHash<QString, double> repairedDates_;

    qint32 glKaynak_ = 100;
    qint32 glRef_ = 0;
    bool glKontrol_ = true;
    double glTarih_ = 0;
    QString glNo_, glAck_;
    QString glFKod_[2];
    double glTutar1_ = 0, glTutar2_ = 0;
    double glOran_[2] = {0, 0};
    double glKdv_[2] = {0, 0};
    qint32 glETip_ = 14, glTur_ = 5, glTvkft_ = 0, glIstsn_ = 0;
    double glKKart_ = 0;
    qint32 glGrup_ = 1;
    QString glOKod_[3];
    bool glStok_ = false;

    qint32 gdKaynak_ = 0;
    qint32 gdRef_ = 0;
    bool gdKontrol_ = true;
    double gdTarih_ = 0;
    QString gdNo_, gdAck_;
    double gdTutar1_ = 0, gdTutar2_ = 0;
    double gdOran_[2] = {0, 0};
    double gdKdv_[2] = {0, 0};
    qint32 gdETip_ = 1, gdTur_ = 5, gdKdv2Islm_ = 0, gdStp_ = 0;
    double gdStpGV_ = 0, gdStpDV_ = 0;
    qint32 gdGrup_ = 1;
    QString gdOKod_[3];
    bool gdStok_ = false;
    qint32 gdKira_ = 0;

    qx::DbStatus last_;
};
