// The office module's walk: from the launcher into "Muhasebe Ofis
// Otomasyon", the demo office's 2024 year chosen in the office list, the
// main window with the office and year in its status bar, Ctrl+Tab through
// the task panel and "Hakkında" from the chrome's menu, the status bar's
// click to the other office and back, the tax types' list and its new-record
// card, "Yeni Çalışma Yılı" making 2025 and
// the list then offering it, 2025 chosen with its cash warning and "Genel"
// and "Raporlar" greyed, and out through the launcher.
#include "WalkEngine.h"

namespace walk {
namespace {

class OtoRoads : public WalkEngine
{
public:
    explicit OtoRoads(const QString &road)
    {
        (void)road;
        typedSignIn();
        add(QStringLiteral("ana_pencere"), showing(QStringLiteral("FrmWQ_Ana")), [this]() {
            activate(acting_);
            clickShownTreeItem(acting_, QStringLiteral("Muhasebe Ofis Otomasyon"));
        });
        const QString office = env("QUXOR_WALK_OFFICE"), other = env("QUXOR_WALK_OFFICE_2");
        chooseYear(QStringLiteral("ofis_listesi"), 6, office, QStringLiteral("2024"));
        add(QStringLiteral("otomasyon"), mainIdle(), [this, office]() {
            QWidget *w = acting_;
            expectModuleMain(w, QStringLiteral("Muhasebe Ofis Otomasyonu"), office, QStringLiteral("2024"));
            note(QStringLiteral("fatura"), askText(w, "menuCaption", QStringLiteral("Fatura_/_Makbuz")));
            note(QStringLiteral("genel"), enabled(w, QStringLiteral("Vergi_Takip")));
            shot(w, QStringLiteral("FrmOto_Ana"));
            // Keys where the focus is walk the task panel.
            activate(w);
            QStringList cursor;
            for (int i = 0; i < 3; ++i) {
                keyHere(Qt::Key_Tab, Qt::ControlModifier);
                cursor << w->property("panelCursor").toString();
            }
            note(QStringLiteral("panel"), cursor.join(u';'));
        });
        // The tax types' list from "Kayıt", its new-record card by Ctrl+Y, and back.
        menuSteps(QStringLiteral("vergi_turleri"), QStringLiteral("FrmOto_Ana"), {QStringLiteral("Kayıt"), QStringLiteral("Vergi Türleri")});
        add(QStringLiteral("vergi_turleri_liste"), showing(QStringLiteral("FrmOtoKayit")), [this]() {
            note(QStringLiteral("title"), acting_->windowTitle());
            shot(acting_, QStringLiteral("FrmOtoKayit-vergiTurleri"));
            activate(acting_);
            keyHere(Qt::Key_Y, Qt::ControlModifier);
        });
        add(QStringLiteral("vergi_turu_karti"), showing(QStringLiteral("FrmOtoToolGrid")), [this]() {
            note(QStringLiteral("title"), acting_->windowTitle());
            QPushButton *ok = acting_->findChild<QPushButton *>(QStringLiteral("Kmt1"));
            note(QStringLiteral("tamam"), ok && ok->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
            shot(acting_, QStringLiteral("FrmOtoToolGrid-vergiTuru"));
            activate(acting_);
            keyHere(Qt::Key_Escape);
        });
        add(QStringLiteral("vergi_turleri_kapat"),
            [this]() { return !top(QStringLiteral("FrmOtoToolGrid")) && showing(QStringLiteral("FrmOtoKayit"))(); },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
        menuSteps(QStringLiteral("hakkinda"), QStringLiteral("FrmOto_Ana"), {QStringLiteral("Araç"), QStringLiteral("Hakkında")});
        add(QStringLiteral("hakkinda_kutusu"), messageShowing(), [this]() {
            note(QStringLiteral("text"), plain(labels(acting_)));
            click(acting_, QStringLiteral("Tamam"));
        });
        add(QStringLiteral("diger_ofise"), mainIdle(), [this]() { clickStatusBar(acting_); });
        chooseYear(QStringLiteral("ofis_listesi_2"), 6, other, QStringLiteral("2024"));
        add(QStringLiteral("diger_ofis"),
            [this, other]() { return mainIdle()() && statusOf(shown_).startsWith(other); },
            [this, other]() {
                expectModuleMain(acting_, QStringLiteral("Muhasebe Ofis Otomasyonu"), other, QStringLiteral("2024"));
                note(QStringLiteral("fatura"), askText(acting_, "menuCaption", QStringLiteral("Fatura_/_Makbuz")));
                clickStatusBar(acting_);
            });
        chooseYear(QStringLiteral("ofis_listesi_3"), 6, office, QStringLiteral("2024"));
        add(QStringLiteral("ofise_donus"),
            [this, office]() { return mainIdle()() && statusOf(shown_).startsWith(office); },
            [this, office]() {
                expectModuleMain(acting_, QStringLiteral("Muhasebe Ofis Otomasyonu"), office, QStringLiteral("2024"));
                activate(acting_);
                keyHere(Qt::Key_Alt);
            });
        menuItemStep(QStringLiteral("yeni_yil_donemsonu"), QStringLiteral("Dönemsonu"));
        menuItemStep(QStringLiteral("yeni_yil_ac"), QStringLiteral("Yeni Çalışma Yılı"));
        add(QStringLiteral("yeni_yil_soru"), messageShowing(), [this]() {
            const QString text = plain(labels(acting_));
            note(QStringLiteral("text"), text);
            expect(text.contains(QStringLiteral("2025")), QStringLiteral("yeni yıl sorusu değil: ") + text);
            click(acting_, QStringLiteral("Evet"));
        });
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
    std::function<bool()> mainIdle() { return moduleIdle(QStringLiteral("FrmOto_Ana")); }
    // A key's menu and panel state, as "menu/panel".
    static QString enabled(QWidget *w, const QString &key)
    {
        bool menu = false, panel = false;
        QMetaObject::invokeMethod(w, "menuEnabled", Qt::DirectConnection, Q_RETURN_ARG(bool, menu), Q_ARG(QString, key));
        QMetaObject::invokeMethod(w, "panelEnabled", Qt::DirectConnection, Q_RETURN_ARG(bool, panel), Q_ARG(QString, key));
        return QStringLiteral("%1/%2").arg(menu ? 1 : 0).arg(panel ? 1 : 0);
    }
};

const WalkRoads otoRoads([](const QString &road) -> WalkEngine * {
    return road == QLatin1String("otomasyon") ? new OtoRoads(road) : nullptr;
});

}  // namespace
}  // namespace walk
