// The e-ledger register's walk: from the launcher into "İşletme Defteri", the
// demo taxpayer's 2024 year, "Gider/Gelir Kayıtları" from the main menu; the
// states of the demo's documents; February through "&Aylar" and its one
// never-uploaded document deleted with Ctrl+Shift+F2; March, an uploaded
// document deleted (marked, said so) and the mark undone from the menu; an
// income document typed into its entry window; out with Escape and through
// the launcher.
#include "WalkEngine.h"

#include <QtCore/QMetaObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeWidget>

namespace walk {
namespace {

class DftrBynRoads : public WalkEngine
{
public:
    explicit DftrBynRoads(const QString &road, bool registerRoad = true)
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
        if (!registerRoad)
            return;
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
        });
        typeIncome();
        rentSteps();
        add(QStringLiteral("isletme_donus"), moduleIdle(QStringLiteral("FrmIsl_Ana")), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        exitThroughLauncher(QStringLiteral("FrmIsl_Ana"));
    }

protected:
    // "Kira Tanımları": the demo contract's card by Enter, "Kontrat bilgilerini
    // kopyala" ticked, March's rent typed as 12000 (copied down to December),
    // Ctrl+K, Esc twice; then "Otomatik Kira Kayıtları": March clicked,
    // "İleri", the open taxpayer ticked, "Son" answered Yes, and Esc.
    void rentSteps()
    {
        add(QStringLiteral("kira_ana"), moduleIdle(QStringLiteral("FrmIsl_Ana")), [] {});
        menuSteps(QStringLiteral("kira"), QStringLiteral("FrmIsl_Ana"), {QStringLiteral("Ay Sonu"), QStringLiteral("Kira Tanımları")});
        add(QStringLiteral("kira_liste"), moduleIdle(QStringLiteral("frmdftbynkira01")), [this]() {
            QTableView *list = tableIn(acting_, QStringLiteral("gridMac"));
            note(QStringLiteral("kontrat"), list ? QString::number(list->model()->rowCount()) : QString());
            activate(acting_);
            keyTo(list, Qt::Key_Return);
        });
        menuSteps(QStringLiteral("kira_kopya"), QStringLiteral("frmdftbynkira01Kart"),
                  {QStringLiteral("İşlemler"), QStringLiteral("Kontrat bilgilerini kopyala")});
        add(QStringLiteral("kira_kart"), moduleIdle(QStringLiteral("frmdftbynkira01Kart")), [this]() {
            QTableView *lines = tableIn(acting_, QStringLiteral("gridDac"));
            expect(lines, QStringLiteral("kira satırları görünmüyor"));
            if (!lines)
                return;
            typeCell(lines, 2, QStringLiteral("Kira bedeli"), QStringLiteral("12000"));
            QApplication::processEvents();
            const int wh = columnOf(lines, QStringLiteral("Stopaj Tutarı"));
            note(QStringLiteral("aralik_stopaj"), lines->model()->index(11, wh).data().toString());
            shot(acting_, QStringLiteral("frmdftbynkira01-walk"));
        });
        // Its own step: the typed amount is committed by the time the key goes.
        add(QStringLiteral("kira_kayit"), moduleIdle(QStringLiteral("frmdftbynkira01Kart")), [this]() {
            activate(acting_);
            keyHere(Qt::Key_K, Qt::ControlModifier);
        });
        add(QStringLiteral("kira_kaydedildi"), moduleIdle(QStringLiteral("frmdftbynkira01Kart")), [this]() {
            note(QStringLiteral("success"), acting_->property("success").toString());
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        add(QStringLiteral("kira_liste_donus"), moduleIdle(QStringLiteral("frmdftbynkira01")), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        add(QStringLiteral("otokira_ana"), moduleIdle(QStringLiteral("FrmIsl_Ana")), [] {});
        menuSteps(QStringLiteral("otokira"), QStringLiteral("FrmIsl_Ana"), {QStringLiteral("Ay Sonu"), QStringLiteral("Otomatik Kira Kayıtları")});
        add(QStringLiteral("otokira_ay"), moduleIdle(QStringLiteral("frmdftbynkira02")), [this]() {
            QTableView *months = tableIn(acting_, QStringLiteral("gridAy"));
            expect(months, QStringLiteral("aylar görünmüyor"));
            if (!months)
                return;
            clickAt(months->viewport(), months->visualRect(months->model()->index(2, 1)).center());
            clickButton(acting_, QStringLiteral("İleri"));
        });
        add(QStringLiteral("otokira_mukellef"),
            [this]() {
                QTableView *t = moduleIdle(QStringLiteral("frmdftbynkira02"))() ? tableIn(shown_, QStringLiteral("gridMukellef")) : nullptr;
                return t && t->isVisible();
            },
            [this]() {
                QTableView *t = tableIn(acting_, QStringLiteral("gridMukellef"));
                note(QStringLiteral("mukellef"), t ? QString::number(t->model()->rowCount()) : QString());
                shot(acting_, QStringLiteral("frmdftbynkira02-walk"));
                clickButton(acting_, QStringLiteral("Son"));
            });
        answer(QStringLiteral("otokira_soru"), QStringLiteral("Evet"));
        answer(QStringLiteral("otokira_tamam"), QStringLiteral("Tamam"));
        add(QStringLiteral("otokira_kapat"), moduleIdle(QStringLiteral("frmdftbynkira02")), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
    }
    // "Belge (Yeni)" on the expense tab, and a new expense typed: its type,
    // the date, part of the counterparty's number completed from its card
    // with Shift+F8, one line of 1.000,00 at 20 %, saved with Ctrl+K; the
    // window closes after the save.
    void typeExpense()
    {
        add(QStringLiteral("yeni_belge"), registerIdle(), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Y, Qt::ControlModifier);
        });
        add(QStringLiteral("gider_giris"), moduleIdle(QStringLiteral("frmdftbynekayitGdr")), [this]() {
            activate(acting_);
            // A rent invoice: the one combination of codes the shipped rule table holds.
            typeEntryCard(QString::fromUtf8("fld_02_giderBelgeTuruKoduæ"), QStringLiteral("8"));
            typeEntryCard(QString::fromUtf8("fld_02_belgeTarihiæ"), QStringLiteral("20.03.2024"));
            typeEntryCard(QString::fromUtf8("fld_02_belgeSiraNoæ"), QStringLiteral("G-0001"));
            typeEntryCard(QString::fromUtf8("fld_02_tcknVknæ"), QStringLiteral("12345"));
            clickAt(acting_, entryCell(QString::fromUtf8("fld_02_tcknVknæ")).center());
            keyHere(Qt::Key_F8, Qt::ShiftModifier);
            note(QStringLiteral("unvan"), entryHeader(QString::fromUtf8("fld_02_soyadæ")));
            note(QStringLiteral("tckn"), entryHeader(QString::fromUtf8("fld_02_tcknVknæ")));
            QTableView *t = lineTable();
            typeLine(t, QStringLiteral("Alış Türü"), QStringLiteral("1"));
            typeLine(t, QStringLiteral("Kayıt Türü"), QStringLiteral("4"));
            typeLine(t, QStringLiteral("Kdv (%)"), QStringLiteral("20"));
            typeLine(t, QStringLiteral("Tutar"), QStringLiteral("1000"));
            note(QStringLiteral("kdv"), t->model()->index(0, columnOf(t, QStringLiteral("Kdv"))).data().toString());
            shot(acting_, QStringLiteral("frmdftbynekayitGdr-walk"));
            activate(acting_);
            keyHere(Qt::Key_K, Qt::ControlModifier);
        });
        add(QStringLiteral("gider_kaydedildi"), registerIdle(), [this]() { state(QStringLiteral("gider")); });
    }
    // The income tab, "Belge (Yeni)", and the case-table income typed: the
    // date, the counterparty's name filled from its card with Shift+F8, a line of
    // 100,00 at 18 % closed with Ctrl+Enter, then 50,00 at 18 % with "Diğer
    // İşlemler" 504, half its VAT withheld (604) and a withholding of 1,00
    // (041); Ctrl+K from the open line; out of the register with Escape.
    void typeIncome()
    {
        add(QStringLiteral("gelir_sekmesi"), registerIdle(), [this]() {
            activate(acting_);
            auto *tabs = acting_->findChild<QTabWidget *>(QStringLiteral("tabBelgeler"));
            expect(tabs, QStringLiteral("belge sekmeleri yok"));
            QTabBar *bar = tabs->tabBar();
            clickAt(bar, bar->tabRect(1).center());
            expectEq(bar->tabText(tabs->currentIndex()), QStringLiteral("Gelir Belgeleri"), QStringLiteral("sekme"));
            keyHere(Qt::Key_Y, Qt::ControlModifier);
        });
        add(QStringLiteral("gelir_giris"), moduleIdle(QStringLiteral("frmdftbynekayitGlr")), [this]() {
            activate(acting_);
            typeEntryCard(QString::fromUtf8("fld_02_belgeTarihiæ"), QStringLiteral("22.03.2024"));
            typeEntryCard(QString::fromUtf8("fld_02_belgeSeriNoæ"), QStringLiteral("S"));
            typeEntryCard(QString::fromUtf8("fld_02_belgeSiraNoæ"), QStringLiteral("000044"));
            typeEntryCard(QString::fromUtf8("fld_02_tcknVknæ"), QStringLiteral("4567890123"));
            clickAt(acting_, entryCell(QString::fromUtf8("fld_02_tcknVknæ")).center());
            keyHere(Qt::Key_F8, Qt::ShiftModifier);
            note(QStringLiteral("unvan"), entryHeader(QString::fromUtf8("fld_02_soyadæ")));
            QTableView *t = lineTable();
            typeLine(t, QStringLiteral("Satış Türü"), QStringLiteral("1"));
            typeLine(t, QStringLiteral("Kayıt Türü"), QStringLiteral("1"));
            typeLine(t, QStringLiteral("Kdv (%)"), QStringLiteral("18"));
            typeLine(t, QStringLiteral("Tutar"), QStringLiteral("100"));
            keyTo(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
            for (const auto &[header, text] : {std::pair{"Satış Türü", "1"}, {"Kayıt Türü", "1"}, {"Kdv (%)", "18"}, {"Tutar", "50"},
                                               {"Diğer İşlemler", "504"}, {"Kısmi Tevkifat", "604"}, {"Stopaj", "041"},
                                               {"Stopaj Tutarı", "1"}})
                typeLine(t, QString::fromUtf8(header), QString::fromUtf8(text));
            note(QStringLiteral("kdv"), t->model()->index(0, columnOf(t, QStringLiteral("Kdv"))).data().toString());
            note(QStringLiteral("stopaj"), t->model()->index(0, columnOf(t, QStringLiteral("Stopaj"))).data().toString());
            shot(acting_, QStringLiteral("frmdftbynekayitGlr-walk"));
            activate(acting_);
            keyHere(Qt::Key_K, Qt::ControlModifier);
        });
        add(QStringLiteral("gelir_kaydedildi"), registerIdle(), [this]() {
            state(QStringLiteral("gelir"), 1);
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
    }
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
    // Where the entry window's header card shows a field (a const read of the window).
    QRect entryCell(const QString &field)
    {
        QRect r;
        expect(QMetaObject::invokeMethod(acting_, "cardCellRect", Qt::DirectConnection, Q_RETURN_ARG(QRect, r), Q_ARG(QString, field)) &&
                   !r.isEmpty(),
               QStringLiteral("kartta '%1' yok").arg(field));
        return r;
    }
    QString entryHeader(const QString &field)
    {
        QString text;
        (void)QMetaObject::invokeMethod(acting_, "headerText", Qt::DirectConnection, Q_RETURN_ARG(QString, text), Q_ARG(QString, field));
        return text;
    }
    void typeEntryCard(const QString &field, const QString &text) { typeOverAt(acting_, entryCell(field).center(), text, field); }
    QTableView *lineTable()
    {
        for (QTableView *t : acting_->findChildren<QTableView *>())
            for (QWidget *p = t; p; p = p->parentWidget())
                if (p->objectName() == QLatin1String("gridDac") && t->isVisible())
                    return t;
        fail(QStringLiteral("detay satırları görünmüyor"));
        return nullptr;
    }
    // The new line's cell under `header`: a click, F2, the text into the editor that opens (a list's entry by
    // its first letters), Enter.
    void typeLine(QTableView *t, const QString &header, const QString &text)
    {
        const int c = columnOf(t, header);
        expect(c >= 0, QStringLiteral("'%1' sütunu yok").arg(header));
        const QModelIndex ix = t->model()->index(0, c);
        t->scrollTo(ix);
        clickAt(t->viewport(), t->visualRect(ix).center());
        QWidget *ed = QApplication::focusWidget();
        if (!ed || ed == t) {
            keyTo(t, Qt::Key_F2);
            ed = QApplication::focusWidget();
        }
        expect(ed && ed != t, QStringLiteral("'%1' hücresine yazılamıyor").arg(header));
        if (auto *le = qobject_cast<QLineEdit *>(ed); le && le->parentWidget() && le->parentWidget()->inherits("ctrlGridText"))
            keyTo(le, Qt::Key_Delete);
        for (const QChar ch : text)
            charTo(ed, ch);
        keyTo(ed, Qt::Key_Return);
    }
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
    void state(const QString &key, int side = 0)
    {
        QStringList rows;
        (void)QMetaObject::invokeMethod(acting_, "durumlar", Q_RETURN_ARG(QStringList, rows), Q_ARG(int, side));
        note(key, rows.join(u';'));
    }
    QString offered(const QString &key)
    {
        bool on = false;
        (void)QMetaObject::invokeMethod(acting_, "menuAcik", Q_RETURN_ARG(bool, on), Q_ARG(QString, key));
        return on ? QStringLiteral("1") : QStringLiteral("0");
    }
};

// The register against the ledger-declaration service (a stand-in the test
// runs): a new expense typed into its entry window, "Bilgi Gönder (upload)" with its defaults, İleri and "&Son", twice
// (the service refuses the first delete), then "Bilgi Al (download)" with
// "Tamam" (F2) and "Eşitle" over the year; the states after each.
class DftrBynServisRoads : public DftrBynRoads
{
public:
    DftrBynServisRoads() : DftrBynRoads(QString(), false)
    {
        typeExpense();
        upload(QStringLiteral("gonder1"), true);
        // The typed expense, now known to the service, opened again with Enter: its amount changed to 1.100,00
        // and saved, so the second upload sends it as an update.
        add(QStringLiteral("degistir"), registerIdle(), [this]() {
            activate(acting_);
            clickCell(acting_, QStringLiteral("G-0001"));
            keyHere(Qt::Key_Return);
        });
        add(QStringLiteral("degistir_giris"), moduleIdle(QStringLiteral("frmdftbynekayitGdr")), [this]() {
            activate(acting_);
            QTableView *t = lineTable();
            typeCell(t, 0, QStringLiteral("Tutar"), QStringLiteral("1100"));
            note(QStringLiteral("kdv"), t->model()->index(0, columnOf(t, QStringLiteral("Kdv"))).data().toString());
            activate(acting_);
            keyHere(Qt::Key_K, Qt::ControlModifier);
        });
        add(QStringLiteral("degistirildi"), registerIdle(), [this]() { state(QStringLiteral("gider")); });
        upload(QStringLiteral("gonder2"), false);
        download(QStringLiteral("indir"), QStringLiteral("Bilgi Al (download)"));
        download(QStringLiteral("esitle"), QStringLiteral("Eşitle"));
        add(QStringLiteral("son_durum"), registerIdle(), [this]() {
            state(QStringLiteral("gider"));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        rentSteps();
        add(QStringLiteral("isletme_donus"), moduleIdle(QStringLiteral("FrmIsl_Ana")), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        exitThroughLauncher(QStringLiteral("FrmIsl_Ana"));
    }

private:
    void upload(const QString &name, bool refused)
    {
        menuSteps(name, QStringLiteral("frmdftbynekayit"), {QStringLiteral("Belge İşlemleri"), QStringLiteral("Bilgi Gönder (upload)")});
        add(name + QStringLiteral("_secenek"), moduleIdle(QStringLiteral("frmdftbynupload")), [this]() { click(acting_, QStringLiteral("İleri")); });
        add(name + QStringLiteral("_liste"), wizardList(), [this, name]() {
            shot(acting_, name == QLatin1String("gonder1") ? QStringLiteral("frmdftbynupload-walk") : name);
            click(acting_, QStringLiteral("Son"));
        });
        if (refused)
            answer(name + QStringLiteral("_hata"), QStringLiteral("Tamam"));
        add(name + QStringLiteral("_sonra"), registerIdle(), [this]() { state(QStringLiteral("gider")); });
    }
    void download(const QString &name, const QString &item)
    {
        menuSteps(name, QStringLiteral("frmdftbynekayit"), {QStringLiteral("Belge İşlemleri"), item});
        add(name + QStringLiteral("_pencere"), moduleIdle(QStringLiteral("frmdftbyndownload")), [this, name]() {
            shot(acting_, name == QLatin1String("indir") ? QStringLiteral("frmdftbyndownload-walk") : name);
            activate(acting_);
            keyHere(Qt::Key_F2);
        });
        answer(name + QStringLiteral("_soru"), QStringLiteral("Evet"));
        // The result shows for two seconds and the window closes after it.
        add(name + QStringLiteral("_sonra"), registerIdle(), [this]() { state(QStringLiteral("gider")); });
    }
    // The wizard on its list page, its rows read.
    std::function<bool()> wizardList()
    {
        return [this]() {
            shown_ = top(QStringLiteral("frmdftbynupload"));
            auto *list = shown_ ? shown_->findChild<QTreeWidget *>(QStringLiteral("grid02")) : nullptr;
            return list && list->isVisible() && !messageBox();
        };
    }
};

const WalkRoads dftrBynRoads([](const QString &road) -> WalkEngine * {
    if (road == QLatin1String("eservis"))
        return new DftrBynServisRoads();
    return road == QLatin1String("ekayit") ? new DftrBynRoads(road) : nullptr;
});

}  // namespace
}  // namespace walk
