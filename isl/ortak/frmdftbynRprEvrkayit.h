#pragma once
// "Evrak Kayıt Raporları" of the e-ledger years: one row per document line
// joined with its document (a document without lines shows nothing), the
// document's month, on the shared two tabs; the columns the running ledger
// shows by their tag ("{i}" business, "{s}" freelance), codes shown by the
// names of their lists.

#include "isl/ortak/FrmEvrakKayitRapor.h"

#include "common/data/DbConnection.h"

#include <memory>

class DbGridConnection;

class frmdftbynRprEvrkayit : public FrmEvrakKayitRapor
{
    Q_OBJECT
public:
    explicit frmdftbynRprEvrkayit(QWidget *parent = nullptr);
    ~frmdftbynRprEvrkayit() override;

    // Builds the window and reads both grids; false (said) when a grid could not be read.
    bool load();
    // Each grid's layout, its columns by the ledger's tag, its rows and its value lists.
    bool ps_xxx_readGrids();

    // The joined statement of a side (0 expense, 1 income) for the module
    // kind: every header field, then the line's own fields.
    static QString evrakSql(const qx::DbConnectionPtr &cn, int moduleKind, int side);

private:
    void degerListeleri(int side);

    int kind_ = 0;
};
