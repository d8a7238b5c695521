#include "prs/core/ClsPdks.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Hesap.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/MdlPersonel_PuanHazirla.h"
#include "prs/core/MdlPersonel_Puantaj.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/formats/XmlNode.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/TextCodec.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MessageHistory.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QSet>
#include <QtCore/QStringDecoder>

namespace MdlPersonel {

namespace {

const QChar kItem(0x00A9);  // ©
const QChar kEntry(0x00AE);  // ®
const QString kTxtTable = QStringLiteral("tbl_pdkstxtæ");
const QString kXmlTable = QStringLiteral("tbl_pdksxmlæ");
const QString kTanimHatasi = QStringLiteral("Tanım dosyasında hata!");

QString pdCol(const QString &code) { return QStringLiteral("fld_") + code + QStringLiteral("æ"); }

bool pdKodGecerli(const QString &code)
{
    static const QRegularExpression re(QStringLiteral("^0(0\\d|1[01])$"));
    return re.match(code).hasMatch();
}

// Codes 002..006 are whole days; 000 is the identifier.
bool pdTamSayi(const QString &code) { return code >= QStringLiteral("002") && code <= QStringLiteral("006"); }

const QHash<QString, QString> &pdAyirici()
{
    static const QHash<QString, QString> separators{{QStringLiteral("201"), QStringLiteral("\t")},
                                                    {QStringLiteral("202"), QStringLiteral(",")},
                                                    {QStringLiteral("203"), QStringLiteral(";")},
                                                    {QStringLiteral("204"), QStringLiteral(" ")}};
    return separators;
}

QDate pdGun(double d) { return QDate(1899, 12, 30).addDays(qint64(d)); }

}  // namespace

const QStringList &puPdksEslesmeAlanlari()
{
    static const QStringList fields{QStringLiteral("Kodu"),       QStringLiteral("Sicil No"),   QStringLiteral("TC Kimlik No"),
                                    QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")};
    return fields;
}

bool puPdksTanimIlk(const QString &first, PdksTanim *out)
{
    const QStringList items = first.split(kItem);
    if (items.size() != 3)
        return false;
    out->eslesme = items.at(0);
    out->dosyaTipi = items.at(1).trimmed().toInt();
    out->veriTuru = items.at(2).trimmed();
    return true;
}

bool puPdksTanimAlanlar(const QString &second, bool fixedWidth, QList<PdksAlan> *out)
{
    out->clear();
    for (const QString &entry : second.split(kEntry, Qt::SkipEmptyParts)) {
        const QStringList items = entry.split(kItem);
        if (items.size() != (fixedWidth ? 3 : 2))
            return false;
        PdksAlan a;
        bool okColumn = false, okLength = true;
        a.code = items.at(0).trimmed();
        a.column = items.at(1).trimmed().toInt(&okColumn);
        if (fixedWidth)
            a.length = items.at(2).trimmed().toInt(&okLength);
        if (!okColumn || !okLength)
            return false;
        out->append(a);
    }
    return true;
}

QString puPdksTanimMetni(const PdksTanim &t)
{
    QString v = t.eslesme + kItem + QString::number(t.dosyaTipi) + kItem + t.veriTuru + u'|';
    const bool separated = t.veriTuru.startsWith(u'2'), fixed = t.veriTuru.startsWith(u'3');
    if (!separated && !fixed)
        return v;
    QStringList entries;
    for (const PdksAlan &a : t.alanlar)
        entries << (fixed ? a.code + kItem + QString::number(a.column) + kItem + QString::number(a.length)
                          : a.code + kItem + QString::number(a.column));
    return v + entries.join(kEntry);
}

ClsPdks::ClsPdks() = default;

ClsPdks::~ClsPdks()
{
    // The temporary database goes with the object; a connection opened here closes.
    const qx::DbEngine engine = temp_ ? temp_->engine() : qx::DbEngine::Sqlite;
    if (temp_)
        temp_->close();
    temp_.reset();
    if (!tempPath_.isEmpty())
        (void)qx::DbConnection::remove(tempPath_, engine);  // silently: a left file is only a temporary one
    if (openedHere_ && cn_)
        cn_->close();
}

void ClsPdks::record(const QString &text)
{
    status_ = -1;
    if (!messages_.contains(text))
        messages_ << text;
}

void ClsPdks::titled(const QString &title, const QString &text)
{
    title_ = title;
    record(text);
}

void ClsPdks::progress(int value, int maximum, const QString &text) const
{
    if (progress_)
        progress_(value, maximum, text);
}

QString ClsPdks::PdksFileFilter() const
{
    return fileType_ == 0 ? QStringLiteral("PDKS (*.xml)|*.xml") : QStringLiteral("PDKS (*.txt;*.csv)|*.txt;*.csv");
}

void ClsPdks::PdksErrorShow() const
{
    if (!messages_.isEmpty() && errorShow_)
        errorShow_(title_, messages_);
}

void ClsPdks::PdksStart(const ServiceDb::DbRef &database, double firstDay, double lastDay, int puanNo)
{
    QString why;
    cn_ = ServiceDb::resolve(database, &openedHere_, &why);
    if (!cn_) {
        record(QStringLiteral("İşveren yıl dosyası açılamadı: ") + why);
        return;
    }
    firstDay_ = firstDay;
    lastDay_ = lastDay;
    const QDate first = pdGun(firstDay);
    year_ = qint16(first.year());
    month_ = qint16(first.month());
    puanNo_ = qint16(puanNo);
    bool ok = false;
    const QString part = puPdksTnmValue_str(cn_, true, &ok);
    if (!ok) {
        record(QStringLiteral("P.D.K.S. bağlantı tanımları okunamadı."));
        return;
    }
    if (part.isEmpty()) {
        record(QStringLiteral("Servis/P.D.K.S. bağlantı tanımları yapılmalı!"));
        return;
    }
    // The match field names a column of the employee view: only the known ones.
    if (!puPdksTanimIlk(part, &def_) || !puPdksEslesmeAlanlari().contains(def_.eslesme)) {
        record(QStringLiteral("P.D.K.S. bağlantı tanım hatası! "));
        return;
    }
    fileType_ = def_.dosyaTipi == 0 ? 0 : 1;
    second_ = puPdksTnmValue_str(cn_, false, &ok);
}

QString ClsPdks::activeWhere() const
{
    return QStringLiteral("( [Giriş Tarihi] <= ? ) AND ( ( [Çıkış Tarihi] IS NULL ) OR ( [Çıkış Tarihi] >= ? ) )");
}

void ClsPdks::PdksProcess()
{
    if (status_ != 0)
        return;
    // A locked month changes nothing, whatever the file's kind.
    const MonthAnswer open = puPuanIzinMonth_bln(year_, month_, cn_);
    if (!open.ok) {
        record(open.error);
        return;
    }
    if (!open.allowed) {
        record(QStringLiteral("puantaj izni yok!"));
        return;
    }
    if (!ps_xxx_TempFileCreate() || !ps_xxx_ContactCheck())
        return;
    if (fileType_ == 1)
        ps_xxx_PdksTxtProcess();
    else
        ps_xxx_PdksXmlProcess();
}

bool ClsPdks::ps_xxx_TempFileCreate()
{
    tempPath_.clear();
    temp_ = mdlDatabaseAdo::DBTempCreate(tempPath_);
    const QString fields =
        fileType_ == 1
            ? QStringLiteral("PrsKod,TXT,50|fld_000æ,TXT,50|fld_001æ,DOUBLE|fld_002æ,LONG|fld_003æ,LONG|fld_004æ,LONG|fld_005æ,LONG|"
                             "fld_006æ,LONG|fld_007æ,DOUBLE|fld_008æ,DOUBLE|fld_009æ,DOUBLE|fld_010æ,DOUBLE|fld_011æ,DOUBLE")
            : QStringLiteral("PrsKod,TXT,50|fld_000_kodæ,TXT,50|fld_000_gunæ,LONG|fld_000_baslamaæ,TXT,5|fld_000_bitisæ,TXT,5");
    if (!temp_ || !mdlDatabaseAdo::DBCreateTable(temp_, fileType_ == 1 ? kTxtTable : kXmlTable, fields)
        || !mdlDatabaseAdo::DBCreateTable(temp_, QStringLiteral("T1"), QStringLiteral("fld_000_kodæ,TXT,50"))
        || !mdlDatabaseAdo::DBCreateTable(temp_, QStringLiteral("T2"),
                                          QStringLiteral("fld_000_kodæ,TXT,50|Kodu,TXT,50|Adı,TXT,50|Soyadı,TXT,50"))) {
        titled(QStringLiteral("Geçici Dosya"), QStringLiteral("Geçici dosya oluşturulamadı."));
        return false;
    }
    return true;
}

bool ClsPdks::ps_xxx_ContactCheck()
{
    if (def_.eslesme == QStringLiteral("Kodu"))
        return true;
    const QString f = QLatin1Char('[') + def_.eslesme + QLatin1Char(']');
    const QString table = def_.eslesme.startsWith(QStringLiteral("Özel")) ? QStringLiteral("PRS_Isci04") : QStringLiteral("PRS_Isci02");
    const QString empty = QStringLiteral("Eşleştirme alanında (%1) boş olanlar var veya dosya tanımlara uymuyor!").arg(def_.eslesme);
    QString why;
    int changed = 0;
    // The null values become empty texts, and stay so even when the import stops.
    if (!ServiceDb::exec(cn_, QStringLiteral("UPDATE %1 SET %2 = '' WHERE %2 IS NULL").arg(table, f), {}, &why, &changed)) {
        record(why);
        return false;
    }
    if (changed > 0) {
        record(empty);
        return false;
    }
    const QVariantList days{lastDay_, firstDay_};
    const ServiceDb::Rows blanks = ServiceDb::query(
        cn_, QStringLiteral("SELECT COUNT(*) FROM QUERY_Isci WHERE ( TRIM( %1 ) = '' ) AND %2").arg(f, activeWhere()), days);
    if (!blanks.ok) {
        record(blanks.error);
        return false;
    }
    if (blanks.rows.value(0).value(0).toLongLong() > 0) {
        record(empty);
        return false;
    }
    const ServiceDb::Rows twice = ServiceDb::query(
        cn_, QStringLiteral("SELECT %1 FROM QUERY_Isci WHERE %2 GROUP BY %1 HAVING COUNT(*) > 1").arg(f, activeWhere()), days);
    if (!twice.ok) {
        record(twice.error);
        return false;
    }
    if (!twice.rows.isEmpty()) {
        record(QStringLiteral("Eşleştirme alanında (%1) tekrarlanan kayıtlar var veya dosya tanımlara uymuyor!").arg(def_.eslesme));
        return false;
    }
    return true;
}

void ClsPdks::ps_xxx_PdksTxtProcess()
{
    if (frame_)
        frame_(true);
    QStringList lines;
    QList<PdksAlan> entries;
    const bool fixed = def_.veriTuru.startsWith(u'3');
    if (ps_xxx_PdksTxtDataRead(&lines) && ps_xxx_PdksTxtDefFields(fixed, &entries)
        && (fixed ? ps_xxx_PdksTxtProcessDouble(lines, entries) : ps_xxx_PdksTxtProcessSingle(lines, entries))
        && ps_xxx_PdksTxtCheckTableCreate() && ps_xxx_PdksTxtCheckPrs00() && ps_xxx_PdksCheckPrs01() && ps_xxx_PdksCheckPrs02())
        ps_xxx_PdksPuantaj();
    if (frame_)
        frame_(false);
}

bool ClsPdks::ps_xxx_PdksTxtDataRead(QStringList *lines)
{
    // The file, line by line in the system's code page (UTF-8 when it is valid UTF-8).
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly)) {
        record(QStringLiteral("'%1' dosya okunamıyor!").arg(file_));
        return false;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    const QList<QByteArray> raw = bytes.split('\n');
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString whole = utf8.decode(bytes);  // decoded only to learn whether the bytes are valid UTF-8
    Q_UNUSED(whole);
    const bool isUtf8 = !utf8.hasError();
    for (int i = 0; i < raw.size(); ++i) {
        QByteArray b = raw.at(i);
        if (b.endsWith('\r'))
            b.chop(1);
        bool ok = true;
        const QString line = isUtf8 ? QString::fromUtf8(b) : qx::decodeText(b, QStringLiteral("windows-1254"), &ok);
        if (b.contains('\0') || !ok) {
            record(QStringLiteral("'%1' dosyasının %2. satırı metin değil ya da Türkçe (Windows-1254) kod sayfasında değil.")
                       .arg(QFileInfo(file_).fileName())
                       .arg(i + 1));
            return false;
        }
        *lines << line;
    }
    return true;
}

bool ClsPdks::ps_xxx_PdksTxtDefFields(bool fixed, QList<PdksAlan> *entries)
{
    if (!puPdksTanimAlanlar(second_, fixed, entries) || entries->size() < 2) {
        record(kTanimHatasi);
        return false;
    }
    // Both required codes present (a code may repeat: its values add up).
    QSet<QString> required;
    for (const PdksAlan &a : *entries) {
        if (!pdKodGecerli(a.code) || a.column < 1 || (fixed && a.length < 1)) {
            record(kTanimHatasi);
            return false;
        }
        if (a.code == QStringLiteral("000") || a.code == QStringLiteral("001"))
            required.insert(a.code);
    }
    if (required.size() != 2 || (!fixed && !pdAyirici().contains(def_.veriTuru))) {
        record(kTanimHatasi);
        return false;
    }
    return true;
}

bool ClsPdks::ps_xxx_PdksTxtProcessSingle(const QStringList &lines, const QList<PdksAlan> &entries)
{
    return pdStaging(lines, entries, false);
}

bool ClsPdks::ps_xxx_PdksTxtProcessDouble(const QStringList &lines, const QList<PdksAlan> &entries)
{
    return pdStaging(lines, entries, true);
}

// One staging row a non-empty line, every value bound.
bool ClsPdks::pdStaging(const QStringList &lines, const QList<PdksAlan> &entries, bool fixed)
{
    const QString name = QFileInfo(file_).fileName();
    ServiceDb::Transaction staging(temp_);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList items = fixed ? QStringList() : line.split(pdAyirici().value(def_.veriTuru));
        QMap<QString, QVariant> values;
        for (const PdksAlan &a : entries) {
            QString v;
            if (fixed) {
                if (a.column > line.size()) {
                    record(QStringLiteral("'%1' dosyasının %2. satırı kısa: %3. karakterden başlayan alan yok.")
                               .arg(name)
                               .arg(i + 1)
                               .arg(a.column));
                    return false;
                }
                v = line.mid(a.column - 1, a.length).trimmed();
            } else {
                if (a.column > items.size()) {
                    record(QStringLiteral("'%1' dosyasının %2. satırında %3. alan yok.").arg(name).arg(i + 1).arg(a.column));
                    return false;
                }
                v = items.at(a.column - 1).trimmed();
            }
            if (a.code == QStringLiteral("000")) {
                values.insert(a.code, v);
                continue;
            }
            bool number = true;
            const double d = v.isEmpty() ? 0 : QString(v).replace(u',', u'.').toDouble(&number);
            if (!number) {
                record(QStringLiteral("'%1' dosyasının %2. satırındaki '%3' değeri sayı değil (alan %4).")
                           .arg(name)
                           .arg(i + 1)
                           .arg(v, a.code));
                return false;
            }
            values.insert(a.code, values.value(a.code).toDouble() + d);
        }
        QStringList cols, marks;
        QVariantList params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            cols << QLatin1Char('[') + pdCol(it.key()) + QLatin1Char(']');
            marks << QStringLiteral("?");
            params << (pdTamSayi(it.key()) ? QVariant(qRound64(it.value().toDouble())) : it.value());
        }
        QString why;
        if (!ServiceDb::exec(temp_, QStringLiteral("INSERT INTO [%1] ( %2 ) VALUES ( %3 )").arg(kTxtTable, cols.join(u','), marks.join(u',')),
                             params, &why)) {
            record(why);
            return false;
        }
    }
    if (!staging.commit()) {
        record(staging.error());
        return false;
    }
    return true;
}

