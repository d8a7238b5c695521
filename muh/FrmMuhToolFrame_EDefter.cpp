// Mode 12 of the service tool frame: the e-ledger field definition of the
// taxpayer year. The source list (the fields the system knows) feeds the
// target list (the definition), which is ordered, renamed and stored as the
// year's parameter; the date format and a copy to another taxpayer year are
// menu commands. The rules of the definition are the core's.
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolFrame_Kart.h"
#include "muh/FrmMuhToolFrame_Servis.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MdlMuhasebe_EDefter.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DockingPane.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

using MuhToolKart::column;

// Registry section for the sizes of the two panes, written in closeStep() and read back in
// EDF_DPaneGet().
const QString edfLayoutSection = QStringLiteral("Muhasebe\\Transfer\\E-Defter\\DPane");
// These three are the field names of the source table and also the column keys of both grids, so
// one constant reads the same item from either list.
const QString edfCaption = QStringLiteral("Caption");
const QString edfSql = QStringLiteral("SQL Field");
const QString edfAlias = QStringLiteral("Alias Name");

// Grid 1 is a read-only view of the system's fields, and grid 2 holds the definition being edited
// in rows of its own. EDF_Add() copies a field from the first to the second, move() and
// afterEdit() change it there, and EDF_Save() reads it back through targetRows() and stores it.
// The frame's changed flag ties this together: edits set it, reading and saving clear it, "Tamam"
// is enabled by it, and closing asks about it.
class EDefterMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    QString settingsPath() const override { return QStringLiteral("Muhasebe\\Transfer\\E-Defter\\Alanlar"); }

    void load() override { EDF_FormLoad(); }

    void EDF_FormLoad()
    {
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSizable(true);
        chrome->setSBarVisible(true);
        chrome->setHasModulName(true);
        chrome->setButtonMaxNorm(false);
        chrome->setMinHeight(2500 / 15);
        chrome->setMinWidth(5000 / 15);
        // The status bar repeats the main window's caption; with a parent of another kind it is
        // left alone.
        if (auto *main = qobject_cast<ModuleWindow *>(frame_.parentWidget()))
            chrome->setSBarCaption(main->chrome()->form()->SBarCaption());
        QWidget *box = frame_.makeContainer(QStringLiteral("EDF_Frame"), false);
        dpane_ = new DockingPane(box);
        dpane_->setObjectName(QStringLiteral("EDF_dPane"));
        box->layout()->addWidget(dpane_);

        cont1_ = new QWidget(dpane_);
        cont1_->setObjectName(QStringLiteral("EDF_ctlCont1"));
        auto *l1 = new QHBoxLayout(cont1_);
        l1->setContentsMargins(3, 3, 3, 3);
        GridControl *g1 = frame_.makeGrid(1, QStringLiteral("EDF_Grid1"));
        // makeGrid() puts the grid under the frame's care, but it has to sit inside the pane's
        // widget, so it is given a new parent. The buttons below get the same treatment.
        g1->setParent(cont1_);
        column(g1, QStringLiteral("sorted"), QStringLiteral("Sıra"), 500)->setVisible(false);
        column(g1, edfCaption, QStringLiteral("Alan"), 2800);
        // Hidden columns still carry data: EDF_Add() reads the SQL text and the alias from them.
        // The alias column can be shown from the menu.
        column(g1, edfSql, edfSql, 2600)->setVisible(false);
        column(g1, edfAlias, QStringLiteral("Alan Adı"), 1800)->setVisible(false);
        column(g1, QStringLiteral("create type"), QStringLiteral("Tip"), 900)->setVisible(false);
        g1->setDataMode(1);
        g1->setAllowEdit(false);
        l1->addWidget(g1, 1);
        auto *b1 = new QVBoxLayout;
        add_ = MuhToolKart::button(frame_, QStringLiteral("EDF_CmdAdd"), QStringLiteral(">"));
        add_->setParent(cont1_);
        add_->setToolTip(QStringLiteral("Ekle"));
        b1->addWidget(add_);
        b1->addStretch(1);
        l1->addLayout(b1);

        cont2_ = new QWidget(dpane_);
        cont2_->setObjectName(QStringLiteral("EDF_ctlCont2"));
        auto *l2 = new QHBoxLayout(cont2_);
        l2->setContentsMargins(3, 3, 3, 3);
        GridControl *g2 = frame_.makeGrid(2, QStringLiteral("EDF_Grid2"));
        g2->setParent(cont2_);
        column(g2, edfCaption, QStringLiteral("Alan"), 2400, GridCodes::EditTextBox);
        column(g2, edfSql, edfSql, 2200, GridCodes::EditTextBox);
        column(g2, edfAlias, QStringLiteral("Alan Adı"), 1800, GridCodes::EditTextBox);
        g2->setDataMode(99);
        // The target rows live in the grid's own store and are not bound to a table. They are
        // added with ubRowAdd(), after which setItemCount() and rebindEX() bring the display in
        // step.
        gx2()->setUbIsData(true);
        g2->setAllowEdit(true);
        g2->setAllowDelete(true);
        l2->addWidget(g2, 1);
        auto *b2 = new QVBoxLayout;
        up_ = MuhToolKart::button(frame_, QStringLiteral("EDF_CmdUp"), QStringLiteral("Yukarı"));
        down_ = MuhToolKart::button(frame_, QStringLiteral("EDF_CmdDwn"), QStringLiteral("Aşağı"));
        ok_ = MuhToolKart::button(frame_, QStringLiteral("EDF_CmdOk"), QStringLiteral("Tamam"));
        for (QPushButton *b : {up_, down_}) {
            b->setParent(cont2_);
            b2->addWidget(b);
        }
        b2->addStretch(1);
        ok_->setParent(cont2_);
        b2->addWidget(ok_);
        l2->addLayout(b2);

        frame_.prMenuGoster(QStringLiteral("EDF"));
        // True marks the button, which also steps on to the next source row; double click and
        // Enter pass false and stay on the row.
        QObject::connect(add_, &QPushButton::clicked, &frame_, [this] { EDF_Add(true); });
        QObject::connect(gx1(), &clsGridEX::dblClickCell, &frame_, [this] { EDF_Add(false); });
        QObject::connect(gx1(), &clsGridEX::keyDownBefore, &frame_, [this](int *key, int *) {
            if (*key == 13) {
                *key = 0;
                EDF_Add(false);
            }
        });
        QObject::connect(up_, &QPushButton::clicked, &frame_, [this] { move(-1); });
        QObject::connect(down_, &QPushButton::clicked, &frame_, [this] { move(1); });
        QObject::connect(ok_, &QPushButton::clicked, &frame_, [this] {
            // A failed save keeps the window open. After a successful one the changed flag is
            // clear, so closeStep() does not ask again.
            if (EDF_Save())
                frame_.closeStep();
        });
        QObject::connect(gx2(), &clsGridEX::rowColChange, &frame_, [this](int, int) { buttonStates(); });
        QObject::connect(gx2(), &clsGridEX::afterDelete, &frame_, [this] { changed(); });
        // Keeps the alias from before the edit; afterEdit() needs it to test for duplicates and to
        // put it back if the new one is refused.
        QObject::connect(gx2(), &clsGridEX::beforeColUpdate, &frame_,
                         [this](int, int colIndex, const QString &oldValue, bool *) {
                             if (gx2()->columnKey(colIndex) == edfAlias)
                                 aliasBefore_ = oldValue;
                         });
        QObject::connect(gx2(), &clsGridEX::afterColUpdate, &frame_, [this](int colIndex) { afterEdit(colIndex); });
    }

    // The frame fits itself to its content when loaded; at its first show it
    // takes the size both lists need side by side.
    void init() override
    {
        // Done once, so a size chosen by the user survives later calls. The first time, the frame
        // grows to at least 900 by 433 pixels.
        if (!sized_) {
            sized_ = true;
            frame_.resize(qMax(frame_.width(), 13500 / 15), qMax(frame_.height(), 6500 / 15));
            // Without a saved layout the target list, three columns, gets the larger part.
            if (!layoutRestored_ && dpane_->findPane(1) && dpane_->findPane(2))
                dpane_->resizeDocks({dpane_->findPane(1), dpane_->findPane(2)}, {frame_.width() * 2 / 5, frame_.width() * 3 / 5},
                                    Qt::Horizontal);
        }
        buttonStates();
    }

    bool dataLoad() override
    {
        // The panes come first because init() needs them, and needs to know whether a saved layout
        // was restored.
        EDF_DPaneGet();
        return EDF_Grid1Read();
    }

    void closeStep() override
    {
        // The answer 6 is Yes, and the default button, 7, is No. An unchanged list is closed
        // without a question.
        if (frame_.changed() &&
            MuhToolKart::message(frame_, QStringLiteral("Değişikliği kayıt etmek istiyormusunuz?"), 4, 32, 7) == 6)
            EDF_Save();
        // The layout is kept whatever the answer was, since it does not belong to the definition.
        MdlReg::RegValue(MdlReg::RegWrite, edfLayoutSection, QStringLiteral("Layout"), dpane_->saveStateToString());
    }

    bool menuClick(const QString &key) override
    {
        if (key == QLatin1String("EDF_AlanAdi")) {
            // The menu item's check mark is the state itself: it is read here on a click and again
            // in EDF_Grid1Read() when the list is loaded.
            if (QAction *a = frame_.action(key))
                gx1()->setColVisible(edfAlias, a->isChecked());
            return true;
        }
        if (key == QLatin1String("EDF_DateFormat")) {
            EDF_DateFormat();
            return true;
        }
        if (key == QLatin1String("EDF_transfer")) {
            EDF_Transfer();
            return true;
        }
        return false;
    }

