// The general ledger's walks: first start, the main road through the ledger,
// the keyboard road, the fixed assets, the front-office transfer and the
// MİHSAP import, the official journal printed, the backup with the year end.
#include "WalkEngine.h"

#include <QtCore/QProcess>

namespace walk {
namespace {

class LedgerRoads : public WalkEngine
{
public:
    explicit LedgerRoads(const QString &road);

private:
    // The voucher's lines typed on the grid's new-row line, each left with F5.
    void typeLines(QWidget *editor, const QList<QPair<QString, QString>> &lines)
    {
        QTableView *t = tableIn(editor);
        expect(t, QStringLiteral("fiş satırları yok"));
        for (const auto &[code, amount] : lines) {
            const int row = t->model()->rowCount() - 1;
            typeCell(t, row, QStringLiteral("Hesap Kodu"), code);
            typeCell(t, t->model()->rowCount() - 1 >= row ? row : t->model()->rowCount() - 1, QStringLiteral("Tutar"),
                     amount);
            keyTo(t, Qt::Key_F5);
        }
    }
    // The trial balance with its rows.
    std::function<bool()> trialBalanceShown()
    {
        return [this]() {
            shown_ = top(QStringLiteral("Mizan"));
            QTableView *t = shown_ ? tableIn(shown_) : nullptr;
            return t && t->model()->rowCount() > 0;
        };
    }
    // Journal numbering of the whole year: the question, the progress window
    // while the vouchers are numbered (its picture is the step's), the end.
    void renumberSteps()
    {
        add(QStringLiteral("numaralama_soru"), messageShowing(), [this]() {
            const QString text = labels(shown_);
            note(QStringLiteral("text"), text);
            expect(text.contains(QStringLiteral("Numaralama yapılacak")), QStringLiteral("numaralama sorusu değil: ") + text);
            click(shown_, QStringLiteral("Evet"));
        });
        add(QStringLiteral("numaralama_ilerleme"),
            [this]() {
                shown_ = top(QStringLiteral("FrmWQProgress"));
                barShot();
                return shown_ != nullptr;
            },
            [this]() {
                auto *bar = shown_->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
                note(QStringLiteral("caption"), shown_->windowTitle());
                note(QStringLiteral("bar"), bar ? bar->format() : QString());
            });
        add(QStringLiteral("numaralama_bitti"),
            [this]() {
                shown_ = nullptr;
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->objectName() == QLatin1String("FrmWQTools") &&
                        labels(w).contains(QStringLiteral("numaralama işlemi tamamlandı")))
                        shown_ = w;
                barShot();
                return shown_ != nullptr;
            },
            [this]() {
                note(QStringLiteral("moving"), movingShot_ ? QStringLiteral("1") : QStringLiteral("0"));
                click(shown_, QStringLiteral("Tamam"));
            });
    }
    // The bar while it moves, once: a picture of the window halfway, taken
    // as the bar shows it (the run is quicker than the walk's look-ups).
    void barShot()
    {
        QWidget *w = top(QStringLiteral("FrmWQProgress"));
        auto *bar = w ? w->findChild<QProgressBar *>(QStringLiteral("ProgressBar1")) : nullptr;
        if (watching_ || !bar || shots_.isEmpty())
            return;
        watching_ = true;
        QPointer<QWidget> win(w);
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [this, win, bar](int v) {
            if (movingShot_ || !win || bar->maximum() <= 1 || v < bar->maximum() / 2)
                return;
            movingShot_ = true;
            win->grab().save(shots_ + QStringLiteral("/numaralama_ilerleme_yarisi.png"));
            note(QStringLiteral("halfway"), QStringLiteral("%1/%2").arg(v).arg(bar->maximum()));
        });
    }
    bool watching_ = false, movingShot_ = false;
    PaintClock entryClock_;
    qint64 entryListMs_ = -1;
    void firstStart()
    {
        add(QStringLiteral("ilk_baslangic_parola"), showing(QStringLiteral("LoginDialog")), [this]() {
            QWidget *w = shown_;
            expect(labels(w).contains(QStringLiteral("Programın parolasını belirleyiniz")),
                   QStringLiteral("ilk başlangıç parola belirlemiyor: ") + labels(w));
            expect(w->findChild<QLineEdit *>(QStringLiteral("PassWordRepeat")), QStringLiteral("parola tekrarı yok"));
            typeInto(w, "Kullanıcı Adı", env("QUXOR_WALK_USER"));
            typeInto(w, "PassWord", env("QUXOR_WALK_PASSWORD"));
            typeInto(w, "PassWordRepeat", env("QUXOR_WALK_PASSWORD"));
            click(w, QStringLiteral("Tamam"));
        });
        add(QStringLiteral("ana_pencere_ilk"), showing(QStringLiteral("FrmWQ_Ana")), [this]() {
            mainWindowSeen(shown_);
            chooseExit();
        });
    }

