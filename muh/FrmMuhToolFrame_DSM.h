#pragma once
// The manual closing-values mode (1) of the tool frame and its opener, as
// the period-end run calls it for a template line's account.

#include "muh/FrmMuhToolFrame.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

std::unique_ptr<ToolFrameMode> makeToolFrameDSM(FrmMuhToolFrame &frame);

namespace MuhToolFrame {

// Opens the mode for the account pattern (DSM_HesapDeseni) up to the day on
// the year file `cnSource` ("" the open year) and gives DSM_csv: the rows
// "Kodu;Adı;Borç;Alacak;Değer" as they were when the window closed. *ok
// tells whether "Tamam" closed it.
QString donemSonuManuel(QWidget *parent, const QString &hKod, const QDate &date, const QString &cnSource, bool chSorma,
                        bool *ok = nullptr);

// The codes and values of a DSM_csv.
struct DsmDeger
{
    QString kodu;
    double deger = 0;
};
QList<DsmDeger> DSM_csvOku(const QString &csvText);

}  // namespace MuhToolFrame
