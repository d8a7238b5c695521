#pragma once
// The declaration definitions editor: for one declaration kind the list of
// its tables and the definition rows of the chosen one, in which the user
// fills in account expressions, sides and special codes. The rows come with
// the database; only KDV2's are added and deleted here. The grid writes a
// row back as it is left; a typed expression whose accounts the chart does
// not have is refused with a warning naming the row and the column.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include "muh/core/MdlMuhasebe_BeyanTanim.h"

#include <memory>

class DbGridConnection;
class GridControl;
class QListWidget;
class QGroupBox;
class clsGridEX;

class FrmMuhBynTanim : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhBynTanim(QWidget *parent = nullptr);
    ~FrmMuhBynTanim() override;

    // Set by the opener before load().
    void setBeyanTip(int kind) { beyanTip_ = kind; }
    int BeyanTip() const { return beyanTip_; }
    void setGeciciTip(int variant) { geciciTip_ = variant; }
    void setCNTnm(const qx::DbConnectionPtr &cn) { cn_ = cn; }
    const qx::DbConnectionPtr &CNTnm() const { return cn_; }
    // True once any definition row was stored.
    bool IsDirty() const { return dirty_; }

    // Builds the window, lists the tables and chooses the first; false
    // (after saying why) when the definitions cannot be read.
    [[nodiscard]] bool load();

    QListWidget *tableList() const { return tables_; }
    GridControl *grid() const { return grid_; }
    clsGridEX *gridEX() const { return gx_; }
    // Chooses the n-th table of the list (from 0), as a click does.
    void chooseTable(int index);
    qint32 currentTable() const { return table_; }

protected:
    void settleEdits() override;
    void closing() override;

private:
    void buildColumns();
    void valueLists();
    void applyTableRule();
    void applyRowRule();
    QHash<QString, QVariant> currentRow() const;
    void pickAccount(const QString &column);

    int beyanTip_ = 0, geciciTip_ = 0;
    qx::DbConnectionPtr cn_;
    bool dirty_ = false;
    qint32 table_ = 0;
    QList<MdlMuhasebe::BynTablo> list_;
    MdlMuhasebe::BynKolonlar tableRule_;
    QListWidget *tables_ = nullptr;
    QGroupBox *tablesPane_ = nullptr;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    std::unique_ptr<DbGridConnection> link_;
};

namespace MuhBynTanim {
// Opens the editor modally for a kind and variant on the connection whose
// definition tables it edits (a taxpayer year, or a model firm); true when
// any definition was stored.
bool ac(QWidget *parent, int beyanTip, int geciciTip, const qx::DbConnectionPtr &cn);
}  // namespace MuhBynTanim
