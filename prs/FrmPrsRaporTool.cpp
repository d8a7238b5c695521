#include "prs/FrmPrsRaporTool.h"

#include "prs/FrmPrsToolGrid.h"
#include "prs/MdlPersonel_Mukellef.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/core/MdlPersonel_Departman.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTxtDate.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtCore/QFileInfo>
#include <QtGui/QCursor>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

using MdlPersonel::Record;

const QString kRtModule = QStringLiteral("Personel");

const ModuleWindow::Module &aracModul()
{
    // The picker leaves no go-to code: its opener goes on.
    static const ModuleWindow::Module m{nullptr, QString(), {}};
    return m;
}

struct RtTur {
    const char *caption, *grid, *frame, *frameCaption, *settings;
    int help;
};
const RtTur kRtTurler[] = {
    {"Personel Seçimi", "GridPers", "FramePersonel", "Personel Listesi", "Personel Seç", 0},
    {"Rapor Seçimi", "GridRpr", "FrameRpr", "Raporlar", "Personel Seç", 0},
    {"Personel Yakını Seçimi", "GridPrsYakin", "FrameYakin", " Personelin Yakınları ", "Personel Yakını Seç", 0},
    {"Departman İşlemleri", "GridDepart", "", "", "Departman", 401120},
    {"Parametre Güncelleme", "GridParamGuncel", "FrameGuncel", "", "Parametre Güncelleme", 403100},
    {"Personel Seçimi", "GridPersPuantaj", "FramePersonelPuantaj", "Puantajı Yapılan Personel Listesi", "Personel Seç", 0},
};

struct RtKolon {
    const char *key, *field, *caption;
    bool visible;
};

QList<RtKolon> rtKolonlar(int type)
{
    switch (type) {
    case 0:
        return {{"Kodu", "Kodu", "Kodu", true}, {"Sicil No", "Sicil No", "Sicil No", true},
                {"Adı", "Adı", "Adı", true}, {"Soyadı", "Soyadı", "Soyadı", true}};
    case 1:
        return {{"Dosya Adı", "", "Rapor Adı", true}, {"Dosya", "", "Dosya", false}};
    case 2:
        return {{"YakınTip", "YakınTip", "Yakınlık", true}, {"Adı", "Adı", "Adı", true},
                {"Soyadı", "Soyadı", "Soyadı", true}, {"RowID", "RowID", "RowID", false}};
    case 3:
        return {{"RowID", "RowId", "RowID", false}, {"Adı", "Adı", "Adı", true}};
    case 4:
        return {{"Asgari Ücret", "", "Asgari Ücret", true}, {"Taban Ücret", "", "Taban Ücret", true},
                {"Tavan Ücret", "", "Tavan Ücret", true}};
    default:
        return {{"Kodu", "Personel Kodu", "Kodu", true}, {"Adı", "Personel Adı", "Adı", true},
                {"Soyadı", "Personel Soyadı", "Soyadı", true}};
    }
}

FrmPrsRaporTool::DepKarti &depKarti()
{
    static FrmPrsRaporTool::DepKarti card;
    return card;
}

// The tool grid's department mode.
FrmPrsRaporTool::DepKartSonuc toolGridDepKarti(QWidget *owner, const FrmPrsRaporTool::DepKartIstek &ask)
{
    FrmPrsRaporTool::DepKartSonuc out;
    FrmPrsToolGrid w(owner);
    w.FormTip = 3;
    w.CNMuk = mdlQuxorDB::puCn_ado(1);
    w.defValues = ask.defaults;
    w.setParams(1, ask.status);
    w.setParams(2, ask.linkedCompany);
    if (!w.load())
        return out;
    (void)w.runModal();
    if (MdlCtlForm::puQuit_bln() || w.tag() != QStringLiteral("1") || !w.grid())
        return out;
    out.confirmed = true;
    for (int i = 1; i <= w.grid()->columns().count(); ++i) {
        const GridColumn *c = w.grid()->columns().item(i);
        if (c && !c->dataField().isEmpty())
            out.values.insert(c->dataField(), w.value(c->key()));
    }
    return out;
}

}  // namespace

