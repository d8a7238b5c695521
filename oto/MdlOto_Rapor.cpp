/*
 * Runs the office's reports: it asks for the choices in the shared input box, prepares the data,
 * and shows it in the report window or prints it through a template. A report with a box keeps a
 * RaporTipi alive, adds its elements and gives dongu a lambda that runs once for each OK. The
 * lambda reads the answers by position, so the order of the elements and the v.value indexes must
 * change together. OtoRaporKutusu serves the buttons and code checks of a box under the same
 * report number. Reports without choices go through dosyaRaporu.
 */
#include "oto/MdlOto_Rapor.h"

#include "oto/FrmOtoRapor.h"
#include "oto/MdlOto_Kayit.h"
#include "oto/MdlOto_Pencere.h"
#include "oto/core/MdlOto.h"
#include "oto/core/OtoRapor.h"
#include "oto/core/MdlOtoGecikme.h"
#include "oto/core/OtoTakvim.h"
#include "oto/core/OtoVergiTakip.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "reports/ReportJob.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/FrmWQNot.h"
#include "common/formats/RtfText.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>

namespace OtoPencere {
namespace {

// Holds the number of the running report in one place: RaporTipi writes it and raporTipi reads it.
int &tipRef()
{
    static int t = 0;
    return t;
}
// The report kind in progress while a box is up; 0 after it.
struct RaporTipi {
    explicit RaporTipi(int kind) { tipRef() = kind; }
    // Goes to 0 and not back to an earlier number, so two of these objects must not be nested.
    ~RaporTipi() { tipRef() = 0; }
};

void hata(const QString &text, const QString &title) { qx::showMessage(text, title, qx::MsgOk, qx::IconCritical); }

int buAy() { return QDate::currentDate().month(); }

// A date of the box: the grid keeps a day number (also as its text).
QVariant gunTarihi(const QVariant &v)
{
    // Text that reads as a number, such as "45000", is taken as a day number and becomes its date.
    // Whatever does not, a real date or an empty cell, passes unchanged.
    bool number = false;
    const double day = v.toString().trimmed().toDouble(&number);
    if (number)
        return qx::dateOfDayNumber(day);
    return v;
}

// The note editor keeps rich text; the plan prints its words.
QString duzMetin(const QString &stored)
{
    // Text without the RTF opening is plain already. Rich text that cannot be read is returned as
    // stored, so the note is not lost from the plan.
    if (!stored.trimmed().startsWith(QLatin1String("{\\rtf")))
        return stored;
    QTextDocument doc;
    return RtfText::read(stored.toLatin1(), &doc) ? doc.toPlainText() : stored;
}
// Months count from 1 and the list from 0, so month 3 takes entry 2. A month outside the list
// gives an empty text.
QString ayMetni(int month) { return MdlOto::ayAlanlari().value(month - 1); }

// The box's frame: title, help, owner; the elements follow.
void kutu(const QString &title, int help, QObject *owner)
{
    using namespace MdlWQInputBox;
    InputXInit();
    InputXCaption(title);
    InputXHelpContextID(help);
    // Boxes with column buttons or code checks pass their event object here; the others pass null.
    if (owner)
        InputXParentForm(owner);
}
// Adds the tax element after kutu has begun the box. On false the user has seen the reason, and
// the caller must unload the box itself, because dongu will not run.
bool vergiElemani(const QString &title, bool several)
{
    MdlOto::DiziListe taxes;
    QString error;
    if (!MdlOto::VergiDiziAl(&taxes, {}, &error)) {
        hata(error, title);
        return false;
    }
    if (taxes.degerler.isEmpty()) {
        qx::showMessage(QStringLiteral("Kayıtlı vergi türü yok."), title, qx::MsgOk, qx::IconExclamation);
        return false;
    }
    using namespace MdlWQInputBox;
    if (several) {
        // Every code is preset, so pressing OK without a change passes them all, for example
        // "0001,0003".
        QStringList all;
        for (const QVariant &v : taxes.degerler)
            all << v.toString();
        // The codes separated by ","; the button adds one from the list.
        InputXElement(QStringLiteral("Vergi"), QStringLiteral("Vergi"), all.join(u','), 0, 1, QString(), 255, true, true,
                      QVariant(), KindNone, true);
    } else {
        // The codes are the values and the names are the shown texts, so the answer is a code. The
        // list is not empty at this point, which gives the first code as the preset.
        InputXElement(QStringLiteral("Vergi"), QStringLiteral("Vergi"), QVariantList{taxes.degerler, taxes.metinler}, 0, 1,
                      QString(), 0, true, true, taxes.degerler.value(0));
    }
    return true;
}
void ayElemani()
{
    // Today's month is preselected, whatever the working year is.
    const MdlOto::DiziListe months = MdlOto::ayDizisi();
    MdlWQInputBox::InputXElement(QStringLiteral("Ay"), QStringLiteral("Ay"), QVariantList{months.degerler, months.metinler}, 0, 1,
                                 QString(), 0, true, true, buAy());
}
void tipElemani()
{
    // 0 is a client and 1 a group. The button, the code check and the yearly plan test for 1, so
    // these values must stay.
    MdlWQInputBox::InputXElement(QStringLiteral("Tip"), QStringLiteral("Tip"),
                                 QVariantList{QVariantList{0, 1}, QVariantList{QStringLiteral("Mükellef"), QStringLiteral("Grup")}},
                                 0, 1, QString(), 0, true, true, 0);
}
// The box again after each report with the last values, until Cancel.
template <class Run>
void dongu(Run run)
{
    for (;;) {
        QVariantList v;
        // A cancel and a program quit both end the loop before the report runs.
        if (!MdlWQInputBox::InputXResultsEX(true, v) || MdlCtlForm::puQuit_bln())
            break;
        run(v);
        // The report window may have been open when the program was told to quit; without this
        // test the box would come up once more.
        if (MdlCtlForm::puQuit_bln())
            break;
    }
    // The loop unloads the box on both ways out, so a caller does it only when it returns before
    // reaching dongu.
    MdlWQInputBox::InputXUnloadForm();
}

}  // namespace

// Shows one report window and returns when it is closed. The data behind cn has to last that long,
// which is why callers keep their work database in a local variable around this call.
void raporGoster(int kind, const QString &caption, const QString &sql, const qx::DbConnectionPtr &cn, int help,
                 const QString &mukKod, const QString &vrgKod, const QString &aitAy,
                 const QString &extra, int asama)
{
    FrmOtoRapor w(QApplication::activeWindow());
    w.FormTip = kind;
    w.FormCaption = caption;
    // This is a full SELECT for some reports and a bare name for others, such as "TahTahOde" or
    // "Aylik_Durum".
    w.FormSQL = sql;
    w.FormCN = cn;
    w.FormMukKod = mukKod;
    w.FormVrgKod = vrgKod;
    w.FormAitAy = aitAy;
    w.FormExtra = extra;
    w.FormAsama = asama;
    // 0 stands for no help number, as OTO_KasaTahhakkuk passes it.
    if (help > 0)
        w.setWhatsThis(QString::number(help));
    if (!w.load())
        return;
    (void)w.runModal();
}

int raporTipi() { return tipRef(); }

// --- the box's events ---------------------------------------------------------

void OtoRaporKutusu::InputX_ColButtonClick(const QString &key, clsGridEX *grid)
{
    if (!grid)
        return;
    const int help = MdlWQInputBox::form() ? MdlWQInputBox::form()->helpContextId() : 0;
    // The list window wants a month by reference. Without the month choice it is left alone, so
    // the value has no meaning here.
    int month = 0;
    if (tip_ == 2 && key == QStringLiteral("Mükellef Kodu")) {
        // The list opens at the code already in the cell, and a cancel leaves that cell as it is.
        const QString code = OTO_Listeler(3, false, help, grid->valueC(key).toString(), month);
        if (!code.isEmpty())
            grid->setValueC(key, code);
    } else if ((tip_ == 3 || tip_ == 4) && key == QLatin1String("Kodu")) {
        // The Tip cell of the same box decides which list opens: 1 gives the groups (kind 5),
        // anything else the clients (kind 3).
        const bool group = grid->valueC(QStringLiteral("Tip")).toInt() == 1;
        const QString code = OTO_Listeler(group ? 5 : 3, false, help, grid->valueC(key).toString(), month);
        if (!code.isEmpty())
            grid->setValueC(key, code);
    } else if (tip_ == 3 && key == QLatin1String("Notlar")) {
        planNotu();
    } else if ((tip_ == 6 || tip_ == 8) && key == QLatin1String("Vergi")) {
        // No starting code is passed, since this cell can hold several.
        const QString code = OTO_Listeler(2, false, help, QString(), month);
        if (code.isEmpty())
            return;
        // The picked code is added once and blanks around the codes are dropped: "0001, 0003" with
        // 0003 picked becomes "0001,0003", and with 0005 picked "0001,0003,0005".
        QStringList codes = grid->valueC(key).toString().split(u',', Qt::SkipEmptyParts);
        for (QString &c : codes)
            c = c.trimmed();
        if (!codes.contains(code))
            codes << code;
        grid->setValueC(key, codes.join(u','));
    }
}

// True refuses the typed code, after a message. An empty code passes, so a cell can be cleared,
// and so does a column that holds no client or group code.
bool OtoRaporKutusu::kodReddi(const QString &key, const QString &typed, clsGridEX *grid) const
{
    const QString code = typed.trimmed();
    // Two separate answers: ok says whether the file could be read, known whether the code was
    // found. Both start true, so a cell that needs no lookup is accepted.
    bool ok = true;
    bool known = true;
    if (tip_ == 2 && key == QStringLiteral("Mükellef Kodu") && !code.isEmpty())
        known = MdlOto::ISMukExist(code, {}, &ok);
    else if ((tip_ == 3 || tip_ == 4) && key == QLatin1String("Kodu") && !code.isEmpty())
        known = grid->valueC(QStringLiteral("Tip")).toInt() == 1 ? MdlOto::ISGrupExist(code, {}, &ok)
                                                                 : MdlOto::ISMukExist(code, {}, &ok);
    if (known && ok)
        return false;
    // A code that does not exist and a file that could not be read get different texts, as the
    // user can correct just the first by typing.
    qx::showMessage(ok ? QStringLiteral("'%1' kodlu kayıt bulunamadı.").arg(code)
                       : QStringLiteral("'%1' kodu denetlenemedi: ofis dosyası okunamadı.").arg(code),
                    QString(), qx::MsgOk, qx::IconExclamation);
    return true;
}

void OtoRaporKutusu::InputX_ListSelected(const QString &key, int, const QVariant &, clsGridEX *grid)
{
    // Clients and groups have separate codes, so a code entered for one kind is emptied when the
    // kind changes.
    if ((tip_ == 3 || tip_ == 4) && key == QLatin1String("Tip") && grid)
        grid->setValueC(QStringLiteral("Kodu"), QString());
}

// Nothing is done on a plain change, because typed codes are checked earlier, before the cell
// takes them.
void OtoRaporKutusu::inputX_Change(const QString &, clsGridEX *) {}

// Hooks kodReddi into the grid. The connection belongs to this object too, so it ends when the
// report's event object goes.
void OtoRaporKutusu::InputX_FormInit(clsGridEX *grid)
{
    if (!grid || !grid->gridObject())
        return;
    // A typed code is checked before the cell takes it (the value the user typed, not the cell's old one).
    connect(grid->gridObject(), &GridControl::beforeCellCommit, this,
            [this, grid](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                // A refusal made earlier stands, and the user does not get a second message for
                // it.
                if (!*cancel && kodReddi(grid->columnKey(colIndex), value->toString(), grid))
                    *cancel = true;
            });
}

// The note editor works on a file, so the stored note is written to a temporary one, edited there
// and read back. It is saved just when the text differs. The folder and its file are deleted when
// dir leaves scope, whichever way the method ends.
void OtoRaporKutusu::planNotu()
{
    const QString title = QStringLiteral("Aylık Ödeme Planı");
    const QString stored = MdlOto::aylikPlanNotu();
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("aylikplannot.rtf"));
    {
        // The inner block closes this file before the editor opens it; otherwise part of the text
        // could still be in the write buffer.
        QFile f(file);
        if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(stored.toUtf8()) < 0) {
            hata(QStringLiteral("Not sayfası açılamadı: geçici dosya yazılamadı."), title);
            return;
        }
    }
    FrmWQNot note(QApplication::activeWindow());
    note.setVariables(file, title, MdlWQForm::gFonts());
    (void)note.exec();
    // If the file cannot be opened again, the stored note stays as it was.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString now = QString::fromUtf8(f.readAll());
    if (now == stored)
        return;  // unchanged, or the change not kept
    QString error;
    if (!MdlOto::aylikPlanNotuYaz(now, {}, &error))
        hata(error, title);
}

