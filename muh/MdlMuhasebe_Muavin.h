#pragma once
// The subsidiary ledger of one account, from wherever an account is on the
// screen: its movements (or those of every account under a group code)
// between two dates, printed through the "muh_yardimci" template.

#include "common/data/DbConnection.h"
#include "reports/data/MdlQuxorOrtakRapor_Mizan.h"

#include <QtCore/QString>

class QWidget;

namespace MdlMuhasebe {

// Empty dates are the working year; bits 1 opening, 2 period, 4 closing
// vouchers (0 every type); no connection: the open taxpayer-year file. An
// account that does not exist prints nothing and says nothing; a second call
// while one runs returns at once.
void MUH_RprMuavin(const QString &hesapKodu, const QString &ilkTarih = QString(), const QString &sonTarih = QString(),
                   const qx::DbConnectionPtr &cn = nullptr, long fisTipBits = 7,
                   const MdlQuxorOrtakRapor::MizanOzelKod &ozelKod = {}, QWidget *parent = nullptr);

}  // namespace MdlMuhasebe
