#pragma once
// The ledger-declaration service client of the single-entry ledgers, its
// mapping half: which local table and column travels as which JSON
// collection and member is data of the common database (tbl_master_tablesæ,
// tbl_master_fieldsæ, the relation view sql_master_relationTablesæ and the
// selection tables tbl_om_selected*). From it come the SELECTs over the
// e-ledger tables, the JSON document of one local document with its lines,
// the grids' defaults, required columns and value-list queries.
// Failures are collected in the error list (and raised through the error
// callback); a result says whether it holds.

#include "common/formats/JsonObject.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

class clsDftrByn
{
public:
    using Satir = QHash<QString, QVariant>;

    // One active mapping row of a table, in column order.
    struct Alan {
        QString adoName;
        QString jsonName;
        QString jsonDownloadName;
        QString process;
        bool sentInAll = false;
        QString adoDefault;
        bool required = false;
        QString valueListQuery;
        QString dataType;  // the schema's type: TXT, LNG, DBL, DATE, BOOLEAN, …
    };
    // A value-list query ready to run on the common database: firm values
    // it names travel as bound parameters, never as statement text.
    struct ListeSorgusu {
        QString column;
        QString sql;
        QVariantList params;
    };
    // Kinds of a column for JSON: integer, number, text (dates too), boolean.
    enum class Tur { Bilinmiyor, Tamsayi, Sayi, Metin, Tarih, Mantiksal };

    clsDftrByn();
    // Logs out of the service when it holds an accountant token.
    ~clsDftrByn();
    clsDftrByn(const clsDftrByn &) = delete;
    clsDftrByn &operator=(const clsDftrByn &) = delete;

    // ---- the service ----
    // The accountant's pair and tax number and the taxpayer's tax number (digits
    // only); builds the accountant login document and sets the mode: 0 test
    // exactly when the pair equals the test-environment pair, else 1.
    void puInit(const QString &apiKey, const QString &apiSecret, const QString &smVergiNo, const QString &mukVergiNo);
    int apiTestReal() const { return mode_; }
    // Runs the token chain up to level 0 accountant, 1 taxpayer, 2 ledger.
    [[nodiscard]] bool puAuthorize_bln(int level);
    // Authorises to the level and sends an empty attributes body; "" for a
    // verb other than GET or POST (nothing sent) or a failed exchange.
    QString puRequest_str(const QString &address, const QString &verb, int level);
    // The address of an endpoint key: the mode's base followed by its path;
    // "" (reported, naming the key) when either is missing.
    QString adres(const QString &key);
    // One exchange over HTTP: only GET and POST go out; headers name, value,
    // name, value…; the reply header asked for comes back with the body.
    struct Yanit {
        bool sent = false;
        int status = 0;  // the HTTP status, 0 when no reply came
        QString body;
        QString header;
        // 2xx with a JSON object that carries no errorCode.
        bool ok() const;
    };
    Yanit istek(const QString &verb, const QString &address, const QString &body, const QStringList &headers,
                const QString &replyHeader = QString());
    // Reports a reply's errorCode (its message, or the code itself); true when it had one.
    bool yanitHatasi(const Yanit &reply);
    // The web-report base address of the mode ("" reported when missing).
    QString puWebReportUrl_str();
    // Authorises to the level and posts an empty attributes body to the
    // table's link (a path, or "urlkey:{key}" naming an endpoint); the reply
    // is logged under the bracketed table name. "" on a failure (reported).
    QString puTableRequest_str(int tableRef, int level);
    // The progress of a run: its total, each step (position from 1 and the
    // "%n" text) and its end; the window's bar follows them.
    void setCountHandlers(std::function<void(int)> CountTotal, std::function<void(int, const QString &)> CountStep,
                          std::function<void()> CountEnd)
    {
        onCountTotal_ = std::move(CountTotal);
        onCountStep_ = std::move(CountStep);
        onCountEnd_ = std::move(CountEnd);
    }
    // Sends the documents of the references ("," joined) one at a time: 1
    // create, 2 update, 3 delete, of side 0 expense or 1 income. Each
    // accepted create or update marks the document and its matched lines
    // with the service's ids and the upload time in one transaction; an
    // accepted delete removes the document and its lines. A refused document
    // is reported with the service's message and the next one follows.
    void puUpload(int side, int process, const QString &refs);
    // The service's record of a document id, with its lines and "kayitlar";
    // none when the service has none or the call failed (`failed` tells which).
    std::optional<qx::formats::JsonObject> belgeBul(int side, const QString &id, bool *failed = nullptr);
    // Brings the side's documents of the range ("baslangicTarihi" and
    // "bitisTarihi" as "yyyy-mm-dd hh:mm:ss") into the local tables: new ones
    // added, known ones (by service id) written unless changed locally since
    // their last exchange; 0, "" and empty members leave the column. The
    // text for the user (the search's status message); "" on a failure.
    QString puDownload_str(int side, const QString &from, const QString &to);
    // The download, then every local document of the range with a service id
    // asked for once: removed with its lines only when the service answers
    // that it has none, unless changed locally (then reported and kept).
    QString puEqualise_str(int side, const QString &from, const QString &to);
    // The taxpayer's code list of a table (level 2) into the code-list
    // database; the table's link is a path or "urlkey:{key}". Each element
    // updates the row of its "kod" (or adds one); rows left with an empty
    // code go; codes the service no longer lists stay. False on a failure
    // (reported), the table then as it was.
    [[nodiscard]] bool puKodListeDownload(int tableRef);
    // A system code list (level 0) into the common database.
    [[nodiscard]] bool puSistemKodListe(int tableRef);
    // Every system code list of the common database, with CountTotal,
    // CountStep and CountEnd; false when any failed (the others still come).
    [[nodiscard]] bool puSistemKodListeAll();
    // One sub-type operation at the service: table 2 service sales or 3
    // goods, process 1 create, 2 update, 3 delete, the local row's
    // reference. True when the service accepted it (errorCode 0 or none in a
    // 2xx JSON reply); the message is the service's text either way. A
    // create writes the service's "kod" and id back into the row.
    [[nodiscard]] bool puAltTurIslem_bln(int tableRef, int process, qint64 localRef, QString *message);
    // The service's "resultContainer" for an identity or tax number ("ad",
    // "soyad", "adresBilgisi", "vergiDairesiKodu"); none when it knows none
    // or the call failed.
    std::optional<qx::formats::JsonObject> puTcknFind(const QString &number);
    // The list writer: a code-list reply into the table on the connection.
    [[nodiscard]] bool listeYaz(int tableRef, const QString &reply, const ServiceDb::Connection &cn);
    // The download writer of one found record (find-by-id's "resultContainer")
    // in one transaction: the document and its lines by the date rule, then
    // the counterparty card of a written document. False on a failure (reported).
    [[nodiscard]] bool belgeYaz(int side, const qx::formats::JsonObject &record);
    // The token a service call carries: ledger, else taxpayer, else accountant.
    QString token() const;

