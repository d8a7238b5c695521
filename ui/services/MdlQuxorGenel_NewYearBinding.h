#pragma once
// Binds the new working year and the bulk runs to the windows: after an
// interactive new year the taxpayer choice of the calling window (unless the
// module quits), and the framework message history as a run's history.

#include "common/services/MessageHistory.h"

class ClsMssgHstry;
class QWidget;

namespace MdlQuxorGenel {

void bindNewYearChoice();

// A main window's "Yeni Çalışma Yılı": the interactive new year from the
// working year to the next for the current taxpayer folder, its messages
// shown afterwards as the markup page "Yeni çalışma yılı".
void yeniCalismaYili(QWidget *parent);

// The framework message history seen as a bulk run's history.
class MssgHstrySink : public quxor::MessageHistory
{
public:
    explicit MssgHstrySink(ClsMssgHstry &history) : history_(history) {}
    void add(const QString &text) override;

private:
    ClsMssgHstry &history_;
};

}  // namespace MdlQuxorGenel
