// The office module's walk: from the launcher into "Muhasebe Ofis
// Otomasyon", the demo office's 2024 year chosen in the office list, the
// main window with the office and year in its status bar, Ctrl+Tab through
// the task panel and "Hakkında" from the chrome's menu, the status bar's
// click to the other office and back, a tax type typed into its card and
// saved, a tax office picked from the common list, one in use refused on
// delete, a group typed and saved, "Yeni Çalışma Yılı" making 2025 and
// the list then offering it, 2025 chosen with its cash warning and "Genel"
// and "Raporlar" greyed, and out through the launcher.
#include "WalkEngine.h"

#include <QtCore/QPointer>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTextEdit>
#include <QtTest/QTest>

namespace walk {
namespace {

// Queues the whole walk as named steps: the constructor and the methods it calls pass add() a
// condition and an action, and the order of those calls is the order of the road. Conditions leave
// the window they found in shown_; actions work on acting_. Lists, cards and pick lists open over
// one another, some under the same object name, so card_ remembers the card in hand, which tells
// it from its pick list and shows when it has gone. A stretch closes its own windows, because the
// next one waits for the idle main window.
class OtoRoads : public WalkEngine
{
public:
    // The body only lays the road out; the lambdas do their work later, when their step's turn
    // comes. Moving a call here moves it in the walk, and most stretches rely on the window the
    // one before them left in front.
    explicit OtoRoads(const QString &road)
    {
        (void)road;
        typedSignIn();
        add(QStringLiteral("ana_pencere"), showing(QStringLiteral("FrmWQ_Ana")), [this]() {
            activate(acting_);
            clickShownTreeItem(acting_, QStringLiteral("Muhasebe Ofis Otomasyon"));
        });
        // Both names are captured by value in the steps below, since these locals are gone when
        // the lambdas run. They also serve as the text the status bar has to begin with after a
        // change of office.
        const QString office = env("QUXOR_WALK_OFFICE"), other = env("QUXOR_WALK_OFFICE_2");
        chooseYear(QStringLiteral("ofis_listesi"), 6, office, QStringLiteral("2024"));
        add(QStringLiteral("otomasyon"), mainIdle(), [this, office]() {
            QWidget *w = acting_;
            expectModuleMain(w, QStringLiteral("Muhasebe Ofis Otomasyonu"), office, QStringLiteral("2024"));
            note(QStringLiteral("fatura"), askText(w, "menuCaption", QStringLiteral("Fatura_/_Makbuz")));
            // Read here in 2024 and again under the same note name in 2025, so that a key greyed
            // by the new year can be told from one that was off all along.
            note(QStringLiteral("genel"), enabled(w, QStringLiteral("Vergi_Takip")));
            shot(w, QStringLiteral("FrmOto_Ana"));
            // Keys where the focus is walk the task panel.
            activate(w);
            // The property is read after each of the three presses and the answers joined with
            // ";", so the note shows the path and not just where it ended. A cursor that stays put
            // shows as the same text repeated, and a window without the property gives ";;".
            QStringList cursor;
            for (int i = 0; i < 3; ++i) {
                keyHere(Qt::Key_Tab, Qt::ControlModifier);
                cursor << w->property("panelCursor").toString();
            }
            note(QStringLiteral("panel"), cursor.join(u';'));
        });
        // The tax types' list from "Kayıt", its new-record card by Ctrl+Y: the
        // code picked from the standard list (F8 on its line), the name, the
        // due days and the period and scheme from their lists, two months and
        // a stamp duty with its default typed where the card shows them, saved.
        newRecord(QStringLiteral("vergi_turleri"), QStringLiteral("Vergi Türleri"));
        cardOpensItsPickList(QStringLiteral("vergi_turu_karti"));
        pickFromList(QStringLiteral("standart_vergi_kodlari"), QStringLiteral("GIB-0059"));
        // The pick list and the card share the object name FrmOtoToolGrid, so the name alone would
        // let this step start while the list is still open. Comparing with card_ waits until the
        // card itself is on top again. The comparison has to come second, as the call before it is
        // what sets shown_.
        add(QStringLiteral("vergi_turu_yaz"), [this]() { return modal(QStringLiteral("FrmOtoToolGrid"))() && shown_ == card_; },
            [this]() {
                QWidget *card = acting_;
                activate(card);
                // Each field is looked up only when its turn comes, so a line that an earlier
                // entry moved or brought into view is found where it stands now. A field that is
                // not visible at that moment fails the step.
                typeCardCell(card, QStringLiteral("Adı"), QStringLiteral("KONAKLAMA VERGİSİ BEYANI"));
                typeCardCell(card, QStringLiteral("Tahakkuk Son Günü"), QStringLiteral("26"));
                typeCardCell(card, QStringLiteral("Ödeme Son Günü"), QStringLiteral("A"));
                typeCardCell(card, QStringLiteral("Dönemi"), QStringLiteral("3"));
                typeCardCell(card, QStringLiteral("Tipi"), QStringLiteral("1"));
                tickCardCell(card, QStringLiteral("01 - Ocak"));
                tickCardCell(card, QStringLiteral("04 - Nisan"));
                tickCardCell(card, QStringLiteral("1047 - Damga Vergisi"));
                typeCardCell(card, QStringLiteral("1047 - Varsayılan Tutar"), QStringLiteral("28"));
                shot(card, QStringLiteral("FrmOtoToolGrid-vergiTuru"));
                click(card, QStringLiteral("Tamam"));
            });
        // card_ turns null when the card is destroyed, so this waits for the save to have really
        // closed it. A card that refuses to save keeps card_ set, and the walk does not go on to
        // read the list's rows.
        add(QStringLiteral("vergi_turleri_kaydedildi"), [this]() { return !card_ && modal(QStringLiteral("FrmOtoKayit"))(); },
            [this]() {
                note(QStringLiteral("rows"), gridColumn(acting_, QString()).join(u';'));
                shot(acting_, QStringLiteral("FrmOtoKayit-vergiTurleri"));
                activate(acting_);
                // Escape leaves the list, and the main window can then become idle, which is what
                // the first step of the next newRecord() waits for.
                keyHere(Qt::Key_Escape);
            });
        // A tax office from the pick list of the common list, then one that a
        // client uses (the office's own record) refused on "Kayıt Sil".
        newRecord(QStringLiteral("vergi_daireleri"), QStringLiteral("Vergi Daireleri"));
        cardOpensItsPickList(QStringLiteral("vergi_dairesi_karti"));
        pickFromList(QStringLiteral("vergi_dairesi_listesi"), QStringLiteral("006205"));
        add(QStringLiteral("vergi_dairesi_kaydet"), [this]() { return modal(QStringLiteral("FrmOtoToolGrid"))() && shown_ == card_; },
            [this]() { click(acting_, QStringLiteral("Tamam")); });
        add(QStringLiteral("vergi_dairesi_sil"), [this]() { return !card_ && modal(QStringLiteral("FrmOtoKayit"))(); }, [this]() {
            // Noted before the delete and again in "vergi_daireleri_kapat"; the two notes should
            // be equal, as the refused delete must leave every row in place.
            note(QStringLiteral("rows"), gridColumn(acting_, QString()).join(u';'));
            QTableView *t = tableIn(acting_);
            expect(t, QStringLiteral("vergi daireleri tablosu yok"));
            // The delete key works on the current row, so the row is made current first and the
            // window activated before the key is sent.
            clickRow(t, QStringLiteral("Kodu"), QStringLiteral("034250"));
            activate(acting_);
            keyHere(Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier);
        });
        add(QStringLiteral("silme_sorusu"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Evet"));
        });
        // The question just answered is a message box too, so a bare messageShowing() could be met
        // by it while it is still closing. The word from the refusal's text tells the two apart.
        // The condition runs messageShowing() first because labels() then reads the window in
        // shown_.
        add(QStringLiteral("silme_reddi"),
            [this]() { return messageShowing()() && plain(labels(shown_)).contains(QStringLiteral("Silinemiyor")); },
            [this]() {
                note(QStringLiteral("text"), plain(labels(acting_)));
                click(acting_, QStringLiteral("Tamam"));
            });
        add(QStringLiteral("vergi_daireleri_kapat"), [this]() { return !messageShowing()() && modal(QStringLiteral("FrmOtoKayit"))(); },
            [this]() {
                note(QStringLiteral("rows"), gridColumn(acting_, QString()).join(u';'));
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
        // A group typed into its card and saved.
        newRecord(QStringLiteral("gruplar"), QStringLiteral("Grup Kayıtları"));
        add(QStringLiteral("grup_karti"), modal(QStringLiteral("FrmOtoToolGrid")), [this]() {
            // Set before any typing: the card can be gone by the end of this step, and the next
            // step's "!card_" means something only if card_ pointed at this card first.
            card_ = acting_;
            note(QStringLiteral("title"), acting_->windowTitle());
            activate(acting_);
            // The code goes in before the name because the name is the card's last line. A cell
            // typed after that one would look for a card that has already been accepted.
            typeCardCell(acting_, QStringLiteral("Kodu"), QStringLiteral("C"));
            // Enter in the last line presses OK.
            typeCardCell(acting_, QStringLiteral("Grup Adı"), QStringLiteral("Kamu Kurumları"));
        });
        add(QStringLiteral("grup_kaydedildi"), [this]() { return !card_ && modal(QStringLiteral("FrmOtoKayit"))(); }, [this]() {
            note(QStringLiteral("rows"), gridColumn(acting_, QString()).join(u';'));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        // A client typed into its card and saved, with its obligations.
        newRecord(QStringLiteral("mukellefler"), QStringLiteral("Mükellef Kayıtları"));
        add(QStringLiteral("mukellef_karti"), modal(QStringLiteral("FrmOtoKayitMuk")), [this]() {
            card_ = acting_;
            note(QStringLiteral("title"), acting_->windowTitle());
            activate(acting_);
            typeCardCell(acting_, QStringLiteral("Mükellef Kodu"), QStringLiteral("M010"));
            typeCardCell(acting_, QStringLiteral("Soyadı (Ünvanı)"), QStringLiteral("KARA YAPI LTD. ŞTİ."));
            tickCardCell(acting_, QStringLiteral("Cari Hesap Kartı"));
            shot(acting_, QStringLiteral("FrmOtoKayitMuk"));
            // This window is another form than the small cards, FrmOtoKayitMuk, and is saved with
            // "Kaydet" where those take "Tamam". The wait after it is the same: card_ null and the
            // list back on top.
            click(acting_, QStringLiteral("Kaydet"));
        });
        add(QStringLiteral("mukellef_kaydedildi"), [this]() { return !card_ && modal(QStringLiteral("FrmOtoKayit"))(); }, [this]() {
            note(QStringLiteral("rows"), gridColumn(acting_, QString()).join(u';'));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        // A receipt: "Makbuz İşlemleri" by Ctrl+M, "Kayıt Ekle" by Ctrl+Y, a
        // client's code typed (its title and fee from the lookup), the gross
        // changed, the amounts read where the card shows them, saved; then
        // "Döküm" answered No and the preview's PDF written.
        add(QStringLiteral("makbuz_ana"), mainIdle(), [this]() {
            activate(acting_);
            keyHere(Qt::Key_M, Qt::ControlModifier);
        });
        add(QStringLiteral("makbuz_liste"), modal(QStringLiteral("FrmOtoKayit")), [this]() {
            note(QStringLiteral("title"), acting_->windowTitle());
            QTableView *t = tableIn(acting_);
            // The count is noted here and once more after the save, so the new receipt shows as
            // one row more, for example 4 and then 5. A missing table gives -1, which cannot be
            // mistaken for an empty list's 0.
            note(QStringLiteral("rows"), QString::number(t ? t->model()->rowCount() : -1));
            activate(acting_);
            keyHere(Qt::Key_Y, Qt::ControlModifier);
        });
        add(QStringLiteral("makbuz_karti"), modal(QStringLiteral("FrmOtoToolGrid")), [this]() {
            QWidget *card = acting_;
            card_ = card;
            note(QStringLiteral("title"), card->windowTitle());
            activate(card);
            // The client's code comes first because the title and the fee noted next are filled in
            // from it.
            typeCardCell(card, QStringLiteral("Mükellef Kodu"), QStringLiteral("M002"));
            note(QStringLiteral("unvani"), askText(card, "cardCellText", QStringLiteral("Ünvanı")));
            // The proposed fee is read under its own note name before the cell is overwritten.
            // typeCardCell() then notes the typed 3500 under "Brüt Tutar", so both amounts are
            // kept.
            note(QStringLiteral("ucret"), askText(card, "cardCellText", QStringLiteral("Brüt Tutar")));
            typeCardCell(card, QStringLiteral("Brüt Tutar"), QStringLiteral("3500"));
            // These three are never typed; they follow from the gross, so they are read after it
            // has been entered and before "Tamam" takes the card away.
            for (const char *k : {"Kdv Tutar", "Stopaj Tutar", "Toplam"})
                note(QString::fromUtf8(k), askText(card, "cardCellText", QString::fromUtf8(k)));
            shot(card, QStringLiteral("FrmOtoToolGrid-makbuz"));
            click(card, QStringLiteral("Tamam"));
        });
        add(QStringLiteral("makbuz_kaydedildi"), [this]() { return !card_ && modal(QStringLiteral("FrmOtoKayit"))(); }, [this]() {
            QTableView *t = tableIn(acting_);
            note(QStringLiteral("rows"), QString::number(t ? t->model()->rowCount() : -1));
            shot(acting_, QStringLiteral("FrmOtoKayit-makbuz"));
            activate(acting_);
            // Sent to the list and not to a card, which is why the step waits for "!card_". The
            // answer is a question box, handled by the next step.
            keyHere(Qt::Key_P, Qt::ControlModifier);
        });
        add(QStringLiteral("dokum_sorusu"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Hayır"));
        });
        printSteps(QStringLiteral("makbuz"), env("QUXOR_WALK_MAKBUZ_PDF"));
        // The preview must be gone and the receipt list be the active modal window again; an
        // Escape sent sooner could reach the preview in its place.
        add(QStringLiteral("makbuz_kapat"), [this]() { return !top(QStringLiteral("FrmWQOnIzle")) && modal(QStringLiteral("FrmOtoKayit"))(); },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
        dilekceler();
        // The tax work where the test reads the office's files after each step.
        if (!env("QUXOR_WALK_OFFICE_DIR").isEmpty())
            vergiTakip();
        // An empty action makes the step a plain wait: the menu steps that follow start only when
        // the main window is idle.
        add(QStringLiteral("hakkinda_ana"), mainIdle(), []() {});
        menuSteps(QStringLiteral("hakkinda"), QStringLiteral("FrmOto_Ana"), {QStringLiteral("Araç"), QStringLiteral("Hakkında")});
        add(QStringLiteral("hakkinda_kutusu"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Tamam"));
        });
        add(QStringLiteral("diger_ofise"), mainIdle(), [this]() { clickStatusBar(acting_); });
        chooseYear(QStringLiteral("ofis_listesi_2"), 6, other, QStringLiteral("2024"));
        // The main window is idle with the old office as well, just before the change takes hold,
        // so idleness alone proves nothing. The step waits until the status bar begins with the
        // new name. For this to work neither office's name may begin with the whole of the
        // other's.
        add(QStringLiteral("diger_ofis"),
            [this, other]() { return mainIdle()() && statusOf(shown_).startsWith(other); },
            [this, other]() {
                expectModuleMain(acting_, QStringLiteral("Muhasebe Ofis Otomasyonu"), other, QStringLiteral("2024"));
                // The same note as in the first office, so the caption of this menu entry can be
                // compared between the two.
                note(QStringLiteral("fatura"), askText(acting_, "menuCaption", QStringLiteral("Fatura_/_Makbuz")));
                clickStatusBar(acting_);
            });
        chooseYear(QStringLiteral("ofis_listesi_3"), 6, office, QStringLiteral("2024"));
        add(QStringLiteral("ofise_donus"),
            [this, office]() { return mainIdle()() && statusOf(shown_).startsWith(office); },
            [this, office]() {
                expectModuleMain(acting_, QStringLiteral("Muhasebe Ofis Otomasyonu"), office, QStringLiteral("2024"));
                activate(acting_);
                // Alt moves the keyboard to the menu bar and is the last key of the step, since
                // the two menu item steps queued next go on from there.
                keyHere(Qt::Key_Alt);
            });
        menuItemStep(QStringLiteral("yeni_yil_donemsonu"), QStringLiteral("Dönemsonu"));
        menuItemStep(QStringLiteral("yeni_yil_ac"), QStringLiteral("Yeni Çalışma Yılı"));
        add(QStringLiteral("yeni_yil_soru"), messageShowing(), [this]() {
            const QString text = plain(labels(acting_));
            note(QStringLiteral("text"), text);
            // Checked before "Evet" is pressed, so that some other question is not agreed to by
            // accident. Its text goes into the failure message.
            expect(text.contains(QStringLiteral("2025")), QStringLiteral("yeni yıl sorusu değil: ") + text);
            click(acting_, QStringLiteral("Evet"));
        });
        // Any message box meets the condition and the text is judged in the action. If the year
        // could not be made, the step fails at once with the program's own words instead of
        // waiting for a success message that will not come.
        add(QStringLiteral("yeni_yil_tamam"), messageShowing(), [this]() {
            const QString text = plain(labels(acting_));
            note(QStringLiteral("text"), text);
            expect(text.contains(QStringLiteral("oluşturuldu")), QStringLiteral("yeni yıl yapılmadı: ") + text);
            click(acting_, QStringLiteral("Tamam"));
        });
        // The new year's choice: the office list with 2025.
        chooseYear(QStringLiteral("ofis_listesi_2025"), 6, office, QStringLiteral("2025"));
        // Its OK is usable after the box's countdown.
        add(QStringLiteral("kasa_uyarisi"),
            [this]() {
                // The button is looked for only when a message box is up, because shown_ is the
                // box just then. A missing button and a disabled one both keep the step waiting; a
                // click on a disabled button would do nothing and leave the warning open.
                QPushButton *ok = messageShowing()() ? button(shown_, QStringLiteral("Tamam")) : nullptr;
                return ok && ok->isEnabled();
            },
            [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            shot(acting_, QStringLiteral("kasa_uyarisi"));
            click(acting_, QStringLiteral("Tamam"));
        });
        add(QStringLiteral("otomasyon_2025"),
            [this]() { return mainIdle()() && statusOf(shown_).contains(QStringLiteral("[2025")); },
            [this, office]() {
                QWidget *w = acting_;
                expectModuleMain(w, QStringLiteral("Muhasebe Ofis Otomasyonu"), office, QStringLiteral("2025"));
                note(QStringLiteral("genel"), enabled(w, QStringLiteral("Vergi_Takip")));
                note(QStringLiteral("raporlar"), enabled(w, QStringLiteral("Aylık_Ödeme_Planı")));
                shot(w, QStringLiteral("FrmOto_Ana-kasaDevri"));
                activate(w);
                keyHere(Qt::Key_Escape);
            });
        exitThroughLauncher(QStringLiteral("FrmOto_Ana"));
    }

private:
    // Returns a condition and does not test anything itself. Inside another condition it is
    // therefore written mainIdle()(), the second pair of brackets running the test at once.
    std::function<bool()> mainIdle() { return moduleIdle(QStringLiteral("FrmOto_Ana")); }
    // The window of that name on top of the others (a card over its list, a
    // pick list over its card), no message over it.
    std::function<bool()> modal(const QString &name)
    {
        return [this, name]() {
            // Qt names one active modal widget, the topmost. With a card open over its list,
            // modal("FrmOtoKayit") is false although the list is still visible, and becomes true
            // when the card closes.
            QWidget *m = QApplication::activeModalWidget();
            // shown_ is written at every test, null included, so a window found by an earlier test
            // is not left behind for an action to use.
            shown_ = m && m->isVisible() && m->objectName() == name && !messageBox() ? m : nullptr;
            return shown_ != nullptr;
        };
    }
    // From the main window's "Kayıt" menu a list (`name` + "_liste"), and its
    // "Kayıt Ekle" by Ctrl+Y.
    void newRecord(const QString &name, const QString &item)
    {
        // For "gruplar" this queues "gruplar_ana", the menu's steps under "gruplar", and
        // "gruplar_liste". The last one ends with the new card on its way, so the caller's next
        // step has to be the one that takes the card.
        add(name + QStringLiteral("_ana"), mainIdle(), []() {});
        menuSteps(name, QStringLiteral("FrmOto_Ana"), {QStringLiteral("Kayıt"), item});
        add(name + QStringLiteral("_liste"), modal(QStringLiteral("FrmOtoKayit")), [this]() {
            note(QStringLiteral("title"), acting_->windowTitle());
            activate(acting_);
            keyHere(Qt::Key_Y, Qt::ControlModifier);
        });
    }
    // The new record's card: its caption and OK noted, F8 on its code's line.
    void cardOpensItsPickList(const QString &name)
    {
        add(name, modal(QStringLiteral("FrmOtoToolGrid")), [this]() {
            // Remembered here for the steps after it: pickFromList() needs it to know the pick
            // list from the card, and the saving steps need it to see the card go.
            card_ = acting_;
            note(QStringLiteral("title"), acting_->windowTitle());
            QPushButton *ok = acting_->findChild<QPushButton *>(QStringLiteral("Kmt1"));
            // A missing button reads "0" just as a disabled one does. The note is taken before
            // anything is entered, so it shows the state an empty card starts with.
            note(QStringLiteral("tamam"), ok && ok->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
            activate(acting_);
            // F8 goes to the line that has the focus, so the code's line is clicked first.
            clickCardCell(acting_, QStringLiteral("Kodu"));
            keyHere(Qt::Key_F8);
        });
    }
    // The pick list a card's F8 opened over it: the row of `code` clicked and
    // confirmed with Enter.
    void pickFromList(const QString &name, const QString &code)
    {
        // Works only after cardOpensItsPickList() has set card_. While the card is still on top
        // shown_ equals card_ and the step waits; once another FrmOtoToolGrid window is in front,
        // that is the list.
        add(name, [this]() { return modal(QStringLiteral("FrmOtoToolGrid"))() && shown_ != card_; }, [this, code]() {
            note(QStringLiteral("title"), acting_->windowTitle());
            QTableView *t = tableIn(acting_);
            expect(t, QStringLiteral("seçim listesi yok"));
            clickRow(t, QStringLiteral("Kodu"), code);
            // Enter takes the current row, which clickRow() has just confirmed to be the wanted
            // one.
            keyHere(Qt::Key_Return);
        });
    }
    // Clicks the row whose cell under `header` shows `text`.
    void clickRow(QTableView *t, const QString &header, const QString &text)
    {
        // The column is found by its heading, so the walk does not depend on the order of the
        // columns.
        const int c = columnOf(t, header);
        expect(c >= 0, QStringLiteral("'%1' sütunu yok").arg(header));
        // Whole cell texts are compared, so "M01" does not match "M010". With duplicates the
        // topmost row wins, and an empty table goes straight to the failure after the loop.
        for (int r = 0; r < t->model()->rowCount(); ++r)
            if (t->model()->index(r, c).data().toString() == text) {
                const QModelIndex ix = t->model()->index(r, c);
                // Must come before visualRect(): a row outside the visible part has no place in
                // the viewport that a click could hit.
                t->scrollTo(ix);
                // Sent to the viewport because that is the widget on which the table receives
                // mouse events and to which visualRect() refers.
                QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualRect(ix).center());
                QApplication::processEvents();
                // Makes sure the click landed. The callers follow with Enter, Space or a delete
                // key, all of which act on the current row, so a miss must not pass unnoticed.
                expect(t->currentIndex().row() == r, QStringLiteral("'%1' seçilemedi").arg(text));
                return;
            }
        fail(QStringLiteral("listede '%1' yok").arg(text));
    }
    // Where the card shows a field's value, in the card's coordinates.
    QPoint cardCell(QWidget *card, const QString &field)
    {
        QRect r;
        // The card is asked by method name, so no card header is needed here. The direct call
        // fills r before isEmpty() is evaluated. A card without the method and a field that is not
        // on view both end in the same failure, since r starts out empty.
        expect(QMetaObject::invokeMethod(card, "cardCellRect", Qt::DirectConnection, Q_RETURN_ARG(QRect, r), Q_ARG(QString, field)) &&
                   !r.isEmpty(),
               QStringLiteral("kartta '%1' görünmüyor").arg(field));
        return r.center();
    }
    void clickCardCell(QWidget *card, const QString &field) { clickAt(card, cardCell(card, field)); }
    // A tick box of the card: its line clicked, then Space.
    void tickCardCell(QWidget *card, const QString &field)
    {
        clickCardCell(card, field);
        keyHere(Qt::Key_Space);
        // Records that the key was pressed; the box's state is not read back.
        note(field, QStringLiteral("1"));
    }
    // Types into the card's cell of `field` as a person does.
    void typeCardCell(QWidget *card, const QString &field, const QString &text)
    {
        // The place is asked for anew for every cell, as the card may have scrolled or rearranged
        // its lines since the last one. If the field is the card's last line, the card may be
        // closed when this call returns.
        typeOverAt(card, cardCell(card, field), text, field);
        // Notes the text that was typed, not what the card made of it, and so does not need the
        // card any more. Where the card's own value matters, the steps use askText().
        note(field, text);
    }
    // The card now being filled in. As a QPointer it falls back to null when the widget is
    // destroyed, which the saving steps wait for. Hiding the card is not enough for that, and a
    // step that opens a card without setting this makes the next wait pass too early.
    QPointer<QWidget> card_;

    // M001's March VAT through its four stages: "Vergi Takip" by Ctrl+V,
    // GIB-0015 and March picked with keys; each stage's card opened by Enter
    // on the row and typed; then the collection cancelled from "Yapılacak
    // Tahsilat" with "Tümü". After each step the obligation, the current
    // account, the cash and the log as the files hold them.
    void vergiTakip()
    {
        add(QStringLiteral("vergi_takip_ana"), mainIdle(), [this]() {
            activate(acting_);
            keyHere(Qt::Key_V, Qt::ControlModifier);
        });
        add(QStringLiteral("vergi_takip_secimi"), modal(QStringLiteral("FrmOtoKayit")), [this]() {
            note(QStringLiteral("title"), acting_->windowTitle());
            QTableView *t = tableIn(acting_);
            expect(t, QStringLiteral("vergi türleri listesi yok"));
            clickRow(t, QStringLiteral("Kodu"), QStringLiteral("GIB-0015"));
            // The click leaves the focus in the list of tax types. Right changes to the months,
            // Home goes to the first, and two Downs lead from 1 over 2 to 3, March. Without Home
            // the result would depend on the month the window starts with.
            keyHere(Qt::Key_Right);  // to the month list
            keyHere(Qt::Key_Home);
            keyHere(Qt::Key_Down);
            keyHere(Qt::Key_Down);
            keyHere(Qt::Key_Return);
        });
        // One visit to the tracking window between two cards. It waits for the last card to be
        // gone, notes the rows and the files as that card left them, and only then runs `before`,
        // which sets off what comes next. The name and the notes of a stage thus belong to the
        // card filled in ahead of it.
        const auto stage = [this](const QString &name, const std::function<void(QWidget *)> &before) {
            // `before` is copied into the step, as the function that queued it has long returned
            // when it is called.
            add(name, [this]() { return !card_ && modal(QStringLiteral("FrmOtoVrgIslem"))(); }, [this, before]() {
                QWidget *w = acting_;
                note(QStringLiteral("title"), w->windowTitle());
                note(QStringLiteral("rows"), gridColumn(w, QString()).join(u';'));
                noteOffice();
                activate(w);
                before(w);
            });
        };
        // Fills one stage's card from a list of fields and texts, in the order given. The card's
        // last line, if it is among them, has to be the last pair, because Enter there accepts the
        // card.
        const auto card = [this](const QString &name, const QList<QPair<QString, QString>> &cells) {
            add(name, modal(QStringLiteral("FrmOtoToolGrid")), [this, cells]() {
                card_ = acting_;
                note(QStringLiteral("title"), acting_->windowTitle());
                activate(acting_);
                // Guards the rest of the step: when the last Enter closes and destroys the card,
                // this turns null and the click on "Tamam" is skipped.
                QPointer<QWidget> shown = acting_;
                for (const auto &c : cells) {
                    // The total is read before the last cell is typed, as the card may be gone
                    // afterwards. In "beyan_karti" that is after 5000 but before the 21,45 of
                    // stamp duty; with a single cell it is the total the card opened with.
                    if (c == cells.back())
                        note(QStringLiteral("toplam"), askText(shown, "cardCellText", QStringLiteral("Toplam")));
                    typeCardCell(shown, c.first, c.second);
                }
                // Enter in the last line pressed OK already.
                if (shown && shown->isVisible())
                    click(shown, QStringLiteral("Tamam"));
            });
        };
        // Opens the card of the stage on view: makes M001's row current and presses Enter on it.
        // The caller selects the stage in the task panel first, where it is not the one already
        // showing.
        const auto enterOn = [this](QWidget *w) {
            QTableView *t = tableIn(w);
            expect(t, QStringLiteral("vergi takip tablosu yok"));
            clickRow(t, QStringLiteral("Mükellef Kodu"), QStringLiteral("M001"));
            keyHere(Qt::Key_Return);
        };
        stage(QStringLiteral("vergi_takip"), [enterOn](QWidget *w) { enterOn(w); });
        card(QStringLiteral("beyan_karti"), {{QStringLiteral("Tutar"), QStringLiteral("5000")},
                                             {QStringLiteral("1047 - Damga Vergisi"), QStringLiteral("21,45")}});
        stage(QStringLiteral("beyan_yazildi"), [this, enterOn](QWidget *w) {
            // From here on each stage picks the panel item that lists the work now open, then
            // opens M001's row there. The accrual card comes next.
            clickPanel(w, QStringLiteral("Islem_Ver"));
            enterOn(w);
        });
        card(QStringLiteral("tahakkuk_karti"), {{QStringLiteral("Tarih"), QStringLiteral("25.03.2024")},
                                                {QStringLiteral("No"), QStringLiteral("TH-3")}});
        stage(QStringLiteral("tahakkuk_yazildi"), [this, enterOn](QWidget *w) {
            // The key resembles the stage just written, but the card it leads to is the next one,
            // the collection. The keys name the list to work from, so they must not be swapped to
            // match the step names.
            clickPanel(w, QStringLiteral("Islem_Tah"));
            enterOn(w);
        });
        card(QStringLiteral("tahsilat_karti"), {{QStringLiteral("Tarih"), QStringLiteral("22.03.2024")}});
        stage(QStringLiteral("tahsilat_yazildi"), [this, enterOn](QWidget *w) {
            clickPanel(w, QStringLiteral("Islem_Ode"));
            enterOn(w);
        });
        card(QStringLiteral("odeme_karti"), {{QStringLiteral("Tarih"), QStringLiteral("26.03.2024")}});
        // Goes back to the collection list and opens no card, because the cancelling below is done
        // from the menu.
        stage(QStringLiteral("odeme_yazildi"), [this](QWidget *w) { clickPanel(w, QStringLiteral("Islem_Tah")); });
        // M001's collection is already entered, so the list is switched to "Tümü" before the next
        // step looks for its row.
        menuSteps(QStringLiteral("tumu"), QStringLiteral("FrmOtoVrgIslem"),
                  {QStringLiteral("İşlem"), QStringLiteral("Tümü ( Yapılacak Tahsilat )")});
        add(QStringLiteral("tumu_acik"), modal(QStringLiteral("FrmOtoVrgIslem")), [this]() {
            note(QStringLiteral("rows"), gridColumn(acting_, QString()).join(u';'));
            QTableView *t = tableIn(acting_);
            expect(t, QStringLiteral("vergi takip tablosu yok"));
            // The menu path below runs through an entry bearing this client's title, so the row
            // has to be current before the menu is opened.
            clickRow(t, QStringLiteral("Mükellef Kodu"), QStringLiteral("M001"));
        });
        menuSteps(QStringLiteral("iptal"), QStringLiteral("FrmOtoVrgIslem"),
                  {QStringLiteral("İşlem"), QStringLiteral("DEMİR İNŞAAT LTD. ŞTİ."), QStringLiteral("İşlem İptal")});
        add(QStringLiteral("iptal_sorusu"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Evet"));
        });
        // The stage notes the files once more, now after the cancelling, to be set against
        // "odeme_yazildi". Escape then closes the window.
        stage(QStringLiteral("iptal_edildi"), [this](QWidget *) { keyHere(Qt::Key_Escape); });
    }
    // A petition designed and printed: "Dilekçe Dizaynı" from the menu, a
    // text typed into the editor, "Alanlar" › "Diğer Bilgiler" › "Vergi
    // Dairesi Adı" inserted at the caret, Ctrl+K with a typed name; closed,
    // the "Dilekçeler" group shows it; its item opened, two clients ticked
    // with Space, "Dilekçe Hazırla" by Ctrl+H; the preview's pages noted.
    void dilekceler()
    {
        // Used in three places that must agree: typed into the name box, and as part of the key
        // under which the task panel knows the petition, "KulRpr_Walk Dilekcesi.rtf".
        const QString name = QStringLiteral("Walk Dilekcesi");
        add(QStringLiteral("dilekce_ana"), mainIdle(), []() {});
        menuSteps(QStringLiteral("dilekce"), QStringLiteral("FrmOto_Ana"), {QStringLiteral("Dilekçeler"), QStringLiteral("Dilekçe Dizaynı")});
        add(QStringLiteral("dilekce_dizayn"), modal(QStringLiteral("FrmOtoDilekce")), [this]() {
            QWidget *w = acting_;
            note(QStringLiteral("title"), w->windowTitle());
            auto *edit = w->findChild<QTextEdit *>();
            expect(edit, QStringLiteral("dilekçe düzenleyicisi yok"));
            activate(w);
            // A text edit takes its mouse events on the viewport, and the click gives it the caret
            // at which the typed text and then the field are inserted. The trailing space keeps
            // the field apart from the word.
            clickAt(edit->viewport());
            typeHere(QStringLiteral("Sayin "));
            keyHere(Qt::Key_Alt);
        });
        // One step for each level, because a submenu's items can be found only after its parent
        // has opened it.
        for (const char *item : {"İşlem", "Alanlar", "Diğer Bilgiler", "Vergi Dairesi Adı"})
            menuItemStep(QStringLiteral("dilekce_alan_") + QString::fromUtf8(item), QString::fromUtf8(item));
        add(QStringLiteral("dilekce_kaydet"),
            [this]() {
                if (!modal(QStringLiteral("FrmOtoDilekce"))())
                    return false;
                // An open menu is a popup and not a modal window, so modal() is already true while
                // one is still showing. Ctrl+K sent then would go to the menu and not to the
                // editor, hence the wait for the last one to close.
                for (QWidget *t : QApplication::topLevelWidgets())
                    if (qobject_cast<QMenu *>(t) && t->isVisible())
                        return false;
                return true;
            },
            [this]() {
                auto *edit = acting_->findChild<QTextEdit *>();
                note(QStringLiteral("text"), edit ? edit->toPlainText() : QString());
                shot(acting_, QStringLiteral("FrmOtoDilekce-dizayn"));
                activate(acting_);
                keyHere(Qt::Key_K, Qt::ControlModifier);
            });
        add(QStringLiteral("dilekce_adi"), showing(QStringLiteral("FrmWQInputBox")), [this, name]() {
            activate(acting_);
            answerInputBox(acting_, name);
        });
        add(QStringLiteral("dilekce_kaydedildi"),
            [this]() {
                // Sets shown_ by hand, since top() only returns the window. The name box must be
                // gone and no message up, or the Escape meant for the designer would go to the
                // wrong window.
                shown_ = top(QStringLiteral("FrmOtoDilekce"));
                return shown_ && !top(QStringLiteral("FrmWQInputBox")) && !messageBox();
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
        add(QStringLiteral("dilekce_listede"), mainIdle(), [this, name]() {
            // The panel knows a saved petition by a prefix, its name and the file ending, not by
            // its caption; the caption is noted from the same key.
            const QString key = QStringLiteral("KulRpr_") + name + QStringLiteral(".rtf");
            note(QStringLiteral("item"), askText(acting_, "panelCaption", key));
            QWidget *item = askWidget(acting_, "panelWidget", key);
            expect(item, QStringLiteral("dilekçe görev panelinde yok"));
            // A folded group hides its items, and a click on a hidden widget would not be what a
            // person can do. The group's heading is found by its visible text, with the markup
            // taken off, and clicked once to unfold it. A group that is open already is left
            // alone, as another click would fold it.
            if (!item->isVisible())
                for (QLabel *l : acting_->findChildren<QLabel *>())
                    if (l->isVisible() && plain(l->text()).trimmed() == QStringLiteral("Dilekçeler")) {
                        QTest::mouseClick(l, Qt::LeftButton, Qt::NoModifier, l->rect().center());
                        break;
                    }
            // Lets the click's effects take place before visibility is tested again.
            QApplication::processEvents();
            expect(item->isVisible(), QStringLiteral("dilekçe görünmüyor"));
            QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
        });
        // The designer, this window and the notary form below all go by FrmOtoDilekce. It is the
        // order of the steps that decides which is meant, so each must be closed before the next
        // is opened; the noted title shows which one came.
        add(QStringLiteral("dilekce_yazdir"), modal(QStringLiteral("FrmOtoDilekce")), [this]() {
            QWidget *w = acting_;
            note(QStringLiteral("title"), w->windowTitle());
            QTableView *t = tableIn(w, QStringLiteral("GridMuk"));
            expect(t, QStringLiteral("mükellef listesi yok"));
            activate(w);
            for (const char *code : {"M001", "M003"}) {
                // Clicking the code column for each client brings the cursor back to a known
                // column. Left then reaches the neighbouring one, where Space ticks the row;
                // without the click the second client's Left would start one column too far over.
                clickRow(t, QStringLiteral("Kodu"), QString::fromUtf8(code));
                keyHere(Qt::Key_Left);
                keyHere(Qt::Key_Space);
            }
            shot(w, QStringLiteral("FrmOtoDilekce-yazdir"));
            keyHere(Qt::Key_H, Qt::ControlModifier);
        });
        add(QStringLiteral("dilekce_onizleme"), showing(QStringLiteral("FrmWQOnIzle")), [this]() {
            auto *status = acting_->findChild<QLabel *>(QStringLiteral("LblStatus"));
            // A preview without the label gives an empty note and no failure.
            note(QStringLiteral("pages"), status ? status->text() : QString());
            shot(acting_, QStringLiteral("Oto_Dilekce"));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        escapeWhen(QStringLiteral("dilekce_kapat"), QStringLiteral("FrmOtoDilekce"), QStringLiteral("FrmWQOnIzle"));
        // The notary records: "Noter Bilgileri" › "Ekle" from the menu, the
        // notary's cells typed into its card, OK; a client ticked with
        // Space and "Rapor Hazırla" by Ctrl+H to the forms' preview.
        add(QStringLiteral("noter_ana"), mainIdle(), []() {});
        menuSteps(QStringLiteral("noter"), QStringLiteral("FrmOto_Ana"), {QStringLiteral("Raporlar"), QStringLiteral("Noter Form Dökümü (D.Tasdik)")});
        add(QStringLiteral("noter_pencere"), modal(QStringLiteral("FrmOtoDilekce")), [this]() {
            note(QStringLiteral("title"), acting_->windowTitle());
            QTableView *t = tableIn(acting_, QStringLiteral("GridNoter"));
            // Taken before the new notary is added; "noter_kaydedildi" lists the notaries
            // afterwards. As above, -1 means that there is no such table.
            note(QStringLiteral("rows"), QString::number(t ? t->model()->rowCount() : -1));
            activate(acting_);
            keyHere(Qt::Key_Alt);
        });
        for (const char *item : {"İşlem", "Noter Bilgileri", "Ekle"})
            menuItemStep(QStringLiteral("noter_menu_") + QString::fromUtf8(item), QString::fromUtf8(item));
        add(QStringLiteral("noter_karti"), modal(QStringLiteral("FrmOtoToolGrid")), [this]() {
            QWidget *card = acting_;
            card_ = card;
            note(QStringLiteral("title"), card->windowTitle());
            QPushButton *ok = card->findChild<QPushButton *>(QStringLiteral("Kmt1"));
            note(QStringLiteral("tamam"), ok && ok->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
            activate(card);
            // `card` is a plain pointer and is still used for "Tamam" below, so neither of these
            // cells may be the card's last line, where Enter would accept and close it.
            typeCardCell(card, QStringLiteral("Noterlik"), QStringLiteral("ŞİŞLİ 7. NOTERLİĞİ"));
            typeCardCell(card, QStringLiteral("Noter"), QStringLiteral("ALİ VELİ"));
            click(card, QStringLiteral("Tamam"));
        });
        // The list with the notaries is part of the form itself, so the wait is for FrmOtoDilekce
        // and not for FrmOtoKayit as with the main window's records.
        add(QStringLiteral("noter_kaydedildi"), [this]() { return !card_ && modal(QStringLiteral("FrmOtoDilekce"))(); }, [this]() {
            QWidget *w = acting_;
            note(QStringLiteral("notaries"), gridColumn(w, QStringLiteral("GridNoter")).join(u';'));
            QTableView *t = tableIn(w, QStringLiteral("GridMuk"));
            expect(t, QStringLiteral("mükellef listesi yok"));
            activate(w);
            clickRow(t, QStringLiteral("Kodu"), QStringLiteral("M002"));
            keyHere(Qt::Key_Left);
            keyHere(Qt::Key_Space);
            shot(w, QStringLiteral("FrmOtoDilekce-noter"));
            keyHere(Qt::Key_H, Qt::ControlModifier);
        });
        add(QStringLiteral("noter_onizleme"), showing(QStringLiteral("FrmWQOnIzle")), [this]() {
            auto *status = acting_->findChild<QLabel *>(QStringLiteral("LblStatus"));
            note(QStringLiteral("pages"), status ? status->text() : QString());
            shot(acting_, QStringLiteral("Oto_NoterForm"));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        escapeWhen(QStringLiteral("noter_kapat"), QStringLiteral("FrmOtoDilekce"), QStringLiteral("FrmWQOnIzle"));
        // Page numbers 1 to 3: "Servis" › "Sayfa Numaralama", the last
        // number typed into its box, the print dialog's PDF queue.
        add(QStringLiteral("sayfa_no_ana"), mainIdle(), []() {});
        menuSteps(QStringLiteral("sayfa_no"), QStringLiteral("FrmOto_Ana"), {QStringLiteral("Servis"), QStringLiteral("Sayfa Numaralama")});
        add(QStringLiteral("sayfa_no_kutusu"), showing(QStringLiteral("FrmWQInputBox")), [this]() {
            // A QPointer, because Enter below can close the box and destroy it before the step has
            // ended.
            QPointer<QWidget> w = acting_.data();
            note(QStringLiteral("title"), w->windowTitle());
            activate(w);
            // Steps down to the last number's box. The focus moves with every press, so focusOf()
            // is asked each time and its answer is not kept.
            for (int i = 0; i < 4; ++i)
                keyTo(focusOf(w), Qt::Key_Down);
            typeText(focusOf(w), QStringLiteral("3"));
            keyTo(focusOf(w), Qt::Key_Return);
            QApplication::processEvents();
            // If Enter has already closed and destroyed the box, w is null and no button is looked
            // for. Otherwise "TAMAM" is pressed with the mouse.
            if (QPushButton *ok = w ? button(w, QStringLiteral("TAMAM")) : nullptr)
                QTest::mouseClick(ok, Qt::LeftButton);
        });
        add(QStringLiteral("sayfa_no_yazici"), showing(QStringLiteral("frmPrinters")), [this]() {
            auto *printers = acting_->findChild<QComboBox *>(QStringLiteral("cmbPrinter"));
            expect(printers, QStringLiteral("yazıcı listesi yok"));
            activate(acting_);
            // Home goes to the first printer and each Down one further, until the text reads
            // "PDF". With three printers at most four keys are sent, so a list without that entry
            // ends the loop as well; if "PDF" is chosen already, none is sent. The note keeps the
            // name the loop stopped on.
            for (int i = 0; i < printers->count() + 1 && printers->currentText() != QLatin1String("PDF"); ++i)
                keyTo(printers, i == 0 ? Qt::Key_Home : Qt::Key_Down);
            note(QStringLiteral("printer"), printers->currentText());
            click(acting_, QStringLiteral("TAMAM"));
        });
        // Only waits: the next stretch must not begin while the print dialog is still closing over
        // the main window.
        add(QStringLiteral("sayfa_no_yazildi"), [this]() { return mainIdle()() && !top(QStringLiteral("frmPrinters")); }, []() {});
    }
    // A stage item of the window's task panel clicked.
    void clickPanel(QWidget *w, const QString &key)
    {
        QWidget *item = askWidget(w, "panelWidget", key);
        expect(item, QStringLiteral("'%1' görev öğesi yok").arg(key));
        clickAt(item);
    }
    // The office's files as they stand (SQLite roads only): M001's March VAT
    // obligation, the current account's and the cash's March movements of
    // M001, the log's rows.
    void noteOffice()
    {
        const QString dir = env("QUXOR_WALK_OFFICE_DIR");
        if (dir.isEmpty())
            return;
        // Runs one query on one file and returns its rows as text, cells joined with "|" and rows
        // with ";", for example "1|2;3|4". A file that cannot be opened gives an empty text.
        const auto rows = [&dir](const QString &file, const QString &sql) {
            QString out;
            {
                // The inner block exists for this object and the query: both must be destroyed
                // before removeDatabase(), otherwise Qt warns that the connection is still in use.
                // The fixed connection name can be taken again by the next call only because it is
                // removed each time.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("walkoffice"));
                // Directory and file name are joined as they are, so the variable's value has to
                // end with a path separator.
                db.setDatabaseName(dir + file);
                // The walk only looks at the office's files. Read-only also means that a missing
                // file fails to open, where SQLite would otherwise create an empty one.
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                if (db.open()) {
                    const QVariant h = db.driver()->handle();
                    // A collation belongs to one SQLite connection, so it is registered again at
                    // every opening. Without it a query that compares a column declared with TR_CI
                    // ends in an error. The type name is checked before the cast, as the handle
                    // comes as an untyped variant.
                    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
                        if (sqlite3 *handle = *static_cast<sqlite3 *const *>(h.data()))
                            sqlite3_create_collation(handle, "TR_CI", SQLITE_UTF8, nullptr, &caseless);
                    QSqlQuery q(db);
                    QStringList lines;
                    if (q.exec(sql)) {
                        while (q.next()) {
                            QStringList cells;
                            for (int i = 0; i < q.record().count(); ++i)
                                cells << q.value(i).toString();
                            lines << cells.join(u'|');
                        }
                        out = lines.join(u';');
                    } else {
                        // A failed query leaves its error text in the note, so it does not look
                        // like a query that found no rows.
                        out = q.lastError().text();
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("walkoffice"));
            return out;
        };
        note(QStringLiteral("vh"), rows(QStringLiteral("2024vergioto.wdb"),
                                        QStringLiteral("SELECT ISBeyan, [Beyan Tutar], [Beyan Tutar 1047], ISTahakkuk, [Tahakkuk No], "
                                                       "ISTahsilat, [Tahsilat Tutar], [Tahsilat Tutar 1047], [Tahsilat Cari Karşılık Id], "
                                                       "[Tahsilat Cari Hareket Id], [ISÖdeme], [Ödeme Cari Karşılık Id], "
                                                       "[Ödeme Cari Hareket Id] FROM Vergi_Hareketleri WHERE [Mükellef Kodu] = 'M001' "
                                                       "AND [Vergi Kodu] = 'GIB-0015' AND Ay = 3")));
        // The end is exclusive: 45352 up to but not including 45383 is 31 days, the whole of
        // March, with any time of day on the 31st still inside. The sort by RowID gives the rows a
        // fixed order, which SQL does not promise without one.
        const QString march = QStringLiteral(" WHERE [Mükellef Kodu] = 'M001' AND Tarih >= 45352 AND Tarih < 45383 ORDER BY RowID");
        note(QStringLiteral("cari"), rows(QStringLiteral("2024carioto.wdb"),
                                          QStringLiteral("SELECT Tipi, BA, Tutar, [Karşılık], Otomatik, KasaRowId <> 0 FROM Cari_Hareket") + march));
        note(QStringLiteral("kasa"), rows(QStringLiteral("2024carioto.wdb"), QStringLiteral("SELECT BA, Tutar FROM Kasa_Hareket") + march));
        // Two counts in one row, such as "6|2", so a stage's effect on each log shows as the
        // difference from the stage before.
        note(QStringLiteral("log"), rows(QStringLiteral("2024logoto.wdb"),
                                         QStringLiteral("SELECT (SELECT COUNT(*) FROM Cari_Hareket_Log), (SELECT COUNT(*) FROM Kasa_Hareket_Log)")));
    }
    // A key's menu and panel state, as "menu/panel".
    static QString enabled(QWidget *w, const QString &key)
    {
        // Both start as false, so a window that lacks one of the methods reads 0 for it. A key on
        // in the menu and off in the panel gives "1/0".
        bool menu = false, panel = false;
        QMetaObject::invokeMethod(w, "menuEnabled", Qt::DirectConnection, Q_RETURN_ARG(bool, menu), Q_ARG(QString, key));
        QMetaObject::invokeMethod(w, "panelEnabled", Qt::DirectConnection, Q_RETURN_ARG(bool, panel), Q_ARG(QString, key));
        return QStringLiteral("%1/%2").arg(menu ? 1 : 0).arg(panel ? 1 : 0);
    }
};

// Defined at namespace scope, so the factory is handed over before main() runs. It answers to
// "otomasyon" and returns null for other names. Nothing here keeps the new object, so it is the
// caller's to hold.
const WalkRoads otoRoads([](const QString &road) -> WalkEngine * {
    return road == QLatin1String("otomasyon") ? new OtoRoads(road) : nullptr;
});

}  // namespace
}  // namespace walk
