#pragma once
// The e-SMM client: uploads one receipt of Musavir_Gelir_Hareket to the
// integrator over the maker's web API, asks its state, cancels it and
// downloads its PDF, and keeps the receipt's row in step with the answers
// (each change bound and in one transaction). The commands, the upload
// values and the status table come from the common parameter
// "otoProcess"/"eSmmWeb". Messages go out through expMessage: result 1 for
// the framework box, result 0 with the task-dialog document of a refusal.

#include "common/services/ServiceDb.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>

#include "common/formats/XmlNode.h"

class clsSmmWebApi : public QObject
{
    Q_OBJECT
public:
    explicit clsSmmWebApi(QObject *parent = nullptr);
    ~clsSmmWebApi() override;  // writes pending log entries

    // The office year database, the office's api key (plain or in the field
    // cipher's form) and its integrator. An empty key raises "Api Key boş
    // bırakılamaz!." once and leaves every operation inert.
    void puInit(const ServiceDb::Connection &cn, const QString &apiKey, const QString &integrator);
    [[nodiscard]] bool ready() const { return state_ == 2; }

    // 1 when the exchange succeeded (and its effect was stored), else 0.
    [[nodiscard]] long puUpload_bln(const QString &guid);
    [[nodiscard]] long puGetStatus_bln(const QString &guid);
    [[nodiscard]] long puCancel_bln(const QString &guid);
    // The written PDF's path, or "" (nothing written).
    [[nodiscard]] QString puDownloadPdf_str(const QString &guid, const QString &documentNumber, const QString &folder);
    void puLogFlush();

    // The task-dialog document of a refused exchange: the reply's elements
    // as its detail lines.
    static QString prErrorDialog_str(const QString &title, const QString &message, const QString &replyData);
    // The PDF's path in `folder` for a document number, or "" when the
    // number is not a plain file name or the path would leave the folder.
    static QString pdfPath(const QString &folder, const QString &documentNumber);
    static QString invalidNumberText();  // "Belge numarası geçersiz; PDF kaydedilmedi."

    // The request text of the last exchange as logged (api key masked).
    QString lastLoggedRequest() const { return lastLogged_; }

signals:
    void expMessage(int result, const QString &title, const QString &message);

private:
    struct Exchange {
        long result = 0;
        QString message;
        qx::formats::XmlNode reply{QStringLiteral("data")};  // the reply's data
        bool readable = false;
    };
    [[nodiscard]] bool loadConfiguration();
    QString command(const QString &operation) const;
    Exchange exchange(const QString &operation, const QString &guid,
                      const QList<QPair<QString, QString>> &values, const QString &outTitle, const QString &inTitle,
                      const QString &title);
    QString replyValue(const Exchange &ex, const QString &name) const;
    [[nodiscard]] bool setState(const QString &guid, int state, const QString *number, QString *error);
    void say(int result, const QString &title, const QString &message);

    int state_ = 0;
    ServiceDb::Connection cn_;
    QString apiKey_, integrator_;
    bool configLoaded_ = false;
    qx::formats::XmlNode config_{QStringLiteral("eSmmWeb")};
    bool logPending_ = false;
    QString lastLogged_;
};
