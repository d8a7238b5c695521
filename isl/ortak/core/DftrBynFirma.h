#pragma once
// The firm record of the single-entry ledgers as their shared windows see
// it: its table and settings path by the library's module kind (2 business
// ledger, 5 freelance ledger), and the tidying of its activity codes.

#include <QtCore/QString>

namespace DftrBynFirma {

// "ISL_firma" or "SMD_firma"; "" for another kind.
QString firmaTablosu(int moduleKind);
// "İşletme" or "SMDefter"; "" for another kind.
QString modulAdi(int moduleKind);

// Activity codes as the firm keeps them: the codes between commas and
// blanks, joined by single commas, none at either end
// (",,471101, ,471102," gives "471101,471102").
QString faaliyetKoduDuzenle(const QString &text);
// A code picked from the list added to a cell's codes.
QString faaliyetKoduEkle(const QString &cell, const QString &code);

// The caption and task-panel tip of the withholding-return command of a
// working year: the joint return with social security from 2020 on.
void muhtasarBasligi(int year, QString *caption, QString *tooltip);

}  // namespace DftrBynFirma
