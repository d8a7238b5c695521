// The provisional declaration's two grids in the workbench (the quarter's
// lines of the variant in the definitions' order, styled, signed and locked
// by their definitions, and the earnings distribution below them) and the
// annual declaration's four pages alike.
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/beyan/BeyanSayfaKolon.h"

#include "qxrforms/beyan/core/BeyanGeciciHesap.h"
#include "qxrforms/beyan/core/BeyanGeciciOzel.h"
#include "qxrforms/beyan/core/BeyanGeciciXml.h"
#include "qxrforms/beyan/core/BeyanYillikHesap.h"
#include "qxrforms/beyan/core/BeyanYillikXml.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/forms/DockingPane.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QAction>
#include <QtWidgets/QDockWidget>

namespace {

// Two kinds of page are set up once (gecKur, yilKur) and refilled on a period change by the
// matching RowChange method. The refill first loads the definitions into gecTanimlar_, keyed by
// Ref, and then binds the grids. The row style, the edit lock and the sign rule look the current
// line up in that map when the grid asks. The quarter and the year share the map, so it holds the
// definitions of the kind loaded last. The text builders at the end gather menu states and period
// data and pass them to the core, which returns the text or the reasons for having none.
QString gw(const char *s) { return QString::fromUtf8(s); }

// The key serves as column key and data field at once, so it has to equal the field name in the
// bound selection; other methods find the column by it. The column is returned so that a caller
// can go on to lock it.
GridColumn *gwKolon(GridControl *g, const QString &key, const QString &caption, int width, bool visible = true,
                    bool tutar = false)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(key);
    c->setWidth(width);
    c->setVisible(visible);
    if (tutar) {
        c->setFormat(QStringLiteral("#,##0.00"));
        c->setTextAlignment(GridCodes::AlignRight);
    }
    return c;
}

// The row styles the definitions name: totals bold, results bold dark blue.
void gwStiller(GridControl *g)
{
    // The style names are the link to the definitions: the row style hook returns a line's
    // RowFormat text, and a line gets this look only when that text is the same name.
    GridFormatStyle &toplam = g->formatStyles().add(QStringLiteral("Toplam"));
    toplam.fontBold = 1;
    GridFormatStyle &sonuc = g->formatStyles().add(QStringLiteral("Sonuc"));
    sonuc.fontBold = 1;
    sonuc.foreColor = 0x800000;  // dark blue (blue, green, red)
    g->formatStyles().touch();
}

}  // namespace

void FrmQxrBeyan::gecKur()
{
    QX_TRACE("FrmQxrBeyan", "gecKur");
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_GecOn"))) {
        satirIzgarasi(gx, 500);
        // Hidden, yet needed: GridDonem_Gec_RowChange finds this column by its key and gives it
        // the chosen period as default value.
        gwKolon(gx->gridObject(), gw("Dönem"), gw("Dönem"), 0, false);
        gwKolon(gx->gridObject(), QStringLiteral("Faaliyet Kodu"), QStringLiteral("Faaliyet Kodu"), 0, false);
    }
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_GecKzncDglm"))) {
        // This grid does not pass through satirIzgarasi, so it has no row styles, no lock from the
        // definitions and no sign rule; its fixed columns are locked one by one here.
        GridControl *g = gx->gridObject();
        g->setDataMode(1);
        gwKolon(g, QStringLiteral("Ref"), QStringLiteral("No"), 500)->setEditType(GridCodes::EditNone);
        gwKolon(g, QStringLiteral("Faaliyet Kodu"), QStringLiteral("Faaliyet Kodu"), 1400);
        gwKolon(g, gw("Açıklama"), gw("Açıklama"), 4200)->setEditType(GridCodes::EditNone);
        gwKolon(g, QStringLiteral("Tutar"), gw("Brüt Satış Tutarı"), 1900, true, true);
        gwKolon(g, gw("Dönem"), gw("Dönem"), 0, false);
    }
    // The four distribution lines below; the declaration's lines take the height.
    if (QDockWidget *p = pane(2))
        p->setMaximumHeight(p->fontMetrics().height() * 12);
    // The pages live in docked panes; the hidden central widget leaves its room to them.
    if (QWidget *client = dpane_->centralWidget())
        client->hide();
}