// --- the report keys ---------------------------------------------------------------

void RPR_VergiTakip()
{
    const QString title = QStringLiteral("Vergi Takip Raporları");
    RaporTipi kind(1);
    kutu(title, 5001100, nullptr);
    if (!vergiElemani(title, false))
        return MdlWQInputBox::InputXUnloadForm();
    ayElemani();
    const MdlOto::DiziListe stages = MdlOto::VergiAsamaDiziAl();
    MdlWQInputBox::InputXElement(QStringLiteral("İşlem Tipi"), QStringLiteral("Asama"), QVariantList{stages.degerler, stages.metinler},
                                 0, 1, QString(), 0, true, true, 1);
    dongu([&](const QVariantList &v) {
        const QString code = v.value(0).toString();
        const int month = v.value(1).toInt(), stage = v.value(2).toInt();
        MdlOto::VergiTuru tax;
        MdlOto::VergiTarihleri dates;
        QString error;
        // The tax and its dates are read again for each OK. An error returns from the lambda
        // alone, so the box comes back with the last answers.
        if (!MdlOto::vergiTuruOku(code, &tax, {}, &error) ||
            !MdlOto::CodeToDate(code, month, mdlQuxorDB::puYil_int(), &dates, {}, &error))
            return hata(error, title);
        const QString start = dates.donemBaslangic.toString(QStringLiteral("dd.MM.yyyy"));
        const QString sql = MdlOto::VergiTakipSQL(tax, month, stage, start, false, true);
        // An empty statement is how a missing period shows itself, so it is caught before a window
        // is opened on it.
        if (sql.isEmpty())
            return hata(QStringLiteral("'%1' vergisinin dönemi bulunamadı.").arg(code), title);
        // Month name and year of a date. Both ends of the period, joined by a dash, go to the
        // window as its extra text.
        const auto my = [](const QDate &d) { return mdlMainLibrary::monthNameTr(d.month()) + u' ' + QString::number(d.year()); };
        const qx::DbConnectionPtr cn = OtoKayit::vergiDosyasi(title);
        if (!cn)
            return;
        raporGoster(1, QStringLiteral("Vergi Takip"), sql, cn, 5001100, QString(), code, ayMetni(month),
                    my(dates.donemBaslangic) + QStringLiteral(" - ") + my(dates.donemBitis), stage);
    });
}