FrmPrsRaporTool::DepKarti FrmPrsRaporTool::setDepKarti(DepKarti card)
{
    DepKarti old = std::move(depKarti());
    depKarti() = std::move(card);
    return old;
}

FrmPrsRaporTool::FrmPrsRaporTool(QWidget *parent) : ModuleWindow(parent, aracModul())
{
    setObjectName(QStringLiteral("FrmPrsRaporTool"));
    setProperty("quxorModule", 4);
    resize(520, 480);
}

FrmPrsRaporTool::~FrmPrsRaporTool() = default;

bool FrmPrsRaporTool::load()
{
    QX_TRACE("FrmPrsRaporTool", "Form_Load");
    formType = std::clamp(formType, 0, 5);
    const RtTur &t = kRtTurler[formType];
    const QString settings = kRtModule + QStringLiteral("\\Raporlar\\Araç\\") + QString::fromUtf8(t.settings);
    setOptionsKey(settings, UserSettings);
    setWindowTitle(QString::fromUtf8(t.caption));
    if (t.help)
        setWhatsThis(QString::number(t.help));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    makeChrome(settings);
    if (formType == 3)
        buildDepMenu();

    grid_ = new GridControl(this);
    grid_->setObjectName(QString::fromUtf8(t.grid));
    for (const RtKolon &k : rtKolonlar(formType)) {
        GridColumn *c = grid_->columns().add(QString::fromUtf8(k.key));
        c->setCaption(QString::fromUtf8(k.caption));
        c->setDataField(QString::fromUtf8(k.field));
        c->setVisible(k.visible);
        c->setEditType(0);
        // The department names fill the list; the others share its width.
        c->setWidth(formType == 3 ? 5800 : formType == 1 ? 6000 : QString::fromUtf8(k.key) == QStringLiteral("Kodu") ? 1100 : 1700);
        if (formType == 4) {
            c->setColumnType(GridCodes::ColCheckBox);
            c->setEditType(GridCodes::EditCheckBox);
            c->setDefaultValue(false);
        }
    }
    grid_->setDataMode(formType == 1 || formType == 4 ? 99 : 1);
    grid_->setAllowEdit(formType == 4);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    grid_->setMultiSelect((formType == 0 || formType == 5) && MultiSelect);
    if (formType == 4)
        grid_->setView(1);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    if (formType == 1 || formType == 4)
        gx_->setUbIsData(true);
    if (formType == 0 || formType == 5)
        gx_->setIsSearchKey(true);
    if (formType == 3) {
        lay->addWidget(grid_, 1);
    } else {
        frame_ = new QGroupBox(QString::fromUtf8(t.frameCaption), this);
        frame_->setObjectName(QString::fromUtf8(t.frame));
        auto *in = new QVBoxLayout(frame_);
        in->addWidget(grid_);
        lay->addWidget(frame_, 1);
    }
    buildButtons();
    lay->addWidget(dateFrame_);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    lay->addLayout(row);

    connect(gx_, &clsGridEX::dblClickCell, this, [this] {
        if (formType != 3 && formType != 4 && ok_->isEnabled())
            CmdOk_Click();
        else if (formType == 3)
            menuClick(QStringLiteral("depUpdate"));
    });
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 13 && *shift == 0 && formType <= 2 && ok_->isEnabled()) {
            *key = 0;
            CmdOk_Click();
        }
    });
    connect(gx_, &clsGridEX::rowChange, this, [this](int) { prDepMenuEnabled(); });
    connect(gx_, &clsGridEX::mouseUp, this, [this](int button, int, int, int) {
        if (button == 2 && depMenu_)
            depMenu_->popup(QCursor::pos());
    });
    if (formType == 4)
        connect(grid_, &GridControl::afterCellCommit, this, [this](int) {
            bool any = false;
            for (const char *k : {"Asgari Ücret", "Taban Ücret", "Tavan Ücret"})
                any = any || cell(QString::fromUtf8(k)).toBool();
            ok_->setEnabled(any);
        });

    cn_ = mdlQuxorDB::puCn_ado(1);
    if (formType != 1 && formType != 4 && (!cn_ || !cn_->isOpen())) {
        say(QStringLiteral("İşveren yıl dosyası açılamadı."), qx::IconCritical);
        return false;
    }
    if (cn_)
        link_ = std::make_unique<DbGridConnection>(cn_);
    finishChrome(QString());
    if (formType == 3) {
        chrome_->form()->setSizable(true);
        chrome_->form()->setButtonMaxNorm(true);
        chrome_->form()->setButtonMenu(true);
    }
    if (!fill())
        return false;
    Form_Ayarla();
    // The opener's text stays on the status bar when the window is activated.
    chrome_->form()->setSBarCaption(SBarCaption);
    connect(chrome_->form(), &CtlForm::Activate, this, [this] { chrome_->form()->setSBarCaption(SBarCaption); });
    if (grid_->rowCount() > 0 && formType != 1)
        grid_->setRow(1);
    prDepMenuEnabled();
    grid_->setFocus();
    return true;
}

