/*
 * Each portal operation here runs the same course: check that a usable key was given, load the
 * settings once, post a request, then bring the receipt's row or the PDF folder in line with the
 * reply. The exchange step builds, logs and sends the request and turns the reply into one XML
 * shape, so the operations read their values by element name whatever format came back. The portal
 * is asked first and the database written after, so a failed write can leave the two apart, and
 * the messages then say so. puInit must come before any operation; until it accepts a key they
 * return 0 or an empty path.
 */
#include "oto/core/clsSmmWebApi.h"

#include "common/formats/clsWebApi.h"
#include "common/formats/mdlChilkat.h"
#include "common/formats/mdlChlString.h"
#include "common/formats/mdlWebApi.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlLog.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

using qx::formats::XmlNode;

namespace {

// Passed with each post, so upload, status, cancel and download share one limit.
constexpr int kTimeoutSeconds = 30;

// Used for messages that belong to no single operation, namely a missing key and unreadable
// settings.
QString portalTitle() { return QStringLiteral("Portal İşlemleri"); }
QString uploadTitle() { return QStringLiteral("Bilgi gönder (upload)"); }
QString statusTitle() { return QStringLiteral("Durumunu sorgula"); }
QString cancelTitle() { return QStringLiteral("İptal et"); }
QString downloadTitle() { return QStringLiteral("PDF (download)"); }

// A query value as the request carries it: dates as ISO days (the layer
// gives a DATE column as a day number, so the map marks it), numbers with
// two decimals and no thousands sign, the rest as text.
QString textOf(const QVariant &v, bool date)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // This test has to come before the switch: a day number held as a Double would otherwise leave
    // as a two-decimal amount instead of a date.
    if (date && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong))
        return qx::dateOfDayNumber(v.toDouble()).toString(Qt::ISODate);
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().date().toString(Qt::ISODate);
    case QMetaType::Double:
    // 1234.5 becomes "1234.50" and 0 becomes "0.00". A zero amount is therefore not empty, and the
    // required-field check in the upload accepts it.
    case QMetaType::Float: return QString::number(v.toDouble(), 'f', 2);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return v.toString().trimmed();
    }
}

}  // namespace

clsSmmWebApi::clsSmmWebApi(QObject *parent) : QObject(parent) {}

clsSmmWebApi::~clsSmmWebApi() { puLogFlush(); }

// An empty message emits nothing, so the operations can hand over a reply's text without testing
// it first.
void clsSmmWebApi::say(int result, const QString &title, const QString &message)
{
    if (!message.isEmpty())
        emit expMessage(result, title, message);
}

void clsSmmWebApi::puInit(const ServiceDb::Connection &cn, const QString &apiKey, const QString &integrator)
{
    cn_ = cn;
    integrator_ = integrator.trimmed();
    // The card keeps the key in the field cipher's form; an older row may hold it plain.
    apiKey_ = mdlChlString::puFieldCrypto_str(apiKey.trimmed(), QString(), QStringLiteral("D")).trimmed();
    // A key still in the cipher's form after the "D" call was not opened. It is treated like a
    // missing one, so that the cipher text is not sent as the key.
    if (apiKey_.isEmpty() || mdlChlString::puIsFieldCipher_bln(apiKey_)) {
        apiKey_.clear();
        state_ = 1;
        say(1, portalTitle(), QStringLiteral("Api Key boş bırakılamaz!."));
        return;
    }
    // The one value ready() accepts. State 1, set above, means that puInit ran without a usable
    // key, and 0 that it has not run.
    state_ = 2;
}

// Runs at the first operation, not in puInit. Success is remembered for the life of the object, so
// a later change of the parameter is not seen; a failure is not remembered, and the next operation
// reads the parameter again.
bool clsSmmWebApi::loadConfiguration()
{
    if (configLoaded_)
        return true;
    const QString text = MdlQuxorGenel::APP_parameter(QStringLiteral("otoProcess"), QStringLiteral("eSmmWeb"));
    XmlNode doc;
    if (text.trimmed().isEmpty() || !doc.loadXml(text)) {
        say(1, portalTitle(), QStringLiteral("E-SMM ayarları (otoProcess/eSmmWeb) okunamadı."));
        return false;
    }
    // Assigned only after the text has parsed, so config_ keeps its empty eSmmWeb element when
    // loading fails.
    config_ = doc;
    configLoaded_ = true;
    return true;
}