bool ClsPdks::ps_xxx_PdksTxtCheckTableCreate()
{
    return ps_xxx_CheckTableCreate(QStringLiteral("SELECT [fld_000æ] FROM [%1]").arg(kTxtTable));
}

bool ClsPdks::ps_xxx_PdksTxtCheckPrs00()
{
    const QVariant distinct =
        ServiceDb::value(temp_, QStringLiteral("SELECT COUNT(*) FROM ( SELECT DISTINCT [fld_000æ] FROM [%1] ) d").arg(kTxtTable));
    const QVariant all = ServiceDb::value(temp_, QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(kTxtTable));
    if (distinct.toLongLong() == all.toLongLong())
        return true;
    record(QStringLiteral("Pdks dosyasında tekrarlanan kayıt var."));
    return false;
}

bool ClsPdks::ps_xxx_CheckTableCreate(const QString &identifiers)
{
    QString why;
    if (!ServiceDb::exec(temp_, QStringLiteral("INSERT INTO T1 ( [fld_000_kodæ] ) ") + identifiers, {}, &why)) {
        record(why);
        return false;
    }
    const QString f = QLatin1Char('[') + def_.eslesme + QLatin1Char(']');
    const ServiceDb::Rows active = ServiceDb::query(
        cn_, QStringLiteral("SELECT %1, Kodu, [Adı], [Soyadı] FROM QUERY_Isci WHERE %2").arg(f, activeWhere()), {lastDay_, firstDay_});
    if (!active.ok) {
        record(active.error);
        return false;
    }
    ServiceDb::Transaction unit(temp_);
    for (const QVariantList &r : active.rows)
        if (!ServiceDb::exec(temp_, QStringLiteral("INSERT INTO T2 ( [fld_000_kodæ], Kodu, [Adı], [Soyadı] ) VALUES ( ?, ?, ?, ? )"),
                             {r.at(0).toString().trimmed(), r.at(1), r.at(2), r.at(3)}, &why)) {
            record(why);
            return false;
        }
    if (!unit.commit()) {
        record(unit.error());
        return false;
    }
    return true;
}