void FrmPrsRaporTool::buildButtons()
{
    dateFrame_ = new QWidget(this);
    dateFrame_->setObjectName(QStringLiteral("FrameTarih"));
    auto *dl = new QHBoxLayout(dateFrame_);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(new QLabel(QStringLiteral("Tarih :"), dateFrame_));
    date_ = new CtlTxtDate(dateFrame_);
    date_->setObjectName(QStringLiteral("CtlTxtDate1"));
    date_->setValue(QDate::currentDate());
    dl->addWidget(date_);
    dl->addStretch(1);
    connect(date_, &CtlTxtDate::KeyDown, this, [this](int &key, int &) {
        if (key == 13 && ok_->isEnabled())
            CmdOk_Click();
        else if (key == 27)
            CmdCancel_Click();
    });
    dateFrame_->setVisible(TarihVar && (formType == 0 || formType == 5));
    ok_ = new QPushButton(QStringLiteral("Tamam"), this);
    ok_->setObjectName(QStringLiteral("CmdOk"));
    cancel_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel_->setObjectName(QStringLiteral("CmdCancel"));
    connect(ok_, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

void FrmPrsRaporTool::buildDepMenu()
{
    depMenu_ = chrome_->addMenu(QStringLiteral("Departman"));
    addItem(depMenu_, QStringLiteral("depNew"), QStringLiteral("Departman (Yeni)"));
    addItem(depMenu_, QStringLiteral("depUpdate"), QStringLiteral("Departman (Güncelle)"));
    addItem(depMenu_, QStringLiteral("depDelete"), QStringLiteral("Departman (Sil)"),
            QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
    addItem(depMenu_, QStringLiteral("depCopy"), QStringLiteral("Departman (Çoğalt)"));
    depMenu_->addSeparator();
    addItem(depMenu_, QStringLiteral("depIsvCopy"), QStringLiteral("Başka İşverene Kopyala"));
}

bool FrmPrsRaporTool::fill()
{
    switch (formType) {
    case 1: {
        gx_->ubErase();
        int current = 0;
        for (const QString &name : Rpr_List) {
            const int at = int(name.lastIndexOf(QLatin1Char('.')));
            // Shown without its extension; the hidden column keeps the full name.
            const int pos = gx_->ubRowAdd({at > 0 ? name.left(at) : name, name});
            if (name == Rpr_Secilen_Dosya)
                current = pos;
        }
        (void)gx_->rebindEX();  // its own rows: a failure was named by the grid
        if (current > 0)
            grid_->setRow(current);
        else if (grid_->rowCount() > 0)
            grid_->setRow(1);
        ok_->setEnabled(grid_->rowCount() > 0);
        return true;
    }
    case 4:
        gx_->ubErase();
        (void)gx_->ubRowAdd({false, false, false});
        (void)gx_->rebindEX();
        grid_->setRow(1);
        ok_->setEnabled(false);
        return true;
    default:
        break;
    }
    QString sql;
    QVariantList params;
    const QString where = WhereKosul.trimmed();
    if (formType == 0) {
        sql = QStringLiteral("SELECT * FROM QUERY_Isci") + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)
              + QStringLiteral(" ORDER BY [Adı]");
    } else if (formType == 5) {
        sql = QStringLiteral("SELECT DISTINCT t.[Personel Kodu], t.[Personel Adı], t.[Personel Soyadı] FROM ( SELECT p.*, "
                             "q.[Adı] AS [Personel Adı], q.[Soyadı] AS [Personel Soyadı] FROM PRS_Puantaj p LEFT JOIN "
                             "QUERY_Isci q ON q.Kodu = p.[Personel Kodu] ) t")
              + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)
              + QStringLiteral(" ORDER BY t.[Personel Adı]");
    } else if (formType == 2) {
        sql = QStringLiteral("SELECT * FROM PRS_Personel_Aile WHERE PrsKodu = ?")
              + (Yakin_SecimTip == 0 ? QStringLiteral(" AND [YakınTip] IN ( 1, 2 )") : QString())
              + QStringLiteral(" ORDER BY RowID");
        params << PrsKodu;
        if (const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2)) {
            DbGridConnection db(common);
            GridColumn *kind = grid_->columns().item(QStringLiteral("YakınTip"));
            kind->setHasValueList(true);
            kind->setReplaceValues(true);
            gx_->VListRead(QStringLiteral("YakınTip"), QStringLiteral("SELECT RowId, [Adı] FROM PRS_XXYakinTip ORDER BY RowId"), &db);
        }
    } else {
        sql = QStringLiteral("SELECT * FROM PRS_Departman ORDER BY RowId");
    }
    if ((formType == 0 || formType == 5) && !cn_->tableExists(QStringLiteral("QUERY_Isci"))
        && mdlQuxorDB::prPrsROquery(cn_) != 0) {
        say(QStringLiteral("Personel görünümü (QUERY_Isci) oluşturulamadı."), qx::IconCritical);
        return false;
    }
    if (formType == 0 || formType == 5)
        params << WhereDegerler;
    if (!gx_->rebindEX(link_.get(), sql, params, false))
        return false;  // the grid told why
    if (formType != 3)
        ok_->setEnabled(grid_->rowCount() > 0);
    return true;
}

