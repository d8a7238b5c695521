#pragma once
// Rewriting the letter case of the year's descriptions and document
// numbers, and the choice of how, kept per taxpayer year. Case modes: 0
// leave, 1 upper, 2 lower, 3 title case, all by the Turkish rule (i/İ, ı/I).

#include "common/data/DbConnection.h"
#include "muh/core/MdlMuhasebe_Fis.h"

#include <QtCore/QString>

namespace MdlMuhasebe {

enum AciklamaBicimMod { AckBicimAyni = 0, AckBicimBuyuk = 1, AckBicimKucuk = 2, AckBicimBaslik = 3 };

// A text in a case mode; mode 0 (or any other number) leaves it.
QString aciklamaBicimle(const QString &text, int mode);

struct AciklamaBicimSecim {
    int macAck = 0;  // voucher header descriptions
    int dacAck = 0;  // voucher line descriptions
    int dacEvr = 0;  // voucher line document numbers
    bool macAckList = false;  // also the ready-made header descriptions (with macAck)
    bool dacAckList = false;  // also the party titles (with dacAck)
    // OK needs at least one mode that changes something.
    [[nodiscard]] bool gecerli() const { return macAck != 0 || dacAck != 0 || dacEvr != 0; }
};

// The three modes stored in the open taxpayer year (section "DEFTER":
// "YAACIKLAMA", "YDACIKLAMA", "YDEVRAKNO"; 0 when missing). The ticks are
// not stored.
AciklamaBicimSecim aciklamaBicimOku();
[[nodiscard]] bool aciklamaBicimKaydet(const AciklamaBicimSecim &s);

// Rows a statement of the rewrite writes for a table of `fields` rewritten fields.
int aciklamaBicimPartiSatiri(int fields);

struct AciklamaBicimSonuc {
    bool ok = false;
    qint64 satirlar = 0;  // rows visited
    qint64 yazilan = 0;   // rows whose text changed
    QString error;
};
// Rewrites the year: the headers' descriptions (with the header mode, and the
// ready-made descriptions too with its list flag), the lines' descriptions
// and document numbers, and with the party flag the party titles of the
// per-taxpayer file (`parties`, broker kind 4 when empty) with the line
// mode. Empty texts stay. Each table is one transaction, its changed rows
// written in batches of aciklamaBicimPartiSatiri rows a statement: a failure
// leaves the table it happened in as it was and stops.
AciklamaBicimSonuc prAciklamaBicimlendir(const qx::DbConnectionPtr &year, int headerMode, int lineMode, int docNoMode,
                                         bool headerList, bool partyList, const Progress &progress = {},
                                         const qx::DbConnectionPtr &parties = {});

}  // namespace MdlMuhasebe