bool ClsPdks::ps_xxx_PdksCheckPrs01()
{
    const ServiceDb::Rows r = ServiceDb::query(temp_, QStringLiteral("SELECT T1.[fld_000_kodæ] FROM T1 LEFT JOIN T2 ON T1.[fld_000_kodæ] = "
                                                                     "T2.[fld_000_kodæ] WHERE T2.[fld_000_kodæ] IS NULL"));
    if (!r.ok) {
        record(r.error);
        return false;
    }
    if (r.rows.isEmpty())
        return true;
    title_ = QStringLiteral("Quxor'da bulunmayan personel(ler)");
    status_ = -1;
    for (const QVariantList &v : r.rows)
        if (!v.at(0).toString().trimmed().isEmpty())
            record(v.at(0).toString().trimmed());
    return false;
}

bool ClsPdks::ps_xxx_PdksCheckPrs02()
{
    const ServiceDb::Rows r = ServiceDb::query(temp_, QStringLiteral("SELECT COUNT(*) FROM T2 LEFT JOIN T1 ON T2.[fld_000_kodæ] = "
                                                                     "T1.[fld_000_kodæ] WHERE T1.[fld_000_kodæ] IS NULL"));
    if (!r.ok) {
        record(r.error);
        return false;
    }
    const qint64 missing = r.rows.value(0).value(0).toLongLong();
    if (missing == 0)
        return true;
    const QString text = missing == 1 ? QStringLiteral("Pdks'de bulunmayan personel var.") : QStringLiteral("Pdks'de bulunmayan personeller var.");
    qx::MessageRequest ask;
    ask.text = QStringLiteral("Devam etmek istiyor musunuz?");
    ask.title = text;
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconQuestion;
    if (qx::showMessage(ask) == qx::ResYes)
        return true;
    titled(text, QStringLiteral("Pdks kayıtlarınızı kontrol edin!"));
    return false;
}

