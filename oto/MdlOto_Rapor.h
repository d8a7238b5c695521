#pragma once
// The main window's report keys: each asks its criteria in the input box,
// prepares the data (SQL on the office's files or a work database of its
// own, deleted after the report on every path) and shows the report window;
// the box comes back with the last criteria until it is cancelled. The
// payment plans: the monthly one printed through its template, the yearly
// one in the report window.

#include "common/data/DbConnection.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

class clsGridEX;

namespace OtoPencere {

// The input box's events by the report kind in progress (2 the client's
// accruals, 3 and 4 the payment plans): the column buttons' pick lists, the
// codes refused when unknown (checked as typed, from the box's start), "Tip" emptying "Kodu", the plan note editor.
class OtoRaporKutusu : public QObject
{
    Q_OBJECT
public:
    explicit OtoRaporKutusu(int kind, QObject *parent = nullptr) : QObject(parent), tip_(kind) {}
    int tip() const { return tip_; }

    Q_INVOKABLE void InputX_ColButtonClick(const QString &key, clsGridEX *grid);
    Q_INVOKABLE void InputX_ListSelected(const QString &key, int listIndex, const QVariant &value, clsGridEX *grid);
    Q_INVOKABLE void inputX_Change(const QString &key, clsGridEX *grid);
    Q_INVOKABLE void InputX_FormInit(clsGridEX *grid);

    // The monthly plan note in the note window; written back when changed
    // and the question is answered Yes.
    static void planNotu();

private:
    // True (and told) when `typed` is no existing client or group code of the key's field.
    bool kodReddi(const QString &key, const QString &typed, clsGridEX *grid) const;
    int tip_ = 0;
};

// Shows the report window of `kind` over the data modally; the window goes
// when it closes (a failed read was told).
void raporGoster(int kind, const QString &caption, const QString &sql, const qx::DbConnectionPtr &cn, int help,
                 const QString &mukKod = QString(), const QString &vrgKod = QString(), const QString &aitAy = QString(),
                 const QString &extra = QString(), int asama = 0);

// The report kind in progress (0 none).
int raporTipi();

void RPR_VergiTakip();
void RPR_TahTahOde();
void RPR_Aylik_VergiDurumu();
void RPR_Aylik_DurumRaporu();
void RPR_GenelDurum();
void RPR_TopluTahsil();
void OTO_KasaTahhakkuk();
void RPR_SilDegis_Cari();
void RPR_SilDegis_Kasa();
void RPR_Aylik_OdemePlani();
void RPR_Yillik_OdemePlani();

}  // namespace OtoPencere