QString clsSmmWebApi::command(const QString &operation) const
{
    return config_.childContent(operation + QStringLiteral("|command")).trimmed();
}

// Posts one operation and returns its outcome in a fixed form. On success message is the text the
// post gave; on failure result is 0 and message is a whole task-dialog document, which callers
// must pass on with result 0. Nothing is emitted or written to the database here; that is left to
// the caller.
clsSmmWebApi::Exchange clsSmmWebApi::exchange(const QString &operation, const QString &guid,
                                              const QList<QPair<QString, QString>> &values, const QString &outTitle,
                                              const QString &inTitle, const QString &title)
{
    Exchange ex;
    clsWebApi request;
    request.setPupPathNormalize_bln(false);
    request.puSet_lng(QStringLiteral("version"), 1);
    request.puSet_lng(QStringLiteral("program"), QStringLiteral("quxor"));
    request.puSet_lng(QStringLiteral("command"), command(operation));
    request.puSet_lng(QStringLiteral("parameters|fld_str_contractoræ"), integrator_);
    request.puSet_lng(QStringLiteral("parameters|fld_str_apiKeyæ"), apiKey_);
    // Upload passes an empty guid, since what it sends about the receipt comes from the mapped
    // values below. The other three operations name the receipt here.
    if (!guid.isEmpty())
        request.puSet_lng(QStringLiteral("parameters|fld_str_guidæ"), guid);
    for (const auto &[path, value] : values)
        request.puSet_lng(path, value);
    const QString text = request.puToString_str(1);

    // The key never reaches the log, whatever the log's own masking does.
    QString logged = text;
    // Every operation has passed ready() by now, so the text searched for is not empty. An empty
    // one would make replace() insert the stars between all the characters.
    logged.replace(apiKey_, QStringLiteral("***"));
    lastLogged_ = logged;
    mdlLog::gs_xxx_logAdd(outTitle, logged);

    QString data;
    ex.result = mdlWebApi::puPost_lng(text, ex.message, data, kTimeoutSeconds);
    const QString trimmed = data.trimmed();
    QString formatted;
    // The wrapper gives the reply a single root even when the portal returns several elements side
    // by side, for example a uuid followed by a documentnumber. replyValue then finds each
    // directly under data.
    if (trimmed.startsWith(QLatin1Char('<'))) {
        formatted = mdlChlString::puXmlFormat_str(QStringLiteral("<data>") + trimmed + QStringLiteral("</data>"));
    } else if (trimmed.startsWith(QLatin1Char('{'))) {
        // A JSON reply's data: each member becomes an element of the same name.
        clsWebApi json;
        // Text that starts with a brace but does not load as JSON leaves formatted empty, and the
        // reply is then marked unreadable.
        if (json.puLoad_lng(trimmed) == clsWebApi::FormatJson) {
            XmlNode d(QStringLiteral("data"));
            // These four names are the ones the operations ask replyValue for. A new value read
            // from a JSON reply has to be added here as well, or it comes back empty.
            for (const QString &name : {QStringLiteral("uuid"), QStringLiteral("documentnumber"), QStringLiteral("documentstatus"),
                                        QStringLiteral("pdfData")}) {
                const QVariant v = json.puGetValue_var(name);
                if (v.isValid())
                    d.newChild(name, v.toString());
            }
            formatted = d.documentText();
        }
    } else if (!trimmed.isEmpty()) {
        // Plain text is escaped before it is wrapped, so a stray < or & in it does not stop the
        // XML from loading.
        formatted = mdlChlString::puXmlFormat_str(QStringLiteral("<data>") + qx::formats::xmlEscapeText(trimmed) +
                                                  QStringLiteral("</data>"));
    }
    mdlLog::gs_xxx_logAdd(inTitle, formatted);
    logPending_ = true;
    if (!formatted.isEmpty()) {
        XmlNode reply;
        // readable is set only here. Without it replyValue gives "" for every name, which the
        // callers meet as a wrong uuid, an unknown status or a missing PDF.
        if (reply.loadXml(formatted)) {
            ex.reply = reply;
            ex.readable = true;
        }
    }
    // Any result but 1 counts as a refusal and is brought to 0, so callers need to test for 1
    // only.
    if (ex.result != 1) {
        ex.result = 0;
        ex.message = prErrorDialog_str(title, ex.message, ex.readable ? ex.reply.toXml(true) : QString());
    }
    return ex;
}