    void mainRoad()
    {
        const QString taxpayer = env("QUXOR_WALK_TAXPAYER");
        add(QStringLiteral("giris"), showing(QStringLiteral("LoginDialog")), [this]() {
            QWidget *w = shown_;
            expect(labels(w).contains(QStringLiteral("Kullanıcı Girişi")), QStringLiteral("giriş penceresi değil: ") + labels(w));
            expect(!w->findChild<QLineEdit *>(QStringLiteral("PassWordRepeat")), QStringLiteral("parola yeniden soruluyor"));
            typeInto(w, "Kullanıcı Adı", env("QUXOR_WALK_USER"));
            typeInto(w, "PassWord", env("QUXOR_WALK_PASSWORD"));
            QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("PassWord")), Qt::Key_Return);
        });
        // Module entry is timed from the click to the painted taxpayer list,
        // and from the chosen taxpayer to the painted ledger window.
        add(QStringLiteral("ana_pencere"), showing(QStringLiteral("FrmWQ_Ana")), [this]() {
            mainWindowSeen(shown_);
            entryClock_.start(QStringLiteral("FrmQxrMukListe"));
            clickTree(shown_, QStringLiteral("Genel Muhasebe"));
        });
        const QString made = env("QUXOR_WALK_NEW_TAXPAYER");
        add(QStringLiteral("mukellef_listesi"), showing(QStringLiteral("FrmQxrMukListe")), [this, taxpayer, made]() {
            // The list window: taxpayers in one grid, the chosen one's years in the other.
            const QStringList names = gridColumn(shown_, QStringLiteral("GridMuk"));
            const QStringList years = gridColumn(shown_, QStringLiteral("GridYil"));
            note(QStringLiteral("rows"), names.join(QLatin1Char(';')) + QLatin1Char('|') + years.join(QLatin1Char(';')));
            expect(names.contains(taxpayer), QStringLiteral("listede '%1' yok: %2").arg(taxpayer, names.join(QLatin1Char(';'))));
            entryListMs_ = entryClock_.ms();
            note(QStringLiteral("entry_list_ms"), QString::number(entryListMs_));
            if (!made.isEmpty()) {
                // "Mükellef Yeni" from its shortcut, where the keyboard is.
                keyTo(focusOf(acting_), Qt::Key_Y, Qt::ControlModifier);
                return;
            }
            entryClock_.start(QStringLiteral("FrmMuh_Ana"));
            chooseTaxpayer(shown_, taxpayer);
        });
        if (!made.isEmpty()) {
            add(QStringLiteral("yeni_mukellef"), showing(QStringLiteral("FrmQxrYeniMukellef")), [this, made]() {
                QWidget *w = shown_;
                expectEq(w->windowTitle(), QStringLiteral("Yeni Mükellef Kaydı"), QStringLiteral("yeni mükellef başlığı"));
                auto *model = w->findChild<QComboBox *>(QStringLiteral("Hesap Planı"));
                expect(model && model->count() > 0, QStringLiteral("model firma listesi boş"));
                note(QStringLiteral("model"), model->currentText());
                expectEq(model->currentText(), QStringLiteral("Tekdüzen Hesap Planı"), QStringLiteral("model firma"));
                typeInto(w, "Liste Adı", made);
                auto *year = w->findChild<QComboBox *>(QStringLiteral("Yıl"));
                expect(year, QStringLiteral("yıl seçimi yok"));
                year->setFocus();
                // Down the list to the year, as the arrow keys go.
                for (int i = 0; i < year->count() && year->currentText() != QLatin1String("2024"); ++i)
                    keyTo(year, year->currentText().toInt() > 2024 ? Qt::Key_Down : Qt::Key_Up);
                expectEq(year->currentText(), QStringLiteral("2024"), QStringLiteral("ilk işlem yılı"));
            });
            add(QStringLiteral("yeni_mukellef_dolu"),
                [this, made]() {
                    shown_ = top(QStringLiteral("FrmQxrYeniMukellef"));
                    auto *list = shown_ ? shown_->findChild<QLineEdit *>(QStringLiteral("Liste Adı")) : nullptr;
                    return list && list->text() == made;
                },
                [this, made]() {
                    auto *folder = shown_->findChild<QLineEdit *>(QStringLiteral("Kayıt Bölümü"));
                    expectEq(folder ? folder->text() : QString(), made, QStringLiteral("kayıt bölümü"));
                    click(shown_, QStringLiteral("Tamam"));
                });
            // The ledger card of the new taxpayer's first year follows; nothing changed, it closes without a question.
            add(QStringLiteral("yeni_mukellef_kart"), showing(QStringLiteral("frmMuhMukUpdate")), [this, made]() {
                note(QStringLiteral("caption"), shown_->windowTitle());
                expectEq(shown_->windowTitle(), made, QStringLiteral("mükellef kartı başlığı"));
                click(shown_, QStringLiteral("Vazgeç"));
            });
            add(QStringLiteral("yeni_mukellef_listede"),
                [this, made]() {
                    shown_ = top(QStringLiteral("FrmQxrMukListe"));
                    return shown_ && !top(QStringLiteral("FrmQxrYeniMukellef")) && !messageBox() &&
                           gridColumn(shown_, QStringLiteral("GridMuk")).contains(made);
                },
                [this, made]() {
                    const QStringList names = gridColumn(shown_, QStringLiteral("GridMuk"));
                    const QStringList years = gridColumn(shown_, QStringLiteral("GridYil"));
                    note(QStringLiteral("rows"), names.join(QLatin1Char(';')) + QLatin1Char('|') + years.join(QLatin1Char(';')));
                    QTableView *grid = tableIn(shown_, QStringLiteral("GridMuk"));
                    expectEq(grid->model()->index(grid->currentIndex().row(), 1).data().toString(), made,
                             QStringLiteral("listede seçili mükellef"));
                    expectEq(years.join(QLatin1Char(';')), QStringLiteral("2024"), QStringLiteral("yeni mükellefin yılları"));
                    // The year file copied from the model: the whole chart and the working period.
                    const int accounts = fileChecks_ ? yearRows(QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani")) : 999;
                    note(QStringLiteral("accounts"), QString::number(accounts));
                    expect(accounts > 200, QStringLiteral("'%1' yıl dosyasında hesap planı yok: %2 hesap")
                                                .arg(env("QUXOR_WALK_YEAR_FILE"))
                                                .arg(accounts));
                    expectYear(((QStringLiteral(
                                 "SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] IN ('102', '120', '191', '320', "
                                 "'770') AND [Muavin Hesap] <> 0"))),
                             QStringLiteral("5"), QStringLiteral("walk'un hesapları"));
                    expectYear(((QStringLiteral(
                                 "SELECT COUNT(*) FROM MUH_Firma WHERE [İlk Tarih] = 45292 AND [Son Tarih] = 45657"))),
                             QStringLiteral("1"), QStringLiteral("çalışma dönemi"));
                    // The list itself: a step's check may point shown_ elsewhere meanwhile.
                    QWidget *list = shown_;
                    activate(list);
                    clickTaxpayerRow(list, made);
                    keyHere(Qt::Key_G, Qt::ControlModifier);  // the card of the year
                });
            // The card from the list: the firm's name on its first page, closed unchanged.
            add(QStringLiteral("mukellef_karti"), showing(QStringLiteral("frmMuhMukUpdate")), [this]() {
                QStringList tabs;
                if (auto *t = shown_->findChild<QTabWidget *>(QStringLiteral("TabControl1")))
                    for (int i = 0; i < t->count(); ++i)
                        tabs << t->tabText(i);
                note(QStringLiteral("tabs"), tabs.join(QLatin1Char(';')));
                expectEq(tabs.join(QLatin1Char(';')), QStringLiteral("Mükellef;S.M.M.M.;E-Devlet;Kira Bilgileri"),
                         QStringLiteral("kartın sayfaları"));
                click(shown_, QStringLiteral("Vazgeç"));
            });
            add(QStringLiteral("mukellef_karti_kapandi"),
                [this]() {
                    shown_ = top(QStringLiteral("FrmQxrMukListe"));
                    return shown_ && !top(QStringLiteral("frmMuhMukUpdate"));
                },
                [this, made]() {
                    entryClock_.start(QStringLiteral("FrmMuh_Ana"));
                    chooseTaxpayer(shown_, made);
                });
        }
        const QString chosen = made.isEmpty() ? taxpayer : made;
        // The demo office has its vouchers: its walk goes to the reports only.
        const bool typing = env("QUXOR_WALK_VOUCHERS") != QLatin1String("0");
        const QString mode = env("QUXOR_WALK");
        // The main road looks at the new year's chart and template settings first.
        const bool tour = mode == QLatin1String("main") && typing && !made.isEmpty();
        add(QStringLiteral("genel_muhasebe"), showing(QStringLiteral("FrmMuh_Ana")), [this, chosen, typing, tour]() {
            QWidget *w = shown_;
            if (entryListMs_ >= 0 && entryClock_.ms() >= 0) {
                note(QStringLiteral("entry_ledger_ms"), QString::number(entryClock_.ms()));
                note(QStringLiteral("entry_ms"), QString::number(entryListMs_ + entryClock_.ms()));
            }
            expectEq(w->windowTitle(), QStringLiteral("Genel Muhasebe"), QStringLiteral("pencere başlığı"));
            expectEq(w->property("statusCaption").toString(), chosen + QStringLiteral(" [2024]"),
                     QStringLiteral("durum çubuğu"));
            expectEq(askText(w, "panelCaption", QStringLiteral("Gelir_Stopaj_Beyannamesi")),
                     QStringLiteral("Muhtasar ve Prim Hizmet Beyannamesi"), QStringLiteral("stopaj beyannamesi"));
            expectEq(askText(w, "menuCaption", QStringLiteral("Kurumlar_Gelir_Vergisi_Beyannamesi")),
                     env("QUXOR_WALK_YEARLY_DECLARATION"), QStringLiteral("yıllık beyanname"));
            note(QStringLiteral("status"), w->property("statusCaption").toString());
            if (!typing) {
                // The demo year is renumbered first when the walk asks for it.
                if (env("QUXOR_WALK_RENUMBER") == QLatin1String("1")) {
                    QWidget *item = askWidget(w, "panelWidget", QStringLiteral("Yevmiye_Numaralama"));
                    expect(item && item->isEnabled(), QStringLiteral("'Yevmiye Numaralama' görev panelinde açık değil"));
                    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
                }
                return;  // straight on to the reports
            }
            if (tour) {
                activate(w);
                keyHere(Qt::Key_Alt);  // the window's menu
                return;
            }
            QWidget *item = askWidget(w, "panelWidget", QStringLiteral("Fiş_İşlemleri"));
            expect(item && item->isEnabled(), QStringLiteral("'Fiş İşlemleri' görev panelinde açık değil"));
            QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
        });
        if (tour)
            newYearSteps();
        if (mode == QLatin1String("ws_b")) {
            lockedSteps();
            return;
        }
        if (typing)
            voucherSteps();
        else if (env("QUXOR_WALK_RENUMBER") == QLatin1String("1"))
            renumberSteps();
        declarationSteps(!typing);
        add(QStringLiteral("genel_muhasebe_rapor"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmMuhFisAna")) && !top(QStringLiteral("FrmWQProgress")) &&
                       !top(QStringLiteral("FrmQxrBeyan")) && !messageBox();
            },
            [this]() {
                QWidget *item = askWidget(shown_, "panelWidget", QStringLiteral("Mizan"));
                expect(item && item->isEnabled(), QStringLiteral("'Mizan' görev panelinde açık değil"));
                QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
            });
        add(QStringLiteral("mizan"), showing(QStringLiteral("Mizan")), [this]() {
            click(shown_, QStringLiteral("Uygula"));
        });
        add(QStringLiteral("mizan_sonuc"),
            trialBalanceShown(),
            [this]() {
                QTableView *t = tableIn(shown_);
                const int code = columnOf(t, QStringLiteral("Hesap Kodu"));
                const int debit = columnOf(t, QStringLiteral("Borç"));
                const int credit = columnOf(t, QStringLiteral("Alacak"));
                expect(code >= 0 && debit >= 0 && credit >= 0, QStringLiteral("mizan sütunları eksik"));
                QStringList rows;
                for (int r = 0; r < t->model()->rowCount(); ++r)
                    rows << QStringLiteral("%1=%2/%3")
                                .arg(t->model()->index(r, code).data().toString().trimmed(),
                                     t->model()->index(r, debit).data().toString().trimmed(),
                                     t->model()->index(r, credit).data().toString().trimmed());
                note(QStringLiteral("rows"), rows.join(QLatin1Char(';')));
                // "Yazdır" from its shortcut: the report's preview.
                QApplication::setActiveWindow(acting_);
                keyTo(focusOf(acting_), Qt::Key_Y, Qt::ControlModifier);
            });
        add(QStringLiteral("mizan_onizleme"), showing(QStringLiteral("FrmWQOnIzle")), [this]() {
            auto *page = shown_->findChild<QLabel *>(QStringLiteral("Pre_LblPage"));
            note(QStringLiteral("page"), page ? page->text() : QString());
            auto *pdf = shown_->findChild<QToolButton *>(QStringLiteral("Cmd_Pdf"));
            expect(pdf && pdf->isVisible(), QStringLiteral("'PDF Olarak Kaydet' düğmesi yok"));
            QTest::mouseClick(pdf, Qt::LeftButton);
        });
        const QString pdfFile = env("QUXOR_WALK_PDF");
        add(QStringLiteral("mizan_pdf_dosya"),
            [this]() {
                shown_ = fileDialog();
                return shown_ != nullptr;
            },
            [this, pdfFile]() {
                expectEq(shown_->windowTitle(), QStringLiteral("PDF Olarak Kaydet"), QStringLiteral("kayıt penceresi başlığı"));
                auto *name = shown_->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                expect(name, QStringLiteral("dosya adı alanı yok"));
                name->setFocus();
                typeText(name, pdfFile);
                keyTo(name, Qt::Key_Return);
            });
        add(QStringLiteral("mizan_pdf"),
            [this, pdfFile]() {
                shown_ = top(QStringLiteral("FrmWQOnIzle"));
                return shown_ && !fileDialog() && QFileInfo(pdfFile).size() > 0;
            },
            [this]() { keyTo(shown_, Qt::Key_Escape); });
        add(QStringLiteral("mizan_kapat"),
            [this]() {
                shown_ = top(QStringLiteral("Mizan"));
                return shown_ && !top(QStringLiteral("FrmWQOnIzle"));
            },
            [this]() { keyTo(shown_, Qt::Key_Escape); });
        if (mode == QLatin1String("ws_a")) {
            holdSteps();
            return;
        }
        balanceSheetSteps();
        userReportSteps();
        if (tour)
            yearEndSteps();
        if (!env("QUXOR_WALK_TRANSFER").isEmpty())
            transferSteps(chosen, env("QUXOR_WALK_TRANSFER"), env("QUXOR_WALK_TRANSFER_FILE"));
        add(QStringLiteral("genel_muhasebe_kapat"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("Mizan")) && !top(QStringLiteral("FrmMuhRprGT_Bilanco"))
                       && !top(QStringLiteral("FrmMuhXMLAlVer")) && !top(QStringLiteral("FrmMuhDSonuForms"));
            },
            [this]() {
            QTest::keyClick(shown_, Qt::Key_Escape);
        });
        add(QStringLiteral("baslaticiya_donus"),
            [this]() {
                shown_ = top(QStringLiteral("FrmWQ_Ana"));
                return shown_ && !top(QStringLiteral("FrmMuh_Ana")) && !QApplication::activeModalWidget();
            },
            [this]() {
                mainWindowSeen(shown_);
                chooseExit();
            });
    }

    // A panel item of the ledger window, its group opened by a click on its
    // caption when the item is not showing.
    void clickPanelItem(const QString &key, const QString &groupCaption, const QString &what)
    {
        QWidget *main = acting_ ? acting_.data() : top(QStringLiteral("FrmMuh_Ana"));
        expect(main, QStringLiteral("muhasebe penceresi yok"));
        if (!main)
            return;
        QWidget *item = askWidget(main, "panelWidget", key);
        expect(item, QStringLiteral("'%1' görev panelinde yok").arg(what));
        if (!item)
            return;
        if (!item->isVisible())
            for (QLabel *l : main->findChildren<QLabel *>())
                if (l->isVisible() && QTextDocumentFragment::fromHtml(l->text()).toPlainText().trimmed() == groupCaption) {
                    QTest::mouseClick(l, Qt::LeftButton, Qt::NoModifier, l->rect().center());
                    break;
                }
        QApplication::processEvents();
        expect(item->isVisible() && item->isEnabled(), QStringLiteral("'%1' görünmüyor").arg(what));
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
    }
    // Double-clicks the shown row of a grid whose cell reads `text`.
    void doubleClickRow(QWidget *w, const QString &grid, const QString &text)
    {
        QTableView *t = tableIn(w, grid);
        expect(t, QStringLiteral("'%1' tablosu yok").arg(grid));
        for (int r = 0; t && r < t->model()->rowCount(); ++r)
            for (int c = 0; c < t->model()->columnCount(); ++c) {
                const QModelIndex ix = t->model()->index(r, c);
                if (t->isColumnHidden(c) || ix.data().toString() != text)
                    continue;
                t->scrollTo(ix);
                QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualRect(ix).center());
                QTest::mouseDClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualRect(ix).center());
                QApplication::processEvents();
                return;
            }
        fail(QStringLiteral("'%1' satırı yok").arg(text));
    }
    // A user report designed from the service item, saved under a name,
    // then run from the ledger's list of user reports.
    void userReportSteps()
    {
        const QString name = QStringLiteral("Hesap Tutarları");
        add(QStringLiteral("kullanici_raporu"), ledgerIdle(), [this]() {
            clickPanelItem(QStringLiteral("Kullanıcı_Tanımlı_Rapor_Oluştur"), QStringLiteral("Servis"),
                           QStringLiteral("Kullanıcı Tanımlı Rapor Oluştur"));
        });
        // The steps' actions let events run: they keep to the window their step found.
        add(QStringLiteral("kullanici_raporu_tasarim"), showing(QStringLiteral("FrmQxrKulTnmRapor")), [this]() {
            QWidget *w = acting_;
            doubleClickRow(w, QStringLiteral("GridMevcutAlan"), QStringLiteral("[Hesap Kodu]"));
            doubleClickRow(w, QStringLiteral("GridMevcutAlan"), QStringLiteral("[Tutar]"));
            click(w, QStringLiteral("Rapor Alanlarını\nUygula"));
            QTableView *t = tableIn(w, QStringLiteral("GridEX1"));
            note(QStringLiteral("rows"), QString::number(t ? t->model()->rowCount() : -1));
            activate(w);
            keyTo(focusOf(w), Qt::Key_S, Qt::ControlModifier);
        });
        add(QStringLiteral("kullanici_raporu_ad"), showing(QStringLiteral("FrmWQInputBox")), [this, name]() {
            activate(acting_);
            answerInputBox(acting_, name);
        });
        add(QStringLiteral("kullanici_raporu_kaydedildi"),
            [this]() {
                shown_ = top(QStringLiteral("FrmQxrKulTnmRapor"));
                return shown_ && !top(QStringLiteral("FrmWQInputBox")) && !messageBox();
            },
            [this]() {
                keyTo(shown_, Qt::Key_Escape);
            });
        add(QStringLiteral("kullanici_raporu_menu"), ledgerIdle(), [this, name]() {
            clickPanelItem(QStringLiteral("KulRpr_") + name, QStringLiteral("Kullanıcı Raporu"), name);
        });
        add(QStringLiteral("kullanici_raporu_gorunum"),
            [this]() {
                shown_ = top(QStringLiteral("FrmQxrKulTnmRapor"));
                QTableView *t = shown_ ? tableIn(shown_, QStringLiteral("GridEX1")) : nullptr;
                return t && t->model()->rowCount() > 0 && !messageBox();
            },
            [this]() {
                QTableView *t = tableIn(shown_, QStringLiteral("GridEX1"));
                QStringList rows;
                for (int r = 0; r < t->model()->rowCount(); ++r)
                    rows << t->model()->index(r, 0).data().toString().trimmed() + QLatin1Char('=') +
                                t->model()->index(r, 1).data().toString().trimmed();
                note(QStringLiteral("rows"), rows.join(QLatin1Char(';')));
                note(QStringLiteral("caption"), shown_->windowTitle());
                keyTo(shown_, Qt::Key_Escape);
            });
    }

    // The balance sheet after the trial balance: the year-end period chosen
    // with the arrow keys, read on a yes, printed to a PDF of its own.
    void balanceSheetSteps()
    {
        add(QStringLiteral("bilanco_ac"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("Mizan")) && !top(QStringLiteral("FrmWQOnIzle")) && !messageBox();
            },
            [this]() {
                QWidget *item = askWidget(shown_, "panelWidget", QStringLiteral("Bilanço"));
                expect(item && item->isEnabled(), QStringLiteral("'Bilanço' görev panelinde açık değil"));
                QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
            });
        add(QStringLiteral("bilanco"), showing(QStringLiteral("FrmMuhRprGT_Bilanco")), [this]() {
            QApplication::setActiveWindow(acting_);
            for (int i = 0; i < 3; ++i)
                keyTo(focusOf(acting_), Qt::Key_Down);
            keyTo(focusOf(acting_), Qt::Key_D, Qt::ControlModifier);
        });
        add(QStringLiteral("bilanco_soru"), messageShowing(), [this]() {
            const QString text = labels(shown_);
            note(QStringLiteral("text"), text);
            expect(text.contains(QStringLiteral("Dönem Değerleri Okunacak Eminmisiniz?")),
                   QStringLiteral("bilanço okuma sorusu değil: ") + text);
            // The period asked about: its last day.
            note(QStringLiteral("donem"),
                 QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} - (\\d\\d\\.\\d\\d\\.\\d{4})")).match(text).captured(1));
            click(shown_, QStringLiteral("Evet"));
        });
        add(QStringLiteral("bilanco_okundu"), messageShowing(), [this]() {
            const QString text = labels(shown_);
            expect(text.contains(QStringLiteral("Dönem Değerleri Atandı.")), QStringLiteral("bilanço okunmadı: ") + text);
            click(shown_, QStringLiteral("Tamam"));
        });
        add(QStringLiteral("bilanco_yazdir"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhRprGT_Bilanco"));
                return shown_ && !messageBox();
            },
            [this]() {
                QApplication::setActiveWindow(acting_);
                keyTo(focusOf(acting_), Qt::Key_Y, Qt::ControlModifier);
            });
        printSteps(QStringLiteral("bilanco"), env("QUXOR_WALK_BILANCO_PDF"));
        add(QStringLiteral("bilanco_kapat"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhRprGT_Bilanco"));
                return shown_ && !top(QStringLiteral("FrmWQOnIzle"));
            },
            [this]() { keyTo(shown_, Qt::Key_Escape); });
    }

    // The year end from the period-end menu: the full-year period offered,
    // OK, the run's vouchers in the viewer, the window closed again.
    void yearEndSteps()
    {
        add(QStringLiteral("donem_sonu_menu"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmMuhRprGT_Bilanco")) && !top(QStringLiteral("FrmWQOnIzle")) && !messageBox();
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Alt);
            });
        menuItemStep(QStringLiteral("donem_sonu_donemsonu"), QStringLiteral("Dönemsonu"));
        menuItemStep(QStringLiteral("donem_sonu_ac"), QStringLiteral("Donem Sonu Otomatik Kapanış İşlemleri"));
        add(QStringLiteral("donem_sonu"), showing(QStringLiteral("FrmMuhDSonuForms")), [this]() {
            activate(acting_);
            expectEq(acting_->windowTitle(), QStringLiteral("Dönemsonu Kapanış İşlemleri"), QStringLiteral("dönem sonu başlığı"));
            QTableView *periods = tableIn(acting_, QStringLiteral("Grid_DSonu_Dnm"));
            expect(periods, QStringLiteral("dönem listesi yok"));
            const int name = columnOf(periods, QStringLiteral("Adı"));
            note(QStringLiteral("donem"), periods->model()->index(periods->currentIndex().row(), name).data().toString());
            QTableView *steps = tableIn(acting_, QStringLiteral("Grid_DSonu"));
            expect(steps, QStringLiteral("işlem listesi yok"));
            note(QStringLiteral("steps"), shownColumn(steps, QStringLiteral("Adı")).join(QLatin1Char(';')));
            QPushButton *ok = button(acting_, QStringLiteral("TAMAM"));
            expect(ok && ok->isEnabled(), QStringLiteral("'TAMAM' açık değil"));
            clickButton(acting_, QStringLiteral("TAMAM"));
        });
        add(QStringLiteral("donem_sonu_sonuc"), showing(QStringLiteral("FrmMuhDSonuFormsY")), [this]() {
            activate(acting_);
            note(QStringLiteral("title"), acting_->windowTitle());
            QTableView *t = tableIn(acting_, QStringLiteral("Grid_Kpns"));
            expect(t, QStringLiteral("kapanış fişleri listesi yok"));
            const int text = columnOf(t, QStringLiteral("Açıklama")), debit = columnOf(t, QStringLiteral("Borç")),
                      credit = columnOf(t, QStringLiteral("Alacak"));
            QStringList rows;
            for (int r = 0; r < t->model()->rowCount(); ++r)
                rows << QStringLiteral("%1=%2/%3")
                            .arg(t->model()->index(r, text).data().toString().trimmed(),
                                 t->model()->index(r, debit).data().toString().trimmed(),
                                 t->model()->index(r, credit).data().toString().trimmed());
            note(QStringLiteral("rows"), rows.join(QLatin1Char(';')));
            keyHere(Qt::Key_Escape);
        });
        add(QStringLiteral("donem_sonu_kapat"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhDSonuForms"));
                return shown_ && !top(QStringLiteral("FrmMuhDSonuFormsY")) && !messageBox();
            },
            [this]() {
                activate(acting_);
                QPushButton *ok = button(acting_, QStringLiteral("TAMAM"));
                note(QStringLiteral("tamam"), ok && ok->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
                keyHere(Qt::Key_Escape);
            });
    }

    // The ledger window idle: no report, list, progress or message over it.
    std::function<bool()> ledgerIdle()
    {
        return [this]() {
            shown_ = top(QStringLiteral("FrmMuh_Ana"));
            return shown_ && !top(QStringLiteral("Mizan")) && !top(QStringLiteral("FrmMuhXMLAlVer"))
                   && !top(QStringLiteral("FrmMuhRprGT_Bilanco")) && !top(QStringLiteral("FrmWQOnIzle"))
                   && !top(QStringLiteral("FrmQxrMukListe")) && !top(QStringLiteral("FrmWQProgress")) && !messageBox();
        };
    }
    // The wizard on a page (the page's key names its tab).
    std::function<bool()> wizardOn(const QString &page)
    {
        return [this, page]() {
            shown_ = top(QStringLiteral("FrmMuhXMLAlVer"));
            auto *tabs = shown_ ? shown_->findChild<QTabWidget *>(QStringLiteral("TabControl1")) : nullptr;
            return tabs && tabs->currentWidget() && tabs->currentWidget()->objectName() == page && !messageBox();
        };
    }
    // The transfer wizard from the task panel, its group opened by a click on its caption.
    void openTransferWizard()
    {
        clickPanelItem(QStringLiteral("Transfer_Al_Ver_Muhasebe"), QStringLiteral("Transfer (Dış Veri)"),
                       QStringLiteral("Veri Al/Ver Muhasebe-Edefter (WQL)"));
    }
    // The taxpayer's vouchers written to a journal file by the wizard, the
    // taxpayer changed with Shift+F5, and the file taken into the other one.
    void transferSteps(const QString &from, const QString &to, const QString &file)
    {
        add(QStringLiteral("aktarim_ver_ac"), ledgerIdle(), [this]() { openTransferWizard(); });
        add(QStringLiteral("aktarim_ver_is"), wizardOn(QStringLiteral("PAGE_00")), [this]() {
            expectEq(acting_->windowTitle(), QStringLiteral("Alma / Verme Sihirbazı"), QStringLiteral("sihirbaz başlığı"));
            activate(acting_);
            // The second job of the list, "dışarıya muhasebe verisi ver", and on with Enter.
            keyHere(Qt::Key_Down);
            keyHere(Qt::Key_Return);
        });
        add(QStringLiteral("aktarim_ver_dosya"), wizardOn(QStringLiteral("WQL_E_01")), [this, file]() {
            activate(acting_);
            // Down the card to its last line, the file, and typed there.
            for (int i = 0; i < 10; ++i)
                keyHere(Qt::Key_Down);
            typeHere(file);
            keyHere(Qt::Key_Return);
        });
        add(QStringLiteral("aktarim_ver_ileri"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhXMLAlVer"));
                auto *tabs = shown_ ? shown_->findChild<QTabWidget *>(QStringLiteral("TabControl1")) : nullptr;
                QPushButton *next = shown_ ? button(shown_, QStringLiteral("İleri")) : nullptr;
                return tabs && tabs->currentWidget()
                       && (tabs->currentWidget()->objectName() == QLatin1String("PAGE_99") || (next && next->isEnabled()));
            },
            [this]() {
                auto *tabs = acting_->findChild<QTabWidget *>(QStringLiteral("TabControl1"));
                if (tabs->currentWidget()->objectName() != QLatin1String("PAGE_99"))
                    click(acting_, QStringLiteral("İleri"));
            });
        add(QStringLiteral("aktarim_ver_basla"), wizardOn(QStringLiteral("PAGE_99")),
            [this]() { click(acting_, QStringLiteral("Başla")); });
        add(QStringLiteral("aktarim_ver_bitti"), messageShowing(), [this, file]() {
            note(QStringLiteral("message"), labels(acting_));
            expect(labels(acting_).contains(QStringLiteral("Transfer dosyası oluşturuldu.")),
                   QStringLiteral("aktarım mesajı: ") + labels(acting_));
            expect(QFileInfo(file).size() > 0, QStringLiteral("transfer dosyası yazılmadı: ") + file);
            click(acting_, QStringLiteral("Tamam"));
        });
        // The other taxpayer, as the status bar's shortcut gives the list.
        add(QStringLiteral("aktarim_mukellef_degis"), ledgerIdle(), [this]() {
            // The ledger window itself, found again: the next step's check moves shown_.
            QWidget *w = top(QStringLiteral("FrmMuh_Ana"));
            expect(w, QStringLiteral("muhasebe penceresi yok"));
            if (!w)
                return;
            activate(w);
            keyTo(focusOf(w), Qt::Key_F5, Qt::ShiftModifier);
        });
        add(QStringLiteral("aktarim_mukellef_listesi"), showing(QStringLiteral("FrmQxrMukListe")),
            [this, to]() { chooseTaxpayer(acting_, to); });
        add(QStringLiteral("aktarim_al_ac"),
            [this, to]() {
                return ledgerIdle()() && shown_->property("statusCaption").toString() == to + QStringLiteral(" [2024]");
            },
            [this]() { openTransferWizard(); });
        add(QStringLiteral("aktarim_al_is"), wizardOn(QStringLiteral("PAGE_00")), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Return);  // the first job, "dışarıdan muhasebe verisi al"
        });
        add(QStringLiteral("aktarim_al_dosya"), wizardOn(QStringLiteral("WQL_I_01")), [this, file]() {
            activate(acting_);
            typeHere(file);
            keyHere(Qt::Key_Return);
        });
        add(QStringLiteral("aktarim_al_ileri"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhXMLAlVer"));
                QPushButton *next = shown_ ? button(shown_, QStringLiteral("İleri")) : nullptr;
                return next && next->isEnabled() && !messageBox();
            },
            [this]() { click(acting_, QStringLiteral("İleri")); });
        add(QStringLiteral("aktarim_al_ozet"), wizardOn(QStringLiteral("WQL_I_02")), [this, from]() {
            QLabel *summary = acting_->findChild<QLabel *>(QStringLiteral("LabelImprtWQL2"));
            const QString text = summary ? QTextDocumentFragment::fromHtml(summary->text()).toPlainText() : QString();
            note(QStringLiteral("summary"), text);
            expect(text.contains(from), QStringLiteral("özet dosyanın firmasını göstermiyor: ") + text);
            QPushButton *next = button(acting_, QStringLiteral("İleri"));
            expect(next && next->isEnabled(), QStringLiteral("özet sayfasında 'İleri' kapalı: ") + text);
            click(acting_, QStringLiteral("İleri"));
        });
        add(QStringLiteral("aktarim_al_basla"), wizardOn(QStringLiteral("PAGE_99")),
            [this]() { click(acting_, QStringLiteral("Başla")); });
        add(QStringLiteral("aktarim_al_bitti"), messageShowing(), [this]() {
            const QString text = labels(acting_);
            note(QStringLiteral("message"), text);
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+) fiş aktarıldı")).match(text);
            expect(m.hasMatch() && m.captured(1).toInt() > 0, QStringLiteral("aktarım mesajı: ") + text);
            note(QStringLiteral("posted"), m.captured(1));
            click(acting_, QStringLiteral("Tamam"));
        });
    }

    // Two balanced vouchers typed and saved, a third left unsaved; the
    // list and the year file checked after each.
    // The VAT 1 declaration from the task panel, its group opened by a click on
    // its caption: the window's caption, its periods and its pages; with
    // `file` the first period's declaration file by its key, then Esc.
    // The VAT declaration's workbench from the ledger's task panel, its group
    // opened by a click on its caption when the item is not showing.
    void openVatWorkbench(QWidget *main)
    {
        QWidget *item = askWidget(main, "panelWidget", QStringLiteral("Kdv1_Beyannamesi"));
        expect(item, QStringLiteral("'Kdv1 Beyannamesi' görev panelinde yok"));
        if (!item->isVisible())
            for (QLabel *l : main->findChildren<QLabel *>())
                if (l->isVisible() &&
                    QTextDocumentFragment::fromHtml(l->text()).toPlainText().trimmed() == QLatin1String("Beyannameler")) {
                    QTest::mouseClick(l, Qt::LeftButton, Qt::NoModifier, l->rect().center());
                    break;
                }
        QApplication::processEvents();
        expect(item->isVisible() && item->isEnabled(), QStringLiteral("'Kdv1 Beyannamesi' görünmüyor"));
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
    }
    void declarationSteps(bool file)
    {
        add(QStringLiteral("beyan_kdv1_ac"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmMuhFisAna")) && !top(QStringLiteral("FrmWQProgress")) &&
                       !messageBox();
            },
            [this]() { openVatWorkbench(shown_); });
        add(QStringLiteral("beyan_kdv1"), showing(QStringLiteral("FrmQxrBeyan")), [this]() {
            QWidget *w = shown_;
            expectEq(w->windowTitle(), QStringLiteral("Kdv1 Beyannamesi"), QStringLiteral("beyanname başlığı"));
            const QStringList periods = gridColumn(w, QStringLiteral("GridEX1"));
            note(QStringLiteral("periods"), periods.join(QLatin1Char(';')));
            expect((periods.size() == 12 && periods.last() == QStringLiteral("Aralık")) ||
                       (periods.size() == 4 && periods.last() == QStringLiteral("Ekim Kasım Aralık")),
                   QStringLiteral("dönemler: ") + periods.join(QLatin1Char(';')));
            QStringList pages;
            for (QDockWidget *d : w->findChildren<QDockWidget *>())
                if (!d->isHidden() && d->widget() && !d->widget()->findChild<QPushButton *>())
                    pages << d->windowTitle();
            note(QStringLiteral("pages"), pages.join(QLatin1Char(';')));
            expectEq(QString::number(pages.size()), QStringLiteral("5"), QStringLiteral("beyanname sayfaları"));
            expect(pages.contains(QStringLiteral("Matrah")) && pages.contains(QStringLiteral("Özel Matrah")),
                   QStringLiteral("sayfalar: ") + pages.join(QLatin1Char(';')));
            periods_ = int(periods.size());
            clickButton(w, QStringLiteral("Oku"));
        });
        // Every period read from the books, then calculated.
        menuItemStep(QStringLiteral("beyan_kdv1_oku_tumu"), QStringLiteral("Okunacak Dönem : Tümü"));
        add(QStringLiteral("beyan_kdv1_hesapla"), declarationIdle(), [this]() { clickButton(shown_, QStringLiteral("Hesapla")); });
        menuItemStep(QStringLiteral("beyan_kdv1_hesapla_tumu"), QStringLiteral("Hesaplanacak Dönem : Tümü"));
        add(QStringLiteral("beyan_kdv1_sonuc"), declarationIdle(), [this, file]() {
            const QString n = QString::number(periods_);
            expectYear(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv WHERE Id = 31 AND Vergi IS NOT NULL"), n,
                       QStringLiteral("hesaplanan dönem sayısı"));
            // What a period carries on is what the next one brings in.
            expectYear(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv AS a WHERE a.Id = 41 AND a.[Dönem] < ") + n +
                           QStringLiteral(" AND NOT EXISTS ( SELECT b.Id FROM Byn_Kdv AS b WHERE b.Id = 32 AND "
                                          "b.[Dönem] = a.[Dönem] + 1 AND ABS( b.Vergi - a.Vergi ) < 0.005 )"),
                       QStringLiteral("0"), QStringLiteral("devreden KDV zinciri"));
            // Deductions are what was carried in and deducted; the results never go below zero.
            expectYear(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv AS d WHERE d.Id = 37 AND ABS( d.Vergi - ( SELECT "
                                      "SUM( IIF( s.Vergi IS NULL, 0, s.Vergi ) ) FROM Byn_Kdv AS s WHERE s.[Dönem] = "
                                      "d.[Dönem] AND s.Id IN ( 32, 34, 35, 36, 101, 108, 109, 110 ) ) ) >= 0.005"),
                       QStringLiteral("0"), QStringLiteral("indirimler toplamı"));
            expectYear(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv WHERE Id IN ( 38, 39, 40, 41 ) AND ( Vergi IS NULL OR "
                                      "Vergi < 0 )"),
                       QStringLiteral("0"), QStringLiteral("sonuç satırları"));
            // Deferred and payable less refunded and carried on is the VAT less
            // the deductions and the refund addition, period by period.
            expectYear(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv AS t WHERE t.Id = 31 AND t.[Dönem] <= ") + n +
                           QStringLiteral(" AND ABS( ( SELECT SUM( IIF( r.Id IN ( 38, 39, 37, 83 ), 1, IIF( r.Id IN "
                                          "( 40, 41, 31 ), -1, 0 ) ) * IIF( r.Vergi IS NULL, 0, r.Vergi ) ) FROM Byn_Kdv "
                                          "AS r WHERE r.[Dönem] = t.[Dönem] ) ) >= 0.005"),
                       QStringLiteral("0"), QStringLiteral("sonuç denkliği"));
            note(QStringLiteral("kdv1_odenecek"),
                 QString::number(yearRows(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv WHERE Id = 39 AND Vergi > 0"))));
            activate(shown_);
            if (file)
                keyHere(Qt::Key_X, Qt::ControlModifier);  // "Xml dosyası hazırla"
            else
                keyHere(Qt::Key_Z, Qt::ControlModifier);  // "Ön İzleme" of the front page
        });
        if (!file) {
            // The front page's preview saved as a PDF, then Esc.
            printSteps(QStringLiteral("beyan_kdv1"), env("QUXOR_WALK_BEYAN_PDF"));
            add(QStringLiteral("beyan_kdv1_kapat"), declarationIdle(), [this]() { keyTo(focusOf(acting_), Qt::Key_Escape); });
            return;
        }
        // The box that tells the file is written closes by itself; the file is
        // in the data folder by the accountant's code, the kind and the period.
        add(QStringLiteral("beyan_kdv1_xml"),
            [this]() {
                shown_ = messageBox();
                return shown_ && top(QStringLiteral("FrmQxrBeyan"));
            },
            [this]() {
                expectDeclarationFile(QStringLiteral("*-KDV1_*-01.01.2024-31.01.2024.xml"), QStringLiteral("KDV1"),
                                      QStringLiteral("beyanname"), {"<toplamKDV>"});
            });
        add(QStringLiteral("beyan_kdv1_kapat"), declarationIdle(),
            [this]() { keyTo(focusOf(acting_), Qt::Key_Escape); });
        withholdingSteps();
    }
    // The withholding and social-security declaration of January, with the
    // month's rent withholding on the back page of its file.
    void withholdingSteps()
    {
        januaryDeclarationSteps(
            {QStringLiteral("beyan_muhsgk"), QStringLiteral("Gelir_Stopaj_Beyannamesi"), QStringLiteral("Muhtasar ve Prim Hizmet Beyannamesi"),
             QStringLiteral("MUHSGK"), QStringLiteral("muhtasar"),
             [this]() {
                 expectYear(QStringLiteral("SELECT COUNT(*) FROM Byn_Stp_On WHERE [Dönem] = 1 AND Level = 'TBL11' AND Kod = '041' AND "
                                           "ABS( Matrah - 25000 ) < 0.005 AND ABS( Vergi - 5000 ) < 0.005"),
                            QStringLiteral("1"), QStringLiteral("kira stopajı"));
                 expectYear(QStringLiteral("SELECT COUNT(*) FROM Byn_Stp_On WHERE [Dönem] = 1 AND [No] = 204 AND Matrah >= 5000"),
                            QStringLiteral("1"), QStringLiteral("ödenecek gelir vergisi"));
             },
             {"<turKodu>041</turKodu>", "<gelirVergisi>5000.00</gelirVergisi>"}});
        // The second VAT declaration of January, read from the freight the firm withheld VAT on.
        januaryDeclarationSteps(
            {QStringLiteral("beyan_kdv2"), QStringLiteral("Kdv2_Beyannamesi"), QStringLiteral("Kdv2 Beyannamesi"), QStringLiteral("KDV2"),
             QStringLiteral("kdv2"),
             [this]() {
                 expectYear(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv2_On WHERE [Dönem] = 1 AND Ref = 14 AND IslmKod = '624' AND "
                                           "ABS( Matrah - 8000 ) < 0.005 AND ABS( Vergi - 320 ) < 0.005"),
                            QStringLiteral("1"), QStringLiteral("nakliye tevkifatı"));
                 expectYear(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv2_On WHERE [Dönem] = 1 AND Ref = 38 AND ABS( Vergi - 320 ) < 0.005"),
                            QStringLiteral("1"), QStringLiteral("ödenecek KDV"));
             },
             {"<islemTuru>624</islemTuru>", "<toplamTevkifat>320.00</toplamTevkifat>", "<vkn>1790012347</vkn>"}});
        provisionalSteps();
        cancelledVoucherSteps();
    }
    // A March sale cancelled in the voucher list (its "Kayıt" mark taken
    // off while updates are allowed), then the quarter's provisional tax and
    // every VAT period read and calculated again: the lines the sale fed
    // equal the books without it.
    void cancelledVoucherSteps()
    {
        const auto gun = [](int y, int m, int d) { return QString::number(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); };
        // The active 600 credits between two days, as the readers take them.
        const auto satislar = [gun](const QDate &ilk, const QDate &son) {
            return QStringLiteral("( SELECT COALESCE( SUM( YD.Tutar ), 0 ) FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS "
                                  "YA ON YA.RowID = YD.YevmiyeRowID WHERE YA.Kontrol <> 0 AND YA.[Fiş Tipi] IN ( 2, 3, 4 ) AND "
                                  "YD.BA = 1 AND YD.[Hesap Kodu] LIKE '600%' AND YA.Tarih >= %1 AND YA.Tarih < %2 )")
                .arg(gun(ilk.year(), ilk.month(), ilk.day()), gun(son.year(), son.month(), son.day()));
        };
        add(QStringLiteral("iptal_fis_ac"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmQxrBeyan")) && !top(QStringLiteral("FrmWQProgress")) && !messageBox();
            },
            [this]() {
                QWidget *item = askWidget(shown_, "panelWidget", QStringLiteral("Fiş_İşlemleri"));
                expect(item && item->isEnabled(), QStringLiteral("'Fiş İşlemleri' görev panelinde açık değil"));
                if (item)
                    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
            });
        voucherMarkSteps(QStringLiteral("iptal_fis"), true);
        add(QStringLiteral("iptal_fis_sec"), showing(QStringLiteral("FrmMuhFisAna")), [this]() {
            QTableView *list = tableIn(shown_, QStringLiteral("GridEX1"));
            const int kayit = columnOf(list, QStringLiteral("Kayıt")), tarih = columnOf(list, QStringLiteral("Tarih")),
                      aciklama = columnOf(list, QStringLiteral("Açıklama"));
            expect(kayit >= 0 && tarih >= 0 && aciklama >= 0, QStringLiteral("fiş listesi sütunları eksik"));
            int row = -1;
            for (int r = 0; r < list->model()->rowCount() && row < 0; ++r)
                if (list->model()->index(r, aciklama).data().toString().startsWith(QStringLiteral("Satış faturası")) &&
                    list->model()->index(r, tarih).data().toString().contains(QStringLiteral(".03.2024")))
                    row = r;
            expect(row >= 0, QStringLiteral("listede mart ayına ait satış faturası yok"));
            note(QStringLiteral("fis"), list->model()->index(row, aciklama).data().toString());
            markRow(list, row, Qt::Key_Minus);  // "-": cancelled for now
        });
        add(QStringLiteral("iptal_fis_kayit"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhFisAna"));
                return shown_ && !messageBox();
            },
            [this]() {
                expectYear(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE Kontrol = 0"), QStringLiteral("1"),
                           QStringLiteral("geçici iptal edilen fiş"));
                keyTo(focusOf(acting_), Qt::Key_Escape);
            });
        // The quarter read again: its sales line is the books' without the sale.
        provisionalSteps(QStringLiteral("_iptal"), [this, satislar]() {
            expectYear(QStringLiteral("SELECT COUNT(*) FROM Byn_Gec_On_20 WHERE Ref = 150 AND [Dönem] = 1 AND ABS( Tutar - ") +
                           satislar(QDate(2024, 1, 1), QDate(2024, 4, 1)) + QStringLiteral(" ) < 0.005"),
                       QStringLiteral("1"), QStringLiteral("iptalden sonra çeyreğin satışları"));
        });
        // Every VAT period again: March's base is its books' without the sale.
        add(QStringLiteral("iptal_kdv1_ac"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmQxrBeyan")) && !top(QStringLiteral("FrmWQProgress")) && !messageBox();
            },
            [this]() { openVatWorkbench(shown_); });
        add(QStringLiteral("iptal_kdv1"), showing(QStringLiteral("FrmQxrBeyan")),
            [this]() { clickButton(shown_, QStringLiteral("Oku")); });
        menuItemStep(QStringLiteral("iptal_kdv1_oku_tumu"), QStringLiteral("Okunacak Dönem : Tümü"));
        add(QStringLiteral("iptal_kdv1_hesapla"), declarationIdle(), [this]() { clickButton(shown_, QStringLiteral("Hesapla")); });
        menuItemStep(QStringLiteral("iptal_kdv1_hesapla_tumu"), QStringLiteral("Hesaplanacak Dönem : Tümü"));
        add(QStringLiteral("iptal_kdv1_sonuc"), declarationIdle(), [this, satislar]() {
            // The total base (line 28 keeps it as its figure), in kuruş so that a difference shows both.
            if (fileChecks_)
                expectEq(QString::number(yearRows(QStringLiteral("SELECT CAST( ROUND( Vergi * 100 ) AS INTEGER ) FROM Byn_Kdv WHERE "
                                                                 "Id = 28 AND [Dönem] = 3"))),
                         QString::number(yearRows(QStringLiteral("SELECT CAST( ROUND( ") +
                                                  satislar(QDate(2024, 3, 1), QDate(2024, 4, 1)) +
                                                  QStringLiteral(" * 100 ) AS INTEGER )"))),
                         QStringLiteral("iptalden sonra martın matrahı (kuruş)"));
            // What a period carries on is still what the next one brings in.
            expectYear(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv AS a WHERE a.Id = 41 AND a.[Dönem] < 12 AND NOT EXISTS ( SELECT "
                                      "b.Id FROM Byn_Kdv AS b WHERE b.Id = 32 AND b.[Dönem] = a.[Dönem] + 1 AND ABS( b.Vergi - "
                                      "a.Vergi ) < 0.005 )"),
                       QStringLiteral("0"), QStringLiteral("iptalden sonra devreden KDV zinciri"));
            keyTo(focusOf(acting_), Qt::Key_Escape);
        });
        // The sale back in the books, and updates no longer allowed, for the rest of the walk.
        add(QStringLiteral("iptal_geri_ac"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmQxrBeyan")) && !top(QStringLiteral("FrmWQProgress")) && !messageBox();
            },
            [this]() {
                QWidget *item = askWidget(shown_, "panelWidget", QStringLiteral("Fiş_İşlemleri"));
                if (item)
                    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
            });
        voucherMarkSteps(QStringLiteral("iptal_geri"), true);
        add(QStringLiteral("iptal_geri_sec"), showing(QStringLiteral("FrmMuhFisAna")), [this]() {
            QTableView *list = tableIn(shown_, QStringLiteral("GridEX1"));
            const int kayit = columnOf(list, QStringLiteral("Kayıt"));
            int row = -1;
            for (int r = 0; kayit >= 0 && r < list->model()->rowCount() && row < 0; ++r)
                if (list->model()->index(r, kayit).data().toString() == QLatin1String("-"))
                    row = r;
            expect(row >= 0, QStringLiteral("listede iptal edilmiş fiş yok"));
            markRow(list, row, Qt::Key_Plus);
        });
        add(QStringLiteral("iptal_geri_kayit"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhFisAna"));
                return shown_ && !messageBox();
            },
            [this]() {
                expectYear(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE Kontrol = 0"), QStringLiteral("0"),
                           QStringLiteral("geri alınan fiş"));
            });
        voucherMarkSteps(QStringLiteral("iptal_geri_kapat"), false);
        add(QStringLiteral("iptal_geri_kapat"), showing(QStringLiteral("FrmMuhFisAna")),
            [this]() { keyTo(focusOf(acting_), Qt::Key_Escape); });
    }
    // "Güncellemeye İzin Ver" of the voucher list brought to `on` by its key
    // (the list keeps it from one opening to the next).
    void voucherMarkSteps(const QString &name, bool on)
    {
        add(name + QStringLiteral("_izin"), showing(QStringLiteral("FrmMuhFisAna")), [this, on]() {
            QTableView *list = tableIn(shown_, QStringLiteral("GridEX1"));
            expect(list, QStringLiteral("fiş listesi tablosu yok"));
            bool checked = false;
            for (QAction *a : shown_->findChildren<QAction *>())
                if (a->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Güncellemeye İzin Ver")))
                    checked = a->isChecked();
            note(QStringLiteral("izin"), checked ? QStringLiteral("1") : QStringLiteral("0"));
            if (checked == on || !list)
                return;
            activate(shown_);
            list->setFocus();
            keyTo(list, Qt::Key_G, Qt::ControlModifier);
        });
    }
    // The "Kayıt" mark of a list row set by its key, then the row left so that it saves.
    void markRow(QTableView *list, int row, Qt::Key key)
    {
        const int kayit = list ? columnOf(list, QStringLiteral("Kayıt")) : -1;
        if (row < 0 || kayit < 0)
            return;
        const QModelIndex ix = list->model()->index(row, kayit);
        list->scrollTo(ix);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(ix).center());
        keyTo(list, Qt::Key_F2);
        QComboBox *mark = nullptr;
        for (QComboBox *c : list->viewport()->findChildren<QComboBox *>())
            if (c->isVisible() && !mark)
                mark = c;
        expect(mark, QStringLiteral("'Kayıt' hücresi açılmadı"));
        if (!mark)
            return;
        keyTo(mark, key);
        keyTo(mark, Qt::Key_Return);
        keyTo(list, row > 0 ? Qt::Key_Up : Qt::Key_Down);
    }
    struct OcakBeyani {
        QString adim, panel, baslik, tur, etiket;
        std::function<void()> sonuc;   // the checks of the calculated month
        QList<QByteArray> icerik;      // what the file holds
    };
    // A declaration of January from the task panel: read and calculated by
    // the buttons, checked, its file written by its key, then Esc.
    void januaryDeclarationSteps(const OcakBeyani &d)
    {
        add(d.adim + QStringLiteral("_ac"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmQxrBeyan")) && !top(QStringLiteral("FrmWQProgress")) && !messageBox();
            },
            [this, d]() {
                QWidget *item = askWidget(shown_, "panelWidget", d.panel);
                expect(item && item->isVisible() && item->isEnabled(), QLatin1Char('\'') + d.baslik + QStringLiteral("' görev panelinde görünmüyor"));
                if (item)
                    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
            });
        add(d.adim, showing(QStringLiteral("FrmQxrBeyan")), [this, d]() {
            expectEq(shown_->windowTitle(), d.baslik, QStringLiteral("beyanname başlığı"));
            note(QStringLiteral("periods"), gridColumn(shown_, QStringLiteral("GridEX1")).join(QLatin1Char(';')));
            clickButton(shown_, QStringLiteral("Oku"));
        });
        menuItemStep(d.adim + QStringLiteral("_oku"), QStringLiteral("Okunacak Dönem : Ocak"));
        add(d.adim + QStringLiteral("_hesapla"), declarationIdle(), [this]() { clickButton(shown_, QStringLiteral("Hesapla")); });
        menuItemStep(d.adim + QStringLiteral("_hesapla_donem"), QStringLiteral("Hesaplanacak Dönem : Ocak"));
        add(d.adim + QStringLiteral("_sonuc"), declarationIdle(), [this, d]() {
            d.sonuc();
            activate(shown_);
            keyHere(Qt::Key_X, Qt::ControlModifier);  // "Xml dosyası hazırla"
        });
        add(d.adim + QStringLiteral("_xml"),
            [this]() {
                shown_ = messageBox();
                return shown_ && top(QStringLiteral("FrmQxrBeyan"));
            },
            [this, d]() {
                expectDeclarationFile(QStringLiteral("*-") + d.tur + QStringLiteral("_*-01.01.2024-31.01.2024.xml"), d.tur, d.etiket,
                                      d.icerik);
            });
        add(d.adim + QStringLiteral("_kapat"), declarationIdle(), [this]() { keyTo(focusOf(acting_), Qt::Key_Escape); });
    }
    // The one declaration file of `glob` in the data folder: the declared
    // encoding, the root with the kind's version and what it must hold.
    void expectDeclarationFile(const QString &glob, const QString &tur, const QString &etiket, const QList<QByteArray> &icerik)
    {
        const QDir dir(env("QUXOR_WALK_ROOT") + QStringLiteral("/_data/_e-beyanname/xml"));
        const QStringList files = dir.entryList({glob}, QDir::Files, QDir::Name);
        note(QStringLiteral("files"), files.join(QLatin1Char(';')));
        expectEq(QString::number(files.size()), QStringLiteral("1"), etiket + QStringLiteral(" dosyası"));
        if (files.isEmpty())
            return;
        QFile f(dir.filePath(files.first()));
        expect(f.open(QIODevice::ReadOnly), etiket + QStringLiteral(" dosyası okunamadı"));
        const QByteArray b = f.readAll();
        expect(b.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>"), QStringLiteral("dosyanın başı"));
        bool tutar = b.contains("<beyanname kodVer=\"" + tur.toLatin1() + '_') && b.contains("</beyanname>");
        for (const QByteArray &parca : icerik)
            tutar = tutar && b.contains(parca);
        expect(tutar, etiket + QStringLiteral(" dosyasının içi"));
    }
    // The first quarter's income statement read in its window (Ctrl+D, the
    // question answered yes); with `printTo` previewed (Ctrl+Y) and saved
    // there as PDF; then closed.
    void incomeStatementSteps(const QString &ek = QString(), const QString &printTo = QString())
    {
        const auto n = [ek](const char *ad) { return QString::fromUtf8(ad) + ek; };
        add(n("gelir_tablosu_ac"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmQxrBeyan")) && !top(QStringLiteral("FrmWQProgress")) && !messageBox() &&
                       !top(QStringLiteral("FrmMuhDSonuForms"));
            },
            [this]() {
                QWidget *item = askWidget(shown_, "panelWidget", QStringLiteral("Gelir_Tablosu"));
                expect(item && item->isEnabled(), QStringLiteral("'Gelir Tablosu' görev panelinde açık değil"));
                if (item)
                    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
            });
        add(n("gelir_tablosu"), showing(QStringLiteral("FrmMuhRprGT_Bilanco")), [this]() {
            QApplication::setActiveWindow(acting_);
            keyTo(focusOf(acting_), Qt::Key_D, Qt::ControlModifier);
        });
        add(n("gelir_tablosu_soru"), messageShowing(), [this]() {
            const QString text = labels(shown_);
            expect(text.contains(QStringLiteral("01.01.2024 - 31.03.2024  Dönem Değerleri Okunacak Eminmisiniz?")),
                   QStringLiteral("gelir tablosu okuma sorusu değil: ") + text);
            click(shown_, QStringLiteral("Evet"));
        });
        add(n("gelir_tablosu_okundu"), messageShowing(), [this]() {
            const QString text = labels(shown_);
            expect(text.contains(QStringLiteral("Dönem Değerleri Atandı.")), QStringLiteral("gelir tablosu okunmadı: ") + text);
            click(shown_, QStringLiteral("Tamam"));
        });
        add(n("gelir_tablosu_kapat"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhRprGT_Bilanco"));
                return shown_ && !messageBox();
            },
            [this, printTo]() {
                if (printTo.isEmpty()) {
                    keyTo(shown_, Qt::Key_Escape);
                    return;
                }
                QApplication::setActiveWindow(acting_);
                keyTo(focusOf(acting_), Qt::Key_Y, Qt::ControlModifier);
            });
        if (!printTo.isEmpty()) {
            printSteps(n("gelir_tablosu_yazdir"), printTo);
            escapeWhen(n("gelir_tablosu_yazdir_kapat"), QStringLiteral("FrmMuhRprGT_Bilanco"), QStringLiteral("FrmWQOnIzle"));
        }
    }
    // The provisional declaration of the first quarter: the quarter's income
    // statement read in its window first (the commercial profit and the
    // attachments come from it), then read, calculated and written as its
    // file by the menu's key, then Esc.
    void provisionalSteps(const QString &ek = QString(), const std::function<void()> &sonuc = {})
    {
        // Without `sonuc` the quarter's file is written; with it, the lines are checked instead.
        const auto n = [ek](const char *ad) { return QString::fromUtf8(ad) + ek; };
        incomeStatementSteps(ek);
        add(n("beyan_gecici_ac"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmQxrBeyan")) && !top(QStringLiteral("FrmWQProgress")) &&
                       !top(QStringLiteral("FrmMuhRprGT_Bilanco")) && !messageBox();
            },
            [this]() {
                QWidget *item = askWidget(shown_, "panelWidget", QStringLiteral("Geçici_Vergi_Beyannamesi"));
                expect(item && item->isVisible() && item->isEnabled(), QStringLiteral("'Geçici Vergi Beyannamesi' görünmüyor"));
                if (item)
                    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
            });
        add(n("beyan_gecici"), showing(QStringLiteral("FrmQxrBeyan")), [this]() {
            QWidget *w = shown_;
            note(QStringLiteral("caption"), w->windowTitle());
            expect(w->windowTitle().startsWith(QStringLiteral("Geçici Vergi Beyannamesi")), QStringLiteral("başlık: ") + w->windowTitle());
            const QStringList periods = gridColumn(w, QStringLiteral("GridEX1"));
            note(QStringLiteral("periods"), periods.join(QLatin1Char(';')));
            expectEq(QString::number(periods.size()), QStringLiteral("4"), QStringLiteral("geçici vergi dönemleri"));
            clickButton(w, QStringLiteral("Oku"));
        });
        menuItemStep(n("beyan_gecici_oku"), QStringLiteral("Okunacak Dönem : Ocak - Mart"));
        add(n("beyan_gecici_hesapla"), declarationIdle(), [this]() { clickButton(shown_, QStringLiteral("Hesapla")); });
        menuItemStep(n("beyan_gecici_hesapla_donem"), QStringLiteral("Hesaplanacak Dönem : Ocak - Mart"));
        add(n("beyan_gecici_sonuc"), declarationIdle(), [this, sonuc]() {
            // The sales of the quarter in the earnings distribution, under the office's activity code.
            expectYear(QStringLiteral("SELECT COUNT(*) FROM Byn_Gec_On_20 WHERE Ref = 150 AND [Dönem] = 1 AND Tutar > 0 AND "
                                      "[Faaliyet Kodu] = '471101'"),
                       QStringLiteral("1"), QStringLiteral("kazanç dağılımı"));
            if (sonuc) {
                sonuc();
                keyTo(focusOf(acting_), Qt::Key_Escape);
                return;
            }
            activate(shown_);
            keyHere(Qt::Key_X, Qt::ControlModifier);
        });
        if (sonuc)
            return;
        // The demo firm keeps no notes: the notice says so and closes itself.
        add(n("beyan_gecici_dipnot"),
            [this]() {
                shown_ = messageBox();
                return shown_ && labels(shown_).contains(QStringLiteral("DİPNOT"));
            },
            [this]() { note(QStringLiteral("message"), labels(shown_)); });
        // Nor its beneficiaries: the next notice that closes itself.
        add(n("beyan_gecici_faydalanici"),
            [this]() {
                shown_ = messageBox();
                return shown_ && labels(shown_).contains(QStringLiteral("Faydalanıcı"));
            },
            [this]() { note(QStringLiteral("message"), labels(shown_)); });
        add(n("beyan_gecici_xml"),
            [this]() {
                shown_ = messageBox();
                const QString text = shown_ ? labels(shown_) : QString();
                return shown_ && top(QStringLiteral("FrmQxrBeyan")) && !text.contains(QStringLiteral("DİPNOT")) &&
                       !text.contains(QStringLiteral("Faydalanıcı"));
            },
            [this]() {
                note(QStringLiteral("message"), labels(shown_));
                const QDir dir(env("QUXOR_WALK_ROOT") + QStringLiteral("/_data/_e-beyanname/xml"));
                const QStringList files =
                    dir.entryList({QStringLiteral("*GECICI_*-01.01.2024-31.03.2024.xml")}, QDir::Files, QDir::Name);
                note(QStringLiteral("files"), files.join(QLatin1Char(';')));
                expectEq(QString::number(files.size()), QStringLiteral("1"), QStringLiteral("geçici vergi dosyası"));
                if (files.isEmpty())
                    return;
                QFile f(dir.filePath(files.first()));
                expect(f.open(QIODevice::ReadOnly), QStringLiteral("geçici vergi dosyası okunamadı"));
                const QByteArray b = f.readAll();
                expect(b.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>") && b.contains("<tip>gecici</tip>") &&
                           b.contains("<vergiBildirimi>") && b.contains("<faaliyetKod>471101</faaliyetKod>") &&
                           b.contains("</beyanname>"),
                       QStringLiteral("geçici vergi dosyasının içi"));
                // The quarter's profit from its income statement, and the statement among the attachments.
                expect(b.contains("<ticariKazancKar>") && b.contains("<ekler>") && b.contains("<tdhpGelirTablosu>") &&
                           b.contains("<kod>5001</kod>"),
                       QStringLiteral("geçici vergi dosyasında gelir tablosu yok"));
            });
        add(n("beyan_gecici_kapat"), declarationIdle(),
            [this]() { keyTo(focusOf(acting_), Qt::Key_Escape); });
    }
    // The workbench with nothing running: no progress window, menu or message.
    std::function<bool()> declarationIdle()
    {
        return [this]() {
            shown_ = top(QStringLiteral("FrmQxrBeyan"));
            return shown_ && running_.isEmpty() && !top(QStringLiteral("FrmWQProgress")) && !messageBox() &&
                   !QApplication::activePopupWidget();
        };
    }

    // The new taxpayer's year as the ledger shows it: the chart from the menu,
    // then the template groups and the voucher types templates post.
    void newYearSteps()
    {
        menuItemStep(QStringLiteral("hesap_plani_menu"), QStringLiteral("Genel"));
        menuItemStep(QStringLiteral("hesap_plani_ac"), QStringLiteral("Hesap Planı"));
        add(QStringLiteral("hesap_plani"), showing(QStringLiteral("FrmMuhHesap")), [this]() {
            activate(acting_);
            expectEq(acting_->windowTitle(), QStringLiteral("Hesap Planı İşlemleri"), QStringLiteral("hesap planı başlığı"));
            QTableView *t = tableIn(acting_, QStringLiteral("Liste"));
            expect(t, QStringLiteral("hesap listesi yok"));
            const QStringList codes = shownColumn(t, QStringLiteral("Hesap Kodu"));
            note(QStringLiteral("rows"), QString::number(codes.size()));
            note(QStringLiteral("first"), codes.mid(0, 3).join(QLatin1Char(';')));
            expect(codes.size() > 200 && codes.contains(QStringLiteral("320")),
                   QStringLiteral("hesap planı: %1 hesap").arg(codes.size()));
            keyHere(Qt::Key_Escape);
        });
        const struct {
            const char *name, *item, *title, *column;
        } frames[] = {{"sihirbaz_gruplari", "Sihirbaz Grupları", "Sihirbaz Grupları", "Adı"},
                      {"fis_siralama", "Fiş Sıralama Ayarları", "Fiş Sıralama Ayarları", "Fiş Tipi"}};
        for (const auto &f : frames) {
            const QString name = QString::fromUtf8(f.name), title = QString::fromUtf8(f.title),
                          column = QString::fromUtf8(f.column);
            add(name + QStringLiteral("_menu"),
                [this]() {
                    shown_ = top(QStringLiteral("FrmMuh_Ana"));
                    return shown_ && !top(QStringLiteral("FrmMuhHesap")) && !top(QStringLiteral("FrmMuhToolFrame")) &&
                           !messageBox();
                },
                [this]() {
                    activate(acting_);
                    keyHere(Qt::Key_Alt);
                });
            menuItemStep(name + QStringLiteral("_servis"), QStringLiteral("Servis"));
            menuItemStep(name + QStringLiteral("_ac"), QString::fromUtf8(f.item));
            add(name, showing(QStringLiteral("FrmMuhToolFrame")), [this, title, column]() {
                activate(acting_);
                expectEq(acting_->windowTitle(), title, QStringLiteral("pencere başlığı"));
                QTableView *t = tableIn(acting_);
                expect(t, QStringLiteral("'%1' tablosu yok").arg(title));
                note(QStringLiteral("rows"), shownColumn(t, column).join(QLatin1Char(';')));
                keyHere(Qt::Key_Escape);
            });
        }
        // The bulk new year from the period-end menu: its list of the taxpayers
        // that can get 2025, where the new taxpayer's tick is typed; its 2025
        // is made for the year end later on.
        add(QStringLiteral("toplu_yeni_yil_menu"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmMuhToolFrame")) && !messageBox();
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Alt);
            });
        menuItemStep(QStringLiteral("toplu_yeni_yil_donemsonu"), QStringLiteral("Dönemsonu"));
        menuItemStep(QStringLiteral("toplu_yeni_yil_ac"), QStringLiteral("Yeni Çalışma Yılı (Toplu)"));
        add(QStringLiteral("toplu_yeni_yil"), showing(QStringLiteral("FrmQxrTopluIslem")), [this]() {
            activate(acting_);
            expectEq(acting_->windowTitle(), QStringLiteral("Toplu Yeni Çalışma Yılı İşlemleri"), QStringLiteral("toplu yeni yıl başlığı"));
            click(acting_, QStringLiteral("İleri"));
        });
        add(QStringLiteral("toplu_yeni_yil_liste"),
            [this]() {
                shown_ = top(QStringLiteral("FrmQxrTopluIslem"));
                return shown_ && tableIn(shown_) && columnOf(tableIn(shown_), QStringLiteral("Liste Adı")) >= 0;
            },
            [this]() {
                QTableView *t = tableIn(shown_);
                const QStringList names = shownColumn(t, QStringLiteral("Liste Adı"));
                note(QStringLiteral("rows"), names.join(QLatin1Char(';')));
                const int row = int(names.indexOf(env("QUXOR_WALK_NEW_TAXPAYER")));
                expect(row >= 0, QStringLiteral("yeni mükellef listede yok"));
                // Its tick cell clicked, the tick typed with Space.
                const QModelIndex ix = t->model()->index(row, 0);
                QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualRect(ix).center());
                keyTo(t, Qt::Key_Space);
                clickButton(shown_, QStringLiteral("İleri"));
            });
        add(QStringLiteral("toplu_yeni_yil_son"),
            [this]() {
                shown_ = top(QStringLiteral("FrmQxrTopluIslem"));
                QPushButton *b = shown_ ? button(shown_, QStringLiteral("Son")) : nullptr;
                return b && b->isVisible() && b->isEnabled();
            },
            [this]() { clickButton(shown_, QStringLiteral("Son")); });
        add(QStringLiteral("toplu_yeni_yil_tamam"), messageShowing(), [this]() {
            const QString text = labels(shown_);
            note(QStringLiteral("text"), text);
            expect(text.contains(QStringLiteral("tamamlandı")), QStringLiteral("yeni yıl yapılmadı: ") + text);
            click(shown_, QStringLiteral("Tamam"));
        });
        add(QStringLiteral("fis_islemleri_menu"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmMuhToolFrame")) && !top(QStringLiteral("FrmQxrTopluIslem")) &&
                       !messageBox();
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Alt);
            });
        menuItemStep(QStringLiteral("fis_islemleri_genel"), QStringLiteral("Genel"));
        menuItemStep(QStringLiteral("fis_islemleri_ac"), QStringLiteral("Fiş İşlemleri"));
    }
    // The texts a grid shows under a column header, row by row.
    static QStringList shownColumn(QTableView *t, const QString &header)
    {
        QStringList out;
        const int c = columnOf(t, header);
        for (int r = 0; c >= 0 && r < t->model()->rowCount(); ++r)
            out << t->model()->index(r, c).data().toString().trimmed();
        return out;
    }

    void voucherSteps()
    {
        add(QStringLiteral("fis_listesi"), showing(QStringLiteral("FrmMuhFisAna")), [this]() {
            expectEq(shown_->windowTitle(), QStringLiteral("Fiş İşlemleri"), QStringLiteral("fiş listesi başlığı"));
            expectYear(((QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna"))),
                     QStringLiteral("0"), QStringLiteral("kaydedilmiş fiş sayısı"));
            QTableView *list = tableIn(shown_, QStringLiteral("GridEX1"));
            expect(list, QStringLiteral("fiş listesi tablosu yok"));
            list->setFocus();
            keyTo(list, Qt::Key_M, Qt::ControlModifier);  // Yeni Fiş → Mahsup Fişi
        });
        const struct {
            const char *name;
            QList<QPair<QString, QString>> lines;
            bool save;
            int count;
        } vouchers[] = {
            {"fis_1", {{QStringLiteral("770"), QStringLiteral("1000")}, {QStringLiteral("191"), QStringLiteral("180")},
                       {QStringLiteral("320"), QStringLiteral("-")}}, true, 1},
            {"fis_2", {{QStringLiteral("102"), QStringLiteral("5000")}, {QStringLiteral("120"), QStringLiteral("-")}},
             true, 2},
            {"fis_3_kaydedilmeyen", {{QStringLiteral("770"), QStringLiteral("250")}}, false, 2},
        };
        for (const auto &v : vouchers) {
            const QString name = QString::fromUtf8(v.name);
            add(name + QStringLiteral("_bilgi"), showing(QStringLiteral("FrmMuhToolGrid")), [this]() {
                expectEq(shown_->windowTitle(), QStringLiteral("Fiş Bilgileri"), QStringLiteral("fiş bilgileri başlığı"));
                keyTo(shown_, Qt::Key_T, Qt::ControlModifier);
            });
            const auto lines = v.lines;
            const bool save = v.save;
            const bool entry = name == QLatin1String("fis_2");
            add(name, showing(QStringLiteral("FrmMuhFisDetay")), [this, lines, save, entry]() {
                QWidget *editor = acting_;
                if (entry) {
                    // The first line on the record-entry card (Ctrl+R); the card's step types it.
                    activate(editor);
                    keyHere(Qt::Key_R, Qt::ControlModifier);
                    activate(editor);
                    typeLines(editor, lines.mid(1));
                } else {
                    typeLines(editor, lines);
                }
                if (save)
                    keyTo(shown_, Qt::Key_K, Qt::ControlModifier);  // save and close
                else
                    keyTo(shown_, Qt::Key_Escape);
            });
            if (entry)
                add(name + QStringLiteral("_kayit_girisi"), showing(QStringLiteral("FrmQxrKayitGirisi")), [this, lines]() {
                    expectEq(acting_->windowTitle(), QStringLiteral("Fiş Detay Girişi"), QStringLiteral("kayıt girişi başlığı"));
                    activate(acting_);
                    // The card opens on the account; Enter walks its lines down to the amount.
                    typeHere(lines.first().first);
                    keyHere(Qt::Key_Return);
                    for (int i = 0; i < 5; ++i)
                        keyHere(Qt::Key_Return);
                    typeHere(lines.first().second);
                    keyHere(Qt::Key_Return);
                    keyHere(Qt::Key_F5);  // handed over; the card shows the next new line
                    keyHere(Qt::Key_Escape);
                });
            if (!save)
                add(name + QStringLiteral("_soru"), messageShowing(), [this]() {
                    expect(labels(shown_).contains(QStringLiteral("Değişiklikler iptal edilecek emin misiniz?")),
                           QStringLiteral("kaydedilmeyen fişte beklenen soru yok: ") + labels(shown_));
                    click(shown_, QStringLiteral("Evet"));
                });
            const int count = v.count;
            const bool more = &v != &vouchers[2];
            add(name + QStringLiteral("_liste"),
                [this]() {
                    shown_ = top(QStringLiteral("FrmMuhFisAna"));
                    return shown_ && !top(QStringLiteral("FrmMuhFisDetay")) && !messageBox();
                },
                [this, count, more]() {
                    expectYear(((QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna"))),
                             QString::number(count), QStringLiteral("kaydedilmiş fiş sayısı"));
                    expectYear(((QStringLiteral(
                                 "SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE ROUND(Borç, 2) <> ROUND(Alacak, 2)"))),
                             QStringLiteral("0"), QStringLiteral("bakiyesi tutmayan fiş sayısı"));
                    QTableView *list = tableIn(shown_, QStringLiteral("GridEX1"));
                    note(QStringLiteral("rows"), QString::number(list ? list->model()->rowCount() : -1));
                    if (more) {
                        // Window shortcuts answer in the active window; the
                        // closed editor may leave none active offscreen.
                        QApplication::setActiveWindow(acting_);
                        list->setFocus();
                        keyTo(list, Qt::Key_M, Qt::ControlModifier);
                    } else {
                        // "Fiş Yazdır" from its shortcut: the print of the current voucher.
                        QApplication::setActiveWindow(acting_);
                        list->setFocus();
                        keyTo(list, Qt::Key_Y, Qt::ControlModifier);
                    }
                });
        }
        add(QStringLiteral("fis_yazdir"), showing(QStringLiteral("FrmWQOnIzle")), [this]() {
            auto *page = shown_->findChild<QLabel *>(QStringLiteral("Pre_LblPage"));
            note(QStringLiteral("page"), page ? page->text() : QString());
            keyTo(shown_, Qt::Key_Escape);
        });
        // "Fiş Çoğalt" asks the new voucher's header; given up there, nothing is written.
        add(QStringLiteral("fis_cogalt"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhFisAna"));
                return shown_ && !top(QStringLiteral("FrmWQOnIzle"));
            },
            [this]() {
                QApplication::setActiveWindow(acting_);
                QTableView *list = tableIn(shown_, QStringLiteral("GridEX1"));
                list->setFocus();
                keyTo(list, Qt::Key_O, Qt::ControlModifier);
            });
        add(QStringLiteral("fis_cogalt_bilgi"), showing(QStringLiteral("FrmMuhToolGrid")), [this]() {
            expectEq(shown_->windowTitle(), QStringLiteral("Fiş Bilgileri"), QStringLiteral("fiş bilgileri başlığı"));
            keyTo(shown_, Qt::Key_Escape);
        });
        add(QStringLiteral("fis_cogalt_liste"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhFisAna"));
                return shown_ && !top(QStringLiteral("FrmMuhToolGrid")) && !messageBox();
            },
            [this]() {
                expectYear(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna"), QStringLiteral("2"),
                           QStringLiteral("vazgeçilen çoğaltmadan sonra fiş sayısı"));
                keyTo(shown_, Qt::Key_Escape);
            });
    }

    // The reference numbers of the voucher list, in its order.
    QStringList voucherRefs(QWidget *list)
    {
        QStringList out;
        QTableView *grid = tableIn(list, QStringLiteral("GridEX1"));
        const int c = grid ? columnOf(grid, QStringLiteral("Ref.No")) : -1;
        for (int r = 0; c >= 0 && r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, c).data().toString().trimmed();
        return out;
    }
    // Opens the first saved voucher of the list by its row and Enter.
    void openFirstVoucher(QWidget *list)
    {
        QTableView *grid = tableIn(list, QStringLiteral("GridEX1"));
        const int row = int(voucherRefs(list).indexOf(QStringLiteral("0000001")));
        expect(grid && row >= 0, QStringLiteral("listede 0000001 numaralı fiş yok: ") + voucherRefs(list).join(QLatin1Char(' ')));
        const QModelIndex ix = grid->model()->index(row, 1);
        QApplication::setActiveWindow(list);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(ix).center());
        QApplication::processEvents();
        keyTo(grid, Qt::Key_Return);
    }
    // The first workstation, its walk done, opens the first voucher and keeps it.
    void holdSteps()
    {
        add(QStringLiteral("fis_islemleri_tekrar"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("Mizan"));
            },
            [this]() {
                QWidget *item = askWidget(shown_, "panelWidget", QStringLiteral("Fiş_İşlemleri"));
                expect(item && item->isEnabled(), QStringLiteral("'Fiş İşlemleri' görev panelinde açık değil"));
                QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
            });
        add(QStringLiteral("fis_listesi_tekrar"), showing(QStringLiteral("FrmMuhFisAna")), [this]() {
            openFirstVoucher(shown_);
        });
        add(QStringLiteral("fis_1_tutuluyor"), showing(QStringLiteral("FrmMuhFisDetay")), [this]() {
            note(QStringLiteral("title"), shown_->windowTitle());
        });
        awaitClose();
    }
    // The second workstation asks for the voucher the first holds.
    void lockedSteps()
    {
        add(QStringLiteral("fis_listesi"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhFisAna"));
                QTableView *grid = shown_ ? tableIn(shown_, QStringLiteral("GridEX1")) : nullptr;
                return grid && grid->model()->rowCount() > 0;
            },
            [this]() {
                note(QStringLiteral("refs"), voucherRefs(shown_).join(QLatin1Char(' ')));
                openFirstVoucher(shown_);
            });
        add(QStringLiteral("fis_kullanimda"), messageShowing(), [this]() {
            const QString text = labels(shown_);
            note(QStringLiteral("text"), text);
            expect(text.contains(QStringLiteral("tarafından kullanımda")),
                   QStringLiteral("kullanımdaki fiş reddedilmedi: ") + text);
            expect(!top(QStringLiteral("FrmMuhFisDetay")), QStringLiteral("kullanımdaki fiş açıldı"));
            if (QPushButton *b = button(shown_, QStringLiteral("Tamam")))
                QTest::mouseClick(b, Qt::LeftButton);
        });
        add(QStringLiteral("fis_listesi_ret_sonrasi"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhFisAna"));
                return shown_ && !messageBox();
            },
            [this]() { expect(!top(QStringLiteral("FrmMuhFisDetay")), QStringLiteral("kullanımdaki fiş açıldı")); });
        awaitClose();
    }

    // ---------------------------------------------------------------- the keyboard road

    struct Line {
        QString code, amount, date;
        double tutar;  // what the line stores
        int ba;
        QString desc = QString();  // typed into "Açıklama" when not empty
    };
    // The voucher as the walk types it: codes, amounts the Turkish way, "-"
    // closing the voucher's balance, some document dates typed with dots.
    static QList<Line> voucherLines()
    {
        return {
            {QStringLiteral("770.01"), QStringLiteral("1.234,56"), QStringLiteral("05.03.2024"), 1234.56, 0,
             QStringLiteral("KİRA (MART) %20: Ş İ Ç Ö Ü Ğ / &")},
            {QStringLiteral("191.01"), QStringLiteral("246,91"), QString(), 246.91, 0},
            {QStringLiteral("320.01"), QStringLiteral("-"), QStringLiteral("5.3.2024"), 1481.47, 1,
             QStringLiteral("SATICI Ş/İ: ÇÖÜĞ (A&B) ışığı")},
            {QStringLiteral("120.01"), QStringLiteral("10.000"), QString(), 10000, 0},
            // A credit typed as a negative amount in parentheses.
            {QStringLiteral("600.01"), QStringLiteral("(8.474,58)"), QString(), 8474.58, 1,
             QStringLiteral("SATIŞ %20 (İADE: YOK) a@b #1")},
            {QStringLiteral("391.01"), QStringLiteral("-"), QStringLiteral("12032024"), 1525.42, 1},
            {QStringLiteral("100.01"), QStringLiteral("2.500"), QString(), 2500, 0},
            {QStringLiteral("120.01"), QStringLiteral("-"), QString(), 2500, 1},
            {QStringLiteral("153.01"), QStringLiteral("3.000,75"), QStringLiteral("14.03.2024"), 3000.75, 0},
            {QStringLiteral("191.01"), QStringLiteral("600,15"), QString(), 600.15, 0},
            {QStringLiteral("320.01"), QStringLiteral("(3.000)"), QString(), 3000, 1},
            {QStringLiteral("100.01"), QStringLiteral("-"), QString(), 600.90, 1},
        };
    }
    // The stored lines in the walk's own text: code|side|amount|document date.
    static QString linesText(const QList<Line> &lines)
    {
        QStringList out;
        for (const Line &l : lines)
            out << QStringLiteral("%1|%2|%3").arg(l.code).arg(l.ba).arg(QString::number(l.tutar, 'f', 2));
        out.sort();
        return out.join(QLatin1Char(';'));
    }
    QString storedLines()
    {
        QStringList out;
        readYear([&](QSqlDatabase &db) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay ORDER BY RowID")))
                while (q.next())
                    out << QStringLiteral("%1|%2|%3").arg(q.value(0).toString()).arg(q.value(1).toInt())
                               .arg(QString::number(q.value(2).toDouble(), 'f', 2));
            else
                note(QStringLiteral("sql_error"), q.lastError().text());
        });
        out.sort();
        return out.join(QLatin1Char(';'));
    }
    // After a save, back on the list: what is stored is what was typed. On
    // the server the test reads the rows itself while the walk waits for its word.
    void savedSteps(const QString &name, const QList<Line> &typed, std::function<void()> then)
    {
        add(name,
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhFisAna"));
                return shown_ && !top(QStringLiteral("FrmMuhFisDetay")) && !messageBox();
            },
            [this, name, typed, then]() {
                note(QStringLiteral("typed"), linesText(typed));
                if (!fileChecks_) {
                    QFile f(env("QUXOR_WALK_SYNC") + QLatin1Char('/') + name + QStringLiteral(".saved"));
                    f.open(QIODevice::WriteOnly);
                    f.write(linesText(typed).toUtf8());
                    return;
                }
                expectEq(storedLines(), linesText(typed), QStringLiteral("kaydedilen satırlar"));
                then();
            });
        if (fileChecks_)
            return;
        const QString checked = env("QUXOR_WALK_SYNC") + QLatin1Char('/') + name + QStringLiteral(".checked");
        add(name + QStringLiteral("_sunucu"), [checked]() { return QFileInfo::exists(checked); },
            [this, checked, then]() {
                QFile f(checked);
                f.open(QIODevice::ReadOnly);
                const QString seen = QString::fromUtf8(f.readAll()).trimmed();
                expect(seen.isEmpty(), QStringLiteral("kaydedilen satırlar (sunucu): ") + seen);
                acting_ = top(QStringLiteral("FrmMuhFisAna"));
                then();
            });
        steps_.last().patient = true;
    }
    // One line as an accountant types it on the new-row line.
    void typeLine(QTableView *t, const Line &l, bool write = true)
    {
        typeHere(l.code);
        keyHere(Qt::Key_Return);
        for (int i = 0; i < 12 && cursorColumn(t) != QLatin1String("Tutar"); ++i) {
            if (!l.date.isEmpty() && cursorColumn(t) == QLatin1String("Evrak Tarihi")) {
                typeHere(l.date);
            } else if (!l.desc.isEmpty() && cursorColumn(t) == QStringLiteral("Açıklama")) {
                typeHere(l.desc);
            } else if (l.amount != QLatin1String("-") && !l.amount.startsWith(QLatin1Char('('))
                       && cursorColumn(t) == QStringLiteral("Borç/Alacak")) {
                keyHere(l.ba == 1 ? Qt::Key_Down : Qt::Key_Up);  // the side by the arrows
            }
            keyHere(Qt::Key_Return);
        }
        expectEq(cursorColumn(t), QStringLiteral("Tutar"), QStringLiteral("tutar sütununa gelinemedi"));
        typeHere(l.amount);
        if (l.amount != QLatin1String("-"))
            keyHere(Qt::Key_Return);
        if (write)
            keyHere(Qt::Key_F5);
    }
    // The text the grid shows in the cursor's row under a column header.
    static QString shownInRow(QTableView *t, const QString &header)
    {
        const int c = columnOf(t, header);
        return c >= 0 ? t->model()->index(t->currentIndex().row(), c).data().toString().trimmed() : QString();
    }
    // Down from the first line to the one that shows the code and amount, and on to its amount.
    void downTo(QTableView *t, const QString &code, const QString &amount)
    {
        keyHere(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 40 && !(shownInRow(t, QStringLiteral("Hesap Kodu")) == code
                                     && shownInRow(t, QStringLiteral("Tutar")) == amount); ++i)
            keyHere(Qt::Key_Down);
        expect(shownInRow(t, QStringLiteral("Hesap Kodu")) == code,
               QStringLiteral("'%1 %2' satırı bulunamadı").arg(code, amount));
        keyHere(Qt::Key_Home);
        for (int i = 0; i < 12 && cursorColumn(t) != QLatin1String("Tutar"); ++i)
            keyHere(Qt::Key_Return);
        expectEq(cursorColumn(t), QStringLiteral("Tutar"), QStringLiteral("tutar sütununa gelinemedi"));
    }
    // From the launcher to the ledger of the walk's taxpayer, by clicks.
    void toTheLedger()
    {
        add(QStringLiteral("ana_pencere"), showing(QStringLiteral("FrmWQ_Ana")), [this]() {
            activate(acting_);
            clickShownTreeItem(acting_, QStringLiteral("Genel Muhasebe"));
        });
        const QString taxpayer = env("QUXOR_WALK_TAXPAYER");
        add(QStringLiteral("mukellef_listesi"), showing(QStringLiteral("FrmQxrMukListe")), [this, taxpayer]() {
            activate(acting_);
            clickTaxpayer(acting_, taxpayer);
        });
    }
    // The login by clicks on its fields and typing.
    void signIn(const QString &password)
    {
        add(QStringLiteral("giris"), showing(QStringLiteral("LoginDialog")), [this, password]() {
            QWidget *w = acting_;
            activate(w);
            clickField(w, "Kullanıcı Adı");
            typeHere(env("QUXOR_WALK_USER"));
            clickField(w, "PassWord");
            typeHere(password);
            keyHere(Qt::Key_Return);
        });
    }
    // Esc out of the ledger once `after` is gone, then out through the launcher's menu.
    void outOfTheProgram(const QString &after)
    {
        escapeWhen(QStringLiteral("genel_muhasebe_kapat"), QStringLiteral("FrmMuh_Ana"), after);
        add(QStringLiteral("baslaticiya_donus"),
            [this]() {
                shown_ = top(QStringLiteral("FrmWQ_Ana"));
                return shown_ && !top(QStringLiteral("FrmMuh_Ana")) && !QApplication::activeModalWidget();
            },
            [this]() {
                activate(acting_);
                // Out through the launcher's menu, where a person sees it.
                clickMenuBar(acting_, QStringLiteral("Çıkış"));
            });
        menuItemStep(QStringLiteral("programdan_cikis"), QStringLiteral("Programdan Çıkış"));
    }
    // The module switch from the declaration workbench: another module's key
    // ends the ledger with that module's code for the launcher; "Programdan
    // Çıkış" asks the program's end question and, answered yes, ends the
    // program without the launcher coming back.
    void moduleSwitchRoad()
    {
        signIn(env("QUXOR_WALK_PASSWORD"));
        toTheLedger();
        const QString taxpayer = env("QUXOR_WALK_TAXPAYER");
        const auto ledgerIdle = [this]() {
            return [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmQxrMukListe")) && !messageBox();
            };
        };
        add(QStringLiteral("genel_muhasebe"), ledgerIdle(), [this]() { openVatWorkbench(acting_); });
        // "S. M. Defteri" ends the ledger with that module's code: the launcher
        // starts the freelance ledger, whose taxpayer list the user closes
        // without a choice, and comes back to the ledger from the launcher.
        menuSteps(QStringLiteral("beyan"), QStringLiteral("FrmQxrBeyan"), {QStringLiteral("Modüller"), QStringLiteral("S. M. Defteri")});
        add(QStringLiteral("baslatici_smdefter"),
            [this]() {
                shown_ = top(QStringLiteral("FrmQxrMukListe"));
                return shown_ && !top(QStringLiteral("FrmQxrBeyan")) && !top(QStringLiteral("FrmMuh_Ana")) && !messageBox();
            },
            [this]() {
                note(QStringLiteral("module"), acting_->property("quxorModule").toString());
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
        add(QStringLiteral("baslaticiya_donus"),
            [this]() {
                shown_ = top(QStringLiteral("FrmWQ_Ana"));
                return shown_ && !messageBox() && !QApplication::activeModalWidget();
            },
            [this]() {
                activate(acting_);
                clickShownTreeItem(acting_, QStringLiteral("Genel Muhasebe"));
            });
        add(QStringLiteral("mukellef_listesi_yeniden"), showing(QStringLiteral("FrmQxrMukListe")), [this, taxpayer]() {
            activate(acting_);
            clickTaxpayer(acting_, taxpayer);
        });
        add(QStringLiteral("genel_muhasebe_yeniden"), ledgerIdle(), [this]() { openVatWorkbench(acting_); });
        menuSteps(QStringLiteral("beyan_yeniden"), QStringLiteral("FrmQxrBeyan"),
                  {QStringLiteral("Modüller"), QStringLiteral("Programdan Çıkış")});
        add(QStringLiteral("program_sonlandirma"), messageShowing(), [this]() {
            const QString text = plain(labels(acting_));
            note(QStringLiteral("text"), text);
            expect(text.contains(QStringLiteral("Program Çalışmasına Son Verilecek.")) &&
                       text.contains(QStringLiteral("Emin misiniz?")),
                   QStringLiteral("program sonlandırma sorusu değil: ") + text);
            expect(text.contains(QStringLiteral("Program Sonlandırma")) ||
                       acting_->windowTitle() == QStringLiteral("Program Sonlandırma"),
                   QStringLiteral("sorunun başlığı 'Program Sonlandırma' değil: ") + acting_->windowTitle());
            click(acting_, QStringLiteral("Evet"));
        });
        // The program ends here; the launcher showing again is the fault.
        add(QStringLiteral("baslatici_gelmemeli"),
            [this]() {
                shown_ = top(QStringLiteral("FrmWQ_Ana"));
                return shown_ && !top(QStringLiteral("FrmMuh_Ana")) && !top(QStringLiteral("FrmQxrBeyan")) &&
                       !QApplication::activeModalWidget();
            },
            [this]() { fail(QStringLiteral("program sonlandırılmadı, başlatıcıya dönüldü")); });
        steps_.last().patient = true;
    }
    // In the voucher list, a new journal voucher (Ctrl+M): its card given a date and Enter.
    void newVoucherDated(const QString &date)
    {
        add(QStringLiteral("fis_listesi"), showing(QStringLiteral("FrmMuhFisAna")), [this]() {
            activate(acting_);
            keyHere(Qt::Key_M, Qt::ControlModifier);  // Yeni Fiş → Mahsup Fişi
        });
        add(QStringLiteral("fis_bilgi"), showing(QStringLiteral("FrmMuhToolGrid")), [this, date]() {
            activate(acting_);
            typeHere(date);
            keyHere(Qt::Key_Return);
        });
    }
    void keyboardRoad()
    {
        const bool wrong = env("QUXOR_WALK") == QLatin1String("yanlis_parola");
        signIn(wrong ? QStringLiteral("yanlis99") : env("QUXOR_WALK_PASSWORD"));
        if (wrong) {
            add(QStringLiteral("yanlis_parola_mesaji"), messageShowing(), [this]() {
                note(QStringLiteral("text"), labels(acting_));
                expect(labels(acting_).contains(QStringLiteral("Yanlış parola")),
                       QStringLiteral("yanlış parola söylenmedi: ") + labels(acting_));
                // The program ends by itself once the message is gone.
            });
            return;
        }
        toTheLedger();
        add(QStringLiteral("genel_muhasebe"), showing(QStringLiteral("FrmMuh_Ana")), [this]() {
            activate(acting_);
            clickCaption(acting_, QStringLiteral("Fiş İşlemleri"));
        });
        // A date that does not exist first: the card refuses it in place.
        newVoucherDated(QStringLiteral("31.02.2024"));
        add(QStringLiteral("fis_bilgi_tarih_reddi"), messageShowing(), [this]() {
            note(QStringLiteral("text"), labels(acting_));
            expect(labels(acting_).contains(QStringLiteral("geçerli bir tarih değil")),
                   QStringLiteral("olmayan tarih reddedilmedi: ") + labels(acting_));
            // The card with the refused date beside the message, for a person to look at.
            if (QWidget *card = top(QStringLiteral("FrmMuhToolGrid")); card && !shots_.isEmpty()) {
                const QImage a = card->grab().toImage(), b = acting_->grab().toImage();
                QImage both(a.width() + b.width() + 12, qMax(a.height(), b.height()), QImage::Format_RGB32);
                both.fill(QColor(0xe8, 0xe8, 0xe8));
                QPainter p(&both);
                p.drawImage(0, 0, a);
                p.drawImage(a.width() + 12, 0, b);
                p.end();
                both.save(shots_ + QStringLiteral("/tarih_reddi.png"));
            }
            click(acting_, QStringLiteral("Tamam"));
        });
        add(QStringLiteral("fis_bilgi_yazildi"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhToolGrid"));
                return shown_ && !messageBox();
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_A, Qt::ControlModifier);
                typeHere(QStringLiteral("15.03.2024"));
                keyHere(Qt::Key_Return);
                // The description typed straight on its line, without F2.
                typeHere(QStringLiteral("MART KİRA DENEME"));
                keyHere(Qt::Key_Return);
                keyHere(Qt::Key_T, Qt::ControlModifier);
            });
        const QList<Line> lines = voucherLines();
        // The rent and its VAT come from one typed gross amount split by Ctrl+H.
        add(QStringLiteral("fis_satirlari"), showing(QStringLiteral("FrmMuhFisDetay")), [this, lines]() {
            activate(acting_);
            QTableView *t = tableIn(acting_, QStringLiteral("GridEX1"));
            expect(t && here() == t, QStringLiteral("klavye fiş satırlarında değil"));
            Line gross = lines.at(0);
            gross.amount = QStringLiteral("1.481,47");
            typeLine(t, gross, false);
            keyHere(Qt::Key_H, Qt::ControlModifier);  // Kdv Hesaplama
        });
        add(QStringLiteral("kdv_ayir"), showing(QStringLiteral("FrmMuhToolGrid")), [this]() {
            expectEq(acting_->windowTitle(), QStringLiteral("Kdv İşlemleri"), QStringLiteral("kdv penceresi başlığı"));
            activate(acting_);
            // The VAT account, then the rate; the typed amount includes the VAT.
            typeHere(QStringLiteral("191.01"));
            keyHere(Qt::Key_Return);
            typeHere(QStringLiteral("20"));
            keyHere(Qt::Key_Return);
            keyHere(Qt::Key_K, Qt::ControlModifier);
        });
        add(QStringLiteral("fis_satirlari_2"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhFisDetay"));
                return shown_ && !top(QStringLiteral("FrmMuhToolGrid"));
            },
            [this, lines]() {
                activate(acting_);
                QTableView *t = tableIn(acting_, QStringLiteral("GridEX1"));
                expect(t && here() == t, QStringLiteral("klavye fiş satırlarında değil"));
                expectYear(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna"), QStringLiteral("0"),
                           QStringLiteral("kdv ayrımı fişi kaydetti"));
                for (const Line &l : lines.mid(2))
                    typeLine(t, l);
                note(QStringLiteral("status"), labels(acting_));
                keyHere(Qt::Key_K, Qt::ControlModifier);  // Kaydet --> Çık
            });
        const auto reopen = [this]() {
            activate(acting_);
            // The saved voucher is the list's current row: Enter opens it.
            keyHere(Qt::Key_Return);
        };
        savedSteps(QStringLiteral("fis_kaydedildi"), lines, [this, reopen]() {
            expectYear(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE Açıklama = 'MART KİRA DENEME' AND "
                                      "Tarih = 45366"),
                       QStringLiteral("1"), QStringLiteral("fiş başlığı"));
            reopen();
        });
        QList<Line> changed = lines;
        changed[1].amount = QStringLiteral("300");
        changed[1].tutar = 300;
        changed[2].tutar = 1534.56;
        changed.append({QStringLiteral("770.01"), QString(), QString(), 1234.56, 1});
        changed.append({QStringLiteral("320.01"), QString(), QString(), 1234.56, 0});
        add(QStringLiteral("fis_yeniden"), showing(QStringLiteral("FrmMuhFisDetay")), [this]() {
            activate(acting_);
            QTableView *t = tableIn(acting_, QStringLiteral("GridEX1"));
            expect(t && here() == t, QStringLiteral("klavye fiş satırlarında değil"));
            // The VAT line's amount, then the supplier's line closes the balance again.
            downTo(t, QStringLiteral("191.01"), QStringLiteral("246,91"));
            typeHere(QStringLiteral("300"));
            keyHere(Qt::Key_Return);
            downTo(t, QStringLiteral("320.01"), QStringLiteral("1.481,47"));
            typeHere(QStringLiteral("-"));
            keyHere(Qt::Key_Up);
            note(QStringLiteral("status"), labels(acting_));
            keyHere(Qt::Key_B, Qt::ControlModifier);  // Bakiye Kapama Sihirbazı
        });
        // The rent account's stored balance closed onto the supplier: two lines more, still balanced.
        add(QStringLiteral("bakiye_kapa"), showing(QStringLiteral("FrmMuhToolGrid")), [this]() {
            expectEq(acting_->windowTitle(), QStringLiteral("Bakiye Kapama İşlemleri"), QStringLiteral("bakiye kapama başlığı"));
            activate(acting_);
            keyHere(Qt::Key_Down);
            typeHere(QStringLiteral("770.01"));
            keyHere(Qt::Key_Return);
            typeHere(QStringLiteral("320.01"));
            keyHere(Qt::Key_Return);
            keyHere(Qt::Key_T, Qt::ControlModifier);
        });
        add(QStringLiteral("bakiye_kapandi"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhFisDetay"));
                return shown_ && !top(QStringLiteral("FrmMuhToolGrid"));
            },
            [this]() {
                activate(acting_);
                note(QStringLiteral("status"), labels(acting_));
                keyHere(Qt::Key_K, Qt::ControlModifier);
            });
        savedSteps(QStringLiteral("fis_kaydedildi_2"), changed, reopen);
        menuSteps(QStringLiteral("fis_yazdir"), QStringLiteral("FrmMuhFisDetay"), {QStringLiteral("Fiş"), QStringLiteral("Fiş Yazdır")});
        printSteps(QStringLiteral("fis"), env("QUXOR_WALK_VOUCHER_PDF"));
        escapeWhen(QStringLiteral("fis_kapat"), QStringLiteral("FrmMuhFisDetay"), QStringLiteral("FrmWQOnIzle"));
        escapeWhen(QStringLiteral("fis_listesi_kapat"), QStringLiteral("FrmMuhFisAna"), QStringLiteral("FrmMuhFisDetay"));
        add(QStringLiteral("genel_muhasebe_rapor"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(QStringLiteral("FrmMuhFisAna"));
            },
            [this]() {
                activate(acting_);
                clickCaption(acting_, QStringLiteral("Mizan"));
            });
        add(QStringLiteral("mizan"), showing(QStringLiteral("Mizan")), [this]() {
            activate(acting_);
            // The period typed as people type dates: short, and without dots.
            clickField(acting_, "İlk Tarih");
            typeHere(QStringLiteral("1.1.24"));
            keyHere(Qt::Key_Return);
            clickField(acting_, "Son Tarih");
            typeHere(QStringLiteral("31122024"));
            keyHere(Qt::Key_Return);
            for (const auto &[name, shown] : {std::pair{"İlk Tarih", "01.01.2024"}, std::pair{"Son Tarih", "31.12.2024"}}) {
                auto *e = acting_->findChild<QLineEdit *>(QString::fromUtf8(name));
                expectEq(e ? e->text() : QString(), QString::fromUtf8(shown), QStringLiteral("mizanın yazılan tarihi"));
            }
            click(acting_, QStringLiteral("Uygula"));
        });
        add(QStringLiteral("mizan_sonuc"),
            trialBalanceShown(),
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Y, Qt::ControlModifier);
            });
        printSteps(QStringLiteral("mizan"), env("QUXOR_WALK_PDF"));
        escapeWhen(QStringLiteral("mizan_kapat"), QStringLiteral("Mizan"), QStringLiteral("FrmWQOnIzle"));
        if (!fileChecks_) {
            awaitClose();  // a workstation ends with the main machine's close order
            return;
        }
        outOfTheProgram(QStringLiteral("Mizan"));
    }
    // ---------------------------------------------------------------- the fixed-asset road
    // A purchase typed into the entry form, the first quarter's depreciation
    // run, and both vouchers in the voucher list.
    std::function<bool()> assetWindow(bool entry)
    {
        return [this, entry]() {
            shown_ = nullptr;
            // The entry window is a child of the main one: its own pages tell it.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *pages = w->findChild<QTabWidget *>(QStringLiteral("TabPages"));
                if (w->isVisible() && w->objectName() == QLatin1String("FrmMuhDemirbas") &&
                    (pages && pages->window() == w) == entry)
                    shown_ = w;
            }
            return shown_ && !messageBox() && (entry || !QApplication::activeModalWidget() ||
                                               QApplication::activeModalWidget() == shown_);
        };
    }
    void assetRoad()
    {
        signIn(env("QUXOR_WALK_PASSWORD"));
        toTheLedger();
        add(QStringLiteral("genel_muhasebe"), showing(QStringLiteral("FrmMuh_Ana")), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Alt);
        });
        menuItemStep(QStringLiteral("demirbas_menu"), QStringLiteral("Demirbaş"));
        menuItemStep(QStringLiteral("demirbas_ac"), QStringLiteral("Demirbaş İşlemleri"));
        add(QStringLiteral("demirbas"), assetWindow(false), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Alt);
        });
        menuItemStep(QStringLiteral("demirbas_islemler"), QStringLiteral("İşlemler"));
        menuItemStep(QStringLiteral("demirbas_alis_ac"), QStringLiteral("Demirbaş Alış"));
        add(QStringLiteral("demirbas_alis"), assetWindow(true), [this]() {
            QWidget *w = acting_;
            activate(w);
            // The code the window proposes, from its button beside the field.
            auto *propose = w->findChild<QPushButton *>(QStringLiteral("BtnKodOner"));
            expect(propose && propose->isVisible(), QStringLiteral("kod öneri düğmesi yok"));
            clickAt(propose);
            fillField(w, "Adı", QStringLiteral("Dizüstü Bilgisayar"));
            fillField(w, "Ömrü", QStringLiteral("4"));
            auto *rate = w->findChild<QLineEdit *>(QStringLiteral("Amortisman Oranı"));
            expectEq(rate ? rate->text() : QString(), QStringLiteral("25,00"), QStringLiteral("ömürden amortisman oranı"));
            clickTab(w, QStringLiteral("Alış"));
            fillField(w, "Alış Tarihi", QStringLiteral("15.02.2024"));
            fillField(w, "Alış Tutarı", QStringLiteral("1.000"));
            fillField(w, "Alış Kdv Oranı", QStringLiteral("20"));
            auto *vat = w->findChild<QLineEdit *>(QStringLiteral("Alış Kdv Tutarı"));
            expectEq(vat ? vat->text() : QString(), QStringLiteral("200,00"), QStringLiteral("alış kdv tutarı"));
            clickTab(w, QStringLiteral("Hesaplar"));
            fillField(w, "Alış Muhasebe Kodu (B)", QStringLiteral("255.01"));
            fillField(w, "Alış Muhasebe Kdv Kodu (B)", QStringLiteral("191.01"));
            fillField(w, "Alış Muhasebe Karşılık Hesabı (A)", QStringLiteral("320.01"));
            fillField(w, "Amort Amortisman Kodu (A)", QStringLiteral("257.01"));
            fillField(w, "Amort Gider Kodu (B)", QStringLiteral("770.01"));
            keyHere(Qt::Key_K, Qt::ControlModifier);  // Kayıt
        });
        // The purchase voucher's header card, its date and text proposed from the entry.
        add(QStringLiteral("demirbas_alis_fis_bilgi"), showing(QStringLiteral("FrmMuhToolGrid")), [this]() {
            activate(acting_);
            expectEq(acting_->windowTitle(), QStringLiteral("Fiş Bilgileri"), QStringLiteral("fiş bilgileri başlığı"));
            keyHere(Qt::Key_T, Qt::ControlModifier);
        });
        add(QStringLiteral("demirbas_alindi"), assetWindow(false), [this]() {
            activate(acting_);
            expect(!assetWindow(true)(), QStringLiteral("alış penceresi kapanmadı"));
            activate(acting_);
            QTableView *list = tableIn(acting_, QStringLiteral("GridList"));
            note(QStringLiteral("rows"), QString::number(list ? list->model()->rowCount() : -1));
            expectYear(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna"), QStringLiteral("1"), QStringLiteral("alış fişi"));
            // The first quarter from its key, then its depreciation run.
            keyHere(Qt::Key_1, Qt::ControlModifier);
            auto *period = acting_->findChild<QLabel *>(QStringLiteral("LblPeriod"));
            note(QStringLiteral("period"), period ? period->text() : QString());
            keyHere(Qt::Key_A, Qt::ControlModifier);
        });
        add(QStringLiteral("demirbas_amortisman"),
            [this]() {
                if (!assetWindow(false)())
                    return false;
                QTableView *moves = tableIn(shown_, QStringLiteral("GridHareket"));
                return moves && moves->model()->rowCount() >= 2;
            },
            [this]() {
                activate(acting_);
                QTableView *moves = tableIn(acting_, QStringLiteral("GridHareket"));
                note(QStringLiteral("moves"), QString::number(moves->model()->rowCount()));
                expectYear(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna"), QStringLiteral("2"),
                           QStringLiteral("alış ve amortisman fişleri"));
                keyHere(Qt::Key_Escape);
            });
        voucherListSteps(QStringLiteral("FrmMuhDemirbas"));
        outOfTheProgram(QStringLiteral("FrmMuhFisAna"));
    }
    // ---------------------------------------------------------------- the front-office transfer road
    // A sealed .WQT read through the open dialog, the accounts of its codes
    // typed into the wizard's pages, the posting, and the vouchers in the list.
    std::function<bool()> transferWindow(bool wizard)
    {
        return [this, wizard]() {
            shown_ = top(QStringLiteral("FrmQxrXMLImport"));
            if (!shown_ || messageBox() || fileDialog())
                return false;
            QWidget *area = shown_->findChild<QWidget *>(QStringLiteral("Resizer1"));
            return area && area->isVisible() == wizard;
        };
    }
    // A page of the wizard: its caption on the status line; each row's accounts
    // typed where the cell is, then Ctrl+Right for the next page.
    void transferPage(const QString &name, const QString &caption, const QString &debit, const QString &credit)
    {
        add(name,
            [this, caption]() {
                if (!transferWindow(true)())
                    return false;
                auto *status = shown_->findChild<QLabel *>(QStringLiteral("CBar1"));
                return status && status->text() == caption;
            },
            [this, debit, credit]() {
                activate(acting_);
                QTableView *codes = tableIn(acting_, QStringLiteral("GridEX2"));
                expect(codes, QStringLiteral("kod listesi görünmüyor"));
                const int rows = codes->model()->rowCount();
                note(QStringLiteral("rows"), QString::number(rows));
                for (int r = 0; r < rows && !debit.isEmpty(); ++r) {
                    typeHere(debit);
                    keyHere(Qt::Key_Return);
                    if (!credit.isEmpty()) {
                        typeHere(credit);
                        keyHere(Qt::Key_Return);
                    }
                }
                keyHere(Qt::Key_Right, Qt::ControlModifier);  // İleri
            });
    }
    void transferRoad()
    {
        signIn(env("QUXOR_WALK_PASSWORD"));
        toTheLedger();
        add(QStringLiteral("genel_muhasebe"), showing(QStringLiteral("FrmMuh_Ana")), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Alt);
        });
        menuItemStep(QStringLiteral("transfer_menu"), QStringLiteral("Transfer (Dışveri)"));
        menuItemStep(QStringLiteral("onmuhasebe_ac"), QStringLiteral("Veri Al - Ön Muhasebe (WQT)"));
        add(QStringLiteral("onmuhasebe"), transferWindow(false), [this]() {
            activate(acting_);
            keyHere(Qt::Key_D, Qt::ControlModifier);  // WQT Dosya Al
        });
        add(QStringLiteral("onmuhasebe_dosya"),
            [this]() {
                shown_ = fileDialog();
                return shown_ != nullptr;
            },
            [this]() {
                activate(acting_);
                typeHere(env("QUXOR_WALK_TRANSFER_FILE"));
                keyHere(Qt::Key_Return);
            });
        add(QStringLiteral("onmuhasebe_belgeler"),
            [this]() {
                if (!transferWindow(false)())
                    return false;
                QTableView *list = tableIn(shown_, QStringLiteral("GridEX1"));
                return list && list->model()->rowCount() > 0;
            },
            [this]() {
                activate(acting_);
                note(QStringLiteral("rows"), QString::number(tableIn(acting_, QStringLiteral("GridEX1"))->model()->rowCount()));
                keyHere(Qt::Key_M, Qt::ControlModifier);  // WQT Muhasebeleştir
            });
        transferPage(QStringLiteral("onmuhasebe_cari"), QStringLiteral("Cari Hesap Muhasebe Kod(lar)"), QStringLiteral("120.01"),
                     QStringLiteral("320.01"));
        transferPage(QStringLiteral("onmuhasebe_stok"), QStringLiteral("Stok Kartı Muhasebe Kod(lar)"), QStringLiteral("153.01"),
                     QStringLiteral("600.01"));
        transferPage(QStringLiteral("onmuhasebe_iskonto"), QStringLiteral("İskonto (İndirim) Muhasebe Kod(lar) [isteğe bağlı..]"),
                     QString(), QString());
        transferPage(QStringLiteral("onmuhasebe_kdv"), QStringLiteral("Stok Kartı KDV Muhasebe Kod(lar)"), QStringLiteral("191.01"),
                     QStringLiteral("391.01"));
        transferPage(QStringLiteral("onmuhasebe_iade"), QStringLiteral("Stok İade Muhasebe Kod(lar)"), QStringLiteral("600.01"),
                     QStringLiteral("153.01"));
        transferPage(QStringLiteral("onmuhasebe_iade_kdv"), QStringLiteral("Stok İade Kdv Muhasebe Kod(lar)"),
                     QStringLiteral("191.01"), QStringLiteral("391.01"));
        add(QStringLiteral("onmuhasebe_secenekler"),
            [this]() {
                if (!transferWindow(true)())
                    return false;
                auto *finish = shown_->findChild<QPushButton *>(QStringLiteral("CmdFinish"));
                return finish && finish->isVisible() && finish->isEnabled();
            },
            [this]() {
                activate(acting_);
                clickAt(acting_->findChild<QPushButton *>(QStringLiteral("CmdFinish")));  // Son
            });
        add(QStringLiteral("onmuhasebe_sonuc"), messageShowing(), [this]() {
            activate(acting_);
            note(QStringLiteral("text"), labels(acting_));
            expectYear(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 201"), QStringLiteral("3"),
                       QStringLiteral("aktarılan fişler"));
            keyHere(Qt::Key_Return);
        });
        add(QStringLiteral("onmuhasebe_kapat"), transferWindow(false), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        voucherListSteps(QStringLiteral("FrmQxrXMLImport"));
        outOfTheProgram(QStringLiteral("FrmMuhFisAna"));
    }
    // The document service: the wizard fetches the month's documents from the
    // service, the one invoice is posted with Kaydet.
    std::function<bool()> mihsapPage(int page)
    {
        return [this, page]() {
            shown_ = top(QStringLiteral("frmQxrWizard"));
            if (QWidget *box = messageBox()) {
                // A refused fetch says why before its box closes by itself.
                note(QStringLiteral("mesaj"), labels(box));
                return false;
            }
            if (!shown_)
                return false;
            auto *tabs = shown_->findChild<QTabWidget *>(QStringLiteral("TControlMihsap"));
            return tabs && tabs->currentIndex() == page;
        };
    }
    void mihsapRoad()
    {
        signIn(env("QUXOR_WALK_PASSWORD"));
        toTheLedger();
        add(QStringLiteral("genel_muhasebe"), showing(QStringLiteral("FrmMuh_Ana")), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Alt);
        });
        menuItemStep(QStringLiteral("transfer_menu"), QStringLiteral("Transfer (Dışveri)"));
        menuItemStep(QStringLiteral("mihsap_ac"), QStringLiteral("Veri Al - Muhasebe (Mihsap)"));
        add(QStringLiteral("mihsap_ayarlar"), mihsapPage(0), [this]() {
            activate(acting_);
            shot(acting_, QStringLiteral("mihsap_ayarlar"));
            click(acting_, QStringLiteral("İleri"));
        });
        add(QStringLiteral("mihsap_evraklar"),
            [this]() {
                if (!mihsapPage(1)())
                    return false;
                QTableView *list = tableIn(shown_, QStringLiteral("gridMihsapYA"));
                return list && list->model()->rowCount() > 0;
            },
            [this]() {
                activate(acting_);
                note(QStringLiteral("rows"), QString::number(tableIn(acting_, QStringLiteral("gridMihsapYA"))->model()->rowCount()));
                shot(acting_, QStringLiteral("mihsap_evraklar"));
                click(acting_, QStringLiteral("İleri"));
            });
        add(QStringLiteral("mihsap_kaydet"), mihsapPage(2), [this]() {
            activate(acting_);
            click(acting_, QStringLiteral("Kaydet"));
        });
        add(QStringLiteral("mihsap_sonuc"), messageShowing(), [this]() {
            activate(acting_);
            note(QStringLiteral("text"), labels(acting_));
            expectYear(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE SpclTag LIKE 'mihsap{%'"), QStringLiteral("3"),
                       QStringLiteral("aktarılan satırlar"));
            keyHere(Qt::Key_Return);
        });
        voucherListSteps(QStringLiteral("frmQxrWizard"));
        outOfTheProgram(QStringLiteral("FrmMuhFisAna"));
    }
    // The voucher list from the ledger's panel once `gone` has closed: each row's text and debit noted.
    void voucherListSteps(const QString &gone)
    {
        add(QStringLiteral("fis_islemleri_ac"),
            [this, gone]() {
                shown_ = top(QStringLiteral("FrmMuh_Ana"));
                return shown_ && !top(gone) && !messageBox();
            },
            [this]() {
                activate(acting_);
                clickCaption(acting_, QStringLiteral("Fiş İşlemleri"));
            });
        add(QStringLiteral("fis_listesi"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhFisAna"));
                QTableView *grid = shown_ ? tableIn(shown_, QStringLiteral("GridEX1")) : nullptr;
                return grid && grid->model()->rowCount() > 0;
            },
            [this]() {
                activate(acting_);
                QTableView *grid = tableIn(acting_, QStringLiteral("GridEX1"));
                QStringList rows;
                const int text = columnOf(grid, QStringLiteral("Açıklama"));
                const int debit = columnOf(grid, QStringLiteral("Borç"));
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    rows << QStringLiteral("%1=%2").arg(text >= 0 ? grid->model()->index(r, text).data().toString().trimmed()
                                                                  : QString(),
                                                        debit >= 0 ? grid->model()->index(r, debit).data().toString().trimmed()
                                                                   : QString());
                note(QStringLiteral("rows"), rows.join(QLatin1Char(';')));
                keyHere(Qt::Key_Escape);
            });
    }

    // The official journal of January on the demo office: the book's window
    // from the panel (its unnumbered vouchers numbered on the way), the last
    // day typed, "Yevmiye Defteri (Resmi)" from the window's menu; in the
    // preview the book saved as PDF (for its text) and printed through the
    // print dialog on the PDF queue; the question of its date answered yes.
    // A new voucher dated in January then gets a date after it.
    QWidget *journalWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QLatin1String("Yevmiye Defteri") && w->findChild<QLineEdit *>(QStringLiteral("Son Tarih")))
                return w;
        return nullptr;
    }
    void officialJournalRoad()
    {
        signIn(env("QUXOR_WALK_PASSWORD"));
        toTheLedger();
        add(QStringLiteral("genel_muhasebe"), showing(QStringLiteral("FrmMuh_Ana")), [this]() {
            activate(acting_);
            clickPanelItem(QStringLiteral("Yevmiye_Defteri"), QStringLiteral("Raporlar"), QStringLiteral("Yevmiye Defteri"));
        });
        add(QStringLiteral("numaralama_soru"), messageShowing(), [this]() {
            note(QStringLiteral("text"), labels(acting_));
            expect(labels(acting_).contains(QStringLiteral("Numaralanmamış fiş(ler) var")),
                   QStringLiteral("numaralama sorulmadı: ") + labels(acting_));
            activate(acting_);
            click(acting_, QStringLiteral("Evet"));
        });
        // The chart is checked on the way to the numbers, and says so.
        add(QStringLiteral("numaralama_bilgi"), messageShowing(), [this]() {
            note(QStringLiteral("text"), labels(acting_));
            activate(acting_);
            click(acting_, QStringLiteral("Tamam"));
        });
        const auto journal = [this]() {
            shown_ = journalWindow();
            return shown_ && !messageBox() && QApplication::activeModalWidget() == shown_;
        };
        add(QStringLiteral("yevmiye_defteri"), journal, [this]() {
            activate(acting_);
            clickField(acting_, "Son Tarih");
            typeHere(QStringLiteral("31.01.2024"));
            keyHere(Qt::Key_Tab);
        });
        add(QStringLiteral("yevmiye_defteri_ocak"),
            [this, journal]() {
                if (!journal())
                    return false;
                auto *last = shown_->findChild<QLineEdit *>(QStringLiteral("Son Tarih"));
                return last && last->text() == QLatin1String("31.01.2024");
            },
            [this]() {
                note(QStringLiteral("ilk"), acting_->findChild<QLineEdit *>(QStringLiteral("İlk Tarih"))->text());
                activate(acting_);
                keyHere(Qt::Key_Alt);  // the window's menu
            });
        menuItemStep(QStringLiteral("resmi_menu"), QStringLiteral("Yevmiye Defteri"));
        menuItemStep(QStringLiteral("resmi_menu_resmi"), QStringLiteral("Yevmiye Defteri (Resmi)"));
        const QString pdfFile = env("QUXOR_WALK_PDF");
        add(QStringLiteral("resmi_onizleme"), showing(QStringLiteral("FrmWQOnIzle")), [this]() {
            auto *page = acting_->findChild<QLabel *>(QStringLiteral("Pre_LblPage"));
            note(QStringLiteral("page"), page ? page->text() : QString());
            activate(acting_);
            auto *pdf = acting_->findChild<QToolButton *>(QStringLiteral("Cmd_Pdf"));
            expect(pdf && pdf->isVisible(), QStringLiteral("'PDF Olarak Kaydet' düğmesi yok"));
            clickAt(pdf);
        });
        add(QStringLiteral("resmi_pdf_dosya"),
            [this]() {
                shown_ = fileDialog();
                return shown_ != nullptr;
            },
            [this, pdfFile]() {
                activate(acting_);
                typeHere(pdfFile);
                keyHere(Qt::Key_Return);
            });
        // Saved, not printed: now the print, from the preview's key.
        add(QStringLiteral("resmi_pdf"),
            [this, pdfFile]() {
                shown_ = top(QStringLiteral("FrmWQOnIzle"));
                return shown_ && !fileDialog() && !messageBox() && QFileInfo(pdfFile).size() > 0;
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Y, Qt::ControlModifier);
            });
        // Printed (the pages went to the queue while the dialog's click ran): the preview closed.
        pdfQueuePrintSteps(QStringLiteral("resmi_yazici"));
        add(QStringLiteral("resmi_soru"), messageShowing(), [this]() {
            note(QStringLiteral("text"), labels(acting_));
            activate(acting_);
            click(acting_, QStringLiteral("Evet"));
        });
        add(QStringLiteral("resmi_kapat"), journal, [this]() {
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        // A voucher of January after the print: its card takes the day after the printed month.
        add(QStringLiteral("fis_islemleri"),
            [this]() { return ledgerIdle()() && !journalWindow(); },
            [this]() {
                activate(acting_);
                clickCaption(acting_, QStringLiteral("Fiş İşlemleri"));
            });
        newVoucherDated(QStringLiteral("15.01.2024"));
        add(QStringLiteral("fis_bilgi_ocak"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhToolGrid"));
                return shown_ && !messageBox();
            },
            [this]() {
                // The card's record: every field's value, as its grid holds it.
                QStringList cells;
                for (QAbstractItemView *t : acting_->findChildren<QAbstractItemView *>())
                    for (int r = 0; t->model() && r < t->model()->rowCount(); ++r)
                        for (int col = 0; col < t->model()->columnCount(); ++col)
                            cells << t->model()->index(r, col).data(Qt::DisplayRole).toString();
                note(QStringLiteral("kart"), cells.join(u'|'));
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
        add(QStringLiteral("fis_listesi_kapat"),
            [this]() {
                shown_ = top(QStringLiteral("FrmMuhFisAna"));
                return shown_ && !top(QStringLiteral("FrmMuhToolGrid")) && !messageBox();
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
        outOfTheProgram(QStringLiteral("FrmMuhFisAna"));
    }

    // A backup from the launcher's menu on the demo office, then the demo
    // taxpayer's year end: the backup folder chosen in its folder dialog,
    // the general backup handed to the updater and its zip waited for; the
    // ledger's period-end closing run from the window's menu; out.
    void backupRoad()
    {
        signIn(env("QUXOR_WALK_PASSWORD"));
        const QString folder = env("QUXOR_WALK_BACKUP_DIR");
        const auto launcherIdle = [this]() {
            shown_ = top(QStringLiteral("FrmWQ_Ana"));
            return shown_ && !messageBox() && !QApplication::activeModalWidget() && !fileDialog();
        };
        add(QStringLiteral("ana_pencere"), launcherIdle, [this]() {
            activate(acting_);
            clickMenuBar(acting_, QStringLiteral("Yedekleme"));
        });
        menuItemStep(QStringLiteral("yedek_dizini_menu"), QStringLiteral("Yedekleme Dizini"));
        add(QStringLiteral("yedek_dizini"),
            [this]() {
                shown_ = fileDialog();
                return shown_ != nullptr;
            },
            [this, folder]() {
                note(QStringLiteral("title"), acting_->windowTitle());
                activate(acting_);
                typeHere(folder);
                keyHere(Qt::Key_Return);
            });
        // The notice closes by itself after a second.
        add(QStringLiteral("yedek_dizini_bildirim"), messageShowing(), [this]() { note(QStringLiteral("text"), labels(acting_)); });
        add(QStringLiteral("yedek_genel_menu"), launcherIdle, [this]() {
            activate(acting_);
            clickMenuBar(acting_, QStringLiteral("Yedekleme"));
        });
        menuItemStep(QStringLiteral("yedek_genel"), QStringLiteral("Genel"));
        // Its OK opens after three seconds.
        add(QStringLiteral("yedek_genel_ileti"),
            [this]() {
                shown_ = messageBox();
                QPushButton *ok = shown_ ? button(shown_, QStringLiteral("Tamam")) : nullptr;
                return ok && ok->isEnabled();
            },
            [this]() {
                note(QStringLiteral("text"), labels(acting_));
                activate(acting_);
                click(acting_, QStringLiteral("Tamam"));
            });
        // The updater's zip, whole: its size holds and it reads back.
        auto size = std::make_shared<qint64>(-1);
        auto since = std::make_shared<QElapsedTimer>();
        add(QStringLiteral("yedek_dosyasi"),
            [this, folder, size, since, launcherIdle]() {
                if (!launcherIdle())
                    return false;
                const QFileInfoList zips = QDir(folder + QStringLiteral("/_Genel")).entryInfoList({QStringLiteral("*.zip")}, QDir::Files);
                const qint64 now = zips.isEmpty() ? -1 : zips.first().size();
                if (now <= 0 || now != *size) {
                    *size = now;
                    since->start();
                    return false;
                }
                if (since->elapsed() < 2000)
                    return false;
                QProcess check;
                check.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), zips.first().absoluteFilePath()});
                return check.waitForFinished(30000) && check.exitCode() == 0;
            },
            [this, folder]() {
                note(QStringLiteral("file"), QDir(folder + QStringLiteral("/_Genel")).entryList({QStringLiteral("*.zip")}, QDir::Files).join(u';'));
                activate(acting_);
                clickShownTreeItem(acting_, QStringLiteral("Genel Muhasebe"));
            });
        const QString taxpayer = env("QUXOR_WALK_TAXPAYER");
        add(QStringLiteral("mukellef_listesi"), showing(QStringLiteral("FrmQxrMukListe")), [this, taxpayer]() {
            activate(acting_);
            clickTaxpayer(acting_, taxpayer);
        });
        yearEndSteps();
        // The statement after the year end, with its expenses.
        incomeStatementSteps(QString(), env("QUXOR_WALK_BILANCO_PDF"));
        outOfTheProgram(QStringLiteral("FrmMuhRprGT_Bilanco"));
    }

    int periods_ = 0;
};

LedgerRoads::LedgerRoads(const QString &road)
{
    if (road == QLatin1String("first"))
        firstStart();
    else if (road == QLatin1String("klavye") || road == QLatin1String("yanlis_parola"))
        keyboardRoad();
    else if (road == QLatin1String("demirbas"))
        assetRoad();
    else if (road == QLatin1String("onmuhasebe"))
        transferRoad();
    else if (road == QLatin1String("mihsap"))
        mihsapRoad();
    else if (road == QLatin1String("modul_gecis"))
        moduleSwitchRoad();
    else if (road == QLatin1String("resmi_defter"))
        officialJournalRoad();
    else if (road == QLatin1String("yedek"))
        backupRoad();
    else
        mainRoad();
}

// Every other road name is one of the main road's (the second start, the
// workstations, the demo office).
const WalkRoads ledgerRoads([](const QString &road) -> WalkEngine * {
    return road == QLatin1String("personel") || road == QLatin1String("personel_kart") || road == QLatin1String("isletme") || road == QLatin1String("smdefter") ||
           road == QLatin1String("otomasyon") || road == QLatin1String("ekayit") || road == QLatin1String("eservis")
               ? nullptr
               : new LedgerRoads(road);
});

}  // namespace
}  // namespace walk
