#pragma once
// The openers of the employer's settings windows: the month locks, the
// extra payment and deduction definitions, the incentive-law conversion, the
// e-government options, the new-employer card and the weekly rest days.

#include <QtCore/QString>

class QWidget;

namespace MdlPersonel {

void puPuantajKilitGoster(QWidget *owner);
void puEkTanimGoster(QWidget *owner, bool odeme);
// The employee list reloads its rows after it.
void puKanunDuzenle(QWidget *owner);
void puEDevletSecenekGoster(QWidget *owner);

struct YeniIsverenDegerleri {
    QString listeAdi, kayitBolumu, parametreKodu;
    int yil = 0;
};
// The new-employer card; true with its values when confirmed.
[[nodiscard]] bool puYeniIsveren_bln(QWidget *owner, YeniIsverenDegerleri &out);

// The weekly rest days picker over `days` (digits 1 Sunday .. 7 Saturday);
// true and the new text when confirmed, `days` unchanged otherwise.
[[nodiscard]] bool prTatilGunSec_bln(QWidget *owner, QString &days);

}  // namespace MdlPersonel
