// The business ledger's walk: from the launcher into "İşletme Defteri", the
// 2018 firm card opened from the taxpayer list and typed into, the demo
// office's taxpayer and its 2018 year chosen in the taxpayer list, the
// main window with that year in its status bar; Shift+F2 to the expense
// book, March, a row typed cell by cell and stored, the same row refused at
// the duplicate question, back with Escape, the row changed, a row of April
// kept in March, the changed row deleted; Shift+F3 to the income book, its
// "Taşı" moving one row to the expense book and one to the 2024 file; the
// deleted row restored from the log, the moved ones listed there; the stock
// cards (a new card typed, a card's balance and its monthly detail); the
// document registration report grouped by month and saved as PDF; a click on
// the status bar back to the list for the 2024 year, its e-ledger
// registration report the same way, and out through the launcher.
#include "WalkEngine.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

namespace walk {
namespace {

class IslRoads : public WalkEngine
{
public:
    explicit IslRoads(const QString &road)
    {
        (void)road;
        typedSignIn();
        add(QStringLiteral("ana_pencere"), showing(QStringLiteral("FrmWQ_Ana")), [this]() {
            activate(acting_);
            clickShownTreeItem(acting_, QStringLiteral("İşletme Defteri"));
        });
        const QString taxpayer = env("QUXOR_WALK_TAXPAYER");
        // The 2018 card from the list (Ctrl+G on the year): the official print
        // date and the activity codes typed into their cells, then Esc.
        add(QStringLiteral("kart_2018_ac"), showing(QStringLiteral("FrmQxrMukListe")), [this, taxpayer]() {
            QWidget *list = acting_;
            activate(list);
            clickTaxpayerRow(list, taxpayer);
            QTableView *years = tableIn(list, QStringLiteral("GridYil"));
            const int row = int(gridColumn(list, QStringLiteral("GridYil")).indexOf(QStringLiteral("2018")));
            expect(years && row >= 0, QStringLiteral("yıl listesinde 2018 yok"));
            clickAt(years->viewport(), years->visualRect(years->model()->index(row, 1)).center());
            keyTo(years, Qt::Key_G, Qt::ControlModifier);
        });
        add(QStringLiteral("kart_2018"), showing(QStringLiteral("FrmIslMukUpdate")), [this]() {
            typeCardCell(acting_, QStringLiteral("Resmi Döküm Tarihi"), QStringLiteral("31.01.2018"));
            typeCardCell(acting_, QStringLiteral("Faaliyet Kodu"), QStringLiteral(",,471101, ,471102,"));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        add(QStringLiteral("kart_2018_kapandi"),
            [this]() {
                shown_ = top(QStringLiteral("FrmQxrMukListe"));
                return shown_ && !top(QStringLiteral("FrmIslMukUpdate")) && !messageBox();
            },
            [this]() {});
        chooseYear(QStringLiteral("mukellef_listesi"), 2, taxpayer, QStringLiteral("2018"));
        add(QStringLiteral("isletme_2018"), mainIdle(), [this, taxpayer]() {
            QWidget *w = acting_;
            expectMain(w, taxpayer, QStringLiteral("2018"));
            shot(w, QStringLiteral("FrmIsl_Ana-2018"));
            activate(w);
            keyHere(Qt::Key_F2, Qt::ShiftModifier);
        });
        // The expense book: March, a rent row typed cell by cell and stored by
        // leaving it, the same row again refused at the duplicate question.
        menuSteps(QStringLiteral("ay"), QStringLiteral("FrmIslGider"), {QStringLiteral("Aylar"), QStringLiteral("Mart")});
        add(QStringLiteral("gider"), bookIdle(QStringLiteral("FrmIslGider")), [this]() {
            QTableView *t = book(acting_);
            note(QStringLiteral("rows"), QString::number(t->model()->rowCount()));
            typeRow(t, {{"Tarih", "15"}, {"Evrak No", "W-1"}, {"Açıklama", "Kira"}, {"Giderler", "1000"}, {"Kdv Oranı 1", "18"}});
            note(QStringLiteral("vat"), t->model()->index(0, columnOf(t, QStringLiteral("Kdv Tutarı 1"))).data().toString());
            keyTo(t, Qt::Key_Down);  // leaving the row stores it
        });
        add(QStringLiteral("gider_tekrar"), bookStored(QStringLiteral("FrmIslGider")), [this]() {
            QTableView *t = book(acting_);
            typeRow(t, {{"Tarih", "15"}, {"Evrak No", "W-1"}, {"Açıklama", "Kira"}, {"Giderler", "1000"}});
            keyTo(t, Qt::Key_Down);
        });
        add(QStringLiteral("tekrar_sorusu"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Hayır"));
        });
        add(QStringLiteral("gider_vazgec"), bookIdle(QStringLiteral("FrmIslGider")), [this]() {
            activate(acting_);
            keyTo(book(acting_), Qt::Key_Escape);  // the refused row's edit goes
        });
        // The stored row changed to 1200: its VAT follows, and leaving the
        // row stores it with its old state logged.
        add(QStringLiteral("gider_degistir"), bookStored(QStringLiteral("FrmIslGider")), [this]() {
            QTableView *t = book(acting_);
            const int r = rowOf(t, QStringLiteral("Evrak No"), QStringLiteral("W-1"));
            typeCell(t, r, QStringLiteral("Giderler"), QStringLiteral("1200"));
            note(QStringLiteral("vat"), t->model()->index(r, columnOf(t, QStringLiteral("Kdv Tutarı 1"))).data().toString());
            keyTo(t, Qt::Key_Up);
        });
        // A row dated in April, typed in March, stays in March.
        add(QStringLiteral("gider_nisan"), bookStored(QStringLiteral("FrmIslGider")), [this]() {
            QTableView *t = book(acting_);
            typeRow(t, {{"Tarih", "05.04.2018"}, {"Evrak No", "W-2"}, {"Açıklama", "Elektrik"}, {"Giderler", "100"}});
            keyTo(t, Qt::Key_Down);
        });
        // The changed row deleted after the question.
        add(QStringLiteral("gider_sil"), bookStored(QStringLiteral("FrmIslGider")), [this]() {
            QTableView *t = book(acting_);
            const int r = rowOf(t, QStringLiteral("Evrak No"), QStringLiteral("W-1"));
            const QModelIndex ix = t->model()->index(r, columnOf(t, QStringLiteral("Açıklama")));
            clickAt(t->viewport(), t->visualRect(ix).center());
            keyTo(t, Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
        });
        add(QStringLiteral("silme_sorusu"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Evet"));
        });
        add(QStringLiteral("gider_kapat"), bookStored(QStringLiteral("FrmIslGider")), [this]() {
            shot(acting_, QStringLiteral("FrmIslGider"));
            activate(acting_);
            keyTo(book(acting_), Qt::Key_Escape);
        });
        // Shift+F3 to the income book, on the month of the last book: a sale at 8 %.
        add(QStringLiteral("isletme_2018_2"), mainIdle(), [this]() {
            activate(acting_);
            keyHere(Qt::Key_F3, Qt::ShiftModifier);
        });
        add(QStringLiteral("gelir"), bookIdle(QStringLiteral("FrmIslGelir")), [this]() {
            QTableView *t = book(acting_);
            typeRow(t, {{"Tarih", "20"}, {"Evrak No", "1001"}, {"Açıklama", "Satış"}, {"Mal Satışları", "500"},
                        {"Kdv Oranı 2", "8"}});
            note(QStringLiteral("vat"), t->model()->index(0, columnOf(t, QStringLiteral("Kdv Tutarı 2"))).data().toString());
            keyTo(t, Qt::Key_Down);
        });
        // Two fees typed to be moved: the income book's "Taşı" moves the first
        // to the expense book, the second to the taxpayer's 2024 file.
        add(QStringLiteral("gelir_tasinacak"), bookStored(QStringLiteral("FrmIslGelir")), [this]() {
            QTableView *t = book(acting_);
            typeRow(t, {{"Tarih", "21"}, {"Evrak No", "1002"}, {"Açıklama", "Danışmanlık"}, {"Diğer Gelirler", "300"}});
            keyTo(t, Qt::Key_Down);
        });
        add(QStringLiteral("gelir_tasinacak_2"), bookStored(QStringLiteral("FrmIslGelir")), [this]() {
            QTableView *t = book(acting_);
            typeRow(t, {{"Tarih", "22"}, {"Evrak No", "1003"}, {"Açıklama", "Eğitim"}, {"Diğer Gelirler", "400"}});
            keyTo(t, Qt::Key_Down);
        });
        menuSteps(QStringLiteral("tasi"), bookStored(QStringLiteral("FrmIslGelir")), {QStringLiteral("İşlemler"), QStringLiteral("Taşı")});
        add(QStringLiteral("tasi_pencere"), moduleIdle(QStringLiteral("FrmIslTasi")), [this]() { pickMovable(acting_, QStringLiteral("1002")); });
        menuSteps(QStringLiteral("tasi_gider"), QStringLiteral("FrmIslTasi"), {QStringLiteral("Taşıma"), QStringLiteral("Gelir --> Gider")});
        add(QStringLiteral("tasi_sorusu"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Evet"));
        });
        // The done message closes by itself; the window then lists the rows left.
        add(QStringLiteral("tasi_pencere_2"), moduleIdle(QStringLiteral("FrmIslTasi")), [this]() {
            shot(acting_, QStringLiteral("FrmIslTasi"));
            pickMovable(acting_, QStringLiteral("1003"));
        });
        menuSteps(QStringLiteral("tasi_yil"), QStringLiteral("FrmIslTasi"),
                  {QStringLiteral("Taşıma"), QStringLiteral("Başka Mükellefe/Yıla Taşı")});
        chooseYear(QStringLiteral("tasi_hedef"), 2, taxpayer, QStringLiteral("2024"));
        add(QStringLiteral("tasi_sorusu_2"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Evet"));
        });
        add(QStringLiteral("tasi_kapat"), moduleIdle(QStringLiteral("FrmIslTasi")), [this]() {
            note(QStringLiteral("rows"), QString::number(tableIn(acting_, QStringLiteral("GridEX1"))->model()->rowCount()));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        add(QStringLiteral("gelir_kapat"), bookIdle(QStringLiteral("FrmIslGelir")), [this]() {
            shot(acting_, QStringLiteral("FrmIslGelir"));
            activate(acting_);
            keyTo(book(acting_), Qt::Key_Escape);
        });
        // The deleted row restored from the log of deleted rows.
        menuSteps(QStringLiteral("log"), mainIdle(),
                  {QStringLiteral("Servis"), QStringLiteral("Silinen/Değiştirilen Kayıtlar")});
        add(QStringLiteral("log_silinen"), moduleIdle(QStringLiteral("FrmIslLog")), [this]() {
            auto *deleted = acting_->findChild<QRadioButton *>(QStringLiteral("OptTip1"));
            expect(deleted, QStringLiteral("'Silinen Kayıtlar' seçeneği yok"));
            clickAt(deleted);
        });
        add(QStringLiteral("log_sec"), moduleIdle(QStringLiteral("FrmIslLog")), [this]() {
            QTableView *t = tableIn(acting_, QStringLiteral("GridGider"));
            expect(t && t->model()->rowCount() > 0, QStringLiteral("silinen gider kaydı listede yok"));
            const int r = rowOf(t, QStringLiteral("Evrak No"), QStringLiteral("W-1"));
            clickAt(t->viewport(), t->visualRect(t->model()->index(r, columnOf(t, QStringLiteral("Açıklama")))).center());
            keyTo(t, Qt::Key_G, Qt::ControlModifier);
        });
        add(QStringLiteral("geri_al_sorusu"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Evet"));
        });
        // The rows moved out of the income book, under "Taşınan Kayıtlar".
        add(QStringLiteral("log_tasinan"), moduleIdle(QStringLiteral("FrmIslLog")), [this]() {
            auto *moved = acting_->findChild<QRadioButton *>(QStringLiteral("OptTip2"));
            expect(moved, QStringLiteral("'Taşınan Kayıtlar' seçeneği yok"));
            clickAt(moved);
            auto *tabs = acting_->findChild<QTabWidget *>();
            expect(tabs, QStringLiteral("sekmeler yok"));
            clickAt(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
        });
        add(QStringLiteral("log_tasinan_gelir"),
            [this]() {
                if (!moduleIdle(QStringLiteral("FrmIslLog"))())
                    return false;
                auto *moved = shown_->findChild<QRadioButton *>(QStringLiteral("OptTip2"));
                auto *tabs = shown_->findChild<QTabWidget *>();
                return moved && moved->isChecked() && tabs && tabs->currentIndex() == 1;
            },
            [this]() {
                QTableView *t = tableIn(acting_, QStringLiteral("GridGelir"));
                QStringList numbers;
                const int c = columnOf(t, QStringLiteral("Evrak No"));
                for (int r = 0; c >= 0 && r < t->model()->rowCount(); ++r)
                    numbers << t->model()->index(r, c).data().toString();
                note(QStringLiteral("rows"), numbers.join(u';'));
            });
        add(QStringLiteral("log_kapat"), moduleIdle(QStringLiteral("FrmIslLog")), [this]() {
            shot(acting_, QStringLiteral("FrmIslLog"));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        // The stock cards: a new card typed into the new-card window's lines,
        // its balance shown, its monthly detail with the chart, and back.
        menuSteps(QStringLiteral("stok"), mainIdle(), {QStringLiteral("Stok"), QStringLiteral("Stok Kartı İşlemleri")});
        add(QStringLiteral("stok_kart"), moduleIdle(QStringLiteral("FrmIslStkKart")), [this]() {
            QTableView *t = tableIn(acting_, QStringLiteral("GridEX1"));
            expect(t && t->model()->rowCount() >= 3, QStringLiteral("demo stok kartları listede yok"));
            shot(acting_, QStringLiteral("FrmIslStkKart"));
            activate(acting_);
            keyHere(Qt::Key_Y, Qt::ControlModifier);
        });
        add(QStringLiteral("stok_yeni"), moduleIdle(QStringLiteral("FrmIslToolGrid")), [this]() {
            expectEq(acting_->windowTitle(), QStringLiteral("Yeni Stok Kartı"), QStringLiteral("yeni kart başlığı"));
            // The current card's values are proposed: the code and the name typed over them.
            typeCardCell(acting_, QStringLiteral("Kodu"), QStringLiteral("WLK-01"), "cardCellRect");
            typeCardCell(acting_, QStringLiteral("Adı"), QStringLiteral("Walk Silgisi"), "cardCellRect");
            activate(acting_);
            keyHere(Qt::Key_T, Qt::ControlModifier);
        });
        add(QStringLiteral("stok_kart_2"),
            [this]() { return moduleIdle(QStringLiteral("FrmIslStkKart"))() && !top(QStringLiteral("FrmIslToolGrid")); },
            [this]() {
                QTableView *t = tableIn(acting_, QStringLiteral("GridEX1"));
                const int added = rowOf(t, QStringLiteral("Kodu"), QStringLiteral("WLK-01"));
                expectEq(t->model()->index(added, columnOf(t, QStringLiteral("Adı"))).data().toString(), QStringLiteral("Walk Silgisi"),
                         QStringLiteral("yeni stok kartı"));
                const int r = rowOf(t, QStringLiteral("Kodu"), QStringLiteral("DFT-01"));
                clickAt(t->viewport(), t->visualRect(t->model()->index(r, columnOf(t, QStringLiteral("Adı")))).center());
                activate(acting_);
                keyHere(Qt::Key_S, Qt::ControlModifier);  // the balance panel
            });
        add(QStringLiteral("stok_durumu"),
            [this]() {
                shown_ = top(QStringLiteral("FrmIslStkKart"));
                auto *panel = shown_ ? shown_->findChild<QWidget *>(QStringLiteral("StokDurumPanel")) : nullptr;
                return panel && panel->isVisible();
            },
            [this]() {
                // The opening 40, 80 a purchase, 3 lost in the count: never 0.
                auto *left = acting_->findChild<QLabel *>(QStringLiteral("Son Durum"));
                const QString text = left ? left->text() : QString();
                note(QStringLiteral("DFT-01"), text);
                expect(text.endsWith(QStringLiteral(",00")) && text != QStringLiteral("0,00"),
                       QStringLiteral("DFT-01 son durum: ") + text);
                activate(acting_);
                keyHere(Qt::Key_F7);
            });
        add(QStringLiteral("stok_detay"), moduleIdle(QStringLiteral("FrmIslToolGrid")), [this]() {
            expectEq(acting_->windowTitle(), QStringLiteral("Stok Detay Değerleri"), QStringLiteral("detay başlığı"));
            QTableView *t = tableIn(acting_, QStringLiteral("Grid_StkDty"));
            expect(t && t->model()->rowCount() == 13, QStringLiteral("detayda 13 satır yok"));
            expect(acting_->findChild<QWidget *>(QStringLiteral("ctrlChart1")), QStringLiteral("detayda grafik yok"));
            shot(acting_, QStringLiteral("FrmIslToolGrid-3"));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        // F6: the card's movements of the year in the shared report's preview.
        add(QStringLiteral("stok_yillik"),
            [this]() { return moduleIdle(QStringLiteral("FrmIslStkKart"))() && !top(QStringLiteral("FrmIslToolGrid")); },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_F6);
            });
        add(QStringLiteral("stok_yillik_onizleme"), showing(QStringLiteral("FrmWQOnIzle")), [this]() {
            auto *page = shown_->findChild<QLabel *>(QStringLiteral("Pre_LblPage"));
            note(QStringLiteral("page"), page ? page->text() : QString());
            shot(shown_, QStringLiteral("StokHareketleri-F6"));
            keyTo(shown_, Qt::Key_Escape);
        });
        add(QStringLiteral("stok_kart_kapat"),
            [this]() {
                return moduleIdle(QStringLiteral("FrmIslStkKart"))() && !top(QStringLiteral("FrmIslToolGrid")) &&
                       !top(QStringLiteral("FrmWQOnIzle"));
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
        // A purchase of the new card: the expense book's "Mal Alış" button
        // opens the row's stock lines, a line of 3 is typed, the row stored.
        add(QStringLiteral("isletme_2018_stok"), [this]() { return mainIdle()() && !top(QStringLiteral("FrmIslStkKart")); },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_F2, Qt::ShiftModifier);
            });
        add(QStringLiteral("gider_mal"), bookIdle(QStringLiteral("FrmIslGider")), [this]() {
            QTableView *t = book(acting_);
            typeRow(t, {{"Tarih", "25"}, {"Evrak No", "W-3"}, {"Açıklama", "Silgi alışı"}});
            const QModelIndex ix = t->model()->index(0, columnOf(t, QStringLiteral("Mal Alış")));
            clickAt(t->viewport(), t->visualRect(ix).center());
            keyTo(t, Qt::Key_F8);
        });
        add(QStringLiteral("stok_satir"), moduleIdle(QStringLiteral("FrmIslStkHareket")), [this]() {
            expectEq(acting_->windowTitle(), QStringLiteral("Dönemiçi Stok Girişleri"), QStringLiteral("stok satırları başlığı"));
            QTableView *t = tableIn(acting_, QStringLiteral("GridEX1"));
            expect(t, QStringLiteral("stok satırları listesi yok"));
            typeCell(t, 0, QStringLiteral("Stok Kodu"), QStringLiteral("WLK-01"));
            typeCell(t, 0, QStringLiteral("Miktar"), QStringLiteral("3"));
            // Enter through the price and past the total, the last column, stores the line.
            for (int i = 0; i < 2; ++i) {
                keyTo(focusOf(acting_), Qt::Key_Return);
                QApplication::processEvents();
            }
        });
        add(QStringLiteral("stok_satir_kapat"), moduleIdle(QStringLiteral("FrmIslStkHareket")), [this]() {
            shot(acting_, QStringLiteral("FrmIslStkHareket"));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        add(QStringLiteral("gider_mal_kaydet"),
            [this]() { return bookIdle(QStringLiteral("FrmIslGider"))() && !top(QStringLiteral("FrmIslStkHareket")); },
            [this]() {
                QTableView *t = book(acting_);
                note(QStringLiteral("mal"), t->model()->index(0, columnOf(t, QStringLiteral("Mal Alış"))).data().toString());
                keyTo(t, Qt::Key_Down);
            });
        add(QStringLiteral("gider_mal_kapat"), bookStored(QStringLiteral("FrmIslGider")), [this]() {
            activate(acting_);
            keyTo(book(acting_), Qt::Key_Escape);
        });
        // The 2018 opening carried from the demo's 2017 file: stock, groups and VAT.
        menuSteps(QStringLiteral("devir"), mainIdle(),
                  {QStringLiteral("Dönembaşı"), QStringLiteral("Otomatik Dönembaşı İşlemleri (Grup-Stok-Kdv)")});
        for (const char *q : {"devir_sorusu", "devir_sorusu_2"})
            add(QString::fromLatin1(q), messageShowing(), [this, q]() {
                note(QStringLiteral("text"), plain(labels(acting_)));
                click(acting_, QStringLiteral("Evet"));
            });
        add(QStringLiteral("devir_tamam"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Tamam"));
        });
        // The document registration report of 2018, grouped by month through
        // "Alanlar ve Özellikler" and printed to PDF.
        reportSteps(QStringLiteral("evrak"), QStringLiteral("FrmIslRprEvrKayit"), QStringLiteral("GridGider"), QStringLiteral("Aylar"),
                    env("QUXOR_WALK_EVRAK_PDF"));
        bookSteps();
        summarySteps();
        add(QStringLiteral("isletme_2018_3"), mainIdle(), [this]() { clickStatusBar(acting_); });
        chooseYear(QStringLiteral("mukellef_listesi_2"), 2, taxpayer, QStringLiteral("2024"));
        add(QStringLiteral("isletme_2024"),
            [this]() { return mainIdle()() && statusOf(shown_).contains(QStringLiteral("2024")); },
            [this, taxpayer]() {
                QWidget *w = acting_;
                expectMain(w, taxpayer, QStringLiteral("2024"));
                shot(w, QStringLiteral("FrmIsl_Ana-2024"));
            });
        // The e-ledger registration report of 2024, the same way.
        reportSteps(QStringLiteral("eevrak"), QStringLiteral("frmdftbynRprEvrkayit"), QStringLiteral("gridGider"), QStringLiteral("Ay"),
                    env("QUXOR_WALK_EEVRAK_PDF"));
        add(QStringLiteral("isletme_2024_2"), mainIdle(), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        exitThroughLauncher(QStringLiteral("FrmIsl_Ana"));
    }

private:
    // The movable row of that number: clicked, its day noted.
    void pickMovable(QWidget *w, const QString &number)
    {
        QTableView *t = tableIn(w, QStringLiteral("GridEX1"));
        expect(t, QStringLiteral("taşıma tablosu yok"));
        note(QStringLiteral("rows"), QString::number(t->model()->rowCount()));
        const int r = rowOf(t, QStringLiteral("Evrak No"), number);
        note(QStringLiteral("evrak"), number);
        note(QStringLiteral("tarih"), t->model()->index(r, columnOf(t, QStringLiteral("Tarih"))).data().toString());
        const QModelIndex ix = t->model()->index(r, columnOf(t, QStringLiteral("Açıklama")));
        t->scrollTo(ix);
        clickAt(t->viewport(), t->visualRect(ix).center());
    }
    // A registration report from the main window's "Raporlar": grouped by
    // `month` in "Alanlar ve Özellikler", its rows noted, the
    // preview (Ctrl+O) saved as `pdf`, and the window closed.
    void reportSteps(const QString &name, const QString &window, const QString &grid, const QString &month, const QString &pdf)
    {
        menuSteps(name, mainIdle(), {QStringLiteral("Raporlar"), QStringLiteral("Evrak Kayıt Raporları")});
        menuSteps(name + QStringLiteral("_alan"), window, {QStringLiteral("İşlemler"), QStringLiteral("Alanlar ve Özellikler")});
        add(name + QStringLiteral("_grup"), moduleIdle(QStringLiteral("FrmWQGridAyar")), [this, month]() {
            auto *group = acting_->findChild<QComboBox *>(QStringLiteral("Group.Column"));
            expect(group, QStringLiteral("'Gruplanan Alan' yok"));
            activate(acting_);
            for (int i = 0; i < group->count() + 1 && group->currentText() != month; ++i)
                keyTo(group, i == 0 ? Qt::Key_Home : Qt::Key_Down);
            expectEq(group->currentText(), month, QStringLiteral("gruplanan alan"));
            click(acting_, QStringLiteral("Uygula"));
            keyHere(Qt::Key_Escape);
        });
        add(name + QStringLiteral("_gruplu"),
            [this, window]() { return moduleIdle(window)() && !top(QStringLiteral("FrmWQGridAyar")); },
            [this, grid]() {
                QTableView *t = tableIn(acting_, grid);
                expect(t, QStringLiteral("rapor tablosu yok"));
                note(QStringLiteral("rows"), QString::number(t->model()->rowCount()));
                shot(acting_, acting_->objectName());
                activate(acting_);
                keyTo(focusOf(acting_), Qt::Key_O, Qt::ControlModifier);
            });
        printSteps(name, pdf);
        escapeWhen(name + QStringLiteral("_kapat"), window, QStringLiteral("FrmWQOnIzle"));
    }
    // "İşletme Defteri" of 2018 from "Raporlar": the draft one under the
    // other and side by side, each preview saved as PDF; with a print queue
    // the official book printed there and its date confirmed.
    void bookSteps()
    {
        const QString df = QStringLiteral("FrmIslRprDefter");
        menuSteps(QStringLiteral("defter"), mainIdle(), {QStringLiteral("Raporlar"), QStringLiteral("İşletme Defteri")});
        add(QStringLiteral("defter_kart"), moduleIdle(df), [this]() {
            auto *ilk = acting_->findChild<QLineEdit *>(QStringLiteral("İlk Tarih"));
            auto *son = acting_->findChild<QLineEdit *>(QStringLiteral("Son Tarih"));
            auto *tipi = acting_->findChild<QCheckBox *>(QStringLiteral("Tipi"));
            expect(ilk && son && tipi, QStringLiteral("defter kartı eksik"));
            note(QStringLiteral("ilk"), ilk->text());
            note(QStringLiteral("son"), son->text());
            expect(tipi->isChecked(), QStringLiteral("'Gider ve Gelir Alt Alta' işaretli değil"));
            shot(acting_, QStringLiteral("FrmIslRprDefter"));
            activate(acting_);
            keyTo(focusOf(acting_), Qt::Key_T, Qt::ControlModifier);
        });
        printSteps(QStringLiteral("defter_alt"), env("QUXOR_WALK_DEFTER_ALT_PDF"));
        add(QStringLiteral("defter_yan"),
            [this, df]() { return moduleIdle(df)() && !top(QStringLiteral("FrmWQOnIzle")); },
            [this]() {
                auto *tipi = acting_->findChild<QCheckBox *>(QStringLiteral("Tipi"));
                expect(tipi, QStringLiteral("'Tipi' yok"));
                activate(acting_);
                clickAt(tipi, QPoint(8, tipi->height() / 2));
                expect(!tipi->isChecked(), QStringLiteral("'Gider ve Gelir Alt Alta' kalktı değil"));
                keyTo(focusOf(acting_), Qt::Key_T, Qt::ControlModifier);
            });
        printSteps(QStringLiteral("defter_yan"), env("QUXOR_WALK_DEFTER_YAN_PDF"));
        if (env("QUXOR_WALK_PRINT") == QLatin1String("1")) {
            add(QStringLiteral("defter_resmi"),
                [this, df]() { return moduleIdle(df)() && !top(QStringLiteral("FrmWQOnIzle")); },
                [this]() {
                    activate(acting_);
                    keyTo(focusOf(acting_), Qt::Key_R, Qt::ControlModifier);
                });
            add(QStringLiteral("defter_resmi_onizleme"), showing(QStringLiteral("FrmWQOnIzle")), [this]() {
                activate(acting_);
                keyHere(Qt::Key_Y, Qt::ControlModifier);
            });
            pdfQueuePrintSteps(QStringLiteral("defter_yazici"));
            add(QStringLiteral("defter_soru"), messageShowing(), [this]() {
                note(QStringLiteral("text"), plain(labels(acting_)));
                activate(acting_);
                click(acting_, QStringLiteral("Evet"));
            });
        }
        escapeWhen(QStringLiteral("defter_kapat"), df, QStringLiteral("FrmWQOnIzle"));
    }
    // "Hesap Özeti" of 2018's first period: its profit and loss noted, the
    // result stored into the provisional tax return with Ctrl+G.
    void summarySteps()
    {
        const QString w = QStringLiteral("FrmIslRprHesapOzet");
        menuSteps(QStringLiteral("ozet"), mainIdle(), {QStringLiteral("Raporlar"), QStringLiteral("Hesap Özeti")});
        add(QStringLiteral("ozet_pencere"), moduleIdle(w), [this]() {
            QTableView *t = tableIn(acting_, QStringLiteral("GridOzet"));
            expect(t && t->model()->rowCount() >= 11, QStringLiteral("özet tablosu yok"));
            note(QStringLiteral("kar"), t->model()->index(8, 1).data().toString());
            note(QStringLiteral("zarar"), t->model()->index(8, 4).data().toString());
            note(QStringLiteral("toplam"), t->model()->index(10, 1).data().toString() + u'|' + t->model()->index(10, 4).data().toString());
            shot(acting_, QStringLiteral("FrmIslRprHesapOzet"));
            activate(acting_);
            keyTo(focusOf(acting_), Qt::Key_G, Qt::ControlModifier);
        });
        add(QStringLiteral("ozet_kayit"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            activate(acting_);
            click(acting_, QStringLiteral("Tamam"));
        });
        escapeWhen(QStringLiteral("ozet_kapat"), w, QStringLiteral("FrmWQOnIzle"));
    }
    // The new row of a book sits on top.
    void typeRow(QTableView *t, std::initializer_list<std::pair<const char *, const char *>> cells)
    {
        for (const auto &c : cells)
            typeCell(t, 0, QString::fromUtf8(c.first), QString::fromUtf8(c.second));
    }
    std::function<bool()> mainIdle() { return moduleIdle(QStringLiteral("FrmIsl_Ana")); }
    // Types into the firm card's cell of `field` as a person does: a double
    // click where the card shows it, the text over what is there, Enter.
    void typeCardCell(QWidget *card, const QString &field, const QString &text, const char *rectOf = "firmCellRect")
    {
        QRect r;
        expect(QMetaObject::invokeMethod(card, rectOf, Qt::DirectConnection, Q_RETURN_ARG(QRect, r), Q_ARG(QString, field)) &&
                   !r.isEmpty(),
               QStringLiteral("kartta '%1' yok").arg(field));
        typeOverAt(card, r.center(), text, field);
        note(field, text);
    }
    // The row of a table whose cell under `header` shows `text`.
    int rowOf(QTableView *t, const QString &header, const QString &text)
    {
        const int c = columnOf(t, header);
        for (int r = 0; c >= 0 && r < t->model()->rowCount(); ++r)
            if (t->model()->index(r, c).data().toString() == text)
                return r;
        fail(QStringLiteral("'%1' satırı yok").arg(text));
        return -1;
    }
    void expectMain(QWidget *w, const QString &taxpayer, const QString &year)
    {
        expectModuleMain(w, QStringLiteral("İşletme Defteri"), taxpayer, year);
    }
};

const WalkRoads islRoads([](const QString &road) -> WalkEngine * {
    return road == QLatin1String("isletme") ? new IslRoads(road) : nullptr;
});

}  // namespace
}  // namespace walk
