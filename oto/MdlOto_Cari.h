#pragma once
// The office's current-account work with windows: the current-account and
// cash movement cards on the tool grid's card mode, the current-account
// window (OTO_CariIslem), and its three reports: the balance list, the
// statement of a date range printed through its template, and the yearly
// statement of a year's own files.

#include "common/data/DbConnection.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QWidget;
class clsGridEX;

namespace OtoPencere {

// The current-account card of a movement (`rowId` 0, or a row that no longer
// exists, a new one; the new id comes back) for the client `mukKod` in
// `mode` (1 collection, 2 fee collection, other none preset), `serbest`
// letting the preset type, counterpart and side change. The amount written,
// 0 when cancelled or when nothing was written (the reason shown).
double KayitIslem_CariHareket(qint32 &rowId, const QString &mukKod, int mode, bool serbest);
// The cash card: true when OK was pressed and the movement written.
bool KayitIslem_KasaHareket(qint32 &rowId);

// The current-account window, modally.
void OTO_CariIslem();

// The reports of the current-account window. The statement takes the
// selected clients and the movement grid's visible columns' flags
// (_VisibleENo, _VisibleTip, _VisibleOK1..3 by their names).
void Cari_Bakiye_Listesi(QWidget *owner);
void Cari_Hesap_Dokumu(const QStringList &codes, const QList<QPair<QString, int>> &visibility, QWidget *owner);
void Cari_Hesap_Dokumu_Yillik(QWidget *owner, int help);

// The yearly statement box's events: the client code's column button opens
// the client list in pick mode at the typed code.
class CariYillikKutusu : public QObject
{
    Q_OBJECT
public:
    explicit CariYillikKutusu(int help, QObject *parent = nullptr) : QObject(parent), help_(help) {}
    Q_INVOKABLE void InputX_ColButtonClick(const QString &key, clsGridEX *grid);

private:
    int help_ = 0;
};

}  // namespace OtoPencere