    // 2 business ledger, 5 freelance ledger (the library's kind by default).
    int modulTip() const { return modulTip_; }
    void setModulTip(int kind) { modulTip_ = kind; }
    // Taxpayer-year, common, per-taxpayer and common-definitions connections;
    // a null one is taken from the broker when needed.
    void puSetConnections(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak,
                          const ServiceDb::Connection &demirbas, const ServiceDb::Connection &tanim);
    ServiceDb::Connection cnYil() const;
    ServiceDb::Connection cnOrtak() const;
    ServiceDb::Connection cnDemirbas() const;

    // The errors collected so far, each once; the callback sees each as it comes.
    int errorCount() const { return int(errors_.size()); }
    const QStringList &errorList() const { return errors_; }
    void clearErrors() { errors_.clear(); }
    void setErrorHandler(std::function<void(const QString &)> handler) { onError_ = std::move(handler); }
    void reportError(const QString &text);

    // A table key: a reference number or a local table name. Valid when
    // exactly one mapping row has it; otherwise reference 0 and name "".
    struct TabloAnahtari {
        int ref = 0;
        QString name;  // bracketed for a number key, as given for a name key
    };
    TabloAnahtari tabloAnahtari(const QVariant &key) const;
    QString puTableAdoName_str(int ref) const;
    QString puTableJsonName_str(const QVariant &key) const;

    // Active mapping rows of a table (by reference or name); empty for an
    // invalid key or a failed read (reported).
    QList<Alan> alanlar(const QVariant &table) const;
    QVariant puFieldDefault(const QVariant &table, const QString &column) const;
    // Column → default of every active column with one, in column order;
    // "now()" is today (a day number).
    QList<QPair<QString, QVariant>> puFieldDefaults(int ref) const;
    // "<col1><col2>…" in column order.
    QString puRequiredFields_str(int ref) const;
    // Every active column with a value-list query, resolved.
    QList<ListeSorgusu> puValueListQueries(int ref) const;
    // A plain SQL text stays as it is; a stored-query reference (XML with
    // "key" and "params") becomes its stored text with the pairs bound.
    // "firma.<field>" values expand into one bound value per code.
    [[nodiscard]] bool listeSorgusuCoz(const QString &query, ListeSorgusu *out) const;

