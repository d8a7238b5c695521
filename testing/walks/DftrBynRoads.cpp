// The e-ledger register's walk: from the launcher into "İşletme Defteri", the
// demo taxpayer's 2024 year, "Gider/Gelir Kayıtları" from the main menu; the
// states of the demo's documents; February through "&Aylar" and its one
// never-uploaded document deleted with Ctrl+Shift+F2; March, an uploaded
// document deleted (marked, said so) and the mark undone from the menu; out
// with Escape and through the launcher.
#include "WalkEngine.h"

#include <QtCore/QMetaObject>
#include <QtWidgets/QTableView>

namespace walk {
namespace {

class DftrBynRoads : public WalkEngine
{
public:
    explicit DftrBynRoads(const QString &road)
    {
        (void)road;
        typedSignIn();
        add(QStringLiteral("ana_pencere"), showing(QStringLiteral("FrmWQ_Ana")), [this]() {
            activate(acting_);
            clickShownTreeItem(acting_, QStringLiteral("İşletme Defteri"));
        });
        const QString taxpayer = env("QUXOR_WALK_TAXPAYER");
        chooseYear(QStringLiteral("mukellef_listesi"), 2, taxpayer, QStringLiteral("2024"));
        add(QStringLiteral("isletme_2024"), moduleIdle(QStringLiteral("FrmIsl_Ana")), [this, taxpayer]() {
            expectModuleMain(acting_, QStringLiteral("İşletme Defteri"), taxpayer, QStringLiteral("2024"));
        });
        menuSteps(QStringLiteral("kayitlar"), QStringLiteral("FrmIsl_Ana"), {QStringLiteral("Genel"), QStringLiteral("Gider/Gelir Kayıtları")});
        add(QStringLiteral("kayitlar_acik"), registerIdle(), [this]() {
            state(QStringLiteral("gider"));
            shot(acting_, QStringLiteral("frmdftbynekayit-walk"));
        });
        monthSteps(QStringLiteral("subat"), QStringLiteral("Şubat"));
        add(QStringLiteral("sil_yeni"), registerIdle(), [this]() {
            state(QStringLiteral("gider"));
            activate(acting_);
            keyHere(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
        });
        answer(QStringLiteral("sil_yeni_soru"), QStringLiteral("Evet"));
        monthSteps(QStringLiteral("mart"), QStringLiteral("Mart"));
        add(QStringLiteral("isaretle"), registerIdle(), [this]() {
            state(QStringLiteral("gider"));
            activate(acting_);
            clickCell(acting_, QStringLiteral("000214"));  // the document changed since its upload
            keyHere(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
        });
        answer(QStringLiteral("isaretle_soru"), QStringLiteral("Evet"));
        answer(QStringLiteral("isaretle_bildirim"), QStringLiteral("Tamam"));
        add(QStringLiteral("isaretli"), registerIdle(), [this]() {
            state(QStringLiteral("gider"));
            note(QStringLiteral("guncelle"), offered(QStringLiteral("kayitGuncelle")));
            note(QStringLiteral("iptal"), offered(QStringLiteral("kayitSilIptal")));
        });
        menuSteps(QStringLiteral("geri_al"), QStringLiteral("frmdftbynekayit"),
                  {QStringLiteral("Belge İşlemleri"), QStringLiteral("Silme işlemini iptal et")});
        add(QStringLiteral("geri_alindi"), registerIdle(), [this]() {
            state(QStringLiteral("gider"));
            note(QStringLiteral("guncelle"), offered(QStringLiteral("kayitGuncelle")));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        add(QStringLiteral("isletme_donus"), moduleIdle(QStringLiteral("FrmIsl_Ana")), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        exitThroughLauncher(QStringLiteral("FrmIsl_Ana"));
    }

private:
    // A click on the shown cell that holds the text, as a person picks a row.
    void clickCell(QWidget *w, const QString &text)
    {
        for (QTableView *t : w->findChildren<QTableView *>()) {
            if (!t->isVisible())
                continue;
            const QAbstractItemModel *m = t->model();
            for (int r = 0; m && r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (m->index(r, c).data().toString() == text) {
                        const QModelIndex ix = m->index(r, c);
                        t->scrollTo(ix);
                        clickAt(t->viewport(), t->visualRect(ix).center());
                        return;
                    }
        }
        fail(QStringLiteral("'%1' satırı görünmüyor").arg(text));
    }
    std::function<bool()> registerIdle() { return moduleIdle(QStringLiteral("frmdftbynekayit")); }
    // The month through "&Aylar", and the notice that it changed.
    void monthSteps(const QString &name, const QString &month)
    {
        menuSteps(name, QStringLiteral("frmdftbynekayit"), {QStringLiteral("Aylar"), month});
        answer(name + QStringLiteral("_bildirim"), QStringLiteral("Tamam"));
    }
    void answer(const QString &name, const QString &button)
    {
        add(name, messageShowing(), [this, button]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, button);
        });
    }
    void state(const QString &key)
    {
        QStringList rows;
        (void)QMetaObject::invokeMethod(acting_, "durumlar", Q_RETURN_ARG(QStringList, rows), Q_ARG(int, 0));
        note(key, rows.join(u';'));
    }
    QString offered(const QString &key)
    {
        bool on = false;
        (void)QMetaObject::invokeMethod(acting_, "menuAcik", Q_RETURN_ARG(bool, on), Q_ARG(QString, key));
        return on ? QStringLiteral("1") : QStringLiteral("0");
    }
};

const WalkRoads dftrBynRoads([](const QString &road) -> WalkEngine * {
    return road == QLatin1String("ekayit") ? new DftrBynRoads(road) : nullptr;
});

}  // namespace
}  // namespace walk