private:
    clsGridEX *gx1() const { return frame_.cGridEX(1); }
    clsGridEX *gx2() const { return frame_.cGridEX(2); }

    // Kaynak left of Hedef, both fixed in the frame; then the saved sizes.
    void EDF_DPaneGet()
    {
        constexpr int fixed = 39;
        QDockWidget *kaynak = dpane_->findPane(1);
        // A pane that already exists is reused, so loading again does not create a second one.
        // "Hedef" is placed relative to "Kaynak", which therefore has to come first.
        if (!kaynak)
            kaynak = dPaneCreate(dpane_, DockingPane::DockLeft, cont1_, fixed, QStringLiteral("Kaynak"), nullptr, 1, 150);
        QDockWidget *hedef = dpane_->findPane(2);
        if (!hedef)
            hedef = dPaneCreate(dpane_, DockingPane::DockLeft, cont2_, fixed, QStringLiteral("Hedef"), kaynak, 2, 150);
        dpane_->setTag(QStringLiteral("1"));
        dpane_->setClientHidden(true);
        // Both panes must exist before the saved state is applied to them. The result tells init()
        // whether to set the default widths.
        layoutRestored_ = dpane_->loadStateFromString(
            MdlReg::RegValue(MdlReg::RegRead, edfLayoutSection, QStringLiteral("Layout"), QString()).toString());
    }

    bool EDF_Grid1Read()
    {
        // Held as a member because the grid receives just a plain pointer to it; a local object
        // would be gone when this method returns.
        link_ = std::make_unique<DbGridConnection>(mdlQuxorDB::puCn_ado(2));
        if (!gx1()->rebindEX(link_.get(), QStringLiteral("SELECT * FROM MUH_EDefterFields ORDER BY [sorted]"), QVariantList())) {
            MuhToolKart::message(frame_, QStringLiteral("E-Defter alan listesi okunamadı."), 0, 16);
            return false;
        }
        gx1()->setColVisible(edfAlias, frame_.action(QStringLiteral("EDF_AlanAdi"))->isChecked());
        if (gx1()->rowCount() > 0)
            gx1()->setRow(1);
        return readTarget();
    }

    // Reads the stored definition into the target list. A failed read and a text that cannot be
    // understood lead to the same warning, but the window still opens, so the method returns true
    // in either case.
    bool readTarget()
    {
        bool ok = false;
        const QString stored = MdlMuhasebe::eDefterTanimOku({}, &ok);
        bool readable = true;
        const QList<MdlMuhasebe::EDefterAlan> rows = MdlMuhasebe::eDefterAlanlar(stored, &readable);
        if (!ok || !readable)
            MuhToolKart::message(frame_,
                                 QStringLiteral("Kayıtlı e-defter alan tanımı okunamadı; liste boş açılıyor."), 0, 48);
        // Rows from an earlier read are dropped first, or they would be followed by the same
        // fields again.
        gx2()->ubErase();
        for (const auto &r : rows)
            gx2()->ubRowAdd({r.caption, r.sqlField, r.alias});
        gx2()->setItemCount(gx2()->ubItemCount());
        (void)gx2()->rebindEX();  // unbound rows of its own: a failure was named by the grid
        if (gx2()->rowCount() > 0)
            gx2()->setRow(1);
        // Filling the list is not an edit. The flag is cleared before buttonStates(), which
        // derives the state of "Tamam" from it.
        frame_.setChanged(false);
        buttonStates();
        return true;
    }

    // Collects the definition from the grid in display order, so the order made with the up and
    // down buttons is the order that is stored.
    QList<MdlMuhasebe::EDefterAlan> targetRows() const
    {
        QList<MdlMuhasebe::EDefterAlan> out;
        for (int r = 1; r <= gx2()->rowCount(); ++r)
            out.append({gx2()->valueRC(r, edfCaption).toString(), gx2()->valueRC(r, edfSql).toString(),
                        gx2()->valueRC(r, edfAlias).toString()});
        return out;
    }

    void buttonStates()
    {
        const int n = gx2()->rowCount(), row = gx2()->row();
        ok_->setEnabled(frame_.changed());
        if (QAction *a = frame_.action(QStringLiteral("EDF_transfer")))
            a->setEnabled(n > 0);
        // Moving needs two rows and a neighbour on that side: with 3 rows, row 1 can go down only,
        // row 3 up only and row 2 both ways.
        up_->setEnabled(n >= 2 && row > 1);
        down_->setEnabled(n >= 2 && row < n);
    }

    void changed()
    {
        frame_.setChanged(true);
        buttonStates();
    }

    void EDF_Add(bool fromButton)
    {
        // Nothing is added when the source list is empty or has no current row.
        if (gx1()->rowCount() == 0 || gx1()->row() <= 0)
            return;
        QString caption = gx1()->valueC(edfCaption).toString();
        QString sql = gx1()->valueC(edfSql).toString();
        sql.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Brings an expression written over several lines onto one: "A +", a line break and "  B"
        // become "A + B". It is also trimmed, so the comparison with "{manuel}" below is not upset
        // by blanks around it.
        sql = sql.simplified();
        const QString alias = gx1()->valueC(edfAlias).toString().trimmed();
        // This marker stands for a field whose content the user types in. The core builds the SQL
        // text from the answer, and then the caption from that text.
        if (sql == QLatin1String("{manuel}")) {
            MdlWQInputBox::InputXInit(false);
            MdlWQInputBox::InputXCaption(QStringLiteral("Özel alan içeriği"));
            MdlWQInputBox::InputXEnterInLastCol(true);
            MdlWQInputBox::InputXElement(QStringLiteral("Özel Alan"), QStringLiteral("ozelAlan"), QString(), 0, 1, QString(),
                                         25);
            // The content is a bound value of the export, so an apostrophe
            // ("O'Neil") is kept as typed.
            if (clsGridEX *g = MdlWQInputBox::grid())
                g->setIllegalChars(g->illegalChars().remove(QLatin1Char('\'')));
            QVariantList values;
            const bool ok = MdlWQInputBox::InputXResults(values);
            // The input form is unloaded before the answer is judged, so that cancelling leaves it
            // no more open than confirming does.
            MdlWQInputBox::InputXUnloadForm();
            if (!ok || values.isEmpty())
                return;
            sql = MdlMuhasebe::eDefterManuelSql(values.at(0).toString());
            caption = MdlMuhasebe::eDefterManuelCaption(caption, sql);
        }
        // Aliases are compared with those in the target list now, so adding the same source field
        // twice gives the second row a different one.
        QStringList taken;
        for (const auto &r : targetRows())
            taken << r.alias;
        const QString unique = MdlMuhasebe::eDefterAliasTekil(alias, taken);
        // An empty result for a field that has an alias means that no free variant was found. A
        // field without an alias is added without one.
        if (unique.isEmpty() && !alias.isEmpty()) {
            MuhToolKart::message(frame_, QStringLiteral("Bu alan için kullanılmamış bir 'Alan Adı' kalmadı."), 0, 16);
            return;
        }
        gx2()->ubRowAdd({caption, sql, unique});
        gx2()->setItemCount(gx2()->ubItemCount());
        (void)gx2()->rebindEX();  // unbound rows of its own: a failure was named by the grid
        // The new row is the last; selecting it lets the user move it up at once.
        gx2()->setRow(gx2()->rowCount());
        changed();
        if (fromButton) {
            // Repeated presses of the button add consecutive fields; on the last source row the
            // selection stays where it is. The focus goes back to the list because the click may
            // have moved it to the button.
            if (gx1()->row() < gx1()->rowCount())
                gx1()->setRow(gx1()->row() + 1);
            frame_.grid(1)->setFocus();
        }
    }

    void move(int offset)
    {
        // offset is -1 for up and 1 for down. A target outside 1 to rowCount() is ignored, so the
        // ends of the list hold even if a button was still enabled.
        const int target = gx2()->row() + offset;
        if (target < 1 || target > gx2()->rowCount())
            return;
        gx2()->ubSortRow(offset);
        changed();
    }

    // Runs after a cell of the target list was changed. Captions and SQL texts may repeat, so they
    // just mark the list as changed; an alias must be unique.
    void afterEdit(int colIndex)
    {
        if (gx2()->columnKey(colIndex) != edfAlias) {
            changed();
            return;
        }
        const QString typed = gx2()->valueC(edfAlias).toString().trimmed();
        const int current = gx2()->row();
        bool taken = false;
        for (int r = 1; r <= gx2()->rowCount(); ++r) {
            // The edited row already shows the new text and would match itself, so its alias from
            // before the edit is compared instead. The comparison distinguishes upper and lower
            // case.
            const QString a = r == current ? aliasBefore_ : gx2()->valueRC(r, edfAlias).toString();
            if (a == typed)
                taken = true;
        }
        if (taken) {
            MuhToolKart::message(frame_, QStringLiteral("Bu 'Alan Adı' daha önce kullanılmış."), 0, 16);
            // Restores the previous alias. The method leaves without calling changed(), since the
            // list is as it was.
            gx2()->setValueC(edfAlias, aliasBefore_);
            return;
        }
        // Writes the text back without the blanks around it, the form in which it was compared.
        gx2()->setValueC(edfAlias, typed);
        changed();
    }

    bool EDF_Save()
    {
        QX_TRACE("FrmMuhToolFrame", "EDF_Save");
        // A row still being edited is committed first, because targetRows() reads the grid's
        // cells.
        if (!frame_.grid(2)->updateRow())
            return false;  // the refused row was named and stays: nothing is saved
        // Read afresh rather than kept from loading: EDF_DateFormat() writes the date format into
        // the same stored text while this window is open, and the new rows have to be combined
        // with its current content.
        const QString stored = MdlMuhasebe::eDefterTanimOku();
        if (!MdlMuhasebe::eDefterTanimKaydet(MdlMuhasebe::eDefterTanimYaz(targetRows(), stored))) {
            MuhToolKart::message(frame_, QStringLiteral("E-defter alan tanımı kaydedilemedi."), 0, 16);
            return false;
        }
        frame_.setChanged(false);
        frame_.setIsOK(true);
        // Comes after the flag is cleared, which disables "Tamam" until the next edit.
        buttonStates();
        return true;
    }

    // Works on the stored definition directly and saves at once. The rows in the grid and the
    // changed flag are not touched, so unsaved edits stay unsaved.
    void EDF_DateFormat()
    {
        QString stored = MdlMuhasebe::eDefterTanimOku();
        const QString current = MdlMuhasebe::eDefterTarihBicimi(stored);
        QVariantList values, texts;
        // Builds two parallel lists, the values to store and the texts to show; the same position
        // in both is one format.
        for (const auto &[v, t] : MdlMuhasebe::eDefterTarihBicimleri()) {
            values << v;
            texts << t;
        }
        MdlWQInputBox::InputXInit(false);
        MdlWQInputBox::InputXCaption(QStringLiteral("E-Defter Tarih Biçimi"));
        MdlWQInputBox::InputXEnterInLastCol(true);
        MdlWQInputBox::InputXElement(QStringLiteral("Biçim"), QStringLiteral("biçim"),
                                     QVariant(QVariantList{QVariant(values), QVariant(texts)}), 0, 3, QString(), 0, false,
                                     true, current);
        QVariantList out;
        const bool ok = MdlWQInputBox::InputXResults(out);
        MdlWQInputBox::InputXUnloadForm();
        if (!ok || out.isEmpty() || out.at(0).toString().isEmpty())
            return;
        // The first call puts the format into `stored`, the second saves that text. If the first
        // fails, the second is not made and the year's parameter stays as it was.
        if (!MdlMuhasebe::eDefterTarihBicimiYaz(stored, out.at(0).toString()) ||
            !MdlMuhasebe::eDefterTanimKaydet(stored))
            MuhToolKart::message(frame_, QStringLiteral("E-defter tarih biçimi kaydedilemedi."), 0, 16);
    }

    void EDF_Transfer()
    {
        QString folder, file;
        if (MuhMukellef::gf_str_mukCopySelect(folder, file, QStringLiteral("Transfer edilecek mükellef")).isEmpty())
            return;
        // The open taxpayer year cannot be its own target. The file name is compared without
        // regard to case, the folder exactly, and a match ends the command without a message.
        if (folder == mdlQuxorDB::puMukDir_str() && file.compare(mdlQuxorDB::puMukDos_str(), Qt::CaseInsensitive) == 0)
            return;
        const QString target = folder + file;
        bool ok = false;
        const QString there = MdlMuhasebe::eDefterTanimOku(target, &ok);
        // The target's definition is read in advance just to choose the question: the first
        // wording warns that one is already there and would be replaced.
        const QString ask = !there.trimmed().isEmpty()
                                ? QStringLiteral("Seçilen mükellefte tanıma rastlandı.\r\nDevam etmek istiyor musunuz?!")
                                : QStringLiteral("Tanımlar transfer edilecek. Emin misiniz?");
        if (MuhToolKart::message(frame_, ask, 4, 48, 7) != 6)
            return;
        // The copy is taken from storage, not from the grid, so the list on screen is saved first.
        // If that fails nothing is transferred; if the transfer fails, the save in the open year
        // remains.
        if (!EDF_Save())
            return;
        // The whole stored text goes across, so the target receives the date format together with
        // the fields.
        if (!MdlMuhasebe::eDefterTanimKaydet(MdlMuhasebe::eDefterTanimOku(), target)) {
            MuhToolKart::message(frame_, QStringLiteral("Tanımlar seçilen mükellefe yazılamadı."), 0, 16);
            return;
        }
        MuhToolKart::message(frame_, QStringLiteral("Transfer işlemi tamamlandı."), 0, 64);
    }

    // Plain pointers to widgets that belong to their Qt parents; this class does not delete them.
    DockingPane *dpane_ = nullptr;
    QWidget *cont1_ = nullptr, *cont2_ = nullptr;
    QPushButton *add_ = nullptr, *up_ = nullptr, *down_ = nullptr, *ok_ = nullptr;
    QString aliasBefore_;
    bool sized_ = false, layoutRestored_ = false;
    std::unique_ptr<DbGridConnection> link_;
};

}  // namespace

std::unique_ptr<ToolFrameMode> makeToolFrameEDefter(FrmMuhToolFrame &frame) { return std::make_unique<EDefterMode>(frame); }

namespace MdlMuhasebe {

// Opens mode 12 on connection 1. The list of known fields does not come from there:
// EDF_Grid1Read() takes it from connection 2.
void puEDefterAlanForm(QWidget *parent) { MuhToolFrame::run(parent, 12, mdlQuxorDB::puCn_ado(1)); }

}  // namespace MdlMuhasebe