void RPR_TahTahOde()
{
    const QString title = QStringLiteral("Tahakkuk-Tahsilat-Ödeme");
    RaporTipi kind(2);
    OtoRaporKutusu events(2);
    kutu(title, 5001200, &events);
    using namespace MdlWQInputBox;
    InputXElement(QStringLiteral("Mükellef Kodu"), QStringLiteral("Mükellef Kodu"), QString(), 0, 1, QString(), 25, true, true,
                  QVariant(), KindNone, true);
    InputXElement(QStringLiteral("Ödeme Tarihi"), QStringLiteral("Ödeme Tarihi"), QDate::currentDate(), 0, 4);
    dongu([&](const QVariantList &v) {
        const QString code = v.value(0).toString().trimmed();
        // The box may answer with a day number, so gunTarihi has to come before the date is worked
        // out.
        const QDate paid = MdlOto::gecikmeTarihi(gunTarihi(v.value(1)));
        // Each OK gets its own work database. It lives until the lambda returns, which is after
        // the modal window on its connection has closed.
        MdlOto::RaporDb db;
        QString error;
        // The database is opened before it is filled, and the first step that fails stops the
        // rest, so the message belongs to that step.
        if (!db.ac(&error) || !MdlOto::TahTahOde_Hazirla(code, paid, db, {}, &error))
            return hata(error, title);
        raporGoster(2, QStringLiteral("Tahakkuk Tahsilat Ödeme"), QStringLiteral("TahTahOde"), db.cn(), 5001200, code, QString(),
                    QString(), paid.toString(QStringLiteral("dd.MM.yyyy")));
    });
}