QString clsSmmWebApi::replyValue(const Exchange &ex, const QString &name) const
{
    return ex.readable ? ex.reply.childContent(name).trimmed() : QString();
}

// Writes the state and, when number is given, the document number in the same UPDATE, so the two
// cannot be stored apart. A null number leaves [Evrak No] as it is. The commit is reached only
// when the update succeeded.
bool clsSmmWebApi::setState(const QString &guid, int state, const QString *number, QString *error)
{
    ServiceDb::Transaction tr(cn_);
    QString failure;
    bool ok = tr.isActive();
    if (ok) {
        if (number)
            ok = ServiceDb::exec(cn_,
                                 QStringLiteral("UPDATE Musavir_Gelir_Hareket SET [Evrak No] = ?, fld_00_stateæ = ? "
                                                "WHERE fld_00_esmmIdæ = ?"),
                                 {*number, state, guid}, &failure);
        else
            ok = ServiceDb::exec(cn_, QStringLiteral("UPDATE Musavir_Gelir_Hareket SET fld_00_stateæ = ? WHERE fld_00_esmmIdæ = ?"),
                                 {state, guid}, &failure);
    }
    if (ok)
        ok = tr.commit();
    // The statement's own error goes first. It is empty when the transaction did not start or the
    // commit failed, and the transaction's error is given then.
    if (!ok && error)
        *error = failure.isEmpty() ? tr.error() : failure;
    return ok;
}

// Reads the receipt through the configured query, maps its columns to request paths, posts them
// and stores state 1 with the portal's number. Missing required values are gathered and reported
// together before anything is sent.
long clsSmmWebApi::puUpload_bln(const QString &guid)
{
    if (!ready() || !loadConfiguration())
        return 0;
    const QString title = uploadTitle();
    // The configured query over the receipt, its guid bound.
    const QString sql = config_.childContent(QStringLiteral("upload|query")).simplified();
    // The guid travels as a bound parameter and is not pasted into the configured SQL.
    const MdlQuxorGenel::BoundStatement bound = MdlQuxorGenel::bindPlaceholders(sql, {{QStringLiteral("{guid}"), guid}});
    const ServiceDb::Rows rows = ServiceDb::query(cn_, bound.sql, bound.params);
    if (!rows.ok) {
        say(1, title, QStringLiteral("Gönderilecek makbuz bilgileri okunamadı: ") + rows.error);
        return 0;
    }
    const XmlNode map = config_.childByPath(QStringLiteral("upload|ado2xml"));
    QHash<QString, QVariant> row;
    // Only the first row is used. With no row each column gets an invalid value, so an unknown
    // guid shows up as missing required fields.
    for (int c = 0; c < rows.columns.size(); ++c)
        row.insert(rows.columns.at(c), rows.rows.isEmpty() ? QVariant() : rows.rows.first().value(c));
    QStringList missing;
    QList<QPair<QString, QString>> values;
    for (int i = 0; i < map.childCount(); ++i) {
        const XmlNode col = map.child(i);
        // In each map entry the tag names the query's column, the type attribute marks a date and
        // the content is the path in the request. The column name must match in letter case too,
        // because the QHash lookup is exact.
        const QString value = textOf(row.value(col.tag()), col.attr(QStringLiteral("type")) == QLatin1String("date"));
        if (value.isEmpty()) {
            if (col.attrInt(QStringLiteral("required")) != 0)
                missing << u'\'' + col.attr(QStringLiteral("caption")) + u'\'';
            // An optional field without a value is left out of the request altogether.
            continue;
        }
        values.append({col.content().trimmed(), value});
    }
    if (!missing.isEmpty()) {
        say(1, title, missing.join(QStringLiteral(", ")) + QStringLiteral(" (bilgisi/bilgileri) bulunamadı!.."));
        return 0;
    }
    Exchange ex = exchange(QStringLiteral("upload"), QString(), values, QStringLiteral("upLoad_outGoing"),
                           QStringLiteral("upLoad_inComing"), title);
    if (ex.result == 1) {
        const QString uuid = replyValue(ex, QStringLiteral("uuid"));
        const QString number = replyValue(ex, QStringLiteral("documentnumber"));
        QString error;
        // Letter case may differ, but an empty uuid from an unreadable reply fails here as well.
        // From this point a return of 0 does not mean that nothing was sent: the portal has
        // already accepted the upload.
        if (uuid.compare(guid, Qt::CaseInsensitive) != 0) {
            // Another receipt's id: marking that one sent would be wrong.
            ex.result = 0;
            ex.message = QStringLiteral("Portaldan gelen belge kimliği (%1) gönderilen makbuzunki değil; makbuz değiştirilmedi.")
                             .arg(uuid);
        } else if (!setState(guid, 1, &number, &error)) {
            ex.result = 0;
            ex.message = QStringLiteral("Makbuz portala gönderildi, durumu yazılamadı: ") + error;
        }
        // Result 1 even when the return value is 0, because the message is plain text here and not
        // a dialog document.
        say(1, title, ex.message);
        return ex.result;
    }
    say(0, title, ex.message);
    return 0;
}