void FrmPrsRaporTool::Form_Ayarla()
{
    // Form type 3 is the list alone, fitted to the window.
    const bool buttons = formType != 3;
    ok_->setVisible(buttons);
    cancel_->setVisible(buttons);
    if (formType == 3)
        resize(420, 520);
}

QVariant FrmPrsRaporTool::cell(const QString &key) const
{
    const GridColumn *c = grid_ ? grid_->columns().item(key) : nullptr;
    if (!c || grid_->rowCount() < 1 || grid_->row() < 1)
        return QVariant();
    return grid_->value(grid_->row(), c);
}

qint64 FrmPrsRaporTool::currentDep() const
{
    if (formType != 3 || grid_->rowCount() < 1 || grid_->row() < 1 || grid_->sourceRowAt(grid_->row()) < 0)
        return 0;
    return cell(QStringLiteral("RowID")).toLongLong();
}

void FrmPrsRaporTool::prDepMenuEnabled()
{
    if (formType != 3)
        return;
    const qint64 code = currentDep();
    for (const char *key : {"depUpdate", "depCopy", "depIsvCopy"})
        if (QAction *a = action(QString::fromLatin1(key)))
            a->setEnabled(code > 0);
    if (QAction *a = action(QStringLiteral("depDelete")))
        a->setEnabled(code > 0 && code != MdlPersonel::kGenelDepartman);
}

void FrmPrsRaporTool::say(const QString &text, int icon) const
{
    qx::MessageRequest r;
    r.text = text;
    r.title = windowTitle();
    r.icon = icon;
    r.source = objectName();
    (void)qx::showMessage(r);
}