void RPR_Aylik_VergiDurumu()
{
    const QString title = QStringLiteral("Aylık Vergi Durumu");
    RaporTipi kind(5);
    kutu(title, 5001500, nullptr);
    if (!vergiElemani(title, false))
        return MdlWQInputBox::InputXUnloadForm();
    ayElemani();
    dongu([&](const QVariantList &v) {
        // This report reads the tax file directly and needs no work database.
        const qx::DbConnectionPtr cn = OtoKayit::vergiDosyasi(title);
        if (!cn)
            return;
        raporGoster(5, title, MdlOto::VergiDurumSQL(v.value(0).toString(), v.value(1).toInt()), cn, 5001500, QString(),
                    v.value(0).toString(), ayMetni(v.value(1).toInt()));
    });
}

void RPR_Aylik_DurumRaporu()
{
    const QString title = QStringLiteral("Aylık Durum Raporu");
    RaporTipi kind(6);
    OtoRaporKutusu events(6);
    kutu(title, 5001600, &events);
    if (!vergiElemani(title, true))
        return MdlWQInputBox::InputXUnloadForm();
    ayElemani();
    dongu([&](const QVariantList &v) {
        MdlOto::RaporDb db;
        QString error;
        // The first answer is the whole comma-separated text of tax codes, passed on without being
        // split here.
        if (!db.ac(&error) || !MdlOto::AylikDurumCn(v.value(0).toString(), v.value(1).toInt(), db, {}, &error))
            return hata(error, title);
        raporGoster(6, title, QStringLiteral("Aylik_Durum"), db.cn(), 5001600, QString(), QString(), ayMetni(v.value(1).toInt()));
    });
}

