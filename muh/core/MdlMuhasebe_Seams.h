#pragma once
// What the ledger's core asks of its windows: the account picker, the
// new-account dialog and the monthly detail of an account. The general-ledger
// library binds them to its windows; without a binding the picker and the
// dialog answer as cancelled and the detail is not shown. Tests bind them to
// scripted answers.

#include "common/data/DbConnection.h"

#include <QtCore/QString>

#include <functional>

namespace MdlMuhasebe {

// The chart-of-accounts window as a picker.
struct AccountPickRequest
{
    int formType = 1;        // 1 list mode, 2 wizard mode
    QString listSql;         // the list query (layer dialect, values inlined as literals)
    QString findCode;        // list mode: the code to find
    QString nameHint;        // hesapAdiSih
    QString description;     // wizard mode: the window caption
    qx::DbConnectionPtr cn;  // CNMuk
};
// The chosen code; "" when cancelled.
using AccountPickHandler = std::function<QString(const AccountPickRequest &)>;
AccountPickHandler setAccountPickHandler(AccountPickHandler handler);
AccountPickHandler accountPickHandler();

// The new-account dialog (the tool grid's account card).
struct AccountCardRequest
{
    QString defValues;  // code|name|special 1|special 2|special 3|True/False
    QString extraProp;  // five "1"/"0" editability flags
    QString caption;    // "" keeps the window's own caption
    // Filled by the handler on OK:
    QString code, name, ozelKod1, ozelKod2, ozelKod3;
    bool stock = false;
};
// True when confirmed (the result fields then hold the entered values).
using AccountCardHandler = std::function<bool(AccountCardRequest &)>;
AccountCardHandler setAccountCardHandler(AccountCardHandler handler);
AccountCardHandler accountCardHandler();

// The monthly detail window of one account.
struct AccountDetailRequest
{
    QString caption;    // code - name
    QString defValues;  // rows separated by "·", fields by "|"
    QString extraProp;  // code|caption|database path
};
using AccountDetailHandler = std::function<void(const AccountDetailRequest &)>;
AccountDetailHandler setAccountDetailHandler(AccountDetailHandler handler);
AccountDetailHandler accountDetailHandler();

// The chart check and repair the journal numbering may run first; true
// when it succeeded. Without a binding nothing is run.
using ChartRepairHandler = std::function<bool(const qx::DbConnectionPtr &)>;
ChartRepairHandler setChartRepairHandler(ChartRepairHandler handler);
ChartRepairHandler chartRepairHandler();

}  // namespace MdlMuhasebe