void FrmQxrBeyan::GridDonem_Gec_RowChange()
{
    QX_TRACE("FrmQxrBeyan", "GridDonem_Gec_RowChange");
    // kdvLink_ is dereferenced below, and this call is what creates it or renews it after a change
    // of connection.
    if (!sayfaBaglantisi())
        return;
    // The variant's visible lines and the distribution lines, as the definitions order them.
    gecTanimlar_.clear();
    // The LIKE finds the variant anywhere in the Kurum_Gelir text, so one definition can serve
    // several variants. The OR branch stands outside that filter: lines of Tablo_No 4 come for
    // each variant, whatever their ISVisible says.
    const ServiceDb::Rows r = ServiceDb::query(
        kdvLink_->connection(),
        gw("SELECT Ref, [Tablo_No], RowFormat, AfterColUpdate_Tutar, EditType FROM Byn_Gec_Tanim_20 WHERE ( ( [Kurum_Gelir] LIKE ? ) "
           "AND ( ISVisible = True ) ) OR ( [Tablo_No] = 4 ) ORDER BY [fld00_sortScreenæ], Ref"),
        {QLatin1Char('%') + BeyanGecici::varyantMetni(vergiTur_) + QLatin1Char('%')});
    QList<qlonglong> on, dagilim;
    for (const QVariantList &row : r.rows) {
        const qlonglong ref = row.value(0).toLongLong();
        // The definition has to be in the map before the grids are bound, as the style hook and
        // the edit lock read it from there.
        gecTanimAl(ref, row.value(2), row.value(3), row.value(4));
        (row.value(1).toInt() == 4 ? dagilim : on) << ref;
    }
    const int p = DonemNo();
    // The trailing space matters to text joined on behind; the period is an int, so placing it
    // straight into the statement needs no quoting.
    const QString donem = QStringLiteral("SELECT * FROM Byn_Gec_On_20 WHERE ( [Dönem] = %1 ) ").arg(p);
    for (const auto &[grid, refs] : {std::pair{QStringLiteral("Grid_GecOn"), on}, std::pair{QStringLiteral("Grid_GecKzncDglm"), dagilim}})
        if (clsGridEX *gx = wrapper(grid)) {
            (void)gx->rebindEX(kdvLink_.get(), BeyanSayfa::satirlar(donem, refs));  // the grid named its failure; the list stays as it was
            if (GridColumn *c = gx->gridObject()->columns().item(gw("Dönem")))
                c->setDefaultValue(p);
        }
}

// Brings a typed amount to the sign its definition asks for. With isaret -1 a typed 250 becomes
// -250, with 1 a typed -250 becomes 250, and with 0 the amount stays as typed. Once turned, the
// value no longer meets the condition, so a second call on the same cell changes nothing.
void FrmQxrBeyan::Grid_GecYil_AfterColUpdate(clsGridEX *gx, int colIndex)
{
    GridControl *g = gx->gridObject();
    // A negative index means the caller does not name the column; the grid's current one is taken.
    const GridColumn *c = g->columns().item(colIndex >= 0 ? colIndex : gx->col());
    if (!c || c->key() != QLatin1String("Tutar"))
        return;
    const int isaret = gecTanimlar_.value(gx->valueC(QStringLiteral("Ref")).toLongLong()).isaret;
    const QVariant v = gx->valueC(QStringLiteral("Tutar"));
    // A cleared cell stays empty; converted, it would count as a number.
    if (v.isNull())
        return;
    const double t = mdlMainLibrary::gf_dbl_toDouble(v);
    if ((isaret == -1 && t > 0) || (isaret == 1 && t < 0))
        gx->setValueC(QStringLiteral("Tutar"), -t);
}

// Has the core work the amount into the quarter's lines and then reads the page again. The reload
// also follows a failure, so the grid shows what the database holds after the attempt.
void FrmQxrBeyan::gecDamgaYaz(double tutar)
{
    const BeyanDongu::Sonuc r = BeyanGecici::Gec_BeyanDV_Oku(mdlQuxorDB::puCn_ado(1), tutar);
    if (!r.ok)
        hata(r.hata);
    GridDonem_Gec_RowChange();
}

QString FrmQxrBeyan::prGecXml_str(const QString &kodVer, QStringList &mesajlar)
{
    BeyanGecici::GecXmlGirdi g;
    g.donem = DonemNo();
    g.varyant = vergiTur_;
    g.defter = acilis_.defter;
    const QAction *gonderen = action(gw("XML_Gönderen"));
    // A menu item that does not exist counts as not checked; the other switches below are read the
    // same way.
    g.gonderen = gonderen && gonderen->isChecked();
    // Without a valid end date the month comes from the quarter: quarter 2 gives 2 * 3 = 6, its
    // last month.
    g.ay = DonemSonTarih().isValid() ? DonemSonTarih().month() : g.donem * 3;
    g.yil = mdlQuxorDB::puYil_int();
    const QAction *bilanco = action(QStringLiteral("bilancoEk"));
    g.bilancoEk = bilanco && bilanco->isChecked();
    const QAction *fayda = action(QStringLiteral("menu_faydalaniciChecked"));
    g.faydalaniciOnceki = fayda && fayda->isChecked();
    return BeyanGecici::prGecXml_str(mdlQuxorDB::puCn_ado(1), g, kodVer, mesajlar);
}

