// The office list window's receipts and invoices (FormTip 4): the year's
// documents with their computed cells and states, the card that adds and
// updates them in one transaction, their deletion (normal and forced) and
// their printing on the office's forms.
#include "oto/FrmOtoKayit.h"

#include "oto/FrmOtoToolGrid.h"
#include "oto/MdlOto_Grid.h"
#include "oto/core/MdlOto.h"
#include "oto/OtoRun.h"
#include "oto/core/OtoMakbuz.h"
#include "oto/core/OtoMakbuzEntegrasyon.h"
#include "oto/core/clsSmmWebApi.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/XmlNode.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "reports/ReportJob.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/pdf/FrmWQPdf.h"
#include "ui/services/ModuleStart.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

struct FrmOtoKayit::Makbuz {
    int entegrasyon = 0;
    bool makbuz = false;     // receipts (5); invoices (3) otherwise
    bool entegrator = false; // receipts with an e-document integrator
    MdlOto::MakbuzVarsayilanlari varsayilan;
    MdlQuxorGenel::MinMaxDateRecord donem;  // the module's window before this one
    bool donemDegisti = false;
    bool zorla = false;      // the forced deletion allowed once
    // The office's linked ledger company, open while the window is.
    MdlOto::EntegrasyonOrtami ortam;
    std::unique_ptr<clsSmmWebApi> esmm;
};

void FrmOtoKayit::deleteMakbuz(Makbuz *m)
{
    if (m && m->ortam.musavir)
        m->ortam.musavir->close();
    delete m;
}

namespace {

QString mk8(const char *s) { return QString::fromUtf8(s); }

bool isTrue(const QVariant &v) { return !qx::isEmptyOrNull(v) && mdlMainLibrary::gf_bln_toBoolean(v); }

}  // namespace