long clsSmmWebApi::puGetStatus_bln(const QString &guid)
{
    if (!ready() || !loadConfiguration())
        return 0;
    const QString title = statusTitle();
    Exchange ex = exchange(QStringLiteral("getStatus"), guid, {}, QStringLiteral("getStatus_outGoing"),
                           QStringLiteral("getStatus_inComing"), title);
    if (ex.result != 1) {
        say(0, title, ex.message);
        return 0;
    }
    const QString incoming = replyValue(ex, QStringLiteral("documentstatus"));
    const XmlNode table = config_.childByPath(QStringLiteral("getStatus|status"));
    // -1 stands for no match. The first entry with the same incoming text and a whole number as
    // content wins: an entry with content 2 sets state 2. Entries whose content is not a number
    // are passed over.
    int state = -1;
    for (int i = 0; i < table.childCount() && state < 0; ++i) {
        const XmlNode s = table.child(i);
        bool ok = false;
        const int n = s.content().trimmed().toInt(&ok);
        if (ok && s.attr(QStringLiteral("incoming")) == incoming)
            state = n;
    }
    if (state < 0) {
        // An unlisted text must not put an issued receipt back where it can be edited.
        say(1, title, QStringLiteral("Portaldan bilinmeyen durum geldi: ") + incoming);
        return 0;
    }
    QString error;
    if (!setState(guid, state, nullptr, &error)) {
        say(1, title, QStringLiteral("Makbuzun durumu yazılamadı: ") + error);
        return 0;
    }
    say(1, title, ex.message);
    return 1;
}

long clsSmmWebApi::puCancel_bln(const QString &guid)
{
    if (!ready() || !loadConfiguration())
        return 0;
    const QString title = cancelTitle();
    Exchange ex = exchange(QStringLiteral("cancel"), guid, {}, QStringLiteral("cancel_outGoing"), QStringLiteral("cancel_inComing"),
                           title);
    if (ex.result != 1) {
        say(0, title, ex.message);
        return 0;
    }
    QString error;
    // State 3 is stored only after the portal has confirmed the cancellation; a refused one
    // returns above with the row unchanged.
    if (!setState(guid, 3, nullptr, &error)) {
        say(1, title, QStringLiteral("Makbuz portalda iptal edildi, durumu yazılamadı: ") + error);
        return 0;
    }
    say(1, title, ex.message);
    return 1;
}

QString clsSmmWebApi::invalidNumberText() { return QStringLiteral("Belge numarası geçersiz; PDF kaydedilmedi."); }

