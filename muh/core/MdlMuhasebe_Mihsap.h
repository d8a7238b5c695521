#pragma once
// The transfer of the outside document service (Mihsap): the documents of a
// date range are fetched through the maker's web API into a temporary
// database, chosen, and posted as general-ledger vouchers (one a document,
// or one a document kind and span of days); the service's new accounts are
// opened, the counterparties registered, and the service told which
// documents and accounts were taken over.
//
// Every posted line carries the tag "mihsap{ mihsapId:<id> quxorId:<id> }".
// A document already posted under the same pair of ids is skipped; one
// posted under its id alone is taken out of its voucher first, unless that
// voucher holds other documents' lines of the id or lies on or before the
// official print date, in which case the document is skipped and reported.

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class clsHttpEvents;
class clsMihsap;

// The settings row of the transfer.
struct MihsapAyar {
    int month = 1;
    QDate date1, date2;
    QString type = QStringLiteral("fatura");  // "fatura" or "banka"
    int dateInterval = 0;                     // days a voucher; 0 one voucher a document
    int yaAciklama = 0;                       // 0 document kind, 1 counterparty, 2 description
    int yaAciklama2 = 0;                      // description empty: 0 none, 1 kind, 2 counterparty
    bool aciklama = false;                    // register the counterparties
};

class clsMihsapTransfer
{
public:
    explicit clsMihsapTransfer(const ServiceDb::Connection &year = nullptr);
    ~clsMihsapTransfer();  // closes and deletes the temporary database
    clsMihsapTransfer(const clsMihsapTransfer &) = delete;
    clsMihsapTransfer &operator=(const clsMihsapTransfer &) = delete;

    // The settings from the parameters of section "Muhasebe" (common
    // definitions): the month before `today`'s, its days in the working year.
    static MihsapAyar prMihsapAyarOku(int workingYear, const QDate &today);
    // The interval remembered for a data kind.
    static int prMihsapAralik(const QString &type);
    static void prMihsapAralikYaz(const QString &type, int interval);
    // The description choices and the register flag written back.
    static void prMihsapAyarYaz(const MihsapAyar &a);

    // Fetch: the taken-over list, the request, the temporary database. 1 on
    // success; the text to show comes back in `message` (the service's, or
    // "Veri alımında hata oluştu."), a notice of the service in notice().
    int prMihsapDataBegin_int(const MihsapAyar &a, const clsMihsap &who, QString &message, clsHttpEvents *events = nullptr);
    // The distinct tags of the checked vouchers' lines that name the service.
    void prMihsapIdListCreate();
    // The three tables from the reply's CSV texts; false when the documents
    // table could not be built.
    [[nodiscard]] bool prMihsapTempCreate(const QString &documents, const QString &lines, const QString &accounts);

    ServiceDb::Connection temp() const { return temp_; }
    QString tempPath() const { return tempPath_; }
    QString notice() const { return notice_; }
    const QSet<QString> &takenOver() const { return takenOver_; }

    // The checks of the documents.
    [[nodiscard]] bool setChecked(const QString &mihsapId, bool checked);
    [[nodiscard]] bool setAllChecked(bool checked);
    int documentCount() const;

    using Progress = std::function<void(const QString &text, int value, int maximum)>;
    // The posting of the chosen documents with their feedback; the feedback's
    // result (0 on an error), the text to show in `message`.
    int prMihsapDataEnd_int(const MihsapAyar &a, const clsMihsap &who, QString &message, const Progress &progress = {});

    // Opens the service's accounts the chart lacks; their codes.
    QStringList prMihsapNewHspPlan();
    void prMihsapAckIslem(const QString &documentsSql);
    int prMihsapFisIslemDocs_int(QString &message, const QString &documentsSql, const MihsapAyar &a);
    int prMihsapFisIslemDays_int(QString &message, const QString &documentsSql, const MihsapAyar &a);
    // Takes the earlier copy of a document out of its voucher; false when it
    // cannot (the reason in `why`).
    [[nodiscard]] bool prMihsapRemoveTransfer(const QString &mihsapId, QString *why = nullptr);
    // Blanks out; a tax number only of exactly 10 digits, an identity
    // number only of exactly 11, else empty.
    static void prNumbersRestore(QString &taxNumber, QString &identityNumber);
    int prMihsapFeedback_int(QString &message, const MihsapAyar &a, const clsMihsap &who);
    int prMihsapNewHspFeedback_int(const QStringList &accounts, const clsMihsap &who);

    static QString tag(const QString &mihsapId, const QString &quxorId);

    // What the last posting did.
    int vouchersPosted() const { return posted_; }
    QStringList skipped() const { return skipped_; }
    QStringList newAccounts() const { return newAccounts_; }

private:
    [[nodiscard]] bool postLines(class ClsMUH &m, const QString &mihsapId, const QString &quxorId, const QDate &date,
                   const QString &evrakNo, const QString &party, int kind);
    // One voucher of the documents' lines (those not taken over); 0 on an error.
    int postVoucher(QString &message, const QDate &date, const QString &description, const QList<QVariantList> &documents,
                    int kind);
    // 0 post, 1 skip (taken over in this form), 2 skip (earlier copy stays).
    int alreadyTaken(const QString &mihsapId, const QString &quxorId);
    void dropTemp();

    ServiceDb::Connection year_;
    ServiceDb::Connection temp_;
    QString tempPath_;
    QString notice_;
    QSet<QString> takenOver_;
    QSet<QString> notFedBack_;
    int posted_ = 0;
    QStringList skipped_, newAccounts_;
};