bool FrmOtoKayit::prVoucherFormLoad()
{
    QX_TRACE("FrmOtoKayit", "prVoucherFormLoad");
    mkb_.reset(new Makbuz);
    Makbuz &m = *mkb_;
    m.entegrasyon = MdlOto::puEntegrasyonTip_int();
    m.makbuz = m.entegrasyon == 5;
    m.entegrator = m.makbuz && MdlOto::puEntegratorVar_int() == 1;
    const QString settings = QStringLiteral("Otomasyon\\KayitOtomasyon\\Makbuz");
    setOptionsKey(settings, UserSettings);
    setWindowTitle(m.makbuz ? QStringLiteral("Serbest Meslek Makbuzu") : QStringLiteral("Fatura"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(islem, QStringLiteral("Kayıt_Ekle"), QStringLiteral("Kayıt Ekle"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(islem, QStringLiteral("Kayıt_Güncelle"), QStringLiteral("Kayıt Güncelle"), QKeySequence(Qt::CTRL | Qt::Key_G));
    addItem(islem, QStringLiteral("Kayıt_Sil"), QStringLiteral("Kayıt Sil"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
    islem->addSeparator()->setObjectName(QStringLiteral("Sep1"));
    addItem(islem, QStringLiteral("Döküm"), QStringLiteral("Döküm"), QKeySequence(Qt::CTRL | Qt::Key_P));
    QMenu *ent = islem->addMenu(QStringLiteral("Entegrasyon"));
    ent->setObjectName(QStringLiteral("Entegrasyon"));
    addItem(ent, QStringLiteral("Entegrasyon_Parametreleri"), QStringLiteral("Entegrasyon Parametreleri"))->setVisible(false);
    // Each side posts while its item is ticked; both are ticked on opening.
    for (const char *k : {"Müşavir_Entegrasyonu", "Mükellef_Entegrasyonu"})
        addItem(ent, mk8(k), mk8(k).replace(u'_', u' '), {}, true)->setChecked(true);
    QMenu *esmm = islem->addMenu(QStringLiteral("Portal İşlemleri"));
    esmm->setObjectName(QStringLiteral("eSmm"));
    const char *const portal[][2] = {{"esmm_upload", "Bilgi gönder (upload)"}, {"esmm_getStatus", "Durumunu sorgula"},
                                     {"esmm_cancel", "İptal et"},            {"esmm_downloadPdf", "PDF (download)"},
                                     {"esmm_previewPdf", "PDF Ön izleme"}};
    for (const auto &p : portal)
        addItem(esmm, mk8(p[0]), mk8(p[1]));
    esmm->menuAction()->setVisible(m.entegrator);
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araçlar"));
    addItem(araclar, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    addItem(araclar, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(araclar, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    addItem(araclar, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    lay->addWidget(grid_, 1);
    // Shift+Ctrl+Alt+D: the forced deletion of a sent receipt.
    chrome_->form()->setShortKeys(QStringLiteral("7©D©True©Silme yetkisi®"));
    connect(chrome_->form(), &CtlForm::ShortKeyClick, this, [this](const QString &, ClsShortKey *item) {
        if (item && item->Tag() == QStringLiteral("Silme yetkisi"))
            zorlaSil();
    });
    connect(chrome_->form(), &CtlForm::BeforeMenuShow, this, [this] { prMenuDurumu(); });
    finishChrome(QString());
    cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_) {
        qx::showMessage(QStringLiteral("Ofis yıl dosyası açılamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    // While the window is open its period is the whole working year.
    const int year = mdlQuxorDB::puYil_int();
    m.ortam.ofis = cn_;
    m.ortam.ofisEntegrasyon = m.entegrasyon;
    // Without the office's company its side says it could not post.
    m.ortam.musavir = MdlOto::CodeToMukCN(MdlOto::maliMusavirKodu(), year, cn_);
    if (m.entegrator) {
        MdlOto::KayitSatiri office;
        QString error;
        if (!MdlOto::mukellefKaydi(cn_, MdlOto::maliMusavirKodu(), &office, &error))
            qx::showMessage(QStringLiteral("Müşavir kaydı okunamadı: ") + error, windowTitle(), qx::MsgOk, qx::IconCritical);
        m.esmm = std::make_unique<clsSmmWebApi>();
        connect(m.esmm.get(), &clsSmmWebApi::expMessage, this, [this](int result, const QString &title, const QString &message) {
            if (result == 1) {
                qx::showMessage(message, title, qx::MsgOk, qx::IconInformation);
                return;
            }
            // The refusal's task-dialog document: its instruction, text and the reply's details.
            qx::formats::XmlNode doc;
            if (!doc.loadXml(message)) {
                qx::showMessage(message, title, qx::MsgOk, qx::IconExclamation);
                return;
            }
            const qx::formats::XmlNode msg = doc.childByTag(QStringLiteral("message"));
            QString text = msg.childContent(QStringLiteral("MainInstruction")) + QStringLiteral("\n\n") +
                           msg.childContent(QStringLiteral("Content"));
            const QString details = msg.childContent(QStringLiteral("ExpandedInformation")).trimmed();
            if (!details.isEmpty())
                text += QStringLiteral("\n\n") + msg.childContent(QStringLiteral("CollapsedText")) + QStringLiteral(":\n") + details;
            qx::showMessage(text, msg.childContent(QStringLiteral("WindowTitle")), qx::MsgOk, qx::IconExclamation);
        });
        m.esmm->puInit(cn_, office.value(QStringLiteral("fld_00_apikeyæ")).toString(),
                       office.value(QStringLiteral("fld_00_entegratoræ")).toString());
    }
    m.donem = MdlQuxorGenel::MinMaxDate();
    m.donemDegisti = true;
    MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    w.month = 0;
    w.minDate = qint32(qx::dayNumber(QDate(year, 1, 1)));
    w.maxDate = qint32(qx::dayNumber(QDate(year, 12, 31)));
    w.officialDate = qint32(qx::dayNumber(QDate(year - 1, 12, 31)));

    const auto valueList = [this](GridColumn *c, const QString &key) {
        const QString sql = MdlQuxorGenel::prSpecialQuery_str(key, QStringLiteral("tbl_wq_queriesæ"));
        const ServiceDb::Rows r = ServiceDb::query(mdlQuxorDB::puCn_ado(2), sql);
        if (!r.ok)
            qx::showMessage(QStringLiteral("'%1' değer listesi okunamadı: %2").arg(key, r.error), windowTitle(), qx::MsgOk,
                            qx::IconCritical);
        c->setHasValueList(true);
        c->setEditType(GridCodes::EditDropDown);  // the cell shows the item's text
        for (const QVariantList &row : r.rows)
            c->valueList().add(row.value(0).toInt(), row.value(1).toString());
    };
    for (const OtoGrid::Kolon &k : MdlOtoGrid::sablonKolonlari(QStringLiteral("GridMakbuz"))) {
        if (k.ayirac)
            continue;
        GridColumn *c = grid_->columns().add(k.alan);
        const bool computed = k.alan == QStringLiteral("MükEntCheck") || k.alan == QStringLiteral("MüşEntCheck");
        if (!computed)
            c->setDataField(k.alan);
        c->setCaption(!m.makbuz && k.alan == QStringLiteral("Brüt Tutar") ? QStringLiteral("Hizmet Bedeli") : k.baslik);
        bool shown = !k.gizli || computed;
        if (k.alan == QStringLiteral("Stopaj Oran") || k.alan == QStringLiteral("Stopaj Tutar"))
            shown = m.makbuz;
        else if (k.alan == QStringLiteral("fld_00_sendTypeæ"))
            shown = m.entegrator;
        else if (k.alan == QStringLiteral("fld_02_belgeSeriNoæ"))
            shown = !m.entegrator;
        else if (k.alan == QStringLiteral("fld_00_stateæ"))
            shown = m.makbuz;
        c->setVisible(shown);
        if (computed)
            c->setHeaderToolTip(k.alan == QStringLiteral("MükEntCheck") ? QStringLiteral("Mükellef Entegrasyon")
                                                                         : QStringLiteral("Müşavir Entegrasyon"));
        if (k.tur == OtoGrid::Tur::Mantik) {
            c->setColumnType(GridCodes::ColCheckBox);
            c->setWidth(450);
        } else if (k.tur == OtoGrid::Tur::Tarih) {
            c->setSortType(GridCodes::SortDate);
            c->setFormat(QStringLiteral("dd.mm.yyyy"));
            c->setWidth(1350);
        }
        else if (k.tur == OtoGrid::Tur::Sayi && k.alan != QStringLiteral("RowId") && !k.alan.endsWith(QStringLiteral("_RowId")))
            c->setFormat(QStringLiteral("#,##0.00"));
        if (k.alan == QStringLiteral("fld_00_sendTypeæ"))
            valueList(c, QStringLiteral("oto_dokumTip_vList"));
        else if (k.alan == QStringLiteral("fld_00_stateæ"))
            valueList(c, QStringLiteral("oto_esmmState_vList"));
        for (const char *sum : {"Brüt Tutar", "Kdv Tutar", "Stopaj Tutar", "Toplam"})
            if (k.alan == mk8(sum))
                c->setAggregateFunction(2);
    }
    GridColumn *ay = grid_->columns().add(QStringLiteral("Ay"));
    ay->setCaption(QStringLiteral("Ay"));
    grid_->setComputedHook([this](int pos, const GridColumn *c) -> QVariant {
        if (c->key() == QStringLiteral("Ay")) {
            const QVariant d = gx_->valueRC(pos, QStringLiteral("Tarih"));
            const QDate date = d.typeId() == QMetaType::QDate ? d.toDate() : qx::dateOfDayNumber(d.toDouble());
            return date.isValid() ? QLocale(QLocale::Turkish, QLocale::Turkey).toString(date, QStringLiteral("MM - MMMM")) : QString();
        }
        if (c->key() == QStringLiteral("MükEntCheck"))
            return gx_->valueRC(pos, QStringLiteral("Muk_Ent_RowId")).toLongLong() != 0;
        if (c->key() == QStringLiteral("MüşEntCheck"))
            return gx_->valueRC(pos, QStringLiteral("Mus_Ent_RowId")).toLongLong() != 0;
        return QVariant();
    });
    if (m.entegrator) {
        GridFormatStyle &s1 = grid_->formatStyles().add(QStringLiteral("state_1"));
        s1.foreColor = 6185725;
        GridFormatStyle &s2 = grid_->formatStyles().add(QStringLiteral("state_2"));
        s2.fontBold = 1;
        s2.foreColor = 7500404;
        GridFormatStyle &s3 = grid_->formatStyles().add(QStringLiteral("state_3"));
        s3.foreColor = 7500404;
        s3.fontStrikeout = 1;
        grid_->setRowStyleHook([this](int pos) {
            if (!grid_->recordSet() || grid_->sourceRowAt(pos) < 0)
                return QString();
            return QStringLiteral("state_") + QString::number(gx_->valueRC(pos, QStringLiteral("fld_00_stateæ")).toInt());
        });
    }
    grid_->setGroupCaptionHook([this](int, const QString &value, int count) {
        const QList<GridControl::SortKey> g = grid_->groups();
        const GridColumn *c = g.isEmpty() ? nullptr : grid_->columns().item(g.front().colIndex);
        if (c && c->key() == QStringLiteral("ISYazıldı")) {
            const bool printed = value == QStringLiteral("True") || value == QStringLiteral("Evet") || value == QStringLiteral("1") ||
                                 value == QStringLiteral("-1") || value == QStringLiteral("true");
            return QStringLiteral("Döküm ") + (printed ? QStringLiteral("Alındı") : QStringLiteral("Alınmadı"));
        }
        return QStringLiteral("%1 (%2 Adet)").arg(value).arg(count);
    });
    grid_->setDataMode(1);
    grid_->setAllowEdit(false);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    grid_->setTotalRow(true);
    grid_->setMultiSelect(true);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    sql_ = MdlQuxorGenel::prSpecialQuery_str(QStringLiteral("oto_makbuz_select"), QStringLiteral("tbl_wq_queriesæ"));
    if (sql_.isEmpty() || !bind())
        return false;
    QString error;
    if (!MdlOto::prGetIntegrationCode(cn_, &m.varsayilan, &error)) {
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    gx_->setIsSearchKey(true);
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*shift == 0 && *key == 13) {
            *key = 0;
            activateRow();
        }
    });
    connect(gx_, &clsGridEX::dblClickCell, this, &FrmOtoKayit::activateRow);
    connect(grid_, &GridControl::rowChanged, this, [this](int) { prMenuDurumu(); });
    connect(grid_, &GridControl::currentCellChanged, this, [this](int, int) { prMenuDurumu(); });
    if (gx_->rowCount() > 0 && grid_->row() <= 0)
        grid_->setRow(1);
    prMenuDurumu();
    grid_->setFocus();
    return true;
}

void FrmOtoKayit::prMenuDurumu()
{
    if (!mkb_)
        return;
    const bool dataRow = currentRowId() > 0;
    const int state = dataRow ? gx_->valueC(QStringLiteral("fld_00_stateæ")).toInt() : 0;
    const MdlOto::MakbuzMenu m = MdlOto::prMenuEnabled(dataRow, state, mkb_->makbuz);
    const std::pair<const char *, bool> items[] = {
        {"Döküm", m.dokum},          {"Kayıt_Güncelle", m.guncelle},  {"Kayıt_Sil", m.sil || mkb_->zorla},
        {"esmm_upload", m.upload},   {"esmm_getStatus", m.getStatus}, {"esmm_downloadPdf", m.downloadPdf},
        {"esmm_previewPdf", m.previewPdf}, {"esmm_cancel", m.cancel}};
    for (const auto &[key, on] : items)
        if (QAction *a = action(mk8(key)))
            a->setEnabled(on);
}

qint32 FrmOtoKayit::currentRowId() const
{
    // A group row has no RowId.
    if (!gx_ || gx_->rowCount() == 0 || grid_->row() <= 0)
        return 0;
    return gx_->valueC(QStringLiteral("RowId")).toInt();
}

bool FrmOtoKayit::prVoucherRecord_bln(bool add)
{
    QX_TRACE("FrmOtoKayit", "prVoucherRecord_bln");
    if (!mkb_ || MdlCtlForm::puQuit_bln())
        return false;
    const Makbuz &m = *mkb_;
    const qint32 current = add ? 0 : currentRowId();
    if (!add && current <= 0)
        return false;
    QHash<QString, QVariant> values;
    bool yeni = true;
    if (current > 0) {
        const ServiceDb::Rows r =
            ServiceDb::query(cn_, QStringLiteral("SELECT * FROM Musavir_Gelir_Hareket WHERE ( RowId = ? )"), {current});
        if (!r.ok) {
            qx::showMessage(QStringLiteral("Belge okunamadı: ") + r.error, windowTitle(), qx::MsgOk, qx::IconCritical);
            return false;
        }
        if (!r.rows.isEmpty()) {
            yeni = false;
            for (int i = 0; i < r.columns.size(); ++i)
                values.insert(r.columns.at(i), r.rows.front().value(i));
            const QVariant d = values.value(QStringLiteral("Tarih"));
            if (!qx::isEmptyOrNull(d) && d.typeId() != QMetaType::QDate)
                values.insert(QStringLiteral("Tarih"), qx::dateOfDayNumber(d.toDouble()));
        }
    }
    if (yeni) {
        // A row removed meanwhile is entered again as a new document.
        MdlOto::YeniBelge b;
        QString error;
        const QString description = gx_ && gx_->rowCount() > 0 ? gx_->valueC(QStringLiteral("Açıklama")).toString() : QString();
        if (!MdlOto::yeniBelge(cn_, description, &b, &error)) {
            qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
            return false;
        }
        values = {{QStringLiteral("RowId"), b.rowId},
                  {QStringLiteral("Tarih"), b.tarih},
                  {QStringLiteral("Evrak No"), b.evrakNo},
                  {QStringLiteral("Açıklama"), b.aciklama},
                  {QStringLiteral("fld_00_esmmIdæ"), b.esmmId},
                  {QStringLiteral("fld_00_stateæ"), b.state},
                  {QStringLiteral("Kdv Oran"), m.varsayilan.kdvOrani}};
        if (m.makbuz)
            values.insert(QStringLiteral("Stopaj Oran"), m.varsayilan.stopajOrani);
    }
    FrmOtoToolGrid card(this);
    card.ToolGridTip = 1;
    card.RegAdres = QStringLiteral("Otomasyon\\KayitOtomasyon\\Makbuz");
    card.TarihKontrol = true;
    card.Entegrasyon = m.entegrasyon;
    card.setProperty("helpContext", 5000910);
    if (!card.load())
        return false;
    const QList<OtoGrid::Kolon> columns =
        MdlOtoGrid::sablonKolonlari(m.makbuz ? QStringLiteral("GridMakbuzGiris") : QStringLiteral("GridFaturaGiris"));
    card.kolonlar(columns);
    for (const OtoGrid::Kolon &k : columns)
        if (!k.ayirac && values.contains(k.alan) && !qx::isNull(values.value(k.alan)))
            card.setValue(k.alan, values.value(k.alan));
    for (const char *k : {"Mükellef Kodu", "Tarih", "Brüt Tutar"})
        card.KontrolColumn(mk8(k));
    if (!card.Liste(QStringLiteral("Mükellef Kodu"), cn_,
                    QStringLiteral("SELECT [Mükellef Kodu], TRIM( COALESCE( [Soyadı (Ünvanı)], '' ) & ' ' & COALESCE( [Adı], '' ) ) AS [Ünvanı], "
                                   "[Muhasebe Ücreti 1] AS [Brüt Tutar] FROM Mukellef WHERE ( [Muhasebe Hesap Kartı] = True )")))
        return false;
    card.setCaption((m.makbuz ? QStringLiteral("Makbuz Girişi (") : QStringLiteral("Fatura Girişi (")) +
                    (yeni ? QStringLiteral("Yeni Kayıt)") : QStringLiteral("Kayıt Güncelleme)")));
    card.makbuzKartiHazirla();
    (void)card.runModal();
    if (!card.isPressedOK() || MdlCtlForm::puQuit_bln())
        return false;
    for (const OtoGrid::Kolon &k : columns)
        if (!k.ayirac)
            values.insert(k.alan, card.value(k.alan));
    QString error;
    if (!MdlOto::belgeYaz(cn_, values, yeni, &error)) {
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    const qint32 rowId = values.value(QStringLiteral("RowId")).toInt();
    // With an integrator the postings wait for the upload.
    if (!m.entegrator)
        makbuzEntegre(rowId, false);
    if (bind())
        (void)gx_->findQuick_bln(QStringLiteral("RowId"), 0, QString::number(rowId));
    prMenuDurumu();
    return true;
}

void FrmOtoKayit::makbuzEntegre(qint32 rowId, bool afterUpload)
{
    if (!mkb_ || rowId <= 0)
        return;
    const bool musavir = action(QStringLiteral("Müşavir_Entegrasyonu")) && action(QStringLiteral("Müşavir_Entegrasyonu"))->isChecked();
    const bool mukellef =
        action(QStringLiteral("Mükellef_Entegrasyonu")) && action(QStringLiteral("Mükellef_Entegrasyonu"))->isChecked();
    if (!musavir && !mukellef)
        return;
    const ServiceDb::Rows r = ServiceDb::query(cn_, QStringLiteral("SELECT * FROM Musavir_Gelir_Hareket WHERE ( RowId = ? )"), {rowId});
    if (!r.ok || r.rows.isEmpty()) {
        qx::showMessage(QStringLiteral("Entegrasyon için belge okunamadı: ") + r.error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    MdlOto::BelgeSatiri b;
    for (int i = 0; i < r.columns.size(); ++i)
        b.insert(r.columns.at(i), r.rows.front().value(i));
    MdlOto::EntegrasyonSonucu out;
    {
        WindowKit::BusyCursor busy;
        out = MdlOto::pf_str_entegrasyon(mkb_->ortam, &b, musavir, mukellef);
    }
    if (out.mesaj.trimmed().isEmpty() || MdlCtlForm::puQuit_bln())
        return;
    // The framework's box that closes by itself after two seconds.
    MdlWQForm::gMsgWaitBox(out.mesaj.trimmed(), 2, true, afterUpload ? QStringLiteral("Entegrasyon") : windowTitle());
}

void FrmOtoKayit::portal(const QString &key)
{
    if (!mkb_ || !mkb_->esmm || currentRowId() <= 0)
        return;
    clsSmmWebApi &api = *mkb_->esmm;
    const qint32 rowId = currentRowId();
    const QString guid = gx_->valueC(QStringLiteral("fld_00_esmmIdæ")).toString();
    const QString number = gx_->valueC(QStringLiteral("Evrak No")).toString();
    const auto ask = [this](const QString &markup) {
        qx::MessageRequest req;
        req.text = markup;
        req.isMarkup = true;
        req.title = QStringLiteral("Portal İşlemleri");
        req.buttons = qx::MsgYesNo;
        req.icon = qx::IconQuestion;
        req.source = objectName();
        return qx::showMessage(req) == qx::ResYes;
    };
    const auto refresh = [this, rowId] {
        if (bind())
            (void)gx_->findQuick_bln(QStringLiteral("RowId"), 0, QString::number(rowId));
        prMenuDurumu();
    };
    QString pdfDir = mdlQuxorDB::puMukPdfDir_str();
    while (pdfDir.endsWith(u'/') || pdfDir.endsWith(u'\\'))
        pdfDir.chop(1);
    const auto showPdf = [this](const QString &file) {
        FrmWQPdf w(this, OtoRun::modul());
        w.gridVisible = false;
        w.previewFile = file;
        w.FormCaption = QStringLiteral("E-SMM ön izleme");
        w.load();
        (void)w.runModal();
    };
    const auto download = [&]() {
        QString file;
        {
            WindowKit::BusyCursor busy;
            file = api.puDownloadPdf_str(guid, number, pdfDir);
        }
        api.puLogFlush();
        if (!file.isEmpty() && !MdlCtlForm::puQuit_bln())
            showPdf(file);
    };
    if (key == QStringLiteral("esmm_upload")) {
        if (!ask(QStringLiteral("<TextBlock FontFamily='Consolas' FontSize='16'> Seçilen makbuz <Bold>portal</Bold>a <Run "
                                "Foreground='Red' FontWeight='Bold'>GÖNDERİLECEK</Run> edilecek emin misiniz?</TextBlock>")))
            return;
        long ok = 0;
        {
            WindowKit::BusyCursor busy;
            ok = api.puUpload_bln(guid);
        }
        api.puLogFlush();
        if (ok == 1) {
            QString error;
            if (!ServiceDb::exec(cn_, QStringLiteral("UPDATE Musavir_Gelir_Hareket SET Mus_Ent_RowId = 0, Muk_Ent_RowId = 0 WHERE RowId = ?"),
                                 {rowId}, &error))
                qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
            else
                makbuzEntegre(rowId, true);
        }
        refresh();
    } else if (key == QStringLiteral("esmm_getStatus")) {
        long ok = 0;
        {
            WindowKit::BusyCursor busy;
            ok = api.puGetStatus_bln(guid);
        }
        api.puLogFlush();
        if (ok == 1)
            refresh();
    } else if (key == QStringLiteral("esmm_cancel")) {
        if (!ask(QStringLiteral("<TextBlock FontFamily='Consolas' FontSize='16'> Seçilen makbuz <Bold>portal</Bold>da <Run "
                                "Foreground='Red' FontWeight='Bold'>İPTAL</Run> edilecek emin misiniz?</TextBlock>")))
            return;
        long ok = 0;
        {
            WindowKit::BusyCursor busy;
            ok = api.puCancel_bln(guid);
        }
        if (ok == 1)
            refresh();
    } else if (key == QStringLiteral("esmm_downloadPdf")) {
        download();
    } else if (key == QStringLiteral("esmm_previewPdf")) {
        const QString file = clsSmmWebApi::pdfPath(pdfDir, number);
        if (!file.isEmpty() && QFile::exists(file)) {
            showPdf(file);
        } else if (ask(QStringLiteral("<TextBlock FontFamily='Consolas' FontSize='16' Padding='9, 6, 30, 7' TextWrapping='Wrap'>Seçilen "
                                      "makbuz <Bold>PDF dosyası</Bold> henüz indirilmemiş. <Run Foreground='Red' "
                                      "FontWeight='Bold'>İNDİRMEK</Run> (download) ister misiniz?</TextBlock>"))) {
            download();
        }
    }
}

void FrmOtoKayit::prVoucherDelete()
{
    const qint32 rowId = currentRowId();
    if (rowId <= 0 || !mkb_)
        return;
    const int state = gx_->valueC(QStringLiteral("fld_00_stateæ")).toInt();
    const bool forced = mkb_->zorla;
    mkb_->zorla = false;
    if (!forced && mkb_->makbuz && state != 0)
        return;
    qx::MessageRequest req;
    req.text = QStringLiteral("Seçili kayıt(lar) silinecek emin misiniz?");
    req.title = windowTitle();
    req.buttons = qx::MsgYesNo;
    req.icon = qx::IconQuestion;
    req.source = objectName();
    if (qx::showMessage(req) != qx::ResYes)
        return;
    const MdlOto::BelgeSilmeKarari k = MdlOto::prVoucherBeforeDelete_bln(cn_, rowId, MdlOto::entegrasyonTarihTesti());
    if (k.tur == MdlOto::BelgeSilmeKarari::Reddet) {
        MdlWQForm::gMsgWaitBox(k.metin, 2, false, windowTitle());
        return;
    }
    if (k.tur == MdlOto::BelgeSilmeKarari::Hata) {
        qx::showMessage(k.metin, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    QString error;
    // The postings go first, each checked; the document only after both.
    bool removed = false;
    {
        WindowKit::BusyCursor busy;
        removed = MdlOto::entegrasyonlariSil(mkb_->ortam, rowId, &error);
    }
    if (!removed) {
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        (void)bind();
        prMenuDurumu();
        return;
    }
    ServiceDb::Transaction tr(cn_);
    bool ok = tr.isActive();
    if (ok && forced)
        ok = MdlOto::zorlaSilmeKaydi(cn_, MdlQuxorGenel::APP_UserId(), gx_->valueC(QStringLiteral("Evrak No")).toString(), rowId,
                                     state, &error);
    ok = ok && MdlOto::belgeSil(cn_, rowId, &error);
    if (ok && !tr.commit())
        ok = false, error = tr.error();
    if (!ok) {
        qx::showMessage(error.isEmpty() ? tr.error() : error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    (void)bind();
    prMenuDurumu();
}

void FrmOtoKayit::zorlaSil()
{
    if (!mkb_ || !mkb_->makbuz || currentRowId() <= 0 || gx_->valueC(QStringLiteral("fld_00_stateæ")).toInt() <= 0)
        return;
    if (!MdlOto::zorlaSilmeYetkisi(quxor::runRights().subModules)) {
        qx::showMessage(MdlOto::yetkiYokMetni(), windowTitle(), qx::MsgOk, qx::IconExclamation);
        return;
    }
    const auto ask = [this](const QString &text, int defaultButton) {
        qx::MessageRequest req;
        req.text = text;
        req.title = windowTitle();
        req.buttons = qx::MsgYesNo;
        req.icon = qx::IconQuestion;
        req.defaultButton = defaultButton;
        req.source = objectName();
        return qx::showMessage(req);
    };
    const int first = ask(QStringLiteral("İlgili kaydı silmek istediğinize emin misiniz?"), 1);
    if (first != qx::ResYes)
        return;
    const int second = ask(QStringLiteral("Bu kayıt normal şartlarda silinmemeli. Silme işlemini iptal etmek istiyor musunuz?"), 0);
    if (!MdlOto::zorlaSilmeCevaplari(first, second))
        return;
    mkb_->zorla = true;
    prVoucherDelete();
}

void FrmOtoKayit::prDokum()
{
    if (!mkb_ || MdlCtlForm::puQuit_bln())
        return;
    qx::MessageRequest req;
    req.text = QStringLiteral("Daha Önce Dökümü Alınanlar Yeniden Yazdırılsın mı?");
    req.title = windowTitle();
    req.buttons = qx::MsgYesNoCancel;
    req.icon = qx::IconQuestion;
    req.defaultButton = 2;
    req.source = objectName();
    const int answer = qx::showMessage(req);
    if (answer != qx::ResYes && answer != qx::ResNo)
        return;
    QList<MdlOto::DokumSatiri> rows;
    QList<int> lines = grid_->selectedPositions();
    if (lines.isEmpty() && grid_->row() > 0)
        lines << grid_->row();
    for (int line : lines) {
        MdlOto::DokumSatiri s;
        s.rowId = gx_->valueRC(line, QStringLiteral("RowId")).toInt();
        s.kod = gx_->valueRC(line, QStringLiteral("Mükellef Kodu")).toString();
        s.yazildi = isTrue(gx_->valueRC(line, QStringLiteral("ISYazıldı")));
        s.grup = s.rowId <= 0;  // a group row has no document
        rows << s;
    }
    const MdlOto::DokumSecimi secim = MdlOto::dokumSecimi(rows, answer == qx::ResYes);
    if (secim.ids.isEmpty())
        return;
    QString templ;
    if (!MdlOto::Oto_RaporDosyaSec(mkb_->makbuz ? QStringLiteral("oto.mkb") : QStringLiteral("oto.ftr"), templ))
        return;  // the chooser said why
    QString path, error;
    bool printed = false;
    if (!MdlOto::dokumVeritabani(cn_, secim, &path, &error)) {
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
    } else {
        ReportJob job;
        job.templatePath = templ;
        job.connection = QStringLiteral("CN1");
        job.database = path;
        job.variables = MdlOto::dokumDegiskenleri(cn_);
        printed = runReport(job, this);
    }
    // The temporary database goes, printed or not.
    if (!path.isEmpty()) {
        qx::DbStatus st;
        (void)qx::DbConnection::remove(path, mdlDBVersion::engine(), &st);
    }
    if (!printed)
        return;
    if (!MdlOto::yazildiIsaretle(cn_, secim.ids, &error))
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
    const qint32 keep = currentRowId();
    if (bind())
        (void)gx_->findQuick_bln(QStringLiteral("RowId"), 0, QString::number(keep));
    prMenuDurumu();
}

bool FrmOtoKayit::makbuzMenu(const QString &key)
{
    if (!mkb_)
        return false;
    // A key whose item the row's state disables does nothing (Enter, a double click).
    prMenuDurumu();
    if (QAction *a = action(key); a && !a->isEnabled())
        return true;
    if (key == QStringLiteral("Kayıt_Ekle") || key == QStringLiteral("Kayıt_Güncelle")) {
        (void)prVoucherRecord_bln(key == QStringLiteral("Kayıt_Ekle"));
    } else if (key == QStringLiteral("Kayıt_Sil")) {
        prVoucherDelete();
    } else if (key == QStringLiteral("Döküm")) {
        prDokum();
    } else if (key.startsWith(QStringLiteral("esmm_"))) {
        portal(key);
    } else {
        return false;
    }
    return true;
}

void FrmOtoKayit::closing()
{
    if (mkb_ && mkb_->donemDegisti) {
        MdlQuxorGenel::MinMaxDate() = mkb_->donem;
        mkb_->donemDegisti = false;
    }
    ModuleWindow::closing();
}
