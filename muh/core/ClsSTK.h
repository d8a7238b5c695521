#pragma once
// One pending stock movement of a voucher line (or of a business-ledger row,
// or an opening-stock row), reused for many saves. Save appends an
// STK_Hareket row whose RowId is reserved in [(R)STK_Hareket], on the
// record's connection, and so inside whatever transaction is open there.

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

class ClsSTK
{
public:
    ClsSTK() = default;

    // The connection; when none was set, the taxpayer-year connection (kept).
    qx::DbConnectionPtr CN();
    void setCN(const qx::DbConnectionPtr &cn) { cn_ = cn; }

    void setYD_Ref(const QVariant &lineId);  // link of the next movement; Null is 0
    qint32 YD_RefValue() const { return ydRef_; }
    qint32 BA() const { return ba_; }
    void setBA(const QVariant &v);
    double BFiyat() const { return bFiyat_; }
    void setBFiyat(const QVariant &v) { bFiyat_ = RoundBRM(v); }
    [[nodiscard]] bool Iade() const { return iade_; }
    void setIade(const QVariant &v);
    QString kod() const { return kod_; }
    void setKod(const QVariant &v);
    double Miktar() const { return RoundBRM(miktar_); }
    void setMiktar(const QVariant &v) { miktar_ = RoundBRM(v); }
    qint32 Tip() const { return tip_; }
    void setTip(const QVariant &v);
    double TutarT() const { return RoundTTL(tutarT_); }
    void setTutarT(const QVariant &v) { tutarT_ = RoundTTL(v); }

    // The reserved row id, reserving one first when none is held; 0 when the
    // reservation failed (see lastStatus()).
    qint32 ref();

    static double RoundBRM(const QVariant &v);  // 4 decimals, Null 0
    static double RoundTTL(const QVariant &v);  // 2 decimals, Null 0

    // Deletes every movement of the line; false when the statement failed.
    [[nodiscard]] bool Delete(qint32 lineId);
    // The new movement's RowId; 0 when the code is empty (nothing written);
    // -1 when writing failed (see lastStatus()).
    qint32 Save();

    [[nodiscard]] qx::DbStatus lastStatus() const { return last_; }

private:
    qx::DbConnectionPtr cn_;
    qint32 ba_ = 0;
    qint32 tip_ = 1;
    QString kod_;
    double miktar_ = 0;
    double bFiyat_ = 0;
    double tutarT_ = 0;
    qint32 ydRef_ = 0;
    qint32 ref_ = 0;
    bool iade_ = false;
    qx::DbStatus last_;
};