void FrmPrsRaporTool::CmdOk_Click()
{
    if (!ok_->isEnabled() && formType != 3)
        return;
    if (formType == 4)
        (void)grid_->endCellEdit(true);
    Tamama_Basildi = true;
    switch (formType) {
    case 0:
    case 5: {
        const QString key = QStringLiteral("Kodu");
        if (!MultiSelect) {
            PrsKodu = cell(key).toString();
            break;
        }
        QStringList codes;
        const GridColumn *c = grid_->columns().item(key);
        for (const int pos : grid_->selectedPositions()) {
            if (grid_->sourceRowAt(pos) < 0)
                continue;
            const QVariant v = grid_->value(pos, c);
            QString code = v.isNull() ? QString() : v.toString();
            code.replace(QLatin1Char('\''), QStringLiteral("''"));
            codes << QLatin1Char('\'') + code + QLatin1Char('\'');
        }
        if (!codes.isEmpty())
            PrsKodu = codes.join(QStringLiteral(", "));
        break;
    }
    case 1:
        Rpr_Secilen_Dosya = cell(QStringLiteral("Dosya")).toString();
        break;
    case 2:
        PrsYakin = cell(QStringLiteral("YakınTip")).toInt();
        PrsYakin_RowID = cell(QStringLiteral("RowID")).toLongLong();
        break;
    default:
        break;
    }
    FormClosed(0);
}

void FrmPrsRaporTool::CmdCancel_Click() { FormClosed(0); }

void FrmPrsRaporTool::menuClick(const QString &key)
{
    QX_TRACE("FrmPrsRaporTool", key.toUtf8().constData());
    const qint64 code = currentDep();
    if (key == QStringLiteral("depNew"))
        prDepKayitIslem(0, QStringLiteral("New"));
    else if (key == QStringLiteral("depUpdate") && code > 0)
        prDepKayitIslem(code, QStringLiteral("Update"));
    else if (key == QStringLiteral("depDelete") && code > 0 && code != MdlPersonel::kGenelDepartman)
        prDepDelete(code, cell(QStringLiteral("Adı")).toString());
    else if (key == QStringLiteral("depCopy") && code > 0)
        prDepKayitIslem(code, QStringLiteral("Copy"));
    else if (key == QStringLiteral("depIsvCopy") && code > 0)
        prDepIsvCopy(code);
    prDepMenuEnabled();
}

