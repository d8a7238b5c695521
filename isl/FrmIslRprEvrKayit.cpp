#include "isl/FrmIslRprEvrKayit.h"

#include "isl/FrmIslDefter.h"
#include "isl/IslRun.h"
#include "isl/core/IslDefter.h"
#include "isl/core/MdlIsletme.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/ModuleMainWindow.h"

namespace {

using IslEvrakKolon = FrmEvrakKayitRapor::Kolon;

QList<IslEvrakKolon> kolonlar(int tab)
{
    const bool gelir = tab == 1;
    QList<IslEvrakKolon> k = {
        {"RowID", "RowID", 800, false, true},
        {"Kontrol", "Kayıt", 600, false, true},
        {"Grup", "Grup", 1200},
        {"Evrak Türü", "Evrak Türü", 1300},
        {"Tarih", "Tarih", 1100},
        {"Evrak No", "Evrak No", 1100},
        {"Açıklama", "Açıklama", 2800},
        {gelir ? "Diğer Gelirler" : "Giderler", gelir ? "Diğer Gelirler" : "Giderler", 1400, true},
        {"Kdv Oran1", "Kdv Oran1", 800},
        {"Kdv Tutar1", "Kdv Tutar1", 1200, true},
        {gelir ? "Mal Satışları" : "Mal Alış", gelir ? "Mal Satışları" : "Mal Alış", 1400, true},
        {"Kdv Oran2", "Kdv Oran2", 800},
        {"Kdv Tutar2", "Kdv Tutar2", 1200, true},
        {"TopMATRAH", "Toplam Matrah", 1400, true},
        {"TopKDV", "Toplam Kdv", 1200, true},
        {"TopSatir", "Satır Toplamı", 1400, true},
        {"Evrak Tipi", "Evrak Tipi", 2000},
    };
    if (gelir)
        k.append({"İstisnalar", "İstisnalar", 1800});
    k.append({{"Özel Kod 1", "Özel Kod 1", 1000}, {"Özel Kod 2", "Özel Kod 2", 1000}, {"Özel Kod 3", "Özel Kod 3", 1000},
              {"Aylar", "Aylar", 1200}});
    return k;
}

const QString kLayout[2] = {QStringLiteral("İşletme\\evrakKayitGiderOld"), QStringLiteral("İşletme\\evrakKayitGelirOld")};

}  // namespace

FrmIslRprEvrKayit::FrmIslRprEvrKayit(QWidget *parent)
    : FrmEvrakKayitRapor(parent, IslRun::modul(), QStringLiteral("MDL_İşletme"))
{
    setObjectName(QStringLiteral("FrmIslRprEvrKayit"));
    setProperty("quxorModule", 2);
}

FrmIslRprEvrKayit::~FrmIslRprEvrKayit() = default;

QString FrmIslRprEvrKayit::kayitSql(int tab)
{
    if (tab == 0)
        return QStringLiteral("SELECT * FROM [ISL_Gider] WHERE ( [Kontrol] = True ) AND ( [RowID] > 0 ) ");
    return QStringLiteral("SELECT * FROM [ISL_Gelir] WHERE ( [Kontrol] = True ) ");
}

