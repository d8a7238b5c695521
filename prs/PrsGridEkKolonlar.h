#pragma once
// The extra payment and deduction definitions show and caption the columns
// of a grid through this view of it.

#include "prs/core/MdlPersonel_Puantaj.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QStringList>

namespace MdlPersonel {

class GridEkKolonlar : public EkKolonlar
{
public:
    explicit GridEkKolonlar(GridControl *g) : g_(g) {}
    QStringList keys() const override
    {
        QStringList out;
        for (int i = 1; i <= g_->columns().count(); ++i)
            out << g_->columns().item(i)->key();
        return out;
    }
    void setVisible(const QString &key, bool on) override
    {
        if (GridColumn *c = g_->columns().item(key))
            c->setVisible(on);
    }
    void setCaption(const QString &key, const QString &caption) override
    {
        if (GridColumn *c = g_->columns().item(key))
            c->setCaption(caption);
    }

private:
    GridControl *g_;
};

}  // namespace MdlPersonel