void FrmPrsRaporTool::prDepKayitIslem(qint64 code, const QString &action)
{
    using namespace MdlPersonel;
    DepKartIstek ask;
    QString name;
    if (code > 0) {
        bool found = false;
        QString why;
        if (!prDepOku(cn_, code, &ask.defaults, &found, &why)) {
            say(why, qx::IconCritical);
            return;
        }
        name = ask.defaults.value(QStringLiteral("Adı")).toString();
    }
    const DepIslem islem = action == QStringLiteral("Update") ? DepIslem::Update
                           : action == QStringLiteral("Copy") ? DepIslem::Copy
                                                              : DepIslem::New;
    ask.status = islem == DepIslem::Update ? QStringLiteral("Departman (Güncelle)")
                 : islem == DepIslem::Copy ? QStringLiteral("Departman (Çoğalt)")
                                           : QStringLiteral("Departman (Yeni)");
    if (islem == DepIslem::Copy) {
        const Text free = prNewName_str(name, cn_);
        if (!free.ok) {
            say(free.error, qx::IconCritical);
            return;
        }
        ask.defaults.insert(QStringLiteral("RowId"), 0);
        ask.defaults.insert(QStringLiteral("Adı"), free.value);
    }
    QString linked = MdlQuxorGenel::firmValue(QStringLiteral("Bağlantılı Firma")).toString().trimmed();
    while (linked.endsWith(QLatin1Char('\\')))
        linked.chop(1);
    ask.linkedCompany = linked + QLatin1Char('\\');
    const DepKarti &card = depKarti() ? depKarti() : DepKarti(&toolGridDepKarti);
    for (;;) {
        const DepKartSonuc typed = card(this, ask);
        if (MdlCtlForm::puQuit_bln() || !typed.confirmed)
            return;
        const DepYazSonuc w = prDepYaz(cn_, islem, code, typed.values);
        if (w.kind == DepYazSonuc::Written) {
            if (gx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM PRS_Departman ORDER BY RowId"), {}, false))
                (void)gx_->rebindFindRow(w.code, QStringLiteral("RowID"));
            return;
        }
        if (w.kind == DepYazSonuc::Failed) {
            say(w.error, qx::IconCritical);
            return;
        }
        (void)MdlWQForm::MsgBoxEX(puDepGirisHata_str(), QString(), QString(), windowTitle(), 0, 16, 1, std::nullopt, 2, true);
        // The card again with what was typed.
        ask.defaults = typed.values;
    }
}

void FrmPrsRaporTool::prDepDelete(qint64 code, const QString &name)
{
    qx::MessageRequest q;
    q.text = QLatin1Char('\'') + name + QStringLiteral("' adlı departman silinecek emin misiniz?");
    q.title = QStringLiteral("Departman Silme");
    q.buttons = qx::MsgYesNo;
    q.icon = qx::IconQuestion;
    q.defaultButton = 1;
    q.source = objectName();
    if (qx::showMessage(q) != qx::ResYes)
        return;
    const MdlPersonel::Count n = MdlPersonel::puDepPersonelSayisi(cn_, code);
    if (!n.ok) {
        say(n.error, qx::IconCritical);
        return;
    }
    if (n.value > 0) {
        q.text = QLatin1Char('\'') + name
                 + QStringLiteral("' Departmanına ait personeller, '(Genel)' departmanına taşınacak! \nDevam etmek istiyor musunuz?");
        if (qx::showMessage(q) != qx::ResYes)
            return;
    }
    if (MdlCtlForm::puQuit_bln())
        return;
    QString why;
    if (!MdlPersonel::prDepDelete(cn_, code, nullptr, &why))
        say(why, qx::IconCritical);
    (void)gx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM PRS_Departman ORDER BY RowId"), {}, false);
}

void FrmPrsRaporTool::prDepIsvCopy(qint64 code)
{
    QString folder, file;
    const QString employer = MdlPersonel::puTransferIsveren_str(folder, file);
    if (employer.isEmpty())
        return;
    qx::MessageRequest q;
    q.text = QStringLiteral("ilgili departman '") + employer + QStringLiteral("' adlı işverene kopyalanacak.\ndevam etmek istiyor musunuz?");
    q.title = QStringLiteral("Departman kopyalama");
    q.buttons = qx::MsgYesNo;
    q.icon = qx::IconQuestion;
    q.defaultButton = 1;
    q.source = objectName();
    if (qx::showMessage(q) != qx::ResYes)
        return;
    QString why;
    const ServiceDb::Connection target = ServiceDb::resolve(ServiceDb::DbRef(folder + file), nullptr, &why);
    if (!target) {
        say(QStringLiteral("'%1' işvereninin yıl dosyası açılamadı: %2").arg(employer, why), qx::IconCritical);
        return;
    }
    if (!MdlPersonel::prDepIsvCopy(cn_, code, target, employer, nullptr, &why)) {
        say(why, qx::IconCritical);
        return;
    }
    (void)MdlWQForm::MsgBoxEX(QStringLiteral("işlem başarı ile tamamlandı.\n'") + employer
                                  + QStringLiteral("' işvereninin departman hesap kodlarını kontrol edin."),
                              QString(), QString(), QStringLiteral("Departman kopyalama"), 0, 16, 1, std::nullopt, 3, true);
}

bool FrmPrsRaporTool::personelSec(QWidget *owner, MdlPersonel::PrsSelection &ask, int type)
{
    FrmPrsRaporTool w(owner);
    w.formType = type;
    w.TarihVar = ask.withDate;
    w.setWhereKosul(ask.where);
    w.WhereDegerler = ask.params;
    w.SBarCaption = ask.statusText;
    w.MultiSelect = ask.multiSelect;
    if (!w.load())
        return false;
    (void)w.runModal();
    if (MdlCtlForm::puQuit_bln())
        return false;
    ask.codes = w.PrsKodu.isEmpty() ? QStringList() : QStringList{w.PrsKodu};
    if (ask.withDate)
        ask.date = double(QDate(1899, 12, 30).daysTo(w.CtlTxtDate1()->value()));
    return w.Tamama_Basildi;
}

void FrmPrsRaporTool::departmanIslem(QWidget *owner)
{
    FrmPrsRaporTool w(owner);
    w.formType = 3;
    if (w.load())
        (void)w.runModal();
}

#include "moc_FrmPrsRaporTool.cpp"