QString ClsPdks::pf_str_FieldToKod(const QString &value)
{
    const ServiceDb::Rows r = ServiceDb::query(temp_, QStringLiteral("SELECT Kodu FROM T2 WHERE [fld_000_kodæ] = ?"), {value});
    return r.ok && r.rows.size() == 1 ? r.rows.first().value(0).toString() : QString();
}

void ClsPdks::ps_xxx_PdksPuantaj()
{
    const bool text = fileType_ == 1;
    const ServiceDb::Rows ids = ServiceDb::query(temp_, QStringLiteral("SELECT DISTINCT [fld_000_kodæ] FROM T1 ORDER BY [fld_000_kodæ]"));
    if (!ids.ok) {
        record(ids.error);
        return;
    }
    ServiceDb::Transaction outer(cn_);
    if (!outer.isActive()) {
        record(QStringLiteral("İşlem başlatılamadı: ") + outer.error());
        return;
    }
    QString why;
    // Only the imported timesheet number's rows of the month go.
    if (!ServiceDb::exec(cn_, QStringLiteral("DELETE FROM PRS_Puantaj WHERE ( [Ait Olduğu Ay] = ? ) AND ( [Puantaj No] = ? )"),
                         {int(month_), int(puanNo_)}, &why)) {
        record(why);
        return;
    }
    const int total = int(ids.rows.size());
    // The preparation finds text rows by PrsKod and XML rows by their
    // identifier column: every employee's staged rows are marked first, in
    // one unit of the staging file (one write to it instead of one each).
    QStringList codes;
    {
        ServiceDb::Transaction marking(temp_);
        if (!marking.isActive()) {
            record(QStringLiteral("İşlem başlatılamadı: ") + marking.error());
            return;
        }
        const QString staging = text ? QStringLiteral("UPDATE [%1] SET PrsKod = ? WHERE [fld_000æ] = ?").arg(kTxtTable)
                                     : QStringLiteral("UPDATE [%1] SET PrsKod = ?, [fld_000_kodæ] = ? WHERE [fld_000_kodæ] = ?").arg(kXmlTable);
        for (const QVariantList &idRow : ids.rows) {
            const QString id = idRow.at(0).toString();
            const QString code = pf_str_FieldToKod(id);
            codes << code;
            if (!code.isEmpty() && !ServiceDb::exec(temp_, staging, text ? QVariantList{code, id} : QVariantList{code, code, id}, &why)) {
                record(why);
                return;
            }
        }
        if (!marking.commit()) {
            record(QStringLiteral("Kaydedilemedi: ") + marking.error());
            return;
        }
    }
    int n = 0;
    QStringList built;
    for (const QString &code : codes) {
        progress(++n, total, QStringLiteral("'%1' kodlu personel işleniyor...").arg(code));
        if (code.isEmpty())
            continue;
        ServiceDb::Transaction inner(cn_);
        Record row;
        HesapKayitlari records;
        quxor::MessageHistoryList notes;
        QString fail;
        bool ok = inner.isActive();
        if (!ok)
            fail = inner.error();
        ok = ok && puPuanRsHazirla_bln(code, text ? 4 : 3, false, &row, puanNo_, cn_, 0, temp_, &notes, &fail)
             && puPuanRsIsle_bln(row, 0, records, cn_, &notes, &fail) && puPuantajKaydet(cn_, row, &fail) && inner.commit();
        if (!ok) {
            inner.rollback();
            record(QStringLiteral("'%1' kodlu personelin puantajı yapılamadı: %2")
                       .arg(code, fail.isEmpty() ? notes.texts.join(QStringLiteral(" ")) : fail));
            continue;
        }
        built << code;
    }
    progress(0, total, QString());
    if (!outer.commit()) {
        record(QStringLiteral("Kaydedilemedi: ") + outer.error());
        return;
    }
    built_ = built;
}