// The file's text of the quarter or the year; the reasons are shown when none is built.
QString FrmQxrBeyan::gecMetni(int hedef)
{
    // These kinds have a text for the file only. Another target gets an empty text, which the
    // callers take as nothing to deliver.
    if (hedef != BeyanDongu::XmlDosyasi)
        return QString();
    QStringList mesajlar;
    const QString kod = BeyanTur::beyanKodu(tip_, vergiTur_);
    const QString metin = tip_ == 3 ? prYilXml_str(kod, mesajlar) : prGecXml_str(kod, mesajlar);
    if (metin.isEmpty() && !mesajlar.isEmpty()) {
        ClsMssgHstry m;
        for (const QString &t : std::as_const(mesajlar))
            m.mssgAdd(t);
        m.mssgShowMsgBox(windowTitle());
    }
    return metin;
}

// The previous years' loss the business and freelance ledgers offset; the
// general ledger types it on its line.
void FrmQxrBeyan::MNU_GecYilZarari()
{
    if (acilis_.defter == BeyanTur::GenelMuhasebe)
        return;
    const QString bolum = QStringLiteral("BEYANNAME/GECICI"), anahtar = QStringLiteral("GECDNMZARAR");
    // The parameter is kept as text. A decimal comma is turned into a point before the conversion,
    // so "12,50" and "12.50" both read as 12.5; a missing entry starts from the default 0.
    const double zarar = mdlMainLibrary::gf_dbl_toDouble(
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, bolum, anahtar, MdlQuxorGenel::PrmTaxpayerYear, 0)
            .toString()
            .replace(QLatin1Char(','), QLatin1Char('.')));
    // The InputX calls describe one dialog held by the module, step by step; InputXInit has to
    // come first and InputXResults last.
    MdlWQInputBox::InputXInit(false);
    MdlWQInputBox::InputXCaption(gw("Mahsup Edilecek Geçmiş Yıl Zararları"));
    MdlWQInputBox::InputXEnterInLastCol(true);
    MdlWQInputBox::InputXParentForm(this);
    MdlWQInputBox::InputXElement(QStringLiteral("Zarar"), anahtar, zarar, 0, 1, QStringLiteral("Standard"), 0, true, true,
                                 QVariant(), MdlWQInputBox::KindNumber);
    QVariantList values;
    // Without a confirmed result the stored loss stays as it was.
    if (!MdlWQInputBox::InputXResults(values))
        return;
    // Written with a point and two decimals whatever the locale, 1234.5 as "1234.50", which is the
    // form the read above expects.
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, bolum, anahtar, MdlQuxorGenel::PrmTaxpayerYear,
                            QString::number(mdlMainLibrary::gf_dbl_toDouble(values.value(0)), 'f', 2));
}

// ---------------------------------------------------------------- annual

void FrmQxrBeyan::yilKur()
{
    QX_TRACE("FrmQxrBeyan", "yilKur");
    for (int i = 1; i <= 4; ++i)
        if (clsGridEX *gx = wrapper(QStringLiteral("Grid_Yillik%1").arg(i)))
            satirIzgarasi(gx, 800);
}

// A page of definition lines: number, caption, amount; the row style, the
// lock of computed lines and the sign of a typed amount by the definition.
void FrmQxrBeyan::satirIzgarasi(clsGridEX *gx, int noGenislik)
{
    GridControl *g = gx->gridObject();
    g->setDataMode(1);
    gwKolon(g, QStringLiteral("Ref"), QStringLiteral("No"), noGenislik)->setEditType(GridCodes::EditNone);
    gwKolon(g, gw("Açıklama"), gw("Açıklama"), 5600)->setEditType(GridCodes::EditNone);
    gwKolon(g, QStringLiteral("Tutar"), QStringLiteral("Tutar"), 1900, true, true);
    gwStiller(g);
    g->setRowStyleHook([this, gx](int pos) { return Grid_Yil_RowFormat(gx, pos); });
    connect(g, &GridControl::beforeCellEdit, this, [this, gx](int, bool *cancel) {
        // The lock belongs to the line, not the column: EditType 0 refuses the edit before the
        // editor opens.
        if (gecTanimlar_.value(gx->valueC(QStringLiteral("Ref")).toLongLong()).editType == 0)
            *cancel = true;
    });
    connect(gx, &clsGridEX::afterColUpdate, this, [this, gx](int colIndex) { Grid_GecYil_AfterColUpdate(gx, colIndex); });
}

