#pragma once
// The business ledger's reports run from the main window: the
// deductible-VAT list of a date range.

#include <QtCore/QDate>
#include <QtCore/QString>

#include <functional>

class GridControl;
class QWidget;
class clsGridEX;

namespace IslRapor {

// The folder of the ledger's shipped report templates under the data root.
QString raporKlasoru();

// Asks for the range (proposed: the current calendar month of the working
// year) and previews the list of the expense rows with VAT in it. True when
// the report was shown; a cancelled box, a missing template or a failed
// copy give false (the last two with their message).
bool indirilecekKdvListesi(QWidget *parent);

// The print preview of a window's grid: `title` (the window's caption when
// empty) as the first page header, the firm's name and surname, then its tax
// office and number in the other two, today's date in the footer, the
// columns fitted to the page when `fit`. A call while one of these previews
// is open does nothing. False when nothing was shown ("Ön İzleme Hatası"
// said when the preview failed).
bool gIslOnIzle(QWidget *window, GridControl *grid, clsGridEX *wrapper, const QString &title = QString(), bool fit = true);

// The range box (tests answer it): given the proposal, true with the range
// when confirmed.
using TarihSorusu = std::function<bool(QDate &from, QDate &to, const QString &title)>;
void setTarihSorusu(TarihSorusu ask);

}  // namespace IslRapor
