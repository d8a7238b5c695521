#pragma once
// The template-driven declaration exporter: a template of the common
// database (a parameter of section "beyanname") names the output's root and
// lists actions; each takes rows from SQL on the taxpayer-year file or from
// literal CSV and writes values at "|" tag paths of an XML document
// (ISO-8859-9) or an ordered JSON object. The exporter knows no declaration.
//
// Values of the caller and of the manual entries never become template
// text: in SQL they are bound parameters, elsewhere they are the text of
// the parsed template's attributes and cells. Only parameters the program
// builds as SQL text (database qualifiers) are spliced into queries.

#include "common/formats/JsonObject.h"
#include "common/formats/XmlNode.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

class clsBeyanExport
{
public:
    struct Parametre {
        QString anahtar;          // "{period_int}"
        QVariant deger;
        bool sqlMetni = false;    // a qualifier the program built: spliced into queries as text
    };
    using Parametreler = QList<Parametre>;

    // The manual entry's input box: (prompt, title, default, type) → the
    // answer, nullopt when cancelled. Bound by the window layer at start.
    using GirisKutusu =
        std::function<std::optional<QString>(const QString &prompt, const QString &title, const QString &def, const QString &type)>;
    static void setGirisKutusu(GirisKutusu kutu);
    // Asks through the bound input box; nullopt when cancelled or none is bound.
    static std::optional<QString> sor(const QString &prompt, const QString &title, const QString &def, const QString &type);
    // Shows the collected messages when an exporter goes (title "Beyan Export").
    using MesajGoster = std::function<void(const QString &title, const QStringList &messages)>;
    static void setMesajGoster(MesajGoster goster);
    // Takes a finished output (the clipboard in the program).
    using Pano = std::function<void(const QString &text)>;
    static void setPano(Pano pano);

    clsBeyanExport() = default;
    ~clsBeyanExport();
    clsBeyanExport(const clsBeyanExport &) = delete;
    clsBeyanExport &operator=(const clsBeyanExport &) = delete;

    // The exporter's own connection on the database of `cn`; false when it cannot be opened.
    [[nodiscard]] bool pupConnection(const ServiceDb::DbRef &cn);
    // The output of the kind's template for the target; "" when the export failed.
    QString export_str(int tip, int hedef, const Parametreler &parametreler);
    const QStringList &pupMssgHstry() const { return mesajlar_; }
    // Raised for every error of an export after its message was listed.
    std::function<void(const QString &message)> error;

    // The template key of a kind and target, "" when there is none.
    static QString sablonAnahtari(int tip, int hedef);
    // One export on an exporter of its own, connected to `cn` and released
    // before the text is returned (so that its messages show); "" when the
    // connection or the export failed.
    static QString ihrac(const ServiceDb::DbRef &cn, int tip, int hedef, const Parametreler &parametreler);

private:
    struct Satir {
        QString tagPath, field, type = QStringLiteral("str");
        QVariant value;
        bool required = false;
    };

    QString prExportParams_str(const QString &text) const;
    [[nodiscard]] bool prInputBoxProcess_str(const qx::formats::XmlNode &giris);
    int prExportAction_int(const qx::formats::XmlNode &action);
    int prExportActionAttrs_int(const qx::formats::XmlNode &action, const QString &base);
    int prExportActionNodes_int(const QList<Satir> &rows, const QString &base);
    int prExportActionSqlOrCsv_int(const qx::formats::XmlNode &action, const QString &base, bool sql);
    int prExportActionSqlAndCsv_int(const qx::formats::XmlNode &action, const QString &base, bool interrupt);
    int prExportActionInterrupt_int(const qx::formats::XmlNode &action, const QString &base);
    [[nodiscard]] bool prAddXml(const Satir &s, const QString &path, int row);
    [[nodiscard]] bool prAddJson(const Satir &s, const QString &path, int row);
    static QString prTagPathRestore_str(const QString &path, int row);
    void prErrorProccess(const QString &message = QString());

    // SQL of a template with its values bound; qualifiers spliced.
    ServiceDb::Rows sorgu(const QString &sql);
    // CSV rows of a template child as (header, rows), values put in their cells.
    [[nodiscard]] bool csv(const QString &text, QStringList *header, QList<QStringList> *rows) const;
    QList<Satir> satirlar(const QStringList &header, const QList<QVariantList> &rows) const;
    // The value rows of an action's "csv" child.
    QList<Satir> csvSatirlari(const qx::formats::XmlNode &action) const;

    ServiceDb::Connection cn_;
    Parametreler parametreler_;
    QList<std::pair<QString, QVariant>> degerler_;  // bound values: the caller's and the manual answers
    QString baglam_, eylem_;
    QStringList mesajlar_;
    bool xml_ = true;
    qx::formats::XmlNode cikti_;
    qx::formats::JsonObject json_;
};