    // The JSON member of a column ("" when unmapped); the download name when asked.
    QString jsonAdi(const QVariant &table, const QString &column, bool download = false) const;
    // SELECT of the columns of a process tag ("{create}"…, "all" every active
    // column), "" for an invalid key. The aliased form names each column by
    // its JSON member.
    QString selectDuz(const QVariant &table, const QString &process) const;
    QString selectTakmaAdli(const QVariant &table, const QString &process) const;
    // The mapping rows that SELECT takes, in column order.
    QList<Alan> secilenAlanlar(const QVariant &table, const QString &process) const;

    // The JSON document of one local document for a process (1 create,
    // 2 update, 3 delete) of a side (0 expense, 1 income) under the caller's
    // WHERE clause; tab-indented text. False (reported) when the process has
    // no relation rows or a statement fails.
    [[nodiscard]] bool puUploadBelge(int process, int side, const QString &where, QString *json);
    // The documents of the last build: local reference and service id (empty
    // until an upload fills it).
    struct KayitReferansi {
        qint64 ref = 0;
        QString id;
    };
    QList<KayitReferansi> &kayitReferanslari() { return refs_; }

    // The member list of a document row (JSON names in braces) and of a line
    // row, by the rules of the selection tables; rows are named by JSON members.
    [[nodiscard]] bool belgeUyeListesi(int side, const Satir &row, QString *list);
    [[nodiscard]] bool satirUyeListesi(int side, const Satir &row, QString *list);

    // Fields of a row written as JSON members (sub-types): every non-empty
    // value but fld_00_refæ, by the value's kind.
    static void satirJson(const QList<QPair<QString, QVariant>> &row, const QHash<QString, Tur> &types,
                          qx::formats::JsonObject &obj);
    // A JSON member into a column of the given kind: texts cut to 255, dates
    // from "yyyy-mm-dd"; an empty member gives no value.
    static std::optional<QVariant> jsonDegeri(const qx::formats::JsonObject &obj, const QString &member, Tur tur);
    static Tur turOf(const QString &dataType);

private:
    struct Iliski {
        QString table;
        QString json;
        QString where;
    };
    [[nodiscard]] bool belgeKur(int level, qint64 parentRef, qx::formats::JsonObject obj);
    bool uyeYaz(qx::formats::JsonObject &obj, const QString &name, const QVariant &value, Tur tur) const;
    [[nodiscard]] bool ilkSatir(const QString &sql, const QVariantList &params, Satir *row, bool *found,
                                QStringList *intColumns) const;

    QString taban();  // the mode's base address, read once
    [[nodiscard]] bool entegratorAdimi();
    [[nodiscard]] bool smmAdimi();
    [[nodiscard]] bool mukellefAdimi();
    [[nodiscard]] bool defterAdimi();
    [[nodiscard]] bool belgeGonder(int side, int process, const QString &ref, const QString &json);
    [[nodiscard]] bool isaretle(int side, const qx::formats::JsonObject &reply);
    QString tabloAdi(int side, bool lines) const;
    [[nodiscard]] bool indir(int side, const QString &from, const QString &to, QString *status);
    int silinenler(int side, const QString &from, const QString &to);
    // The counterparty card of a written document (its number, names, address, tax office).
    void cariKart(const QString &table, qint64 ref);
    [[nodiscard]] bool kodListesi(int tableRef, int level, const ServiceDb::Connection &cn);

    int modulTip_ = 0;
    int mode_ = 0;
    QString smmLogin_, smVergiNo_, mukVergiNo_;
    QString entToken_, smmToken_, mukToken_, defterToken_;
    QString base_;
    ServiceDb::Connection yil_, ortak_, demirbas_, tanim_;
    QStringList errors_;
    std::function<void(const QString &)> onError_;
    std::function<void(int)> onCountTotal_;
    std::function<void(int, const QString &)> onCountStep_;
    std::function<void()> onCountEnd_;
    bool quiet_ = false;  // request failures go unreported (find-by-id)
    mutable QHash<int, QList<Alan>> alanCache_;
    mutable QHash<QString, TabloAnahtari> keyCache_;
    struct KuralSatiri {
        Satir row;
        bool found = false;
        QStringList ints;
    };
    mutable QHash<QString, KuralSatiri> ruleCache_;

    // Working set of one document build.
    int process_ = 0;
    int side_ = 0;
    QList<Iliski> iliskiler_;
    QList<KayitReferansi> refs_;
    QString belgeTuru_;
    bool iade_ = false;
};