// Nulls are settled here: a null RowFormat becomes an empty name, a null sign becomes 0 (no sign
// rule), and a null EditType becomes 0, which locks the line. A Ref that comes twice keeps its
// last definition.
void FrmQxrBeyan::gecTanimAl(qlonglong ref, const QVariant &rowFormat, const QVariant &isaret, const QVariant &editType)
{
    GecTanim t;
    t.rowFormat = rowFormat.isNull() ? QString() : rowFormat.toString().trimmed();
    t.isaret = isaret.toInt();
    t.editType = editType.toInt();
    gecTanimlar_.insert(ref, t);
}

void FrmQxrBeyan::GridDonem_Yil_RowChange()
{
    QX_TRACE("FrmQxrBeyan", "GridDonem_Yil_RowChange");
    if (!sayfaBaglantisi())
        return;
    gecTanimlar_.clear();
    const ServiceDb::Rows r = ServiceDb::query(
        kdvLink_->connection(),
        gw("SELECT Ref, [Sayfa], RowFormat, AfterColUpdate_Tutar, EditType, [Açıklama] FROM Byn_Yil_Tanim_20 WHERE "
           "( Kurum_Gelir LIKE ? ) AND ( ISVisible = True ) ORDER BY Sort_Row, Ref"),
        {QLatin1Char('%') + BeyanYillik::yilVaryantMetni(vergiTur_) + QLatin1Char('%')});
    // Refs are grouped by page in the order of the query, so each list keeps the Sort_Row order.
    QHash<int, QList<qlonglong>> sayfa;
    QHash<qlonglong, QString> baslik;
    const int yil = mdlQuxorDB::puYil_int();
    for (const QVariantList &row : r.rows) {
        const qlonglong ref = row.value(0).toLongLong();
        gecTanimAl(ref, row.value(2), row.value(3), row.value(4));
        baslik.insert(ref, BeyanYillik::yilBaslik(row.value(5).toString(), yil));
        sayfa[row.value(1).toInt()] << ref;
    }
    // A page without definitions still gets bound, with an empty list, so lines of an earlier
    // variant do not stay on it.
    for (int i = 1; i <= 4; ++i) {
        clsGridEX *gx = wrapper(QStringLiteral("Grid_Yillik%1").arg(i));
        if (!gx)
            continue;
        (void)gx->rebindEX(kdvLink_.get(), BeyanSayfa::satirlar(QStringLiteral("SELECT * FROM Byn_Yillik_20 WHERE ( Ref IS NOT NULL ) "), sayfa.value(i)));  // the grid named its failure; the list stays as it was
        // The captions of the definitions, their year markers as years.
        GridControl *g = gx->gridObject();
        const GridColumn *ack = g->columns().item(gw("Açıklama"));
        // Row positions count from 1. Only the displayed text is set, after the binding has
        // brought the rows in; the Ref of each row picks its caption.
        for (int pos = 1; ack && pos <= g->rowCount(); ++pos)
            g->setDisplayText(pos, ack, baslik.value(g->value(pos, g->columns().item(QStringLiteral("Ref"))).toLongLong()));
    }
}

// Answers the style hook of the quarter's line grid as well as the annual ones, by the Ref at the
// asked position.
QString FrmQxrBeyan::Grid_Yil_RowFormat(clsGridEX *gx, int pos)
{
    GridControl *g = gx->gridObject();
    return gecTanimlar_.value(g->value(pos, g->columns().item(QStringLiteral("Ref"))).toLongLong()).rowFormat;
}

clsGridEX *FrmQxrBeyan::pf_cls_yilAktiveGrid() const
{
    // Page 5 works on the grid of page 3. Other values outside 1 to 4 give nullptr, which a caller
    // has to expect.
    const int s = aktif_ == 5 ? 3 : aktif_;
    return s >= 1 && s <= 4 ? wrapper(QStringLiteral("Grid_Yillik%1").arg(s)) : nullptr;
}

QString FrmQxrBeyan::prYilXml_str(const QString &kodVer, QStringList &mesajlar)
{
    BeyanYillik::YilXmlGirdi g;
    g.varyant = vergiTur_;
    g.defter = acilis_.defter;
    const QAction *gonderen = action(gw("XML_Gönderen"));
    g.gonderen = gonderen && gonderen->isChecked();
    g.yil = mdlQuxorDB::puYil_int();
    // The annual text also needs the activity codes of the open module, which the quarter's input
    // does not carry.
    g.faaliyetKodlari = MdlQuxorGenel::gf_str_naceKodlari(mdlQuxorDB::moduleKind());
    const QAction *fayda = action(QStringLiteral("menu_faydalaniciChecked"));
    g.faydalaniciOnceki = fayda && fayda->isChecked();
    return BeyanYillik::prYilXml_str(mdlQuxorDB::puCn_ado(1), g, kodVer, mesajlar);
}