void RPR_GenelDurum()
{
    const QString title = QStringLiteral("Vergi Takip Raporları");
    RaporTipi kind(7);
    kutu(title, 5001700, nullptr);
    ayElemani();
    dongu([&](const QVariantList &v) {
        MdlOto::RaporDb db;
        QString error;
        if (!db.ac(&error) || !MdlOto::Genel_Durum_RaporuCn(v.value(0).toInt(), db, {}, &error))
            return hata(error, title);
        raporGoster(7, QStringLiteral("Genel Durum Raporu"), QStringLiteral("SELECT * FROM [Durum]"), db.cn(), 5001700, QString(),
                    QString(), ayMetni(v.value(0).toInt()));
    });
}

void RPR_TopluTahsil()
{
    const QString title = QStringLiteral("Toplu Tahsilat Raporu");
    RaporTipi kind(8);
    OtoRaporKutusu events(8);
    kutu(title, 5001800, &events);
    if (!vergiElemani(title, true))
        return MdlWQInputBox::InputXUnloadForm();
    ayElemani();
    MdlWQInputBox::InputXElement(QStringLiteral("Cari Bakiye"), QStringLiteral("Cari Bakiye"), false, GridCodes::ColCheckBox,
                                 GridCodes::EditCheckBox);
    dongu([&](const QVariantList &v) {
        const bool balances = v.value(2).toBool();
        // Balances need the cash year's current-account file, connection 7. It is tested before
        // any work is done, and just when the box is ticked, so the report without balances runs
        // even if that file is missing.
        if (balances && !mdlQuxorDB::puCn_ado(7))
            return hata(QStringLiteral("Kasa yılının cari hesap dosyası açılamadı; bakiyeler okunamaz."), title);
        MdlOto::RaporDb db;
        QString error;
        if (!db.ac(&error) ||
            !MdlOto::xxTplThslCN(v.value(0).toString(), v.value(1).toInt(), balances, db, {}, {}, &error))
            return hata(error, title);
        raporGoster(8, title, MdlOto::topluTahsilSQL(), db.cn(), 5001800, QString(), QString(), ayMetni(v.value(1).toInt()));
    });
}

