#pragma once
// Picking a code from the shared code-list window (activity codes, tax
// offices, trade-registry offices, occupations) and copying an accountant's
// record into a card. The window layer binds the list window; without a
// binding every choice is cancelled.

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace MdlQuxorGenel {

// Form types of the code-list window.
enum CodeListKind {
    CodeListActivity = 1,
    CodeListTaxOffice = 2,
    CodeListIncentiveProvince = 4,
    CodeListTradeRegistry = 7,
    CodeListOccupation = 8
};

struct CodeListRequest {
    int formType = 0;
    QString firstCode;     // the code shown first
    QString where;         // activity codes: the filter condition
    QString returnColumn;  // occupations: "kodu", "ssk_kod" or "Kodu"
};
struct CodeListAnswer {
    QString tag;           // the window's tag: "" when nothing was chosen
    bool quitting = false; // the module quit flag was set meanwhile
    QString code, name, province;
};
using CodeListHandler = std::function<CodeListAnswer(const CodeListRequest &)>;
void setCodeListHandler(CodeListHandler handler);

// True when a code was chosen; it is written back. Nothing is offered in the
// office-automation library.
[[nodiscard]] bool gf_bln_FaaliyetKod(QString &code, const QString &filter);
// Limited to the firm's own activity codes and 999999.
[[nodiscard]] bool gf_bln_FaaliyetKodEX(QString &code);
bool gVrgDaireKod(QString &code, QString &name, QString &province);
[[nodiscard]] bool gf_bln_TcrtSclMd(QString &code);
// The incentive-law provinces (their 5746 codes).
[[nodiscard]] bool gf_bln_TesvikIl(QString &code);
// The chosen occupation code, or the given one when nothing was chosen.
QString gf_str_prsMslkKod(const QString &code, const QString &returnColumn);

// The columns of a card grid's current row by key.
class CardColumns
{
public:
    virtual ~CardColumns() = default;
    [[nodiscard]] virtual bool hasColumn(const QString &key) const = 0;
    virtual void setColumnValue(const QString &key, const QVariant &value) = 0;
};
// Copies the accountant's record (common definitions) into the same-named
// columns of one or two cards; password fields never leave the record.
// False when the accountant is unknown.
[[nodiscard]] bool SM_BilgiKopyala(const QString &accountantCode, CardColumns *card1, CardColumns *card2 = nullptr);

}  // namespace MdlQuxorGenel