QString clsSmmWebApi::pdfPath(const QString &folder, const QString &documentNumber)
{
    // Dots, slashes and letters outside A-Z are refused: "ABC-12" passes, while "../x" and "a.b"
    // give an empty path.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (folder.trimmed().isEmpty() || !plain.match(documentNumber).hasMatch())
        return QString();
    const QString dir = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(dir + u'/' + documentNumber + QStringLiteral(".pdf"));
    // The finished path must still lie directly in the folder. Both sides are cleaned absolute
    // paths, so they can be compared as text.
    return QFileInfo(path).absolutePath() == dir ? path : QString();
}

QString clsSmmWebApi::puDownloadPdf_str(const QString &guid, const QString &documentNumber, const QString &folder)
{
    if (!ready() || !loadConfiguration())
        return QString();
    const QString title = downloadTitle();
    // Worked out before the exchange, so a bad document number costs no request.
    const QString path = pdfPath(folder, documentNumber);
    if (path.isEmpty()) {
        say(1, title, invalidNumberText());
        return QString();
    }
    Exchange ex = exchange(QStringLiteral("download"), guid, {}, QStringLiteral("download_outGoing"),
                           QStringLiteral("download_inComing"), title);
    if (ex.result != 1) {
        say(0, title, ex.message);
        return QString();
    }
    // By default fromBase64 skips characters that are not Base64, so only a result with no bytes
    // at all is caught below.
    const QByteArray pdf = QByteArray::fromBase64(replyValue(ex, QStringLiteral("pdfData")).toLatin1());
    if (pdf.isEmpty()) {
        say(1, title, QStringLiteral("Portaldan PDF verisi gelmedi."));
        return QString();
    }
    (void)mdlChilkat::puFolderCreate_var(folder);
    // The result of the creation call is ignored; whether the folder exists now is what decides.
    if (!QDir(folder).exists()) {
        say(1, title, QStringLiteral("PDF klasörü oluşturulamadı: ") + folder);
        return QString();
    }
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and puts it in place at commit. A short write or a
    // failed commit therefore leaves an earlier PDF of the same name untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size() || !f.commit()) {
        say(1, title, QStringLiteral("PDF dosyası yazılamadı: ") + path);
        return QString();
    }
    say(1, title, ex.message);
    return path;
}

void clsSmmWebApi::puLogFlush()
{
    // The flag is set by exchange() and cleared here, so repeated calls, the destructor's
    // included, do not flush again without new entries.
    if (!ready() || !logPending_)
        return;
    mdlLog::gs_xxx_logFlush();
    logPending_ = false;
}

QString clsSmmWebApi::prErrorDialog_str(const QString &title, const QString &message, const QString &replyData)
{
    XmlNode doc(QStringLiteral("messages"));
    XmlNode m = doc.newChild(QStringLiteral("message"));
    m.setAttr(QStringLiteral("name"), QStringLiteral("001"));
    m.setAttr(QStringLiteral("AllowCancel"), QStringLiteral("true"));
    m.newChild(QStringLiteral("WindowTitle"), title);
    m.newChild(QStringLiteral("Content"), message);
    m.newChild(QStringLiteral("ExpandedText"), QStringLiteral("Detay gizle"));
    m.newChild(QStringLiteral("CollapsedText"), QStringLiteral("Detay göster"));
    XmlNode button = m.newChildPath(QStringLiteral("Buttons|Button"), QStringLiteral("TAMAM"));
    button.setAttr(QStringLiteral("ID"), QStringLiteral("1"));
    XmlNode instruction = m.newChild(QStringLiteral("MainInstruction"), title);
    instruction.setAttr(QStringLiteral("Image"), QStringLiteral("*Warning"));
    QString details;
    XmlNode data;
    // Each child of the reply gives one line, so an element code holding 5 becomes "code : 5". A
    // reply that is empty or does not parse leaves the details empty, and the dialog still shows
    // the message.
    if (!replyData.trimmed().isEmpty() && data.loadXml(replyData))
        for (int i = 0; i < data.childCount(); ++i)
            details += data.child(i).tag() + QStringLiteral(" : ") + data.child(i).content() + QStringLiteral("\r\n");
    XmlNode info = m.newChild(QStringLiteral("ExpandedInformation"), details);
    info.setAttr(QStringLiteral("Footer"), QStringLiteral("true"));
    return doc.documentText();
}

#include "moc_clsSmmWebApi.cpp"
