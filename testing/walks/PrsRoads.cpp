// The payroll module's walk: from the launcher into "Personel", an employer
// and month of the demo office chosen in the employer list, the main window
// with the employer in its status bar, the switch to the other employer from
// the timesheet window and its second timesheets, the general parameters
// (a range added, its card and a tax bracket typed, its exemption table
// built), the task panel's "İşveren Kayıt İşlemleri", and out through the
// launcher.
#include "WalkEngine.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTabWidget>

#include <unistd.h>

namespace walk {
namespace {

// The constructor only queues steps with add(): a name, a ready test and an action. The tests put
// the window they found into shown_; the actions work on acting_. The helper methods queue steps
// as well, so the order of their calls is the order of the walk, and a helper has to leave the
// screen in the state the next one waits for. The class is also the base of PrsCardRoad, which
// borrows chooseEmployer(), mainIdle() and the members below.
class PrsRoads : public WalkEngine
{
public:
    // With mainRoad false the constructor queues nothing. A derived road needs that, because this
    // constructor runs before its own body and would otherwise put the whole main walk in front of
    // the derived steps.
    explicit PrsRoads(const QString &road, bool mainRoad = true)
    {
        (void)road;
        if (!mainRoad)
            return;
        typedSignIn();
        // Module entry is timed as the ledger's: the click to the painted
        // employer list, the chosen employer to the painted main window.
        add(QStringLiteral("ana_pencere"), showing(QStringLiteral("FrmWQ_Ana")), [this]() {
            activate(acting_);
            // The clock starts before the click, so the time the launcher needs to react counts
            // too. chooseEmployer() reads it when the list is up, then starts it again for the
            // main window, and the step "personel" reads that second time.
            entryClock_.start(QStringLiteral("FrmQxrMukListe"));
            clickShownTreeItem(acting_, QStringLiteral("Personel Takip"));
        });
        // Both employers are read while the steps are being queued and are captured by value
        // below, since the actions run after this constructor has returned and its locals are
        // gone.
        const QString first = env("QUXOR_WALK_EMPLOYER");
        const QString second = env("QUXOR_WALK_EMPLOYER_2");
        chooseEmployer(QStringLiteral("isveren_listesi"), first, QStringLiteral("Mart"));
        // This step is the check that the choice in the list took effect: the status bar has to
        // begin with the chosen employer and to name the month clicked there.
        add(QStringLiteral("personel"), mainIdle(), [this, first]() {
            note(QStringLiteral("entry_main_ms"), QString::number(entryClock_.ms()));
            const QString status = statusOf(acting_);
            note(QStringLiteral("status"), status);
            expect(status.startsWith(first), QStringLiteral("durum çubuğunda işveren yok: ") + status);
            expect(status.contains(QStringLiteral("Mart")), QStringLiteral("durum çubuğunda ay yok: ") + status);
            // The panel groups are only noted. A group that is absent shortens the note and does
            // not fail the step here.
            note(QStringLiteral("groups"), panelGroups(acting_));
            activate(acting_);
            keyHere(Qt::Key_F3, Qt::ShiftModifier);  // "Puantaj İşlemleri"
        });
        // The timesheet window lists the employer's employees of March; Ctrl+2
        // switches to the second timesheets, Esc goes back.
        add(QStringLiteral("puantaj"), showing(QStringLiteral("FrmPrsPuantaj")), [this]() {
            QTableView *list = tableIn(acting_, QStringLiteral("GridEX1"));
            expect(list, QStringLiteral("puantaj listesi yok"));
            // columnOf() answers with a negative number for a column that is not there, hence the
            // test before the number is used as a model index.
            const int kodu = columnOf(list, QStringLiteral("Kodu"));
            expect(kodu >= 0, QStringLiteral("puantaj listesinde Kodu sütunu yok"));
            QStringList codes;
            // The codes are read from the model and not from the painted rows, so employees
            // scrolled out of sight are in the note as well.
            for (int r = 0; r < list->model()->rowCount(); ++r)
                codes << list->model()->index(r, kodu).data().toString();
            note(QStringLiteral("rows"), codes.join(u';'));
            expect(!codes.isEmpty(), QStringLiteral("puantaj listesi boş"));
            // The number in the title is the only sign of which timesheet set is loaded. It is
            // checked to be 1 here so that the change to 2 in the next step proves that Ctrl+2
            // worked.
            expect(acting_->windowTitle().contains(QStringLiteral("puantaj no : 1")),
                   QStringLiteral("başlıkta puantaj no yok: ") + acting_->windowTitle());
            activate(acting_);
            keyHere(Qt::Key_2, Qt::ControlModifier);
        });
        add(QStringLiteral("puantaj_no_2"),
            [this]() {
                // The window stays the same one through the switch, so waiting for it to show
                // would be met at once, before the second set is loaded. The test therefore asks
                // for the new title.
                shown_ = top(QStringLiteral("FrmPrsPuantaj"));
                return shown_ && shown_->windowTitle().contains(QStringLiteral("puantaj no : 2"));
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
        add(QStringLiteral("personel_geri"), mainIdle(), [this]() {
            activate(acting_);
            // This opens the register window that the first step of registerSteps() waits for.
            clickCaption(acting_, QStringLiteral("Ücret Bordrosu (İşveren)"));
        });
        // These three calls are chained: registerSteps() ends by clicking the command that opens
        // the PDF window, which pdfBrowserSteps() waits for first. sickLeavePaperSteps() starts
        // from the idle main window again, so it has to come after the PDF window is closed.
        registerSteps();
        pdfBrowserSteps();
        sickLeavePaperSteps();
        add(QStringLiteral("personel_ortalama"), mainIdle(), [this]() {
            activate(acting_);
            clickCaption(acting_, QStringLiteral("Yıl içinde çalışan sayısı"));
        });
        // The count of employees comes in a message box. Its text is noted before Return, because
        // the labels are gone once the box closes.
        add(QStringLiteral("ortalama_personel"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            shot(acting_, QStringLiteral("MsgBoxEX-ortalamaPersonel"));
            activate(acting_);
            keyHere(Qt::Key_Return);
        });
        add(QStringLiteral("personel_parametre"), mainIdle(), [this]() {
            activate(acting_);
            // The task panel's command, scrolled into sight as a person does.
            clickCaption(acting_, QStringLiteral("Genel Parametreler"));
        });
        // The general parameters: Ctrl+T adds a range after the latest, the
        // minimum wage and the floor typed into its card, a tax bracket
        // added, Ctrl+I builds its
        // exemption table, Esc closes and stores them.
        add(QStringLiteral("parametre"), showing(QStringLiteral("FrmPrsParametre")), [this]() {
            // The number of ranges before the new one is kept in ranges_ for the next step, which
            // waits for exactly one more. With 3 ranges now, that step goes on at 4.
            ranges_ = invokeInt(acting_, "rangeCount");
            note(QStringLiteral("ranges"), QString::number(ranges_));
            activate(acting_);
            keyHere(Qt::Key_T, Qt::ControlModifier);
        });
        add(QStringLiteral("parametre_kart"),
            [this]() {
                shown_ = top(QStringLiteral("FrmPrsParametre"));
                // Comparing with the remembered count keeps the step from typing into the card of
                // the old range while the new one is still being added.
                return shown_ && invokeInt(shown_, "rangeCount") == ranges_ + 1;
            },
            [this]() {
                activate(acting_);
                // The field names hold letters outside ASCII, so the plain literals are turned
                // into QString with fromUtf8(); the source has to stay UTF-8 encoded for the card
                // to find its fields.
                for (const char *field : {"Asgari Ücret", "SSK Taban"}) {
                    QRect r;
                    const QString f = QString::fromUtf8(field);
                    // The window is asked by method name for the place of a field, so the walk
                    // needs none of its headers. The direct connection makes the call return with
                    // r filled in. A window without such a method and a field without a visible
                    // place both end in the same message, because r starts out empty.
                    expect(QMetaObject::invokeMethod(acting_, "cardCellRect", Qt::DirectConnection, Q_RETURN_ARG(QRect, r),
                                                     Q_ARG(QString, f)) &&
                               !r.isEmpty(),
                           QStringLiteral("kartta '%1' yok").arg(f));
                    // The same wage goes into both fields, one after the other. The cell is looked
                    // up again on each pass of the loop instead of being worked out from the one
                    // before.
                    typeOverAt(acting_, r.center(), env("QUXOR_WALK_WAGE"), f);
                }
                // The copied brackets end with the open top, which takes no
                // new one: the top closed by a ceiling and left (Enter through
                // its rate) is stored, then the new line, starting where it
                // ends, is typed as the open top again.
                QTableView *brackets = tableIn(acting_, QStringLiteral("GridVrgDlm"));
                expect(brackets, QStringLiteral("vergi dilimi tablosu yok"));
                // This is the index of the open last bracket, not the count. With 5 brackets it is
                // 4; once that line is closed and left, the table has to hold 6 rows, which is top
                // + 2, and the fresh line is row 5, which is top + 1.
                const int top = brackets->model()->rowCount() - 1;
                // The ceiling has to be typed first: only a closed last bracket is followed by a
                // new line, and the rows typed below do not exist until then.
                typeCell(brackets, top, QStringLiteral("Tutar Tavan"), env("QUXOR_WALK_DILIM"));
                keyTo(brackets, Qt::Key_Return);
                expect(brackets->model()->rowCount() == top + 2, QStringLiteral("kapanan dilimden sonra yeni satır açılmadı"));
                // A ceiling of 0 marks the line as open at the top, and the rate then completes
                // it. Both go to row top + 1, whose presence was checked just above.
                typeCell(brackets, top + 1, QStringLiteral("Tutar Tavan"), QStringLiteral("0"));
                typeCell(brackets, top + 1, QStringLiteral("Oran (%)"), QStringLiteral("42"));
                note(QStringLiteral("dilimler"), QString::number(brackets->model()->rowCount()));
                // The exemption table is built from the card just typed, so this key has to come
                // last. Its result is awaited in the next step.
                keyHere(Qt::Key_I, Qt::ControlModifier);
            });
        add(QStringLiteral("parametre_istisna"),
            [this]() {
                shown_ = top(QStringLiteral("FrmPrsParametre"));
                // Greater than zero also turns away the -1 that invokeInt() gives when the call
                // fails, so the step goes on only with a table that has rows.
                return shown_ && invokeInt(shown_, "exemptionRows") > 0;
            },
            [this]() {
                note(QStringLiteral("rows"), QString::number(invokeInt(acting_, "exemptionRows")));
                shot(acting_, QStringLiteral("FrmPrsParametre"));
                activate(acting_);
                // Esc in the card stores it; from the set list it closes.
                auto *sets = acting_->findChild<QWidget *>(QStringLiteral("GridPrmAna"));
                expect(sets, QStringLiteral("parametre listesi yok"));
                // The click takes the focus out of the card and into the list of ranges. Without
                // it the single Esc below would be spent on the card and the window would stay
                // open.
                clickAt(sets);
                keyHere(Qt::Key_Escape);
            });
        // settingsSteps() opens and closes two windows from the main window and ends with Esc, so
        // the next step can wait for the main window to be idle again.
        settingsSteps();
        add(QStringLiteral("personel_isveren"), mainIdle(), [this]() {
            activate(acting_);
            // This command opens the employer list over the main window. employerCardSteps() works
            // on that list, and chooseEmployer() then uses it again, since closing the card leads
            // back to the list.
            clickCaption(acting_, QStringLiteral("İşveren Kayıt İşlemleri"));
        });
        employerCardSteps();
        // The step name differs from "isveren_listesi", so nothing is timed here, and the empty
        // month leaves the month list untouched.
        chooseEmployer(QStringLiteral("isveren_listesi_2"), second, QString());
        add(QStringLiteral("personel_2"), mainIdle(), [this, second]() {
            const QString status = statusOf(acting_);
            note(QStringLiteral("status"), status);
            // The status bar is the proof of the switch: it has to begin with the second employer
            // now, where the step "personel" asked for the first.
            expect(status.startsWith(second), QStringLiteral("işveren değişmedi: ") + status);
            activate(acting_);
            clickCaption(acting_, QStringLiteral("SGK E-Vizite İşlemleri"));
        });
        add(QStringLiteral("e_vizite"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            activate(acting_);
            keyHere(Qt::Key_Return);
        });
        add(QStringLiteral("personel_3"), mainIdle(), [this]() {
            // Esc at the main window leaves the module. The next step then waits for the launcher
            // and for the absence of everything the module had open.
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        // The module gone, so is the client it started.
        add(QStringLiteral("e_vizite_kapandi"),
            [this]() {
                // Four things have to hold together: the launcher is there, the module's main
                // window is gone, no modal window is left, and clientsRunning() counts 0. The
                // client is a process of its own and may end later than the windows, so the count
                // is taken again with each try of this test.
                shown_ = top(QStringLiteral("FrmWQ_Ana"));
                return shown_ && !top(QStringLiteral("FrmPrs_Ana")) && !QApplication::activeModalWidget() &&
                       clientsRunning() == 0;
            },
            [] {});
        // Queued last, because it leaves through the launcher and expects the module's main
        // window, named here, to be closed by the steps above.
        exitThroughLauncher(QStringLiteral("FrmPrs_Ana"));
    }

protected:
    // The month locks: "Puantaj Kilit İşlemleri", May's tick in "Kilit
    // (İşveren)" by Space from the focused row, Esc stores both; then "Diğer
    // Ek Ödeme Tanımları": the fifth definition switched on by Space, its name
    // typed and its social-security base turned by Space, Esc.
    void settingsSteps()
    {
        // Both halves of this helper start from mainIdle(), which holds the second command back
        // until the window opened by the first has closed.
        add(QStringLiteral("personel_kilit"), mainIdle(), [this]() {
            activate(acting_);
            clickCaption(acting_, QStringLiteral("Puantaj Kilit İşlemleri"));
        });
        // The window name FrmPrsToolGrid is shared: the lock lists, the extra payment definitions,
        // the timesheet card and the department card all come up under it. The grid looked up
        // inside tells which one is showing, so the check on it matters here.
        add(QStringLiteral("kilit"), showing(QStringLiteral("FrmPrsToolGrid")), [this]() {
            QTableView *own = tableIn(acting_, QStringLiteral("GridKilit2"));
            expect(own, QStringLiteral("'Kilit (İşveren)' listesi yok"));
            activate(acting_);
            // January's tick takes the focus (and locks January), Down to May, Space.
            const QModelIndex january = own->model()->index(0, 0);
            // visualRect() gives a place within the viewport, so the click goes to the viewport
            // and not to the table, whose own coordinates include the headers.
            clickAt(own->viewport(), own->visualRect(january).center());
            // The months are rows in calendar order from 0. Starting at January, row 0, four times
            // Down leads to row 4, May. The column stays the one that was clicked, so Space meets
            // May's tick.
            for (int i = 0; i < 4; ++i)
                keyTo(own, Qt::Key_Down);
            keyTo(own, Qt::Key_Space);
            shot(acting_, QStringLiteral("FrmPrsToolGrid-kilit"));
            keyTo(own, Qt::Key_Escape);
        });
        add(QStringLiteral("personel_ekodeme"), mainIdle(), [this]() {
            activate(acting_);
            clickCaption(acting_, QStringLiteral("Diğer Ek Ödeme Tanımları"));
        });
        add(QStringLiteral("ekodeme"), showing(QStringLiteral("FrmPrsToolGrid")), [this]() {
            QTableView *defs = tableIn(acting_, QStringLiteral("Grid_EkOdeme"));
            expect(defs, QStringLiteral("ek ödeme tanımları yok"));
            activate(acting_);
            // The columns are found by their headings, so a moved column does not break the step;
            // all three have to be there before one is used as an index.
            const int uygula = columnOf(defs, QStringLiteral("Uygula")), adi = columnOf(defs, QStringLiteral("Adı")),
                      ssk = columnOf(defs, QStringLiteral("SSK"));
            expect(uygula >= 0 && adi >= 0 && ssk >= 0, QStringLiteral("tanım sütunları yok"));
            // Row 4 is the fifth definition, counted from 0. The click puts the current cell on
            // its "Uygula" tick, which Space then turns.
            const QModelIndex on = defs->model()->index(4, uygula);
            clickAt(defs->viewport(), defs->visualRect(on).center());
            keyTo(defs, Qt::Key_Space);
            typeCell(defs, 4, QStringLiteral("Adı"), env("QUXOR_WALK_EKODEME"));
            // From the name to its social-security base, whose tick Space turns.
            if (defs->currentIndex().column() != ssk)
                keyTo(defs, Qt::Key_Right);
            // Noted as 1 when the cursor stands on the "SSK" column and 0 when not. It is written
            // before Space, to show which cell the key was meant for.
            note(QStringLiteral("column"), QString::number(defs->currentIndex().column() == ssk));
            keyTo(defs, Qt::Key_Space);
            shot(acting_, QStringLiteral("FrmPrsToolGrid-ekodeme"));
            keyTo(defs, Qt::Key_Down);
            keyTo(defs, Qt::Key_Escape);
        });
    }
    // The employer card from the employer list (Ctrl+G on the chosen
    // employer): the accident rate typed, the rest days' picker by F8,
    // Sunday toggled by Space, Enter; Esc stores the card.
    void employerCardSteps()
    {
        // The employer is clicked first, since Ctrl+G works on the chosen row. It is the same
        // employer the walk entered with; the second one is chosen only after the card is closed.
        add(QStringLiteral("isveren_listesi_kart"), showing(QStringLiteral("FrmQxrMukListe")), [this]() {
            activate(acting_);
            clickTaxpayerRow(acting_, env("QUXOR_WALK_EMPLOYER"));
            keyHere(Qt::Key_G, Qt::ControlModifier);
        });
        add(QStringLiteral("isveren_kart"), showing(QStringLiteral("FrmPrsMukUpdate")), [this]() {
            activate(acting_);
            // The rest days are noted before the picker opens and again in "isveren_kart_2" after
            // it has closed, so the two notes in the walk's record show what the toggled day
            // changed.
            QString days;
            (void)QMetaObject::invokeMethod(acting_, "tatilGunleri", Qt::DirectConnection, Q_RETURN_ARG(QString, days));
            note(QStringLiteral("days"), days);
            // The lookup is a lambda because two fields of this card need it. It hands back the
            // rectangle in the window's coordinates, after checking that it is not empty.
            const auto cell = [this](const QString &field) {
                QRect r;
                expect(QMetaObject::invokeMethod(acting_, "cardCellRect", Qt::DirectConnection, Q_RETURN_ARG(QRect, r),
                                                 Q_ARG(QString, field)) &&
                           !r.isEmpty(),
                       QStringLiteral("kartta '%1' yok").arg(field));
                return r;
            };
            typeOverAt(acting_, cell(QStringLiteral("İş Kazaları")).center(), env("QUXOR_WALK_KAZA"), QStringLiteral("İş Kazaları"));
            const QRect rest = cell(QStringLiteral("Haftasonu Tatil Günleri"));
            // The card is painted by some child widget, and a click has to reach that one.
            // childAt() finds the widget under the point and gives null when none is there;
            // mapFrom() then turns the window's point into that widget's own coordinates.
            QWidget *under = acting_->childAt(rest.center());
            expect(under, QStringLiteral("tatil günleri görünmüyor"));
            clickAt(under, under->mapFrom(acting_, rest.center()));
            shot(acting_, QStringLiteral("FrmPrsMukUpdate"));
            // F8 opens the picker for the field that has the focus, so the click on the rest days
            // has to come before it.
            keyHere(Qt::Key_F8);
        });
        add(QStringLiteral("tatil_gunleri"), showing(QStringLiteral("FrmPrsForms")), [this]() {
            QTableView *days = tableIn(acting_, QStringLiteral("TatilGunGrid"));
            expect(days, QStringLiteral("gün listesi yok"));
            activate(acting_);
            // The list gets the focus explicitly, and Space then acts on the row that is current
            // when the picker opens. No row is clicked here, so the walk relies on that starting
            // row.
            days->setFocus();
            keyTo(days, Qt::Key_Space);
            shot(acting_, QStringLiteral("FrmPrsForms-tatilgun"));
            keyTo(days, Qt::Key_Return);
        });
        add(QStringLiteral("isveren_kart_2"),
            [this]() {
                shown_ = top(QStringLiteral("FrmPrsMukUpdate"));
                // The card stays open under the picker the whole time, so finding it proves
                // nothing by itself. Only the missing picker shows that its choice has been taken
                // over.
                return shown_ && !top(QStringLiteral("FrmPrsForms"));
            },
            [this]() {
                QString days;
                (void)QMetaObject::invokeMethod(acting_, "tatilGunleri", Qt::DirectConnection, Q_RETURN_ARG(QString, days));
                note(QStringLiteral("days"), days);
                activate(acting_);
                // Esc closes the card and leads back to the employer list, which is the window
                // chooseEmployer() waits for next.
                keyHere(Qt::Key_Escape);
            });
    }
    // The employer's register of March: its rows noted, a header item ticked
    // with Space on the design page and stored by "Uygula", printed to PDF
    // through the preview (an empty one says it has nothing to print),
    // closed with Esc.
    void registerSteps()
    {
        // The steps here run on the register window from opening to closing. The last one queued
        // uses the main window again to open the PDF list for pdfBrowserSteps().
        add(QStringLiteral("bordro"), showing(QStringLiteral("FrmPrsBordro")), [this]() {
            note(QStringLiteral("title"), acting_->windowTitle());
            expectEq(acting_->windowTitle(), QStringLiteral("Ücret Bordrosu ( İşveren Bazlı )"), QStringLiteral("bordro başlığı"));
            QTableView *list = tableIn(acting_, QStringLiteral("GridEX1"));
            expect(list, QStringLiteral("bordro listesi yok"));
            note(QStringLiteral("rows"), QString::number(list ? list->model()->rowCount() : -1));
            activate(acting_);
            clickTab(acting_, QStringLiteral("Tasarım"));
            auto *left = acting_->findChild<QListWidget *>(QStringLiteral("GridEX_headerLeft"));
            expect(left && left->isVisible(), QStringLiteral("sayfa başı (sol) listesi yok"));
            // The item is searched by the key kept in its user data and not by its label, so a
            // different wording or place in the list does no harm. -1 stands for not found, which
            // is why 0, the first row, passes the check.
            int row = -1;
            for (int r = 0; left && r < left->count(); ++r)
                if (left->item(r)->data(Qt::UserRole).toString() == QLatin1String("vdaire"))
                    row = r;
            expect(row >= 0, QStringLiteral("'Vergi Dairesi' kalemi yok"));
            // The click makes the item current and gives the list the focus, so that Space turns
            // this item's tick.
            clickAt(left->viewport(), left->visualItemRect(left->item(row)).center());
            keyHere(Qt::Key_Space);
            // Space toggles, so the result depends on the state stored before. The state reached
            // is noted and not checked here.
            note(QStringLiteral("ticked"), left->item(row)->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
            // The design is stored before the tab is changed, and printing starts only back on the
            // register's page, so the print is made with the new header item.
            clickButton(acting_, QStringLiteral("Uygula"));
            clickTab(acting_, QStringLiteral("Bordro"));
            keyHere(Qt::Key_Y, Qt::ControlModifier);  // "Yazdır"
        });
        // A register without rows has nothing to print, and says so.
        if (env("QUXOR_WALK_BORDRO_ROWS").toInt() > 0) {
            // The choice is made once, while the steps are being queued, and not from the row
            // count seen on the screen. The variable has to agree with the data: "12" queues the
            // print steps, while "0", an unset variable or text that is no number gives 0 and
            // queues the step for the message.
            printSteps(QStringLiteral("bordro_yazdir"), env("QUXOR_WALK_BORDRO_PDF"));
        } else {
            add(QStringLiteral("bordro_yazdir_bos"), messageShowing(), [this]() {
                note(QStringLiteral("text"), plain(labels(acting_)));
                click(acting_, QStringLiteral("Tamam"));
            });
        }
        escapeWhen(QStringLiteral("bordro_kapat"), QStringLiteral("FrmPrsBordro"), QStringLiteral("FrmWQOnIzle"));
        add(QStringLiteral("personel_pdf"), mainIdle(), [this]() {
            activate(acting_);
            // The click opens the window that the first step of pdfBrowserSteps() waits for, so
            // the two helpers have to stay neighbours in the queue.
            clickCaption(acting_, QStringLiteral("SGK Onaylı Hizmet Listesi ve Tahakkuk İncele (PDF)"));
        });
    }
    // "Vizite Kağıdı (Personel)": the picker with its date, the date typed,
    // the first employee clicked, "Tamam"; the paper's preview shows, Esc.
    void sickLeavePaperSteps()
    {
        add(QStringLiteral("personel_vizite"), mainIdle(), [this]() {
            activate(acting_);
            clickCaption(acting_, QStringLiteral("Vizite Kağıdı (Personel)"));
        });
        add(QStringLiteral("vizite_secim"), showing(QStringLiteral("FrmPrsRaporTool")), [this]() {
            QWidget *box = acting_->findChild<QWidget *>(QStringLiteral("CtlTxtDate1"));
            // The date field is a composite: the named widget is only the frame, and the line edit
            // inside it takes the typing. The frame is tested first, because findChild() may not
            // be called on null.
            auto *date = box ? box->findChild<QLineEdit *>() : nullptr;
            expect(date && date->isVisible(), QStringLiteral("vizite tarihi alanı yok"));
            QTableView *list = tableIn(acting_);
            // An empty picker would leave no row 0 to click below, so the count is checked along
            // with the table.
            expect(list && list->model()->rowCount() > 0, QStringLiteral("vizite personel listesi boş"));
            activate(acting_);
            clickAt(date);
            // The field may already hold a date. With its whole text selected, the typed one
            // replaces it instead of being inserted into it.
            date->selectAll();
            typeText(date, QStringLiteral("20.03.2024"));
            // Tab leaves the field before its text is noted, so the note shows the date as the
            // field keeps it after editing and not just the keys that were sent.
            keyHere(Qt::Key_Tab);
            note(QStringLiteral("date"), date->text());
            clickAt(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
            clickButton(acting_, QStringLiteral("Tamam"));
        });
        add(QStringLiteral("vizite_onizleme"), showing(QStringLiteral("FrmWQOnIzle")), [this]() {
            shot(acting_, QStringLiteral("FrmWQOnIzle-vizite"));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
    }
    // The employer's PDFs: both demo documents listed, the arrow keys move
    // between them, PageDown pages the viewer, "Dosya Sil" answered No keeps
    // the file, Esc closes.
    void pdfBrowserSteps()
    {
        // The keys go through the X server: each move is seen in a step of its own.
        const auto current = [](QWidget *w) {
            // Called from ready tests too, where the window or its tree may not exist yet, so each
            // step of the lookup allows for null. The answer is then an empty string.
            auto *tree = w ? w->findChild<QTreeWidget *>(QStringLiteral("GridEX1")) : nullptr;
            QTreeWidgetItem *c = tree ? tree->currentItem() : nullptr;
            // An item with children is a group row and gives an empty string, so a test for a
            // file's prefix does not take a group for a file.
            return c && c->childCount() == 0 ? c->toolTip(0) : QString();  // the file's name; the row shows "Dosya [n].pdf"
        };
        // Builds a ready test for one file prefix. Only the pointer to the prefix is captured, so
        // callers have to pass a string literal or something else that lives as long as the steps
        // do.
        const auto fileShown = [this, current](const char *prefix) {
            return [this, current, prefix]() {
                shown_ = top(QStringLiteral("FrmWQPdf"));
                return shown_ && current(shown_).startsWith(QLatin1String(prefix));
            };
        };
        add(QStringLiteral("pdf_liste"), showing(QStringLiteral("FrmWQPdf")), [this]() {
            auto *tree = acting_->findChild<QTreeWidget *>(QStringLiteral("GridEX1"));
            expect(tree, QStringLiteral("pdf listesi yok"));
            QStringList files;
            // The iterator walks the whole tree, groups and files alike, so the items without
            // children are picked out to get the documents alone.
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->childCount() == 0)
                    files << (*it)->toolTip(0);
            note(QStringLiteral("files"), files.join(u';'));
            activate(acting_);
            // The arrow keys act on the tree's current item, so the tree has to hold the focus
            // before they are sent.
            tree->setFocus();
            // From the first document down to the second: its group rows come between.
            for (int i = 0; i < 4; ++i)
                keyTo(tree, Qt::Key_Down);
        });
        // The four Down keys arrive one by one. The test lets the step wait through the group rows
        // in between, whose empty name does not start with "TF_", until the document itself is
        // current.
        add(QStringLiteral("pdf_ikinci"), fileShown("TF_"), [this, current]() {
            note(QStringLiteral("file"), current(acting_));
            auto *tree = acting_->findChild<QTreeWidget *>(QStringLiteral("GridEX1"));
            // Four times Up undoes the four times Down before, over the same group rows, and the
            // next step waits for the first document by its prefix "HL_".
            for (int i = 0; i < 4; ++i)
                keyTo(tree, Qt::Key_Up);
        });
        add(QStringLiteral("pdf_birinci"), fileShown("HL_"), [this, current]() {
            note(QStringLiteral("file"), current(acting_));
            auto *viewer = acting_->findChild<QWidget *>(QStringLiteral("pdf1"));
            expect(viewer, QStringLiteral("pdf gösterici yok"));
            // The page is noted before PageDown, so that the note of the step "pdf_sayfa" can be
            // held against it.
            note(QStringLiteral("page"), viewer ? viewer->property("currentPage").toString() : QString());
            // PageDown goes to the tree and not to the viewer. What is tried out is that the
            // window passes the key on and turns the page while the list keeps the focus.
            keyTo(acting_->findChild<QTreeWidget *>(QStringLiteral("GridEX1")), Qt::Key_PageDown);
        });
        add(QStringLiteral("pdf_sayfa"),
            [this]() {
                shown_ = top(QStringLiteral("FrmWQPdf"));
                auto *viewer = shown_ ? shown_->findChild<QWidget *>(QStringLiteral("pdf1")) : nullptr;
                // The viewer is asked through its property, which needs no viewer class here. A
                // viewer that is missing makes the test false, and so the step waits on.
                return viewer && viewer->property("currentPage").toInt() == 2;
            },
            [this]() {
                auto *viewer = acting_->findChild<QWidget *>(QStringLiteral("pdf1"));
                note(QStringLiteral("page"), viewer->property("currentPage").toString() + u'/' + viewer->property("pageCount").toString());
            });
        menuSteps(QStringLiteral("pdf_sil"), QStringLiteral("FrmWQPdf"), {QStringLiteral("Dosyalar"), QStringLiteral("Dosya Sil")});
        add(QStringLiteral("pdf_sil_soru"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            // The answer No is what keeps the document in place; Yes would delete a file of the
            // demo office.
            click(acting_, QStringLiteral("Hayır"));
        });
        // Closing the window here brings the walk back to the main window, where
        // sickLeavePaperSteps() waits for it to be idle.
        escapeWhen(QStringLiteral("pdf_kapat"), QStringLiteral("FrmWQPdf"), QStringLiteral("FrmWQTools"));
    }
    // The employer's row, a month (when given) in the month list, the choose button.
    void chooseEmployer(const QString &name, const QString &employer, const QString &month)
    {
        // The arguments are captured by value, because the action runs long after the call that
        // queued it. An empty employer list or a disabled button is met only then.
        add(name, showing(QStringLiteral("FrmQxrMukListe")), [this, name, employer, month]() {
            // Only the step with this name belongs to the timed entry. The later choice of the
            // second employer reuses the method under another name and leaves the clock alone.
            const bool timed = name == QLatin1String("isveren_listesi");
            if (timed)
                note(QStringLiteral("entry_list_ms"), QString::number(entryClock_.ms()));
            activate(acting_);
            note(QStringLiteral("rows"), gridColumn(acting_, QStringLiteral("GridMuk")).join(u';'));
            // The employer is chosen before the month, and the button comes last, since it acts on
            // both choices.
            clickTaxpayerRow(acting_, employer);
            if (!month.isEmpty()) {
                QTableView *months = tableIn(acting_, QStringLiteral("GridAy"));
                expect(months, QStringLiteral("ay listesi yok"));
                // The place of the month among the column's texts serves as the row number. A
                // month that is not listed gives -1 and is reported with its name.
                const int row = int(gridColumn(acting_, QStringLiteral("GridAy")).indexOf(month));
                expect(row >= 0, QStringLiteral("ay listesinde '%1' yok").arg(month));
                const QModelIndex ix = months->model()->index(row, 1);
                // The row is scrolled into view before its rectangle is asked for. For a row
                // outside the viewport the rectangle would lie outside too, and the click would
                // miss.
                months->scrollTo(ix);
                clickAt(months->viewport(), months->visualRect(ix).center());
            }
            auto *kmt = acting_->findChild<QPushButton *>(QStringLiteral("Kmt"));
            expect(kmt && kmt->isVisible() && kmt->isEnabled(), QStringLiteral("seçim düğmesi yok"));
            // The clock is started again only now, right before the click, so the choice of
            // employer and month above is not part of the time to the main window.
            if (timed)
                entryClock_.start(QStringLiteral("FrmPrs_Ana"));
            clickAt(kmt);
        });
    }
    // Shared by the launcher step, chooseEmployer() and the step "personel": started twice and
    // read twice, once for the list and once for the main window.
    PaintClock entryClock_;
    // The number of parameter ranges seen before one is added. It carries the value from the step
    // "parametre" to the ready test after it.
    int ranges_ = 0;
    static int invokeInt(QWidget *w, const char *method)
    {
        // The result starts at -1 and keeps that value when the window has no such method, so
        // callers can tell a failed call from a count of 0. The direct connection is needed for
        // the return value to be there when the call comes back.
        int n = -1;
        (void)QMetaObject::invokeMethod(w, method, Qt::DirectConnection, Q_RETURN_ARG(int, n));
        return n;
    }
    // The main window in its own loop, no list and no message over it.
    std::function<bool()> mainIdle()
    {
        // Returns the test and does not run it; mainIdle()() does both. The test sets shown_ even
        // when its answer is no. A modal window is allowed only if it is the main window itself,
        // so another dialog on top keeps the steps waiting even if it is not named here.
        return [this]() {
            shown_ = top(QStringLiteral("FrmPrs_Ana"));
            QWidget *modal = QApplication::activeModalWidget();
            return shown_ && !top(QStringLiteral("FrmQxrMukListe")) && !messageBox() && (!modal || modal == shown_.data());
        };
    }
    // The sick-leave clients of this session, from /proc.
    static int clientsRunning()
    {
        int n = 0;
        // Only processes of the walk's own session are counted, so a client started elsewhere on
        // the same machine does not disturb the result.
        const long session = long(::getsid(0));
        // Not every folder under /proc is a process. One such as "sys" has no stat file, so it
        // fails to open below and is passed over. A process that ends between the listing and the
        // opening is passed over the same way.
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat")), cmd(QStringLiteral("/proc/") + pid +
                                                                                      QStringLiteral("/cmdline"));
            if (!stat.open(QIODevice::ReadOnly) || !cmd.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            // The program name stands in parentheses and may itself hold blanks or a ")", so
            // splitting starts behind the last ")". From "4711 (a b) S 1 4711 4700 0" the rest is
            // "S 1 4711 4700 0": f[0] is the state S, f[1] the parent, f[2] the process group and
            // f[3] the session, 4700.
            const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
            // A process in state Z has ended and waits only to be collected by its parent, so it
            // no longer counts as running. The arguments in cmdline are parted by null bytes and
            // the first is the program's path; the slash in the compared text keeps out programs
            // whose longer name merely ends the same way.
            if (f.size() > 3 && f[0] != "Z" && f[3].toLong() == session &&
                cmd.readAll().split('\0').value(0).endsWith("/quxor_sgkViziteClient"))
                ++n;
        }
        return n;
    }
    // The caption comes from a property of the main window and not from a painted label, so it is
    // the full text even where the status bar would cut it.
    static QString statusOf(QWidget *main) { return main->property("statusCaption").toString(); }
    QString panelGroups(QWidget *main)
    {
        QStringList out;
        // The groups are looked up in this fixed order, so the note does not depend on how the
        // panel arranges them.
        for (const char *g : {"Genel", "Raporlar", "Kullanıcı Raporu", "E-Devlet", "Servis", "Dönemsonu"})
            if (caption(main, QString::fromUtf8(g)))
                out << QString::fromUtf8(g);
        return out.join(u';');
    }
};

// The employee card from the timesheet window: an employer and March, the
// timesheets by Shift+F3, the current employee's card by its "Personel
// Güncelle (<name>)" item, a surname typed over the stored one and the birth date into
// the identity card, Ctrl+K, back in the timesheets, and out through the
// launcher.
class PrsCardRoad : public PrsRoads
{
public:
    // Passes false to the base, so that the main walk is not queued and this body builds its own
    // from the sign-in on. The road name plays no part in the base constructor.
    PrsCardRoad() : PrsRoads(QString(), false)
    {
        typedSignIn();
        add(QStringLiteral("ana_pencere"), showing(QStringLiteral("FrmWQ_Ana")), [this]() {
            activate(acting_);
            clickShownTreeItem(acting_, QStringLiteral("Personel Takip"));
        });
        chooseEmployer(QStringLiteral("isveren_listesi"), env("QUXOR_WALK_EMPLOYER"), QStringLiteral("Mart"));
        // The timesheets are opened by the same key as in the main walk, but without the checks on
        // the status bar made there.
        add(QStringLiteral("personel"), mainIdle(), [this]() {
            activate(acting_);
            keyHere(Qt::Key_F3, Qt::ShiftModifier);
        });
        // The menu item carries the employee's name, so its whole caption is handed in from
        // outside and has to match the employee who is current in the list.
        menuSteps(QStringLiteral("puantaj"), QStringLiteral("FrmPrsPuantaj"),
                  {QStringLiteral("İşlemler"), env("QUXOR_WALK_CARD_ITEM")});
        add(QStringLiteral("sicil_karti"), showing(QStringLiteral("FrmPrsSicilKart1")), [this]() {
            activate(acting_);
            // The employee's code is noted first, to show whose card the menu item opened before
            // something in it is changed.
            QString code;
            (void)QMetaObject::invokeMethod(acting_, "prsKod", Qt::DirectConnection, Q_RETURN_ARG(QString, code));
            note(QStringLiteral("code"), code);
            typeCardCell(acting_, QStringLiteral("Soyadı"), env("QUXOR_WALK_SURNAME"));
            // The identity card is the first tab below: the birth date the
            // demo card lacks (a required field).
            auto *panes = acting_->findChild<QTabWidget *>(QStringLiteral("pane3"));
            expect(panes, QStringLiteral("alt bölmeler yok"));
            // The identity card is brought to the front by a click, even if it is already there,
            // because its birth date cell has to be in sight to be typed into.
            clickAt(panes->tabBar(), panes->tabBar()->tabRect(0).center());
            typeCardCell(acting_, QStringLiteral("Doğum Tarihi"), env("QUXOR_WALK_BIRTH"));
            auto *ok = acting_->findChild<QPushButton *>(QStringLiteral("CmdOK"));
            // The button is checked and then the shortcut is used: an enabled button shows that
            // the card accepts being saved, and Ctrl+K goes the way a person at the keyboard
            // would.
            expect(ok && ok->isEnabled(), QStringLiteral("Tamam düğmesi etkin değil"));
            shot(acting_, QStringLiteral("FrmPrsSicilKart1"));
            keyHere(Qt::Key_K, Qt::ControlModifier);
        });
        // Back in the timesheets, Enter opens the manual timesheet card of
        // the same employee: the normal days typed, Ctrl+K stores the
        // calculated row. The timesheets show under the card all along: the
        // step waits for the card to close (late under load).
        add(QStringLiteral("puantaj_2"),
            [this, timesheets = showing(QStringLiteral("FrmPrsPuantaj"))]() {
                // The test for the timesheets is built once and kept in the capture. It stands
                // second, so shown_ is not set to the window underneath while the card is still
                // open.
                return !top(QStringLiteral("FrmPrsSicilKart1")) && timesheets();
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Return);
            });
        add(QStringLiteral("puantaj_karti"), showing(QStringLiteral("FrmPrsToolGrid")), [this]() {
            note(QStringLiteral("title"), acting_->windowTitle());
            activate(acting_);
            QRect r;
            const QString field = QStringLiteral("Normal Gün");
            expect(QMetaObject::invokeMethod(acting_, "cardCellRect", Qt::DirectConnection, Q_RETURN_ARG(QRect, r),
                                             Q_ARG(QString, field)) &&
                       !r.isEmpty(),
                   QStringLiteral("kartta '%1' yok").arg(field));
            // The normal days are typed over what the row holds; the other cells of the card are
            // left alone, so the stored row is calculated from this one entry.
            typeOverAt(acting_, r.center(), env("QUXOR_WALK_DAYS"), field);
            shot(acting_, QStringLiteral("FrmPrsToolGrid"));
            keyHere(Qt::Key_K, Qt::ControlModifier);
        });
        add(QStringLiteral("puantaj_3"),
            [this]() {
                shown_ = top(QStringLiteral("FrmPrsPuantaj"));
                // Both the closed card and the absence of a message are asked for. The list lies
                // under them and would be found too early, and the next key would go to the wrong
                // window.
                return shown_ && !top(QStringLiteral("FrmPrsToolGrid")) && !messageBox();
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_F2, Qt::ShiftModifier);  // "Personel Kayıtları"
            });
        // The stored timesheet leaves the integration pending: leaving asks.
        add(QStringLiteral("entegrasyon_sorusu"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            // The question is answered No, and the walk goes on to the employee list that Shift+F2
            // asked for, where listSteps() begins.
            click(acting_, QStringLiteral("Hayır"));
        });
        // The four helpers follow one another on purpose. listSteps() needs the employee list to
        // be open and closes it with Esc; the other three start from the idle main window and come
        // back to it, so the list has to go first.
        listSteps();
        aphbSteps();
        pdksSteps();
        payslipSteps();
        add(QStringLiteral("personel_2"), mainIdle(), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        exitThroughLauncher(QStringLiteral("FrmPrs_Ana"));
    }

private:
    // The employee list: "Ekle" opens a new card, typed and saved; the new
    // employee listed; "Sil" answered Yes removes it; "Departman İşlemleri"
    // lists the departments and "Departman (Yeni)" opens the department
    // card, left with Esc; Esc closes the list.
    void listSteps()
    {
        // Calling listIdle() gives a ready test. The list window stays open below its card, the
        // department window and the messages, so those are ruled out by name, and being the active
        // modal window rules out the rest.
        const auto listIdle = [this]() {
            return [this]() {
                shown_ = top(QStringLiteral("FrmPrsSicilKart"));
                return shown_ && !top(QStringLiteral("FrmPrsSicilKart1")) && !top(QStringLiteral("FrmPrsRaporTool")) && !messageBox()
                       && QApplication::activeModalWidget() == shown_.data();
            };
        };
        // Reads one column of a grid as text, in row order. acting_ is looked up when the lambda
        // is called, so the same helper serves the employee list and the department window.
        const auto cells = [this](const QString &grid, const QString &column) {
            QTableView *list = tableIn(acting_, grid);
            expect(list, QStringLiteral("'%1' listesi yok").arg(grid));
            const int at = list ? columnOf(list, column) : -1;
            QStringList out;
            for (int r = 0; list && at >= 0 && r < list->model()->rowCount(); ++r)
                out << list->model()->index(r, at).data().toString();
            return out;
        };
        // The helper is copied into this lambda, and this one into the steps, because the steps
        // run after listSteps() has returned.
        const auto codes = [cells]() { return cells(QStringLiteral("GridEX1"), QStringLiteral("Kodu")); };
        add(QStringLiteral("sicil_listesi"), listIdle(), [this, codes]() {
            // The codes are noted three times: now, after the new employee is saved and after the
            // delete. The second note should have one code more than this one, and the third
            // should match it again.
            note(QStringLiteral("rows"), codes().join(u';'));
            shot(acting_, QStringLiteral("FrmPrsSicilKart"));
            activate(acting_);
            clickCaption(acting_, QStringLiteral("Ekle"));
        });
        add(QStringLiteral("yeni_kart"), showing(QStringLiteral("FrmPrsSicilKart1")), [this]() {
            activate(acting_);
            // The required fields: code, names, entry in the working month,
            // identity number and birth date.
            typeCardCell(acting_, QStringLiteral("Kodu"), env("QUXOR_WALK_NEW_CODE"));
            typeCardCell(acting_, QStringLiteral("Adı"), env("QUXOR_WALK_NEW_NAME"));
            typeCardCell(acting_, QStringLiteral("Soyadı"), env("QUXOR_WALK_SURNAME"));
            typeCardCell(acting_, QStringLiteral("Giriş Tarihi"), env("QUXOR_WALK_NEW_ENTRY"));
            auto *panes = acting_->findChild<QTabWidget *>(QStringLiteral("pane3"));
            expect(panes, QStringLiteral("alt bölmeler yok"));
            // The identity number and the birth date are on the first tab below, so it is opened
            // between the fields of the upper card and these two.
            clickAt(panes->tabBar(), panes->tabBar()->tabRect(0).center());
            typeCardCell(acting_, QStringLiteral("TC Kimlik No"), env("QUXOR_WALK_NEW_TC"));
            typeCardCell(acting_, QStringLiteral("Doğum Tarihi"), env("QUXOR_WALK_BIRTH"));
            shot(acting_, QStringLiteral("FrmPrsSicilKart1-yeni"));
            keyHere(Qt::Key_K, Qt::ControlModifier);
        });
        add(QStringLiteral("sicil_listesi_2"), listIdle(), [this, codes]() {
            const QStringList rows = codes();
            note(QStringLiteral("rows"), rows.join(u';'));
            activate(acting_);
            // The saved employee is the current row: its delete.
            keyHere(Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier);
        });
        add(QStringLiteral("sil_sorusu"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Evet"));
        });
        // This step only notes the rows. The menu steps queued next wait for the same window by
        // themselves.
        add(QStringLiteral("sicil_listesi_3"), listIdle(), [this, codes]() {
            note(QStringLiteral("rows"), codes().join(u';'));
        });
        menuSteps(QStringLiteral("sicil_departman"), QStringLiteral("FrmPrsSicilKart"),
                  {QStringLiteral("Tanımlar"), QStringLiteral("Departman İşlemleri")});
        // FrmPrsRaporTool is shared with the sick-leave and payslip pickers; here it is the grid
        // "GridDepart" that shows the departments.
        add(QStringLiteral("departmanlar"), showing(QStringLiteral("FrmPrsRaporTool")), [this, cells]() {
            note(QStringLiteral("rows"), cells(QStringLiteral("GridDepart"), QStringLiteral("Adı")).join(u';'));
            shot(acting_, QStringLiteral("FrmPrsRaporTool-departman"));
        });
        menuSteps(QStringLiteral("departman_yeni"), QStringLiteral("FrmPrsRaporTool"),
                  {QStringLiteral("Departman"), QStringLiteral("Departman (Yeni)")});
        add(QStringLiteral("departman_karti"), showing(QStringLiteral("FrmPrsToolGrid")), [this]() {
            note(QStringLiteral("title"), acting_->windowTitle());
            activate(acting_);
            // A name and an account of the linked ledger, then "Tamam".
            typeCardCell(acting_, QStringLiteral("Adı"), env("QUXOR_WALK_NEW_DEP"));
            // The account has to exist in the linked ledger, so it is handed in together with the
            // demo data instead of being written here.
            typeCardCell(acting_, QStringLiteral("HKod Brüt Ücret (B)"), env("QUXOR_WALK_DEP_ACCOUNT"));
            shot(acting_, QStringLiteral("FrmPrsToolGrid-departman"));
            clickButton(acting_, QStringLiteral("Tamam"));
        });
        add(QStringLiteral("departmanlar_2"),
            [this]() {
                shown_ = top(QStringLiteral("FrmPrsRaporTool"));
                // The department window was open under the card all along, so the step waits until
                // the card and its messages are gone. The rows noted then include the new
                // department.
                return shown_ && !top(QStringLiteral("FrmPrsToolGrid")) && !messageBox();
            },
            [this, cells]() {
                note(QStringLiteral("rows"), cells(QStringLiteral("GridDepart"), QStringLiteral("Adı")).join(u';'));
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
        // The test itself is handed over, not the lambda that builds it; the callee copies it into
        // its steps, so it outlives this method.
        xmlGirisSteps(listIdle());
        // After the file has been written the list is idle again, and Esc leads to the main window
        // that aphbSteps() starts from.
        add(QStringLiteral("sicil_listesi_4"), listIdle(), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
    }
    // "Giriş XML'i oluştur" from the menu: the employees due listed ticked, Space unticks
    // the second, "Tamam"; the list back once the file is written (its
    // message closes by itself).
    void xmlGirisSteps(const std::function<bool()> &listIdle)
    {
        // menuSteps() gets a ready test here in place of a window name, since the window being
        // there is not enough: it must have nothing open over it.
        menuSteps(QStringLiteral("xml_giris_ac"), listIdle, {QStringLiteral("Toplu Giriş/Çıkış"), QStringLiteral("Giriş XML'i oluştur")});
        add(QStringLiteral("xml_giris"), showing(QStringLiteral("FrmPrsForms")), [this]() {
            QTableView *rows = tableIn(acting_, QStringLiteral("XmlGrsGrid"));
            // The two rows are a condition on the demo data. The steps below speak of row 0 and
            // row 1, so another number would make their checks meaningless.
            expect(rows && rows->model()->rowCount() == 2, QStringLiteral("giriş bildirgesi listesi iki satır değil"));
            note(QStringLiteral("title"), acting_->windowTitle());
            shot(acting_, QStringLiteral("FrmPrsForms-xmlgiris"));
            activate(acting_);
            // The tick column has the focus: Down to the second employee.
            rows->setFocus();
            keyTo(rows, Qt::Key_Down);
        });
        add(QStringLiteral("xml_giris_ikinci"),
            [this]() {
                shown_ = top(QStringLiteral("FrmPrsForms"));
                QTableView *rows = shown_ ? tableIn(shown_, QStringLiteral("XmlGrsGrid")) : nullptr;
                // The Down key reaches the list some time after it was sent. Space would untick
                // the first employee if it came earlier, so the current row is awaited first.
                return rows && rows->currentIndex().row() == 1;
            },
            [this]() {
                QTableView *rows = tableIn(acting_, QStringLiteral("XmlGrsGrid"));
                // The column is noted because Space acts on the current cell and turns a tick only
                // in the tick column.
                note(QStringLiteral("column"), QString::number(rows->currentIndex().column()));
                keyTo(rows, Qt::Key_Space);
            });
        add(QStringLiteral("xml_giris_tamam"),
            [this]() {
                shown_ = top(QStringLiteral("FrmPrsForms"));
                QTableView *rows = shown_ ? tableIn(shown_, QStringLiteral("XmlGrsGrid")) : nullptr;
                // Both ticks are read from the model: the second has to be off and the first still
                // on. This catches a Space that landed on the wrong row as well as one that has
                // not arrived yet. Unchecked is 0 and so false, Checked is 2 and so true.
                return rows && rows->model()->rowCount() == 2 && !rows->model()->index(1, 0).data(Qt::CheckStateRole).toBool() &&
                       rows->model()->index(0, 0).data(Qt::CheckStateRole).toBool();
            },
            [this]() {
                activate(acting_);
                clickButton(acting_, QStringLiteral("Tamam"));
            });
        add(QStringLiteral("xml_giris_dosya"),
            [this, listIdle]() {
                // The list has to be idle and a file has to be there. The wait is met by whatever
                // *.xml lies in the folder, so the folder has to be free of them when the walk
                // begins.
                return listIdle() && !top(QStringLiteral("FrmPrsForms")) &&
                       !QDir(env("QUXOR_WALK_XML_DIR")).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty();
            },
            [this]() { note(QStringLiteral("files"), QDir(env("QUXOR_WALK_XML_DIR")).entryList({QStringLiteral("*.xml")}, QDir::Files).join(u';')); });
    }
    // "P.D.K.S. Bağlantı Tanımları" from the task panel, typed page by page:
    // a text file separated by ';' (each entry picked in its opened list),
    // the key, the days and the overtime fields added on the separated page,
    // "Kayıt". Then
    // the timesheets, their second set by Ctrl+2, "P.D.K.S. Puantajlama"
    // with the fixture file's path typed into the dialog's name field, the
    // message, the reloaded list, Esc.
    void pdksSteps()
    {
        // Gives a ready test for one page of the wizard. The pages are counted from 0, and the
        // window keeps its name on all of them, so the tab's index is what shows the progress.
        const auto wizard = [this](int page) {
            return [this, page]() {
                shown_ = top(QStringLiteral("FrmPrsForms"));
                auto *tabs = shown_ ? shown_->findChild<QTabWidget *>(QStringLiteral("PdksTabControl")) : nullptr;
                return tabs && tabs->currentIndex() == page;
            };
        };
        // Gives a ready test that compares what the card holds with the expected value. It is used
        // after an entry is stored, because the next field may only be touched when the card has
        // taken the last one over.
        const auto cardIs = [this](const QString &field, const QString &value) {
            return [this, field, value]() {
                shown_ = top(QStringLiteral("FrmPrsForms"));
                QString v;
                return shown_ && QMetaObject::invokeMethod(shown_, "cardValue", Qt::DirectConnection, Q_RETURN_ARG(QString, v),
                                                           Q_ARG(QString, field)) && v == value;
            };
        };
        // The field's editor opened by a double click, its list `downs` entries on.
        const auto pick = [this](const QString &field, int downs) {
            // Opens a field's list and takes the entry `downs` places below the one it opens on.
            // It leaves the editor open: store() queues the step that ends the editing, so the two
            // are used in pairs.
            QRect r;
            expect(QMetaObject::invokeMethod(acting_, "cardCellRect", Qt::DirectConnection, Q_RETURN_ARG(QRect, r),
                                             Q_ARG(QString, field)) &&
                       !r.isEmpty(),
                   QStringLiteral("kartta '%1' yok").arg(field));
            QWidget *under = acting_->childAt(r.center());
            expect(under, QStringLiteral("'%1' görünmüyor").arg(field));
            // The double click makes the card create its editor, and the events are run through at
            // once so that the editor already has the focus when it is asked for below.
            QTest::mouseDClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(acting_, r.center()));
            QApplication::processEvents();
            QWidget *ed = QApplication::focusWidget();
            // If the focus is still on the widget that was clicked, no editor came up, and the
            // keys below would move around in the card instead of in a list.
            expect(ed && ed != under, QStringLiteral("'%1' listesi açılmadı").arg(field));
            // Down alone would leave the line: F4 opens the list, whose Enter
            // takes the entry and closes it (the editor's Enter, a step later,
            // stores it).
            keyTo(ed, Qt::Key_F4);
            // Counted from the entry that is current when the list opens: with downs 1 the next
            // entry is taken, with downs 3 the third after it. The result therefore depends on the
            // value the field had before.
            for (int i = 0; i < downs; ++i)
                keyHere(Qt::Key_Down);
            keyHere(Qt::Key_Return);
        };
        const auto store = [this](const QString &name) {
            add(name,
                [this]() {
                    shown_ = top(QStringLiteral("FrmPrsForms"));
                    // The list must have closed and the focus must be back in the combo box. An
                    // Enter sent while the list is still open would go to the list and not store
                    // the value.
                    return shown_ && !QApplication::activePopupWidget() && qobject_cast<QComboBox *>(QApplication::focusWidget());
                },
                [this]() { keyHere(Qt::Key_Return); });
        };
        add(QStringLiteral("pdks_tanim_ac"), mainIdle(), [this]() {
            activate(acting_);
            clickCaption(acting_, QStringLiteral("P.D.K.S. Bağlantı Tanımları"));
        });
        add(QStringLiteral("pdks_tanim"), wizard(0), [this, pick]() {
            // The kind stored before is noted, because pick() below moves on from it.
            QString kind;
            (void)QMetaObject::invokeMethod(acting_, "cardValue", Qt::DirectConnection, Q_RETURN_ARG(QString, kind),
                                            Q_ARG(QString, QStringLiteral("DosyaTipi")));
            note(QStringLiteral("kind"), kind);
            activate(acting_);
            pick(QStringLiteral("DosyaTipi"), 1);  // "Metin Dosyaları"
        });
        store(QStringLiteral("pdks_tanim_tip"));
        // The change of "DosyaTipi" also shows in "VeriTuru", so the step waits for the value 301
        // there before opening that list. The three steps down are counted from that entry and
        // have to end at the 203 that the following step waits for.
        add(QStringLiteral("pdks_tanim_metin"), cardIs(QStringLiteral("VeriTuru"), QStringLiteral("301")), [this, pick]() {
            activate(acting_);
            pick(QStringLiteral("VeriTuru"), 3);  // "';' ile Sınırlandırılmış"
        });
        store(QStringLiteral("pdks_tanim_tur"));
        add(QStringLiteral("pdks_tanim_ayrac"), cardIs(QStringLiteral("VeriTuru"), QStringLiteral("203")), [this]() {
            shot(acting_, QStringLiteral("FrmPrsForms-pdks"));
            activate(acting_);
            clickButton(acting_, QStringLiteral("İleri"));
        });
        add(QStringLiteral("pdks_alanlar"), wizard(1), [this]() {
            QTableView *source = tableIn(acting_, QStringLiteral("PdksGrid21"));
            // Row 7 is the last one clicked below, so at least 8 rows are needed.
            expect(source && source->model()->rowCount() >= 8, QStringLiteral("kaynak alan listesi yok"));
            activate(acting_);
            // Each field is marked on the left and then moved over with ">". The row numbers equal
            // the field numbers only as long as the source list keeps its rows where they are
            // after a field is chosen.
            for (int r : {0, 1, 7}) {  // 000 the key, 001 the days, 007 the overtime hours
                clickAt(source->viewport(), source->visualRect(source->model()->index(r, 0)).center());
                clickButton(acting_, QStringLiteral(">"));
            }
            QTableView *chosen = tableIn(acting_, QStringLiteral("PdksGrid22"));
            note(QStringLiteral("chosen"), QString::number(chosen ? chosen->model()->rowCount() : -1));
            shot(acting_, QStringLiteral("FrmPrsForms-pdks-alanlar"));
            clickButton(acting_, QStringLiteral("İleri"));
        });
        // "İleri" on page 1 has to lead to page 3 for a separated file; page 2 is not waited for.
        // The step needs the save button to be enabled as well, which may come later than the
        // page.
        add(QStringLiteral("pdks_kayit"),
            [this, page = wizard(3)]() {
                // The page test has to run first, since it is what sets shown_, and the button is
                // searched in that window.
                if (!page())
                    return false;
                QPushButton *save = button(shown_, QStringLiteral("Kayıt"));
                return save && save->isEnabled();
            },
            [this]() {
                activate(acting_);
                clickButton(acting_, QStringLiteral("Kayıt"));
            });
        // The wizard has to be closed as well as the main window idle, since the settings are used
        // by the timesheets that are opened next.
        add(QStringLiteral("pdks_puantaj_ac"),
            [this, idle = mainIdle()]() { return idle() && !top(QStringLiteral("FrmPrsForms")); },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_F3, Qt::ShiftModifier);
            });
        add(QStringLiteral("pdks_puantaj"), showing(QStringLiteral("FrmPrsPuantaj")), [this]() {
            activate(acting_);
            // The import is meant for the second set. The menu steps after this one wait for
            // "puantaj no : 2" in the title, so the automatic entry does not land in the first
            // set.
            keyHere(Qt::Key_2, Qt::ControlModifier);
        });
        menuSteps(QStringLiteral("pdks_puantajla"),
                  [this]() {
                      shown_ = top(QStringLiteral("FrmPrsPuantaj"));
                      return shown_ && shown_->windowTitle().contains(QStringLiteral("puantaj no : 2"));
                  },
                  {QStringLiteral("Otomatik Puantaj (Tümü)"), QStringLiteral("P.D.K.S. Puantajlama")});
        add(QStringLiteral("pdks_dosya"),
            [this]() {
                shown_ = fileDialog();
                return shown_ != nullptr;
            },
            [this]() {
                activate(acting_);
                // The path is typed into whatever has the focus, so the step counts on the dialog
                // opening with its name field focused; Return then accepts the path.
                typeHere(env("QUXOR_WALK_PDKS_FILE"));
                keyHere(Qt::Key_Return);
            });
        add(QStringLiteral("pdks_tamam"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            activate(acting_);
            keyHere(Qt::Key_Return);
        });
        add(QStringLiteral("pdks_liste"),
            [this]() {
                shown_ = top(QStringLiteral("FrmPrsPuantaj"));
                // The message and the file dialog have to be gone and the timesheets have to be
                // the active modal window. Otherwise the rows could be read before the import has
                // been reloaded.
                return shown_ && !messageBox() && !fileDialog() && QApplication::activeModalWidget() == shown_.data();
            },
            [this]() {
                QTableView *list = tableIn(acting_, QStringLiteral("GridEX1"));
                // Here a missing list or column leads to an empty note and not to a failure,
                // because the loop does not run with kodu at -1.
                const int kodu = list ? columnOf(list, QStringLiteral("Kodu")) : -1;
                QStringList codes;
                for (int r = 0; kodu >= 0 && r < list->model()->rowCount(); ++r)
                    codes << list->model()->index(r, kodu).data().toString();
                note(QStringLiteral("rows"), codes.join(u';'));
                note(QStringLiteral("title"), acting_->windowTitle());
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
    }
    // "XML Oluşturma (E-Bildirge)": the month's file written (its message
    // closes by itself); a second run asks before overwriting, No keeps the
    // file and says it was not made.
    void aphbSteps()
    {
        // The folder is read once while queuing and copied into the lambdas, so all steps look at
        // the same place.
        const QString folder = env("QUXOR_WALK_APHB_DIR");
        // True as soon as one *.xml lies in the folder. It has to be empty of them before the
        // walk, or the first run would seem finished before it wrote something.
        const auto written = [folder]() { return !QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty(); };
        add(QStringLiteral("aphb_ac"), mainIdle(), [this]() {
            activate(acting_);
            clickCaption(acting_, QStringLiteral("XML Oluşturma (E-Bildirge)"));
        });
        add(QStringLiteral("aphb_yazildi"),
            [this, written]() {
                // The message closes by itself, so no later step could read it. The ready test is
                // run again and again while waiting, and it keeps the text in text_ whenever it
                // finds the message up. The action below then notes the last text seen.
                if (QWidget *box = messageBox(); box && labels(box).contains(QStringLiteral("XML")))
                    text_ = plain(labels(box));
                // Builds the main window test and runs it at once, which also sets shown_. It
                // comes after the file test, so the step goes on only when the file exists and the
                // message has closed.
                return written() && mainIdle()();
            },
            [this, folder]() {
                note(QStringLiteral("text"), text_);
                note(QStringLiteral("files"), QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files).join(u';'));
                activate(acting_);
                // The same command again, now with the file in place: this time it has to ask
                // before it writes.
                clickCaption(acting_, QStringLiteral("XML Oluşturma (E-Bildirge)"));
            });
        add(QStringLiteral("aphb_uzerine_yaz"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Hayır"));
        });
        add(QStringLiteral("aphb_olusturulmadi"),
            [this]() {
                shown_ = messageBox();
                // The question just answered and the notice after it are both message boxes. The
                // word "üzerine" belongs to the question, so a box without it is the notice.
                return shown_ && !labels(shown_).contains(QStringLiteral("üzerine"));
            },
            [this]() {
                note(QStringLiteral("text"), plain(labels(acting_)));
                click(acting_, QStringLiteral("Tamam"));
            });
    }
    // "Ücret Pusulası": the picker of the month's timesheets, the first two
    // rows chosen by a click and Shift+Down, "Tamam"; the preview's pages
    // noted, Esc.
    void payslipSteps()
    {
        // The payslips are taken last among the helpers of this road. Their preview ends with Esc,
        // and the step "personel_2" then waits for the main window.
        add(QStringLiteral("pusula_ac"), mainIdle(), [this]() {
            activate(acting_);
            clickCaption(acting_, QStringLiteral("Ücret Pusulası"));
        });
        add(QStringLiteral("pusula_secim"), showing(QStringLiteral("FrmPrsRaporTool")), [this]() {
            QTableView *list = tableIn(acting_);
            // Two rows are the least this walk can do with, because the next step waits for two
            // selected ones.
            expect(list && list->model()->rowCount() >= 2, QStringLiteral("pusula personel listesi boş"));
            note(QStringLiteral("rows"), QString::number(list->model()->rowCount()));
            activate(acting_);
            clickAt(list->viewport(), list->visualRect(list->model()->index(0, 1)).center());
            // Shift+Down stretches the selection from the clicked row 0 to row 1. The key has to
            // go to the list itself, and its effect is awaited in the following step.
            keyTo(list, Qt::Key_Down, Qt::ShiftModifier);
        });
        add(QStringLiteral("pusula_iki"),
            [this]() {
                shown_ = top(QStringLiteral("FrmPrsRaporTool"));
                QTableView *list = shown_ ? tableIn(shown_) : nullptr;
                // Counts whole rows and not cells, so the answer is 2 however many columns the
                // list has.
                return list && list->selectionModel()->selectedRows().size() == 2;
            },
            [this]() {
                QTableView *list = tableIn(acting_);
                const int kodu = columnOf(list, QStringLiteral("Kodu"));
                QStringList codes;
                // The selection does not promise its rows in list order, so the codes are sorted
                // before they are noted; the note is then the same in each run.
                for (const QModelIndex &ix : list->selectionModel()->selectedRows())
                    codes << list->model()->index(ix.row(), kodu).data().toString();
                codes.sort();
                note(QStringLiteral("codes"), codes.join(u';'));
                shot(acting_, QStringLiteral("FrmPrsRaporTool-pusula"));
                clickButton(acting_, QStringLiteral("Tamam"));
            });
        add(QStringLiteral("pusula_onizleme"), showing(QStringLiteral("FrmWQOnIzle")), [this]() {
            auto *page = acting_->findChild<QLabel *>(QStringLiteral("Pre_LblPage"));
            // The page label is noted as the preview shows it, and an absent label gives an empty
            // note instead of a failure.
            note(QStringLiteral("page"), page ? page->text() : QString());
            shot(acting_, QStringLiteral("FrmWQOnIzle-pusula"));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
    }
    // Carries the text of the self-closing message from the ready test in aphbSteps() to that
    // step's action.
    QString text_;
    void typeCardCell(QWidget *card, const QString &field, const QString &text)
    {
        QRect r;
        // Finds the cell by its field name and checks it before typing, so a card that lacks the
        // field stops with that name in the message. Fields on a tab that is not in front need
        // their tab opened first.
        expect(QMetaObject::invokeMethod(card, "cardCellRect", Qt::DirectConnection, Q_RETURN_ARG(QRect, r),
                                         Q_ARG(QString, field)) &&
                   !r.isEmpty(),
               QStringLiteral("kartta '%1' yok").arg(field));
        typeOverAt(card, r.center(), text, field);
    }
};

// A namespace-level object, so the roads are registered before main() runs and nothing has to call
// into this file. The function gets a road's name and hands back a new engine, which the caller
// then owns, or nullptr when the name belongs to another module. A new road of this module needs
// its own branch here.
const WalkRoads prsRoads([](const QString &road) -> WalkEngine * {
    if (road == QLatin1String("personel_kart"))
        return new PrsCardRoad();
    return road == QLatin1String("personel") ? new PrsRoads(road) : nullptr;
});

}  // namespace
}  // namespace walk
