#pragma once
// What differs between the libraries' builds of the taxpayer list: the
// entity word, the folder extensions, the backup subfolder, the year-file
// suffix, the settings word and the help ids.

#include <QtCore/QString>

namespace QxrModule {

struct Constants {
    int kind = 0;
    QString entityWord;     // "mükellef", "işveren", "ofis"
    QString ext;            // "muh" (no dot)
    QString hiddenExt;      // "mux"
    QString backupSub;      // "MUH"
    QString yearSuffix;     // "muh.wdb"
    QString settingsWord;   // "Muhasebe"
    int helpNormal = 0;
    int helpPicker = 0;
};

// The constants of a module kind (2 … 6); kind 0 with empty texts otherwise.
Constants of(int moduleKind);

// The user's right bit of a module kind in the installation document
// (1 business ledger, 2 general ledger, 4 payroll, 8 freelance, 16 office).
int rightBit(int moduleKind);

}  // namespace QxrModule
