// The freelance ledger's walk: from the launcher into "S.M.Defteri", the
// demo doctor's 2017 year chosen in the taxpayer list, the main window; the
// income book with rows typed through its focused cells (a receipt with
// withholding, one of the partly withheld VAT kind with its code, one split
// by the VAT-inclusive key, a duplicate refused at the question), the month
// "Mart" and back to all months; the expense book with a rent expense of a
// withholding kind; the reports (the withholding list, the account summary,
// the document register, the official book); and out through the launcher.
// The test compares the stored rows with the figures worked by hand.
#include "WalkEngine.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

namespace walk {
namespace {

class SmdRoads : public WalkEngine
{
public:
    explicit SmdRoads(const QString &road)
    {
        (void)road;
        typedSignIn();
        add(QStringLiteral("ana_pencere"), showing(QStringLiteral("FrmWQ_Ana")), [this]() {
            activate(acting_);
            clickShownTreeItem(acting_, QStringLiteral("S.M.Defteri"));
        });
        const QString taxpayer = env("QUXOR_WALK_TAXPAYER");
        chooseYear(QStringLiteral("mukellef_listesi"), 5, taxpayer, QStringLiteral("2017"));
        add(QStringLiteral("smdefter"), moduleIdle(QStringLiteral("FrmSmd_Ana")), [this, taxpayer]() {
            QWidget *w = acting_;
            const QString status = w->property("statusCaption").toString();
            note(QStringLiteral("status"), status);
            expect(status.startsWith(taxpayer) && status.contains(QStringLiteral("[2017")),
                   QStringLiteral("durum çubuğunda mükellef ve yıl yok: ") + status);
            shot(w, QStringLiteral("FrmSmd_Ana"));
            activate(w);
            clickCaption(w, QStringLiteral("Kesinti Listesi"));
        });
        // The withholding list of the first quarter: the dates typed into
        // "Tarih Aralıkları", the list previewed.
        add(QStringLiteral("kesinti_tarih"), showing(QStringLiteral("FrmWQInputBox")), [this]() {
            QPointer<QWidget> w = acting_.data();
            activate(w);
            for (const QChar ch : QStringLiteral("01.01.2017"))
                typeText(focusOf(w), QString(ch));
            keyTo(focusOf(w), Qt::Key_Return);
            for (const QChar ch : QStringLiteral("31.03.2017"))
                typeText(focusOf(w), QString(ch));
            keyTo(focusOf(w), Qt::Key_Return);
        });
        add(QStringLiteral("kesinti_onizleme"),
            [this]() {
                shown_ = top(QStringLiteral("FrmWQOnIzle"));
                return shown_ && !top(QStringLiteral("FrmWQInputBox")) && !messageBox();
            },
            [this]() {
                auto *page = shown_->findChild<QLabel *>(QStringLiteral("Pre_LblPage"));
                note(QStringLiteral("page"), page ? page->text() : QString());
                shot(shown_, QStringLiteral("Smd_KesListe"));
                keyTo(shown_, Qt::Key_Escape);
            });
        add(QStringLiteral("smdefter_1"),
            [this]() {
                shown_ = top(QStringLiteral("FrmSmd_Ana"));
                return shown_ && !top(QStringLiteral("FrmWQOnIzle")) && !messageBox() &&
                       QApplication::activeModalWidget() == shown_.data();
            },
            [this]() {
                activate(acting_);
                clickCaption(acting_, QStringLiteral("Gelir Kayıtları (2018 öncesi)"));
            });
        add(QStringLiteral("gelir"), showing(QStringLiteral("FrmSmdGelir")), [this]() {
            note(QStringLiteral("rows"), QString::number(book(acting_)->model()->rowCount()));
        });
        // Keys go through the X server: each cell is a step of its own, so
        // that a click never overtakes the keys typed before it.
        const QString in = QStringLiteral("FrmSmdGelir");
        // A receipt of a company: 20 % withheld.
        cells(QStringLiteral("gelir_1"), in,
              {{"Tarih", "05.06.2017"}, {"Evrak No", "901"}, {"Açıklama", "Yürüyüş Danışmanlık"}, {"Kdv (%)", "18"},
               {"Stp (%)", "20"}, {"Brüt Tutar", "1000"}});
        storeStep(QStringLiteral("gelir_1_kaydet"), in);
        // Kind 18 with the code 601 (4/10 of the VAT withheld).
        cells(QStringLiteral("gelir_2"), in, {{"Evrak No", "902"}, {"Açıklama", "Yürüyüş Yapı"}});
        chooseStep(QStringLiteral("gelir_2_tip"), in, QStringLiteral("Evrak Tipi"), QStringLiteral("Kısmi"));
        chooseStep(QStringLiteral("gelir_2_tevkifat"), in, QStringLiteral("Tevkifat"), QStringLiteral("601"));
        cells(QStringLiteral("gelir_2b"), in, {{"Brüt Tutar", "2000"}});
        storeStep(QStringLiteral("gelir_2_kaydet"), in);
        // 1180 with VAT in it: F4 in the numeric editor of "Kdv Tutar" splits it.
        cells(QStringLiteral("gelir_3"), in, {{"Evrak No", "903"}, {"Açıklama", "Yürüyüş KDV dahil"}});
        chooseStep(QStringLiteral("gelir_3_tip"), in, QStringLiteral("Evrak Tipi"), QStringLiteral("Serbest"));
        cells(QStringLiteral("gelir_3b"), in, {{"Brüt Tutar", "1180"}});
        add(QStringLiteral("gelir_3_kdv_dahil"), bookIdle(in), [this]() {
            QTableView *t = book(acting_);
            const QModelIndex ix = t->model()->index(newRow(t), columnOf(t, QStringLiteral("Kdv Tutar")));
            t->scrollTo(ix);
            clickAt(t->viewport(), t->visualRect(ix).center());
            keyTo(t, Qt::Key_F2);
        });
        add(QStringLiteral("gelir_3_f4"),
            [this, in]() {
                shown_ = top(in);
                QWidget *f = QApplication::focusWidget();
                return shown_ && f && f->parentWidget() && f->parentWidget()->objectName() == QLatin1String("GridNum");
            },
            [this]() {
                keyHere(Qt::Key_F4);
                keyHere(Qt::Key_Return);
            });
        storeStep(QStringLiteral("gelir_3_kaydet"), in);
        // The same date, number and description again: the question comes.
        cells(QStringLiteral("gelir_4"), in, {{"Evrak No", "903"}, {"Brüt Tutar", "50"}});
        keyStep(QStringLiteral("gelir_4_kaydet"), in, Qt::Key_F5);
        add(QStringLiteral("tekrar_sorusu"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Hayır"));
        });
        add(QStringLiteral("gelir_vazgec"), bookIdle(QStringLiteral("FrmSmdGelir")), [this]() {
            activate(acting_);
            keyTo(book(acting_), Qt::Key_Escape);  // the refused row's edit goes
        });
        menuSteps(QStringLiteral("ay"), QStringLiteral("FrmSmdGelir"), {QStringLiteral("Aylar"), QStringLiteral("Mart")});
        add(QStringLiteral("mart"), bookIdle(QStringLiteral("FrmSmdGelir")), [this]() {
            note(QStringLiteral("rows"), QString::number(book(acting_)->model()->rowCount()));
        });
        menuSteps(QStringLiteral("tum_aylar"), QStringLiteral("FrmSmdGelir"), {QStringLiteral("Aylar"), QStringLiteral("Tüm Aylar")});
        add(QStringLiteral("gelir_kapat"), bookIdle(QStringLiteral("FrmSmdGelir")), [this]() {
            note(QStringLiteral("rows"), QString::number(book(acting_)->model()->rowCount()));
            shot(acting_, QStringLiteral("FrmSmdGelir"));
            activate(acting_);
            keyTo(book(acting_), Qt::Key_Escape);
        });
        add(QStringLiteral("smdefter_2"), moduleIdle(QStringLiteral("FrmSmd_Ana")), [this]() {
            activate(acting_);
            clickCaption(acting_, QStringLiteral("Gider Kayıtları (2018 öncesi)"));
        });
        const QString out = QStringLiteral("FrmSmdGider");
        add(QStringLiteral("gider"), showing(out), [this]() { activate(acting_); });
        // Rent of the practice: 20 % income tax withheld (kind 041).
        cells(QStringLiteral("gider_1"), out,
              {{"Tarih", "08.06.2017"}, {"Evrak No", "G-77"}, {"Açıklama", "Yürüyüş kira"}, {"Gider Kdv (%)", "0"},
               {"Giderler", "5000"}});
        chooseStep(QStringLiteral("gider_1_tip"), out, QStringLiteral("Evrak Tipi"), QStringLiteral("Kira"));
        chooseStep(QStringLiteral("gider_1_stopaj"), out, QStringLiteral("Stopaj"), QStringLiteral("041"));
        storeStep(QStringLiteral("gider_1_kaydet"), out);
        add(QStringLiteral("gider_kapat"), bookIdle(QStringLiteral("FrmSmdGider")), [this]() {
            shot(acting_, QStringLiteral("FrmSmdGider"));
            activate(acting_);
            keyTo(book(acting_), Qt::Key_Escape);
        });
        // The account summary: the third quarter chosen, F8 on the general expenses.
        add(QStringLiteral("smdefter_3"), moduleIdle(QStringLiteral("FrmSmd_Ana")), [this]() {
            activate(acting_);
            clickCaption(acting_, QStringLiteral("Hesap Özeti (eski)"));
        });
        const QString oz = QStringLiteral("FrmSmdRprHesapOzet");
        add(QStringLiteral("ozet"), idle(oz), [this]() {
            activate(acting_);
            QTableView *t = tableIn(acting_, QStringLiteral("GridAy"));
            expect(t, QStringLiteral("dönem tablosu yok"));
            clickAt(t->viewport(), t->visualRect(t->model()->index(2, 1)).center());
        });
        add(QStringLiteral("ozet_f8"), idle(oz), [this]() {
            QTableView *t = tableIn(acting_, QStringLiteral("GridOzet"));
            expect(t, QStringLiteral("özet tablosu yok"));
            note(QStringLiteral("hasilat"), t->model()->index(0, 4).data().toString());
            note(QStringLiteral("indirilecek"), t->model()->index(0, 1).data().toString());
            shot(acting_, QStringLiteral("FrmSmdRprHesapOzet"));
            clickAt(t->viewport(), t->visualRect(t->model()->index(1, 1)).center());
            keyHere(Qt::Key_F8);
        });
        add(QStringLiteral("ozet_detay"), idle(QStringLiteral("FrmSmdDetay")), [this]() {
            note(QStringLiteral("rows"), QString::number(tableIn(acting_)->model()->rowCount()));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        add(QStringLiteral("ozet_kapat"), idle(oz), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        // The document register: the income tab, then its preview (Ctrl+O).
        add(QStringLiteral("smdefter_4"), moduleIdle(QStringLiteral("FrmSmd_Ana")), [this]() {
            activate(acting_);
            clickCaption(acting_, QStringLiteral("Evrak Kayıt Raporları (eski)"));
        });
        const QString ev = QStringLiteral("frmSmdRprEvrkayitOld");
        add(QStringLiteral("evrak"), idle(ev), [this]() {
            activate(acting_);
            auto *tabs = acting_->findChild<QTabWidget *>(QStringLiteral("TabControl1"));
            expect(tabs, QStringLiteral("sekmeler yok"));
            clickAt(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
        });
        add(QStringLiteral("evrak_gelir"),
            [this, ev]() {
                shown_ = top(ev);
                auto *tabs = shown_ ? shown_->findChild<QTabWidget *>(QStringLiteral("TabControl1")) : nullptr;
                return tabs && tabs->currentIndex() == 1 && QApplication::activeModalWidget() == shown_.data();
            },
            [this]() {
                note(QStringLiteral("rows"), QString::number(tableIn(acting_, QStringLiteral("GridGelir"))->model()->rowCount()));
                shot(acting_, QStringLiteral("frmSmdRprEvrkayitOld"));
                keyTo(focusOf(acting_), Qt::Key_O, Qt::ControlModifier);
            });
        add(QStringLiteral("evrak_onizleme"), showing(QStringLiteral("FrmWQOnIzle")), [this]() {
            auto *page = shown_->findChild<QLabel *>(QStringLiteral("Pre_LblPage"));
            note(QStringLiteral("page"), page ? page->text() : QString());
            keyTo(shown_, Qt::Key_Escape);
        });
        add(QStringLiteral("evrak_kapat"),
            [this, ev]() {
                shown_ = top(ev);
                return shown_ && !top(QStringLiteral("FrmWQOnIzle")) && QApplication::activeModalWidget() == shown_.data();
            },
            [this]() { keyTo(shown_, Qt::Key_Escape); });
        // The official book (Ctrl+R) from the day after the official print
        // date; with a print queue its preview printed and the date confirmed.
        add(QStringLiteral("smdefter_5"), moduleIdle(QStringLiteral("FrmSmd_Ana")), [this]() {
            activate(acting_);
            clickCaption(acting_, QStringLiteral("Serbest Meslek Defteri"));
        });
        const QString df = QStringLiteral("FrmSmdRprDefter");
        add(QStringLiteral("defter"), idle(df), [this]() {
            auto *ilk = acting_->findChild<QLineEdit *>(QStringLiteral("İlk Tarih"));
            auto *son = acting_->findChild<QLineEdit *>(QStringLiteral("Son Tarih"));
            expect(ilk && son, QStringLiteral("tarih alanları yok"));
            note(QStringLiteral("ilk"), ilk->text());
            note(QStringLiteral("son"), son->text());
            shot(acting_, QStringLiteral("FrmSmdRprDefter"));
            activate(acting_);
            keyTo(focusOf(acting_), Qt::Key_R, Qt::ControlModifier);
        });
        const bool print = env("QUXOR_WALK_PRINT") == QLatin1String("1");
        add(QStringLiteral("defter_onizleme"), showing(QStringLiteral("FrmWQOnIzle")), [this, print]() {
            auto *page = acting_->findChild<QLabel *>(QStringLiteral("Pre_LblPage"));
            note(QStringLiteral("page"), page ? page->text() : QString());
            activate(acting_);
            keyHere(print ? Qt::Key_Y : Qt::Key_Escape, print ? Qt::ControlModifier : Qt::NoModifier);
        });
        if (print) {
            pdfQueuePrintSteps(QStringLiteral("defter_yazici"));
            add(QStringLiteral("defter_soru"), messageShowing(), [this]() {
                note(QStringLiteral("text"), labels(acting_));
                activate(acting_);
                click(acting_, QStringLiteral("Evet"));
            });
        }
        add(QStringLiteral("defter_kapat"),
            [this, df]() {
                shown_ = top(df);
                return shown_ && !top(QStringLiteral("FrmWQOnIzle")) && !messageBox() &&
                       QApplication::activeModalWidget() == shown_.data();
            },
            [this]() { keyTo(shown_, Qt::Key_Escape); });
        add(QStringLiteral("smdefter_6"), moduleIdle(QStringLiteral("FrmSmd_Ana")), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        exitThroughLauncher(QStringLiteral("FrmSmd_Ana"));
    }

private:
    // The window on top, shown and with no message over it.
    std::function<bool()> idle(const QString &window)
    {
        return [this, window]() {
            shown_ = top(window);
            return shown_ && !messageBox() && QApplication::activeModalWidget() == shown_.data();
        };
    }
    static int newRow(QTableView *t) { return t->model()->rowCount() - 1; }
    // One step a cell of the new row: `name` and the column's caption.
    void cells(const QString &name, const QString &window, std::initializer_list<std::pair<const char *, const char *>> list)
    {
        for (const auto &c : list) {
            const QString header = QString::fromUtf8(c.first), text = QString::fromUtf8(c.second);
            add(name + QLatin1Char('_') + header, bookIdle(window), [this, header, text]() {
                QTableView *t = book(acting_);
                activate(acting_);
                typeCell(t, newRow(t), header, text);
            });
        }
    }
    // A list cell: its list opened and the letters typed in one step, the
    // item checked and taken with Enter in the next (the keys went first).
    void chooseStep(const QString &name, const QString &window, const QString &header, const QString &text)
    {
        add(name, bookIdle(window), [this, header, text]() {
            QTableView *t = book(acting_);
            activate(acting_);
            openList(t, newRow(t), header, text);
        });
        add(name + QStringLiteral("_sec"),
            [this, window]() {
                shown_ = top(window);
                return shown_ && openCombo(shown_);
            },
            [this, header, text]() {
                QComboBox *cb = openCombo(acting_);
                expect(cb && cb->currentText().startsWith(text),
                       QStringLiteral("'%1' listesinde '%2' seçilemedi: %3").arg(header, text, cb ? cb->currentText() : QString()));
                keyTo(cb, Qt::Key_Return);
            });
    }
    QComboBox *openCombo(QWidget *w)
    {
        QTableView *t = tableIn(w);
        if (!t)
            return nullptr;
        for (QComboBox *b : t->viewport()->findChildren<QComboBox *>())
            if (b->isVisible())
                return b;
        return nullptr;
    }
    // F5 stores the new row; the next step waits until it is stored, since
    // a key sent through X may arrive seconds after the step that sent it.
    void storeStep(const QString &name, const QString &window)
    {
        keyStep(name, window, Qt::Key_F5);
        add(name + QStringLiteral("_yazildi"), bookStored(window), []() {});
    }
    void keyStep(const QString &name, const QString &window, Qt::Key key)
    {
        add(name, bookIdle(window), [this, key]() {
            activate(acting_);
            keyTo(book(acting_), key);
        });
    }
    // Opens a list cell (a click and F2) and types the first letters of the item.
    void openList(QTableView *t, int row, const QString &header, const QString &text)
    {
        const int c = columnOf(t, header);
        expect(c >= 0, QStringLiteral("'%1' sütunu yok").arg(header));
        const QModelIndex ix = t->model()->index(row, c);
        t->scrollTo(ix);
        clickAt(t->viewport(), t->visualRect(ix).center());
        keyTo(t, Qt::Key_F2);
        QComboBox *cb = openCombo(t->window());
        expect(cb, QStringLiteral("'%1' listesi açılmadı").arg(header));
        for (const QChar ch : text)
            charTo(cb, ch);
    }
};

const WalkRoads smdRoads([](const QString &road) -> WalkEngine * {
    return road == QLatin1String("smdefter") ? new SmdRoads(road) : nullptr;
});

}  // namespace
}  // namespace walk
