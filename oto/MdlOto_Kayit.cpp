/*
 * Opens the record cards of the code lists and the client groups and writes them on OK. Each card
 * goes the same way: open the tax file, read the row by its key, lay the template's columns on the
 * tool grid, fill in the row or the new code, run the card and pass its cells to writeCard.
 * Whether the row was found at the start decides the caption, whether the key can be selected, and
 * whether the write is an update. A failure or a cancel returns false and leaves the caller's code
 * as it was.
 */
#include "oto/MdlOto_Kayit.h"

#include "oto/FrmOtoToolGrid.h"
#include "oto/MdlOto_Grid.h"
#include "oto/core/MdlOto.h"
#include "oto/core/OtoKurallar.h"
#include "oto/core/OtoTakvim.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QApplication>

namespace OtoKayit {
namespace {

// What one code list needs: its table in the tax file, the grid template, the standard list its
// codes come from, the settings path and the start of the caption.
struct Liste {
    const char *table, *sablon, *kaynak, *ayar, *baslik;
    int help;
};
// The place in this array is the list number that callers pass, so the order must stay;
// KayitIslem_Diger treats 2 as the tax types. Each caption ends in " (" because kartBasligi adds
// the rest.
const Liste kListeler[] = {
    {"Vergi_Daireleri", "GridVrgDaire", "SELECT * FROM [sql_vergiDairesiEXæ] ", "Otomasyon\\Kayit\\VergiDaireleri",
     "Vergi Daireleri (", 5002110},
    {"SSK_Mudurlukleri", "GridSskDaire", "SELECT * FROM [OTO_XX_SSKBOLGE] ", "Otomasyon\\Kayit\\SSKMudurlukleri",
     "SGK Müdürlükleri (", 5002210},
    {"Vergi_Turleri", "GridVergiTurleri", "SELECT * FROM [OTO_XX_Vergi_Turu] ", "Otomasyon\\Kayit\\VergiTurleri",
     "Vergi Türleri (", 5002310},
};

QString tr(const char *s) { return QString::fromUtf8(s); }

// The row of the key, or none; false with the message shown when it cannot be read.
bool readRow(const qx::DbConnectionPtr &cn, const QString &table, const QString &code, QStringList *columns, QVariantList *row,
             bool *found)
{
    *found = false;
    // An empty code asks for a new record and is no failure: the result is true with nothing
    // found.
    if (code.isEmpty())
        return true;
    // The code is a bound parameter. A table name cannot be one, so it comes from the constants of
    // the callers.
    const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] WHERE ( Kodu = ? )"), {code});
    if (!r.ok) {
        qx::showMessage(QStringLiteral("'%1' kaydı okunamadı: %2").arg(code, r.error), QString(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    *columns = r.columns;
    if (!r.rows.isEmpty()) {
        *row = r.rows.front();
        *found = true;
    }
    return true;
}

// The card's values from the row by field name (Null-safe), the defaults elsewhere.
void fillFromRow(FrmOtoToolGrid &card, const QStringList &columns, const QVariantList &row)
{
    // Starting from the card's present values keeps whatever a Null field or a column without a
    // field would otherwise wipe out.
    QVariantList values = card.UBValues();
    const GridColumns &cols = card.GridUbound->columns();
    for (int i = 1; i <= cols.count(); ++i) {
        const GridColumn *c = cols.item(i);
        for (int j = 0; j < columns.size(); ++j)
            if (c && columns.at(j).compare(c->key(), Qt::CaseInsensitive) == 0 && !row.value(j).isNull())
                values[i - 1] = row.value(j);
    }
    card.setUBValues(values);
}

// Writes the card into the table (MdlOto::listeKaydiYaz) with the chrome's
// progress; false with the message shown, nothing written.
bool writeCard(FrmOtoToolGrid &card, const qx::DbConnectionPtr &cn, const QString &table, bool exists, const QString &oldCode,
               QString *code)
{
    const qx::DbTableInfo *info = cn->tableInfo(table);
    if (!info) {
        qx::showMessage(QStringLiteral("'%1' tablosu bulunamadı.").arg(table), card.windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    // The table's real field names decide which cells go into the record, so a template column
    // with no such field is left out.
    QStringList fields;
    for (const qx::DbColumnInfo &c : info->columns)
        fields << c.name;
    QVariantMap record;
    MdlOtoGrid::gs_xxx_setGridToRs(card.cGridUbound, fields, &record);
    CtlForm *chrome = card.chrome() ? card.chrome()->form() : nullptr;
    const auto progress = [chrome](int done, int total) {
        if (!chrome)
            return;
        // The first call, with 0 done, sets the bar up with the total; the later ones just move
        // it.
        if (done == 0) {
            chrome->setProgress_Type(0);
            chrome->setProgress_MaxVal(total);
            chrome->setProgress_Visible(true);
        }
        chrome->setProgress_Val(done);
    };
    WindowKit::BusyCursor busy;
    QString error;
    const bool written = MdlOto::listeKaydiYaz(cn, table, record, exists, oldCode, progress, &error);
    // Hidden before the result is looked at, so the bar also goes away after a failed write.
    if (chrome)
        chrome->setProgress_Visible(false);
    if (!written) {
        // The wait cursor has to end before the message, which waits for the user.
        busy.release();
        qx::showMessage(error, card.windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    *code = exists ? oldCode : record.value(QStringLiteral("Kodu")).toString().trimmed();
    // By now a new record has handed back its key trimmed, while an update has kept the old code.
    return true;
}

}  // namespace

void VListRead_Days(clsGridEX *grid, const QString &key)
{
    GridColumn *c = grid && grid->gridObject() ? grid->gridObject()->columns().item(key) : nullptr;
    if (!c)
        return;
    c->setEditType(GridCodes::EditDropDown);
    c->setHasValueList(true);
    // Emptied first, so a second call on the same column does not double the choices.
    c->valueList().clear();
    const QList<MdlOto::VadeGunu> days = MdlOto::vadeGunleri();
    for (const MdlOto::VadeGunu &d : days)
        c->valueList().add(d.value, d.text);
    // front() needs at least one entry, so vadeGunleri must not give an empty list.
    if (!c->defaultValue().isValid() || c->defaultValue().toString().isEmpty())
        c->setDefaultValue(days.front().value);
    // A one-row card whose cell is empty takes the default.
    if (grid->gridObject()->view() == 1 && grid->rowCount() == 1 && grid->valueC(key).toString().isEmpty()) {
        grid->setValueC(key, c->defaultValue());
        grid->gridObject()->update();
    }
}

// On a null result the user has been told already, so callers simply return.
qx::DbConnectionPtr vergiDosyasi(const QString &title)
{
    qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn)
        qx::showMessage(QStringLiteral("Ofis yıl dosyası açılamadı."), title, qx::MsgOk, qx::IconCritical);
    return cn;
}

QString kartBasligi(int list, bool exists)
{
    // Number 5 is the groups, which have no entry in kListeler. Other numbers are clamped to 0..2,
    // so 7 would give the caption of the tax types.
    const QString prefix = list == 5 ? QStringLiteral("Grup Kayıtları (") : tr(kListeler[std::clamp(list, 0, 2)].baslik);
    return prefix + (exists ? QStringLiteral("Kayıt Güncelleme)") : QStringLiteral("Yeni Kayıt)"));
}

bool KayitIslem_Diger(QString &code, int list, CtlForm *)
{
    QX_TRACE("MdlOto", "KayitIslem_Diger");
    // Checked before the array is indexed. The groups, number 5, go through prGroupRecord_bln
    // instead.
    if (list < 0 || list > 2)
        return false;
    const Liste &l = kListeler[list];
    // The message title drops the caption's last two characters: "Vergi Türleri (" becomes "Vergi
    // Türleri".
    const qx::DbConnectionPtr cn = vergiDosyasi(tr(l.baslik).chopped(2));
    if (!cn)
        return false;
    QStringList columns;
    QVariantList row;
    bool exists = false;
    if (!readRow(cn, tr(l.table), code, &columns, &row, &exists))
        return false;
    FrmOtoToolGrid card(QApplication::activeWindow());
    card.ToolGridTip = 0;
    card.RegAdres = tr(l.ayar);
    if (!card.load())
        return false;
    card.setCaption(kartBasligi(list, exists));
    card.kolonlar(MdlOtoGrid::sablonKolonlari(tr(l.sablon)));
    const bool taxType = list == 2;
    if (taxType) {
        VListRead_Days(card.cGridUbound, QStringLiteral("Tahakkuk Son Günü"));
        VListRead_Days(card.cGridUbound, QStringLiteral("Ödeme Son Günü"));
        // Comes after the day lists, because VListRead_Days may give those two columns the
        // defaults that are read here.
        card.setUBValues(MdlOtoGrid::SetGridtoVariant(card.cGridUbound, false));
        card.cGridUbound->clmnEnbldAddEX(QStringLiteral("1047 - Damga Vergisi"), QStringLiteral("CBOOL(value())"),
                                         {QStringLiteral("1047 - Varsayılan Tutar")});
        card.cGridUbound->clmnEnbldAddEX(QStringLiteral("1048 - 5035 Say Kn D V"), QStringLiteral("CBOOL(value())"),
                                         {QStringLiteral("1048 - Varsayılan Tutar")});
        // A due day outside the choices is refused.
        card.OnayDenetimi = [&card]() {
            // The first column with a day outside the list supplies the message; an empty text
            // means there is no objection.
            for (const char *f : {"Tahakkuk Son Günü", "Ödeme Son Günü"})
                if (!MdlOto::vadeGunuGecerli(card.value(tr(f))))
                    return QStringLiteral("'%1' listedeki günlerden biri olmalı.").arg(tr(f));
            return QString();
        };
    }
    if (exists) {
        fillFromRow(card, columns, row);
        // A stored due day of 0 (the table's default) counts as the 1st in the
        // calendar: the card shows it so, and an update of another field is not
        // refused over a day the user never touched.
        if (taxType)
            for (const char *f : {"Tahakkuk Son Günü", "Ödeme Son Günü"})
                if (const QVariant d = card.value(tr(f)); !d.isNull() && d.toString().trimmed() == QLatin1String("0"))
                    card.setValue(tr(f), 1);
        // An existing row is written under its old code, so the key cell is closed to selection.
        card.cGridUbound->setColSelectable(QStringLiteral("Kodu"), false);
    } else {
        // A code that was asked for but not found becomes the proposed key of the new record.
        if (!code.isEmpty())
            card.setValue(QStringLiteral("Kodu"), code);
        // The codes to pick from are in the common database, while the check set up below looks in
        // the tax file, where the record will go.
        if (!card.Liste(QStringLiteral("Kodu"), mdlQuxorDB::puCn_ado(2), tr(l.kaynak).trimmed()))
            return false;
        card.setRsKontrol(cn, tr(l.table));
        card.KontrolColumn(QStringLiteral("Kodu"));
    }
    // Runs after the values are filled in, so the rules on the two tick boxes start from this
    // record and not from the defaults.
    card.cGridUbound->clmnEnbldProcessAll();
    (void)card.runModal();
    // A program quit while the card was up counts as a cancel, even with OK pressed.
    if (MdlCtlForm::puQuit_bln() || !card.isPressedOK())
        return false;
    return writeCard(card, cn, tr(l.table), exists, code, &code);
}

bool prGroupRecord_bln(QString &code)
{
    QX_TRACE("FrmOtoKayit", "prGroupRecord_bln");
    const qx::DbConnectionPtr cn = vergiDosyasi(QStringLiteral("Grup Kayıtları"));
    if (!cn)
        return false;
    QStringList columns;
    QVariantList row;
    bool exists = false;
    if (!readRow(cn, QStringLiteral("Mukellef_Grup"), code, &columns, &row, &exists))
        return false;
    FrmOtoToolGrid card(QApplication::activeWindow());
    card.ToolGridTip = 0;
    card.RegAdres = QStringLiteral("Otomasyon\\Kayit\\GrupKayitları");
    if (!card.load())
        return false;
    card.setCaption(kartBasligi(5, exists));
    card.kolonlar(MdlOtoGrid::sablonKolonlari(QStringLiteral("GridGrup")));
    if (exists) {
        fillFromRow(card, columns, row);
        card.cGridUbound->setColSelectable(QStringLiteral("Kodu"), false);
    } else {
        card.setValue(QStringLiteral("Kodu"), code);
        card.setRsKontrol(cn, QStringLiteral("Mukellef_Grup"));
    }
    card.KontrolColumn(QStringLiteral("Kodu"));
    card.KontrolColumn(QStringLiteral("Grup Adı"));
    // An existing group gets no table to check its key against, since its own code is already in
    // there.
    if (exists)
        card.setRsKontrol(nullptr, QString());
    (void)card.runModal();
    if (MdlCtlForm::puQuit_bln() || !card.isPressedOK())
        return false;
    return writeCard(card, cn, QStringLiteral("Mukellef_Grup"), exists, code, &code);
}

}  // namespace OtoKayit