namespace {
// Shows a report that has no choices and reads one file directly. The callers pass connection 7,
// the current-account file, or 8, the record history, and the same number selects the text shown
// when it cannot be opened.
void dosyaRaporu(int kind, const QString &caption, int help, int connectionKind, const QString &sql)
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(connectionKind);
    if (!cn)
        return hata(connectionKind == 7 ? QStringLiteral("Kasa yılının cari hesap dosyası açılamadı.")
                                        : QStringLiteral("Kasa yılının kayıt geçmişi dosyası açılamadı."),
                    caption);
    raporGoster(kind, caption, sql, cn, help, QString(), QString(), QString(), caption);
}
}  // namespace

void OTO_KasaTahhakkuk()
{
    dosyaRaporu(10, QStringLiteral("Cari Hareket Tahakkukları"), 0, 7, MdlOto::kasaTahakkukSQL());
}
void RPR_SilDegis_Cari()
{
    dosyaRaporu(12, QStringLiteral("Silinen Değiştirilen Kayıtlar [ Cari Hareketler ]"), 5003400, 8, MdlOto::silDegisCariSQL());
}
void RPR_SilDegis_Kasa()
{
    dosyaRaporu(13, QStringLiteral("Silinen Değiştirilen Kayıtlar [ Kasa Hareketleri ]"), 5003500, 8, MdlOto::silDegisKasaSQL());
}

