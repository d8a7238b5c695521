#pragma once
// The date range prompt of the general ledger's reports: a small input box
// with "İlk Tarih" and "Son Tarih" that hands the two dates back.

#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

class CtlDateBox;

namespace MdlMuhasebe {

// The two dates (a date or a date text) are the defaults shown; on OK they
// take the entered values and the result is true; on cancel or close both
// keep their values and the result is false.
[[nodiscard]] bool RaporTarih(QVariant &ilkTarih, QVariant &sonTarih, const QString &caption, QWidget *parent = nullptr);

// The box itself (tests drive it): Enter in the last field confirms.
class FrmRaporTarih : public QDialog
{
    Q_OBJECT
public:
    FrmRaporTarih(const QDate &ilk, const QDate &son, const QString &caption, QWidget *parent = nullptr);
    CtlDateBox *ilkTarih() const { return ilk_; }
    CtlDateBox *sonTarih() const { return son_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    CtlDateBox *ilk_ = nullptr;
    CtlDateBox *son_ = nullptr;
};

// Replaces the modal showing (tests): called with the box, returns whether
// it was confirmed.
void setRaporTarihRunner(std::function<bool(FrmRaporTarih &)> runner);

}  // namespace MdlMuhasebe
