/*
 * Opens a ledger firm for a client and carries the client's card into its firm record, or reads
 * such a record back into card form. For a new firm, ps_xxx_mukellefKayitNew gets a free folder
 * name, has the ledger created and then calls ps_xxx_mukellefBilgiNew on the year file. That one
 * repairs the file, builds the values with firmaKaydi and writes those the firm table has columns
 * for. MNU_EntFirmaBilgiKopyala goes the other way and undoes the renaming of fields. Only ledger
 * kinds 2, 3 and 5 are accepted when a firm is opened or read back.
 */
#include "oto/core/OtoEntegreFirma.h"

#include "oto/core/MdlOto.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "qxrforms/core/ModelFirms.h"
#include "qxrforms/core/QxrModule.h"
#include "qxrforms/core/TaxpayerMaintenance.h"

#include <QtCore/QDir>

namespace MdlOto {

namespace {

// Always returns false, so that a caller can store the reason and leave in one statement. A null
// `error` is allowed.
bool efFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool ledgerKind(int kind) { return kind == 2 || kind == 3 || kind == 5; }

QDate efDate(const QVariant &v)
{
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    bool number = false;
    const double day = v.toDouble(&number);
    // Text never counts as a day number, even when it would convert to one: "45000" as a string
    // goes on to the dd.MM.yyyy parse and gives an invalid date, while the number 45000 is taken
    // as a day. Numbers of 0 or less mean no date.
    if (number && v.typeId() != QMetaType::QString)
        return day > 0 ? qx::dateOfDayNumber(day) : QDate();
    return QDate::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
}

QString efText(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// The accountant's row of the definitions database by its code; empty when
// none is chosen or there is none.
QVariantMap accountantRow(const QString &code)
{
    QVariantMap out;
    if (code.trimmed().isEmpty())
        return out;
    const ServiceDb::Rows r = ServiceDb::query(mdlQuxorDB::puCn_ado(3),
                                               QStringLiteral("SELECT * FROM SMM_Bilgileri WHERE ( [SM Kullanıcı Kodu] = ? )"), {code});
    // A failed read looks the same as an accountant who isn't there. In both cases firmaKaydi gets
    // an empty map and leaves out the accountant's fields.
    if (!r.ok || r.rows.isEmpty())
        return out;
    for (int i = 0; i < r.columns.size(); ++i)
        out.insert(r.columns[i], r.rows.front().value(i));
    return out;
}

QString yearFileOf(int kind, const QString &folder, int year)
{
    // Nothing is put between the module's directory and the folder, so the directory has to end
    // with its separator. The folder is used as it comes; checking it is up to the caller.
    return mdlQuxorDB::puModulDir_str(kind) + folder + u'/' + QString::number(year) + mdlQuxorDB::puModulDbFile_str(kind);
}

}  // namespace

QString YeniMukellef_HedefDizinAl(const QString &code, int kind)
{
    if (!ledgerKind(kind))
        return QString();
    const QString base = mdlOlmazsaOlmaz::gsConv_Turkish_English(code.trimmed(), true);
    // The name is checked after the conversion, because the converted text is what becomes the
    // folder. An empty result is the only sign of failure, for a wrong kind, an unusable code or
    // no free name.
    if (!TaxpayerMaintenance::folderNameError(base).isEmpty())
        return QString();
    QString name = base;
    // The plain name is tried first, then the suffixes from _000 to _999. If "ABC" and "ABC_000"
    // are used, the result is "ABC_001" plus the extension. When "_999" is used too, the search
    // gives up. The names are tested without the extension, which is added only at the end.
    for (int n = 0; TaxpayerMaintenance::folderUsed(kind, name); ++n) {
        if (n > 999)
            return QString();
        name = base + u'_' + QString::number(n).rightJustified(3, u'0');
    }
    return name + u'.' + QxrModule::of(kind).ext;
}

int ucAylikDonem(const QList<KartVergisi> &vergiler, int entegrasyon)
{
    for (const KartVergisi &v : vergiler)
        if (v.entegrasyon == entegrasyon && !(v.aylar[0] && v.aylar[1] && v.aylar[2]))
            return 1;
    return 0;
}

// The keys of the result are the column names of the firm table, not those of the card. It may
// hold fields that a kind's table lacks, since ps_xxx_mukellefBilgiNew drops those when it writes.
QVariantMap firmaKaydi(const QVariantMap &card, const QList<KartVergisi> &vergiler, int kind, const EntegrasyonBilgileri &b,
                       int workingYear, const QVariantMap &accountant)
{
    QVariantMap f;
    const auto from = [&](const char *field, const char *column) {
        f.insert(QString::fromUtf8(field), efText(card.value(QString::fromUtf8(column))));
    };
    from("Adı", "Adı");
    from("Soyadı", "Soyadı (Ünvanı)");
    from("Vergi Daire Kodu", "Vergi Dairesi");
    // The card keeps the tax office as a code, under the name the firm record uses for neither of
    // its two fields. The code goes to "Vergi Daire Kodu" and the name looked up from it to "Vergi
    // Daire", cut to 25 characters for kind 3 and to 255 for the others.
    const QString office = efText(card.value(QStringLiteral("Vergi Dairesi"))).trimmed();
    f.insert(QStringLiteral("Vergi Daire"), office.isEmpty() ? QString()
                                                             : MdlQuxorGenel::CodeToName(office, MdlQuxorGenel::CodeTaxOffice)
                                                                   .left(kind == 3 ? 25 : 255));
    for (const char *same : {"Vergi Sicil No", "TC Kimlik No", "Telefon Kod", "Telefon No", "Adres", "Posta Kodu", "E-Posta",
                             "Faaliyet Kodu"})
        from(same, same);
    f.insert(QStringLiteral("İl İlçe"),
             puAdresBirlestir_str(card.value(QStringLiteral("fld_00_ilæ")), card.value(QStringLiteral("fld_00_ilceæ")), QVariant()));
    from("Ticaret Sicil No", "Mesleki Kuruluş Sicil No");
    // Without an accountant none of these keys are put in the map, so an update leaves the
    // accountant's columns of the firm record as they are instead of blanking them.
    if (!accountant.isEmpty()) {
        QStringList fields{QStringLiteral("SM Adı"),         QStringLiteral("SM Soyadı"),      QStringLiteral("SM Adresi"),
                           QStringLiteral("SM Vergi Sicil No"), QStringLiteral("SM E-Posta"), QStringLiteral("SM Telefon Kod"),
                           QStringLiteral("SM Telefon No")};
        // The "SM apiKey", "SM apiSecret" and "SM Şifre" fields are copied for kinds 2 and 5 only.
        if (kind != 3)
            fields << QStringLiteral("SM apiKey") << QStringLiteral("SM apiSecret") << QStringLiteral("SM Şifre");
        for (const QString &name : fields)
            f.insert(name, accountant.value(name));
        f.insert(QStringLiteral("SM TC Kimlik No"), accountant.value(QStringLiteral("SM TC Kimlik No")));
        f.insert(QStringLiteral("SM Kullanıcı Kodu"), b.smmKodu);
    }
    f.insert(QStringLiteral("Kdv Dönem"), ucAylikDonem(vergiler, 1));
    f.insert(QStringLiteral("Stopaj Dönem"), ucAylikDonem(vergiler, 2));
    f.insert(QStringLiteral("Geçici Vergi Oranı"), b.geciciOran);
    const QDate opened = efDate(card.value(QStringLiteral("Açılış Tarihi")));
    // The firm's period starts on the opening date only when that falls in the working year. For
    // 2024, an opening on 15.03.2024 gives 15.03.2024, while one in 2019 or an empty date gives
    // 01.01.2024.
    f.insert(QStringLiteral("İlk Tarih"), opened.isValid() && opened.year() == workingYear ? opened : QDate(workingYear, 1, 1));
    f.insert(QStringLiteral("Son Tarih"), QDate(workingYear, 12, 31));
    f.insert(QStringLiteral("Resmi Döküm Tarihi"), QDate(1963, 1, 27));
    if (kind == 3)
        f.insert(QStringLiteral("Vergi Türü"), b.vergiTuru);
    if (kind == 2 || kind == 3)
        f.insert(QStringLiteral("Stok Maliyet Yöntemi"), b.stokYontemi);
    return f;
}

bool ps_xxx_mukellefBilgiNew(const QString &path, int kind, const EntegrasyonBilgileri &b, const QVariantMap &card,
                             const QList<KartVergisi> &vergiler, int workingYear, QString *error)
{
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    // The repair has to come before the open below, because the column list read from the file
    // decides which values are written. It needs the common database, so a missing connection ends
    // here with the same message as a file that can't be repaired.
    if (!common || mdlQuxorDB::puDbRepair_lng(kind, 2, path, common, QStringLiteral("Repair")) != 0)
        return efFail(error, mdlQuxorDB::brokenFileMessage(path));
    const QString table = entegrasyonFirmaTablosu(kind);
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(path, mdlDBVersion::engine(), &st);
    const qx::DbTableInfo *info = cn ? cn->tableInfo(table) : nullptr;
    if (!info)
        return efFail(error, QStringLiteral("'%1' açılamadı: %2").arg(QDir::toNativeSeparators(path), st.message));
    const QVariantMap values = firmaKaydi(card, vergiler, kind, b, workingYear, accountantRow(b.smmKodu));
    QStringList sets, names, marks;
    QVariantList params;
    // The loop goes over the table's real columns and matches the names without regard to case, so
    // the SQL holds the table's own spelling. A value without a column is dropped, which lets one
    // map serve the tables of all three kinds.
    for (const qx::DbColumnInfo &c : info->columns) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(c.name, Qt::CaseInsensitive) == 0) {
                // The four lists grow together, so the same parameters fit both the UPDATE and the
                // INSERT below. An addition to one of them has to go into all.
                sets << u'[' + c.name + QStringLiteral("] = ?");
                names << u'[' + c.name + u']';
                marks << QStringLiteral("?");
                params << it.value();
            }
    }
    bool written = false;
    QString why;
    {
        // The inner block ends the transaction before the connection is closed; without it the
        // transaction object would outlive the close.
        ServiceDb::Transaction tx(cn);
        bool ok = false;
        // The count chooses between UPDATE and INSERT, and `ok` tells a table with no rows from a
        // count that failed, which must not lead to an INSERT. The chain below stops at the first
        // failure, so the commit runs only after the write succeeded.
        const qint64 n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM [") + table + u']', {}, 0, 0, &ok).toLongLong();
        written = tx.isActive() && ok &&
                  (n > 0 ? ServiceDb::exec(cn, QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ") + sets.join(u", "),
                                           params, &why)
                         : ServiceDb::exec(cn, QStringLiteral("INSERT INTO [") + table + QStringLiteral("] ( ") + names.join(u", ") +
                                                   QStringLiteral(" ) VALUES ( ") + marks.join(u", ") + QStringLiteral(" )"),
                                           params, &why)) &&
                  tx.commit();
    }
    cn->close();
    if (!written)
        return efFail(error, QStringLiteral("Bağlantılı firmanın firma bilgileri yazılamadı: ") + why);
    return true;
}

bool ps_xxx_mukellefKayitNew(const QVariantMap &card, const QList<KartVergisi> &vergiler, int kind, const EntegrasyonBilgileri &b,
                             int workingYear, QString *folder, QString *error)
{
    // The folder is filled only after both the ledger and its firm record were made, so a false
    // result leaves it empty.
    folder->clear();
    if (!ledgerKind(kind))
        return efFail(error, QStringLiteral("Bağlantılı firma yalnız işletme, genel muhasebe ve serbest meslek modüllerinde açılır."));
    const QString name = YeniMukellef_HedefDizinAl(efText(card.value(QStringLiteral("Mükellef Kodu"))), kind);
    if (name.isEmpty())
        return efFail(error, QStringLiteral("Mükellef kodundan bağlantılı firma için klasör adı çıkarılamadı."));
    // The extension is cut at the last dot, the one YeniMukellef_HedefDizinAl added, because the
    // calls that create the ledger are given the bare name. The folder used from then on is the
    // one they return.
    const QString plain = name.left(name.lastIndexOf(u'.'));
    // The list shows the surname or title first, then the first name. The trim takes off the blank
    // that stays when a company has no first name.
    const QString listName = (efText(card.value(QStringLiteral("Soyadı (Ünvanı)"))) + u' ' +
                              efText(card.value(QStringLiteral("Adı")))).trimmed();
    TaxpayerMaintenance::Result r;
    if (kind == 3) {
        // Only general ledger firms start from a chart of accounts, chosen as a path below the
        // model firms' root. The check comes before anything is created, so a missing choice
        // leaves no folder behind.
        if (b.hesapPlani.trimmed().isEmpty())
            return efFail(error, QStringLiteral("Genel muhasebe firması için hesap planı seçilmedi; firma açılmadı."));
        r = TaxpayerMaintenance::newGeneralLedger(listName, plain, ModelFirms::root() + b.hesapPlani, workingYear);
    } else {
        r = TaxpayerMaintenance::newLedger(kind, listName, plain, workingYear);
    }
    if (!r.ok())
        return efFail(error, QStringLiteral("Bağlantılı firma açılamadı: ") + r.message);
    // The year file repaired to the module's schema, its firm record written.
    const QString path = yearFileOf(kind, r.folder, workingYear);
    if (!ps_xxx_mukellefBilgiNew(path, kind, b, card, vergiler, workingYear, error))
        return false;
    MdlQuxorGenel::MKLProcess(kind, 0, 0);
    *folder = r.folder;
    return true;
}

bool MNU_EntFirmaBilgiKopyala(int kind, const QString &folder, int workingYear, QVariantMap *card, QString *error)
{
    card->clear();
    const QString f = folder.trimmed();
    // The folder is joined into a path as it stands, so it has to be a single folder name:
    // separators and ".." are refused, with the same message as an empty choice.
    if (!ledgerKind(kind) || f.isEmpty() || f.contains(u'/') || f.contains(u'\\') || f.contains(QLatin1String("..")))
        return efFail(error, QStringLiteral("Bağlantılı firma seçilmedi."));
    const QString path = yearFileOf(kind, f, workingYear);
    if (!DbFiles::exists(path))
        return efFail(error, QStringLiteral("Entegrasyon Yapılan ") + QString::number(workingYear) + mdlQuxorDB::puModulDbFile_str(kind) +
                                 QStringLiteral(" Dosyası Bulunamıyor."));
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(path, mdlDBVersion::engine(), &st);
    if (!cn)
        return efFail(error, st.message);
    const ServiceDb::Rows r =
        ServiceDb::query(cn, QStringLiteral("SELECT TOP 1 * FROM [") + entegrasyonFirmaTablosu(kind) + QStringLiteral("]"));
    cn->close();
    if (!r.ok || r.rows.isEmpty())
        return efFail(error, QStringLiteral("Bağlantılı firmanın firma bilgileri okunamadı: ") + r.error);
    for (int i = 0; i < r.columns.size(); ++i) {
        const QString field = r.columns[i];
        // These three renames are the reverse of those in firmaKaydi and have to change together
        // with them. Other fields keep the firm table's name, so "İl İlçe" comes back as one
        // joined text and is not split into the card's two fields.
        QString column = field;
        if (field.compare(QStringLiteral("Vergi Daire Kodu"), Qt::CaseInsensitive) == 0)
            column = QStringLiteral("Vergi Dairesi");
        else if (field.compare(QStringLiteral("Soyadı"), Qt::CaseInsensitive) == 0)
            column = QStringLiteral("Soyadı (Ünvanı)");
        else if (field.compare(QStringLiteral("Ticaret Sicil No"), Qt::CaseInsensitive) == 0)
            column = QStringLiteral("Mesleki Kuruluş Sicil No");
        const QVariant v = r.rows.front().value(i);
        // A null becomes an empty string, so each column of the record has a usable entry in the
        // card.
        card->insert(column, v.isNull() ? QVariant(QString()) : v);
    }
    return true;
}

}  // namespace MdlOto