void RPR_Aylik_OdemePlani()
{
    const QString title = QStringLiteral("Aylık Ödeme Planı");
    QString templ;
    // The template is settled before the box opens, so nobody fills in answers for a plan that
    // cannot be printed.
    if (!MdlOto::Oto_RaporDosyaSec(QStringLiteral("aylikodemeplani"), templ))
        return;  // the chooser said why
    if (!QFileInfo::exists(templ))
        return hata(QStringLiteral("'%1' dosyası bulunamadı.").arg(QFileInfo(templ).fileName()), title);
    RaporTipi kind(3);
    OtoRaporKutusu events(3);
    kutu(title, 5001300, &events);
    tipElemani();
    using namespace MdlWQInputBox;
    InputXElement(QStringLiteral("Kodu"), QStringLiteral("Kodu"), QString(), 0, 1, QString(), 25, true, true, QVariant(), KindNone,
                  true);
    ayElemani();
    InputXElement(QStringLiteral("Notlar"), QStringLiteral("Notlar"), QString(), 0, 1, QString(), 0, false, true, QVariant(),
                  KindNone, true);
    // The office's own record is the same for all plans of this box, so it is read once, ahead of
    // the loop. If it cannot be read, the variables still exist but are blank, and the plan is
    // printed without them.
    const QVariantMap firm = [] {
        const ServiceDb::Rows r = ServiceDb::query(
            mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT [Soyadı (Ünvanı)], [Adı], [Telefon Kod], [Telefon No], [E-Posta] FROM "
                                                    "[Mukellef] WHERE [Mükellef Kodu] = ?"),
            {MdlOto::maliMusavirKodu()});
        const QVariantList row = r.ok && !r.rows.isEmpty() ? r.rows.front() : QVariantList();
        return QVariantMap{{QStringLiteral("_Firma1"), row.value(0).toString()},
                           {QStringLiteral("_Firma2"), row.value(1).toString()},
                           {QStringLiteral("_Telefon"), row.value(2).toString() + u' ' + row.value(3).toString()},
                           {QStringLiteral("_EPosta"), row.value(4).toString()}};
    }();
    MdlOto::RaporDb db;  // one work database for the box's plans, deleted when it closes
    dongu([&](const QVariantList &v) {
        QString error;
        if (!MdlOto::pf_str_AylkOdmDB(v.value(0).toInt(), v.value(1).toString(), v.value(2).toInt(), db, {}, {}, &error, duzMetin))
            return hata(error, title);
        // Tested again for each OK, because the file can disappear while the box stays open.
        if (!QFileInfo::exists(templ))
            return hata(QStringLiteral("'%1' dosyası bulunamadı.").arg(QFileInfo(templ).fileName()), title);
        ReportJob job;
        job.templatePath = templ;
        job.connection = QStringLiteral("CN01");
        // The report receives the path of the work database and not the open connection. As db is
        // declared outside the lambda, it outlasts the single run.
        job.database = db.yol();
        job.missingText = QStringLiteral("'%1' dosyası bulunamadı.");
        for (auto it = firm.cbegin(); it != firm.cend(); ++it)
            job.variables.append({it.key(), it.value()});
        (void)runReport(job, QApplication::activeWindow());  // a failure was told
    });
}

void RPR_Yillik_OdemePlani()
{
    const QString title = QStringLiteral("Yıllık Ödeme Planı");
    RaporTipi kind(4);
    OtoRaporKutusu events(4);
    kutu(title, 5001400, &events);
    tipElemani();
    // The label names a client, but the key must stay "Kodu": the button, the code check and the
    // clearing on a Tip change look for that key in report 4.
    MdlWQInputBox::InputXElement(QStringLiteral("Mükellef Kodu"), QStringLiteral("Kodu"), QString(), 0, 1, QString(), 25, true, true,
                                 QVariant(), MdlWQInputBox::KindNone, true);
    dongu([&](const QVariantList &v) {
        const int type = v.value(0).toInt();
        const QString code = v.value(1).toString().trimmed();
        bool ok = true;
        // An empty code counts as unknown without a lookup. Tip 1 is looked up among the groups
        // and 0 among the clients.
        const bool known = !code.isEmpty() && (type == 1 ? MdlOto::ISGrupExist(code, {}, &ok) : MdlOto::ISMukExist(code, {}, &ok));
        if (!known)
            return;  // neither a client nor a group: the box again
        MdlOto::RaporDb db;
        QString error;
        if (!db.ac(&error) || !MdlOto::Yillik_Odeme_Plani_Hazirla(type, code, db, {}, &error))
            return hata(error, title);
        // The kind travels to the window as its extra text, "0" for a client and "1" for a group.
        raporGoster(4, title, QStringLiteral("YillikOdemePlan"), db.cn(), 5001400, code, QString(), QString(), QString::number(type));
    });
}

}  // namespace OtoPencere

#include "moc_MdlOto_Rapor.cpp"