void ClsPdks::ps_xxx_PdksXmlProcess()
{
    if (frame_)
        frame_(true);
    const auto done = [this] {
        if (frame_)
            frame_(false);
    };
    qx::formats::XmlNode doc;
    if (!doc.loadFile(file_)) {
        titled(QStringLiteral("XML Dosya okunamadı."), doc.error());
        return done();
    }
    const QString name = QFileInfo(file_).fileName();
    if (doc.tag() != QStringLiteral("pdks")) {
        record(QStringLiteral("'%1' bir P.D.K.S. dosyası değil ('pdks' kök öğesi yok).").arg(name));
        return done();
    }
    const QString mark = doc.hasAttribute(QStringLiteral("islem")) ? doc.attr(QStringLiteral("islem")).trimmed() : QStringLiteral("0");
    if (mark == QStringLiteral("1")) {
        qx::MessageRequest ask;
        ask.text = QStringLiteral("İlgili dosya daha önce işlenmiş.\r\nDevam etmek istiyor musunuz?");
        ask.buttons = qx::MsgYesNo;
        ask.icon = qx::IconQuestion;
        if (qx::showMessage(ask) != qx::ResYes) {
            cancelled_ = true;
            return done();
        }
    } else if (mark != QStringLiteral("0") && !mark.isEmpty()) {
        record(QStringLiteral("'%1' dosyasının işlem işareti (%2) geçersiz.").arg(name, mark));
        return done();
    }
    if (doc.attr(QStringLiteral("surum")).trimmed() != QStringLiteral("1")) {
        record(QStringLiteral("'%1' dosyasının sürümü (%2) desteklenmiyor.").arg(name, doc.attr(QStringLiteral("surum"))));
        return done();
    }
    progress(0, 0, QStringLiteral("LÜTFEN BEKLEYİN ..."));
    const bool read = ps_xxx_PdksXmlProcess001(&doc);
    progress(0, 0, QString());
    if (read && status_ == 0) {
        doc.setAttr(QStringLiteral("islem"), QStringLiteral("1"));
        QSaveFile out(file_);
        const QByteArray bytes = doc.documentBytes();
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            record(QStringLiteral("'%1' dosyası işlendi olarak işaretlenemedi: %2").arg(name, out.errorString()));
    }
    done();
}

