// Mode 5 of the service tool frame: which staged documents are posted and
// how they are grouped into vouchers. A one-row card (dates, the interval,
// whether a voucher takes its document's description) and the wizard
// groups with a tick each; OK only while a group is ticked.
#include "muh/FrmMuhToolFrame.h"
#include "muh/MuhKartKaydi.h"

#include "common/helpers/QxCore.h"
#include "muh/core/MdlMuhasebe_EvrakSih.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Title of the two boxes this mode raises itself: the failed group read and the notice for an
// unavailable tool.
const QString kEmhCaption = QStringLiteral("Evrakları Muhasebeleştir");

// Parses one date part of the opener's string. "31.01.2024" gives that date; an empty text or an
// impossible day such as "31.02.2024" gives a null QVariant, so the card cell starts empty instead
// of holding an invalid QDate.
QVariant emhDate(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? QVariant(d) : QVariant();
}

// load() builds the grids and their wiring, dataLoad() fills them, so load() has to come first: it
// creates the record sets that dataLoad() writes to. The user's choices live in those two record
// sets; the OK click adds nothing but the isOK flag and the closing.
class EvrakMuhMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    QString settingsPath() const override
    {
        return QStringLiteral("Muhasebe\\Genel\\Evrak Sihirbazı\\Muhasebeleştir\\Sihirbaz Grup");
    }

    void load() override
    {
        frame_.setProperty("helpContextId", 101400);
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSizable(true);
        chrome->setSBarVisible(false);
        chrome->setHasModulName(false);
        frame_.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        // Integer division: the smallest size is 333 by 233 pixels.
        frame_.setMinimumSize(5000 / 15, 3500 / 15);
        QWidget *box = frame_.makeContainer(QStringLiteral("EMH_Frame"), true);

        GridControl *card = frame_.makeGrid(1, QStringLiteral("EMH_Grid1"));
        // The key doubles as the data field, so it must be spelled exactly like the field name in
        // the matching MuhKartKaydi list. The column is returned so that callers can go on setting
        // it up.
        const auto add = [](GridControl *g, const QString &key, const QString &caption, int edit) {
            GridColumn *c = g->columns().add(key);
            c->setCaption(caption);
            c->setDataField(key);
            c->setEditType(edit);
            return c;
        };
        add(card, QStringLiteral("İlk Tarih"), QStringLiteral("İlk Tarih"), GridCodes::EditCalendar)->setSortType(GridCodes::SortDate);
        add(card, QStringLiteral("Son Tarih"), QStringLiteral("Son Tarih"), GridCodes::EditCalendar)->setSortType(GridCodes::SortDate);
        GridColumn *gun = add(card, QStringLiteral("TrhAralik"), QStringLiteral("Tarih Aralığı (Gün)"), GridCodes::EditDropDown);
        gun->setHasValueList(true);
        gun->setReplaceValues(true);
        // The cell stores the number while the grid shows the text. 0 is the value the enabling
        // rule for Aciklama tests further down, so it must stay the entry for one voucher per
        // document.
        gun->valueList().add(0, QStringLiteral("Her Evrak Yeni Fişe"));
        for (int n = 1; n <= 10; ++n)
            gun->valueList().add(n, QStringLiteral("%1 Günlük Evrak Aynı Fişe").arg(n));
        GridColumn *ack = add(card, QStringLiteral("Aciklama"), QStringLiteral("Fiş Açıklamasını Evraktan Al"), GridCodes::EditCheckBox);
        ack->setColumnType(GridCodes::ColCheckBox);
        // The field order fixes the indexes dataLoad() writes by: 0 and 1 the dates, 2 the
        // interval, 3 the tick.
        cardRs_ = std::make_shared<MuhKartKaydi>(
            QStringList{QStringLiteral("İlk Tarih"), QStringLiteral("Son Tarih"), QStringLiteral("TrhAralik"), QStringLiteral("Aciklama")},
            QList<int>{GridDataType::Date, GridDataType::Date, GridDataType::Integer, GridDataType::Boolean});
        card->setDataMode(1);
        card->setView(1);
        new GridCardFitter(card);
        // Caps the card at 6 * 24 + 8 = 152 pixels, which leaves the remaining height to the group
        // list below it.
        card->setMaximumHeight(6 * 24 + 8);
        box->layout()->addWidget(card);

        GridControl *list = frame_.makeGrid(2, QStringLiteral("EMH_Grid2"));
        GridColumn *check = add(list, QStringLiteral("Check"), QStringLiteral("✔"), GridCodes::EditCheckBox);
        check->setColumnType(GridCodes::ColCheckBox);
        check->setWidth(400);
        const struct
        {
            const char *key;
            int width;
        } cols[] = {{"Ref", 600},         {"Adı", 2200},        {"Açıklama", 2600},
                    {"Özel Kod 1", 1200}, {"Özel Kod 2", 1200}, {"Özel Kod 3", 1200}};
        // The names hold Turkish letters and serve as key, data field and caption at once, hence
        // fromUtf8; another decoding would no longer match the field names below.
        for (const auto &c : cols)
            add(list, QString::fromUtf8(c.key), QString::fromUtf8(c.key), GridCodes::EditNone)->setWidth(c.width);
        // Check has to stay field 0: okState(), the header click and EMH_GrupOku() address the
        // tick by that index. Fields 1 to 6 follow the order in which EMH_GrupOku() writes a
        // group.
        listRs_ = std::make_shared<MuhKartKaydi>(
            QStringList{QStringLiteral("Check"), QStringLiteral("Ref"), QStringLiteral("Adı"), QStringLiteral("Açıklama"),
                        QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")},
            QList<int>{GridDataType::Boolean, GridDataType::Integer, GridDataType::Text, GridDataType::Text, GridDataType::Text,
                       GridDataType::Text, GridDataType::Text});
        list->setDataMode(1);
        box->layout()->addWidget(list);
        frame_.cGridEX(2)->setIsHoldRowColPosition(true);
        // The rows mirror the stored groups, so they are added and removed through the group menu
        // and not in the grid.
        frame_.cGridEX(2)->setAllowDelete(false);
        frame_.cGridEX(2)->setAllowAddnew(false);

        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        ok_ = new QPushButton(QStringLiteral("Tamam"), box);
        ok_->setObjectName(QStringLiteral("EMH_CmdOK"));
        // Disabled until okState() finds a ticked group.
        ok_->setEnabled(false);
        buttons->addWidget(ok_);
        static_cast<QVBoxLayout *>(box->layout())->addLayout(buttons);
        // The lambdas capture this mode while the frame is their context, so the mode must live as
        // long as the frame's widgets can send signals.
        QObject::connect(ok_, &QPushButton::clicked, &frame_, [this] {
            frame_.setIsOK(true);
            frame_.FormClosed(0);
        });

        frame_.prMenuGoster(QStringLiteral("EMH"));
        clsGridEX *gx1 = frame_.cGridEX(1);
        clsGridEX *gx2 = frame_.cGridEX(2);
        // Enter past the card's last cell moves on to the group list instead of back to the card's
        // first column. The list gets row 1 when it has rows but no current one yet.
        QObject::connect(gx1, &clsGridEX::enterInLastCol, &frame_, [this](bool *moveFirstCancel) {
            *moveFirstCancel = true;
            if (GridControl *g = frame_.grid(2)) {
                g->setFocus();
                if (g->rowCount() > 0 && g->row() <= 0)
                    g->setRow(1);
            }
        });
        // Enter past the last column of the list confirms the step, so the dialog can be walked
        // through by Enter alone.
        QObject::connect(gx2, &clsGridEX::enterInLastCol, &frame_, [this](bool *moveFirstCancel) {
            *moveFirstCancel = true;
            FrmMuhToolFrame::press(ok_);
        });
        QObject::connect(frame_.grid(2), &GridControl::afterCellCommit, &frame_, [this](int) { okState(); });
        // A click on the tick header switches the whole list; other headers are left alone.
        QObject::connect(gx2, &clsGridEX::columnHeaderClick, &frame_, [this](GridColumn *c) {
            if (!c || c->key() != QLatin1String("Check"))
                return;
            // The flag flips per click without looking at the rows: the first click ticks all
            // groups, the second clears them.
            allTicked_ = !allTicked_;
            for (int r = 0; r < listRs_->recordCount(); ++r)
                listRs_->setValue(r, 0, allTicked_);
            // The loop wrote to the record set and not through a cell edit, so the grid has to be
            // rebound to show the ticks, and okState() is called here by hand.
            frame_.grid(2)->rebind(true);
            okState();
        });
        // The document's description only for one voucher per document.
        gx1->clmnEnbldAddEX(QStringLiteral("TrhAralik"), QStringLiteral("value(TrhAralik)='0'"), {QStringLiteral("Aciklama")});
        frame_.resize(9000 / 15, 5200 / 15);
    }

    // EMH_DefVal1 carries first date, last date and interval, split by '|'.
    // "01.01.2024|31.01.2024|3" fills both dates and picks the three-day entry. Parts that are
    // absent read as empty text, which gives empty dates and interval 0, a new voucher per
    // document.
    bool dataLoad() override
    {
        const QStringList parts = frame_.EMH_DefVal1().split(QLatin1Char('|'));
        const int r = cardRs_->addNew();
        cardRs_->setValue(r, 0, emhDate(parts.value(0)));
        cardRs_->setValue(r, 1, emhDate(parts.value(1)));
        cardRs_->setValue(r, 2, parts.value(2).trimmed().toInt());
        cardRs_->setValue(r, 3, false);
        frame_.grid(1)->setRecordSet(cardRs_);
        // Grid rows count from 1, record set rows from 0: this is the row just added.
        frame_.grid(1)->setRow(1);
        // The enabling rule was registered in load(), before the card had a row; it is applied now
        // that the interval is known, so the description tick starts in the right state.
        frame_.cGridEX(1)->clmnEnbldProcessAll();
        // A failed group read makes the whole load report failure.
        return EMH_GrupOku();
    }

    // The window is widened to 600 pixels if it is narrower and left alone otherwise; a height
    // above 346 is kept.
    void init() override
    {
        // Wide enough for the group list's columns; the frame's fit made it narrow.
        if (frame_.width() < 9000 / 15)
            frame_.resize(9000 / 15, qMax(frame_.height(), 5200 / 15));
        if (GridControl *g = frame_.grid(1))
            g->setFocus();
    }

    // False tells the caller that the key does not belong to this mode.
    bool menuClick(const QString &key) override
    {
        if (key == QLatin1String("EMH_Grup")) {
            EMH_MNU_Grup();
        } else if (key == QLatin1String("EMH_AlanOzellik")) {
            if (MdlWQForm::hasTool(QStringLiteral("Alanlar ve Özellikler")))
                MdlWQForm::gAracAl(QStringLiteral("Alanlar ve Özellikler"), frame_.cGridEX(2), false, false);
            else
                MdlWQForm::gNotInThisVersion(QStringLiteral("Alanlar ve Özellikler"), kEmhCaption);
        } else {
            return false;
        }
        return true;
    }

private:
    // The groups with the opener's stored choices (never the marks set here before).
    bool EMH_GrupOku()
    {
        QList<MdlMuhasebe::EvrakMuhGrup> groups;
        qx::DbStatus st;
        // The groups are read into a local list first, so a failed read returns before the rows on
        // display are touched.
        if (!MdlMuhasebe::evrakMuhGruplari(frame_.CN(), &groups, &st)) {
            MdlWQForm::MsgBoxEX(QStringLiteral("Sihirbaz grupları okunamadı.\n") + st.message, QString(), QString(), kEmhCaption, 0, 16);
            return false;
        }
        GridControl *g = frame_.grid(2);
        // Remembered before the rows are cleared, so the cursor can go back to its place
        // afterwards.
        const int keep = g->row();
        // Marks are matched by position and not by Ref: "1|0|1" ticks the first and third group,
        // and groups beyond the end of the string stay unticked. The string must therefore follow
        // the order evrakMuhGruplari() returns.
        const QStringList marks = frame_.EMH_DefVal2().isEmpty() ? QStringList() : frame_.EMH_DefVal2().split(QLatin1Char('|'));
        while (listRs_->recordCount() > 0)
            listRs_->remove(0);
        for (int i = 0; i < groups.size(); ++i) {
            const MdlMuhasebe::EvrakMuhGrup &gr = groups.at(i);
            const int r = listRs_->addNew();
            listRs_->setValue(r, 0, marks.value(i).trimmed().toInt() != 0);
            listRs_->setValue(r, 1, gr.ref);
            listRs_->setValue(r, 2, gr.adi);
            listRs_->setValue(r, 3, gr.aciklama);
            listRs_->setValue(r, 4, gr.ozelKod1);
            listRs_->setValue(r, 5, gr.ozelKod2);
            listRs_->setValue(r, 6, gr.ozelKod3);
        }
        g->setRecordSet(listRs_);
        // The old row is clamped to the new list: row 5 of a list that now has three rows becomes
        // 3, and no row (0) becomes 1.
        if (g->rowCount() > 0)
            g->setRow(qBound(1, keep, g->rowCount()));
        okState();
        return true;
    }

    // Groups may have been added, removed or changed, so the list is read again; ticks set by hand
    // give way to the opener's marks. If that read fails, the old list stays.
    void EMH_MNU_Grup()
    {
        MuhToolFrame::sihirbazGruplari(&frame_);
        EMH_GrupOku();
    }

    // Must run after anything that changes ticks: a cell commit, the header click and a re-read of
    // the groups. The loop stops at the first tick, and an empty list disables the button.
    void okState()
    {
        bool any = false;
        for (int r = 0; r < listRs_->recordCount() && !any; ++r) {
            // A tick counts whether the cell holds a boolean or a nonzero number.
            const QVariant v = listRs_->value(r, 0);
            any = v.toBool() || v.toInt() != 0;
        }
        ok_->setEnabled(any);
    }

    std::shared_ptr<MuhKartKaydi> cardRs_, listRs_;
    QPushButton *ok_ = nullptr;
    // What the last header click set, not a summary of the rows.
    bool allTicked_ = false;
};

}  // namespace

// The mode works on the frame by reference, so the frame has to outlive it.
std::unique_ptr<ToolFrameMode> makeToolFrameEvrakMuh(FrmMuhToolFrame &frame) { return std::make_unique<EvrakMuhMode>(frame); }
