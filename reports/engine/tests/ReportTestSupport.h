#pragma once
// Shared pieces of the report tests: a small ledger database on either
// engine, and the text of a produced PDF as pdftotext reads it.

#include "common/data/DbConnection.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QString>

namespace reporttest {

// pdftotext's reading of the file (layout kept); empty when it failed.
QString pdfText(const QString &path, bool layout = true);
bool havePdfToText();
// Renders page `page` (1-based) of the PDF to a PNG under build/screenshots/.
void pdfScreenshot(const QString &pdf, const QString &name, int page = 1);

// The accounts table "Hesaplar" ([Hesap Kodu], [Hesap Adı], Grup, Tutar,
// Tarih, Aktif) with `fillers` extra rows in a third group, so that the
// report runs over several pages.
bool fillLedger(const qx::DbConnectionPtr &cn, int fillers, QString *error);

// The one engine fixture with the test folder as the data root.
class EngineDbTest : public quxor::testing::EngineTest
{
protected:
    DataRoot dataRoot() const override { return DataRoot::None; }
    void SetUp() override;
    // A new database of the test's engine at `name` in the test folder.
    qx::DbConnectionPtr createDb(const QString &name);
    QString dbPath(const QString &name) const { return path(name); }
};

}  // namespace reporttest