bool ClsPdks::ps_xxx_PdksXmlProcess001(const void *rootPtr)
{
    const auto &root = *static_cast<const qx::formats::XmlNode *>(rootPtr);
    const QString name = QFileInfo(file_).fileName();
    static const QRegularExpression dayRe(QStringLiteral("^\\d{1,2}$"));
    static const QRegularExpression timeRe(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
    struct Vardiya {
        QString kod, baslama, bitis;
        int gun = 0;
    };
    QList<Vardiya> shifts;
    const qx::formats::XmlNode list = root.childByTag(QStringLiteral("personeller"));
    int maxDay = 0;
    for (int i = 0; !list.isNull() && i < list.childCount(); ++i) {
        const qx::formats::XmlNode e = list.child(i);
        const QString where = QStringLiteral("'%1' dosyasında 'personeller' altındaki %2. kayıt (%3)").arg(name).arg(i + 1).arg(e.tag());
        for (const char *a : {"kod", "gun", "baslama", "bitis"})
            if (!e.hasAttribute(QString::fromLatin1(a))) {
                record(where + QStringLiteral(": '%1' özniteliği yok.").arg(QString::fromLatin1(a)));
                return false;
            }
        Vardiya v{e.attr(QStringLiteral("kod")).trimmed(), e.attr(QStringLiteral("baslama")).trimmed(),
                  e.attr(QStringLiteral("bitis")).trimmed()};
        const QString day = e.attr(QStringLiteral("gun")).trimmed();
        v.gun = day.toInt();
        if (!dayRe.match(day).hasMatch() || v.gun < 1 || v.gun > 31) {
            record(where + QStringLiteral(": gün '%1' geçersiz (1-31 arası bir tam sayı olmalı).").arg(day));
            return false;
        }
        for (const QString &t : {v.baslama, v.bitis})
            if (!timeRe.match(t).hasMatch()) {
                record(where + QStringLiteral(": saat '%1' geçersiz (ss:dd olmalı).").arg(t));
                return false;
            }
        maxDay = std::max(maxDay, v.gun);
        shifts << v;
    }
    if (!ps_xxx_PdksXmlCheckPrs00(root, maxDay))
        return false;
    ServiceDb::Transaction staging(temp_);
    int n = 0;
    for (const Vardiya &v : shifts) {
        progress(++n, int(shifts.size()), QString());
        QString why;
        if (!ServiceDb::exec(temp_,
                             QStringLiteral("INSERT INTO [%1] ( [fld_000_kodæ], [fld_000_gunæ], [fld_000_baslamaæ], [fld_000_bitisæ] ) "
                                            "VALUES ( ?, ?, ?, ? )")
                                 .arg(kXmlTable),
                             {v.kod, v.gun, v.baslama, v.bitis}, &why)) {
            record(why);
            return false;
        }
    }
    if (!staging.commit()) {
        record(staging.error());
        return false;
    }
    if (!ps_xxx_PdksXmlCheckTableCreate())
        return false;
    if (ps_xxx_PdksCheckPrs01() && ps_xxx_PdksCheckPrs02())
        ps_xxx_PdksPuantaj();
    return status_ == 0;
}

bool ClsPdks::ps_xxx_PdksXmlCheckTableCreate()
{
    return ps_xxx_CheckTableCreate(QStringLiteral("SELECT DISTINCT [fld_000_kodæ] FROM [%1]").arg(kXmlTable));
}

// The header: the period, the employer, the days of the month.
bool ClsPdks::ps_xxx_PdksXmlCheckPrs00(const qx::formats::XmlNode &root, int maxDay)
{
    if (root.attr(QStringLiteral("yil")).trimmed().toInt() != year_) {
        titled(QStringLiteral("Tarih Kontrolü"), QStringLiteral("Hatalı yıl"));
        return false;
    }
    if (root.attr(QStringLiteral("ay")).trimmed().toInt() != month_) {
        titled(QStringLiteral("Tarih Kontrolü"), QStringLiteral("Hatalı ay"));
        return false;
    }
    // The employer's folder, with or without the module's ending (".prs").
    const QString folder = QDir::cleanPath(mdlQuxorDB::puMukDir_str()).section(u'/', -1).toLower();
    const QString firma = root.attr(QStringLiteral("firma")).trimmed().toLower();
    if (firma.isEmpty() || (firma != folder && firma != QFileInfo(folder).completeBaseName())) {
        record(QStringLiteral("Hatalı firma"));
        return false;
    }
    const int days = QDate(year_, month_, 1).daysInMonth();
    if (maxDay > days) {
        titled(QStringLiteral("Tarih Kontrolü"), QStringLiteral("Dosyadaki %1. gün '%2' ayında yok!").arg(maxDay).arg(mdlMainLibrary::monthNameTr(month_)));
        return false;
    }
    return true;
}

}  // namespace MdlPersonel