std::shared_ptr<GridRecordSet> FrmIslRprEvrKayit::kayitlar(DbGridConnection &link, int tab, QString *error)
{
    auto base = link.openRecordSet(kayitSql(tab) + QStringLiteral("ORDER BY [Tarih], [RowID]"), false);
    if (!base) {
        *error = link.lastError();
        return nullptr;
    }
    const int defter = tab == 0 ? IslDefter::Gider : IslDefter::Gelir;
    QStringList keys{IslDefter::tutar1(defter), IslDefter::tutar2(defter), QStringLiteral("Kdv Tutar1"),
                     QStringLiteral("Kdv Tutar2"), QStringLiteral("Tarih")};
    QList<int> fields;
    for (const QString &k : keys)
        fields << base->fieldIndex(k);
    // The book rule's own sums over the few fields it reads; a missing field counts as empty.
    const auto hesap = [defter, keys, fields](const QString &key) {
        return [defter, keys, fields, key](const GridRecordSet &rs, int r) {
            IslDefter::Satir row;
            for (int i = 0; i < keys.size(); ++i)
                if (fields.at(i) >= 0)
                    row.insert(keys.at(i), rs.value(r, fields.at(i)));
            return IslDefter::hesaplanan(defter, key, row);
        };
    };
    return std::make_shared<HesaplananAlanlar>(
        base, QList<HesaplananAlanlar::Alan>{{QStringLiteral("TopKDV"), GridDataType::Double, hesap(QStringLiteral("TopKDV"))},
                                             {QStringLiteral("TopMATRAH"), GridDataType::Double, hesap(QStringLiteral("TopMATRAH"))},
                                             {QStringLiteral("TopSatir"), GridDataType::Double, hesap(QStringLiteral("Satır Toplamı"))},
                                             {QStringLiteral("Aylar"), GridDataType::Text, hesap(QStringLiteral("Aylar"))}});
}

bool FrmIslRprEvrKayit::load()
{
    QX_TRACE("FrmIslRprEvrKayit", "Form_Load");
    build(QStringLiteral("İşletme\\Raporlar\\Evrak"), {QStringLiteral("GridGider"), QStringLiteral("Gider:|-"), kolonlar(0)},
          {QStringLiteral("GridGelir"), QStringLiteral("Gelir:|-"), kolonlar(1)}, [this] {
              QMenu *git = chrome_->addMenu(QStringLiteral("&Defterler"));
              addItem(git, QStringLiteral("Gider_Kayıtları"), QStringLiteral("Gider Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
              addItem(git, QStringLiteral("Gelir_Kayıtları"), QStringLiteral("Gelir Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
          });
    for (GridControl *g : grids_) {
        for (const char *k : {"Grup", "Evrak Türü", "Evrak Tipi", "İstisnalar"})
            if (GridColumn *c = g->columns().item(QString::fromUtf8(k))) {
                c->setEditType(GridCodes::EditDropDown);
                c->setHasValueList(true);
            }
    }
    return yilDosyasi() && GridleriHazirla();
}

bool FrmIslRprEvrKayit::GridleriHazirla()
{
    const WindowKit::BusyCursor wait;
    for (int t = 0; t < 2; ++t) {
        (void)gx_[t]->lytLoad(kLayout[t]);
        QString error;
        auto rows = kayitlar(*link_, t, &error);
        if (!rows) {
            sayUnreadable(t, error);
            return false;
        }
        bindRows(t, rows);
        MdlIsletme::VListRead_Grp(gx_[t], t, QStringLiteral("Grup"), ServiceDb::DbRef(cn_));
        MdlIsletme::VListRead_ETip(gx_[t], t, QStringLiteral("Evrak Tipi"));
        mdlQuxorDB::VListRead_ETur(gx_[t], QStringLiteral("Evrak Türü"), true, 0);
        if (t == 1)
            MdlIsletme::VListRead_Istsn(gx_[t], QStringLiteral("İstisnalar"));
    }
    return true;
}

void FrmIslRprEvrKayit::menuClick(const QString &key)
{
    if (key == QStringLiteral("Gider_Kayıtları") || key == QStringLiteral("Gelir_Kayıtları"))
        FormClosed(key == QStringLiteral("Gider_Kayıtları") ? 1 : 2);  // the pending book code
    else
        FrmEvrakKayitRapor::menuClick(key);
}

void FrmIslRprEvrKayit::ac(QWidget *parent)
{
    {
        FrmIslRprEvrKayit w(parent);
        if (w.load())
            w.runModal();
    }
    FrmIslDefter::ModulYonlendir(parent);
}

#include "moc_FrmIslRprEvrKayit.cpp"
