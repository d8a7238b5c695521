/*
 * Runs the payroll documents through one frame. A form's entry function hands its member to
 * FRP_Calistir, which builds a request and an environment of callbacks and passes both to
 * prsRaporCalistir. The engine callback loads the template, binds connection, queries and
 * variables, then previews, prints or exports by mode. FRP_Vizite first asks for template,
 * employee and, where needed, relative, and then enters the same frame with a member built on the
 * spot.
 */
#include "prs/PrsRapor.h"

#include "prs/FrmPrsRaporTool.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/PrsRaporKomut.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "reports/FrmWQOnIzle.h"
#include "reports/MdlFastReport.h"
#include "reports/data/MdlQuxorOrtakRapor_Personel.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtWidgets/QWidget>

namespace MdlPrsRapor {

// The callbacks keep `owner` as a plain pointer, so the environment must not outlive that window.
// With a null owner the error box goes under the name MdlPrsRapor.
RaporOrtam prsRaporOrtam(QWidget *owner)
{
    RaporOrtam env;
    env.chooseTemplate = [owner](QString &path, const QString &kind) {
        return MdlPersonel::puRprtFileSelect_lng(path, MdlPersonel::puPrsRaporKlasoru_str(), kind,
                                                 MdlQuxorOrtakRapor::gSonSecileniDirektAc_bln(), owner);
    };
    env.errorBox = [owner](const QString &text) {
        const qx::Messages say(owner ? owner->objectName() : QStringLiteral("MdlPrsRapor"), QStringLiteral("Personel"));
        (void)say.say(text, qx::IconCritical);
    };
    env.engine = [owner](const RaporIsi &job, int mode, const QString &pdfPath) {
        MotorSonuc s;
        const long rc = MdlFastReport::FRP_Init(job.templatePath, job.outline);
        // A load code of -1 goes back without a text. For another nonzero code the engine's last
        // error is taken before FRP_NewReport is called; if that is empty, code 5 gives "Rapor
        // şablonu yüklenemedi (5)."
        if (rc != 0) {
            s.load = int(rc);
            if (rc != -1) {
                s.loadError = MdlFastReport::FRP_LastError();
                if (s.loadError.isEmpty())
                    s.loadError = QStringLiteral("Rapor şablonu yüklenemedi (%1).").arg(rc);
                MdlFastReport::FRP_NewReport();
            }
            return s;
        }
        MdlFastReport::FRP_SetADO(job.component, job.database);
        for (const auto &q : job.queries)
            MdlFastReport::FRP_SetADOQuery(q.first, q.second);
        for (const auto &v : job.variables)
            MdlFastReport::FRP_SetVariable(v.first, v.second);
        switch (mode) {
        case 0: {
            FrmWQOnIzle form(owner);
            // The engine holds the address of a local form, so it is set back to null before the
            // form is destroyed at the end of this block.
            MdlFastReport::FRP_SetPreviewForm(&form);
            (void)MdlFastReport::FRP_ShowReport(0);
            MdlFastReport::FRP_SetPreviewForm(nullptr);
            break;
        }
        case 1:
            // The driver answers true when the print did not succeed.
            s.result = MdlFastReport::FRP_Print(0) ? -1 : 0;
            break;
        // A mode other than 0 and 1 exports, so `pdfPath` matters in this branch alone.
        default:
            s.result = MdlFastReport::FRP_ExportPDF(pdfPath) ? -1 : 0;
            break;
        }
        return s;
    };
    return env;
}

RaporIstek prsRaporIstek(int mode, const QString &templatePath, const QString &codes, quxor::MessageHistory *history,
                         const QString &pdfPath)
{
    RaporIstek r;
    r.cn = mdlQuxorDB::puCn_ado(1);
    r.firm = MdlQuxorGenel::firmValues().get();
    r.mode = mode;
    r.templatePath = templatePath;
    r.codes = codes;
    r.history = history;
    r.pdfPath = pdfPath;
    const MdlQuxorGenel::MinMaxDateRecord &d = MdlQuxorGenel::MinMaxDate();
    r.year = mdlQuxorDB::puYil_int();
    r.month = d.month;
    r.minDate = d.minDate;
    r.maxDate = d.maxDate;
    return r;
}

int FRP_Calistir(const RaporUye &member, int mode, const QString &templatePath, const QString &codes,
                 quxor::MessageHistory *history, const QString &pdfPath, QWidget *owner)
{
    // The firm values live as long as the run: the request holds a pointer.
    const auto firm = MdlQuxorGenel::firmValues();
    RaporIstek r = prsRaporIstek(mode, templatePath, codes, history, pdfPath);
    r.firm = firm.get();
    return prsRaporCalistir(member, r, prsRaporOrtam(owner));
}

int FRP_Pusula(int mode, const QString &templatePath, const QString &codes, quxor::MessageHistory *history,
               const QString &pdfPath, QWidget *owner)
{
    return FRP_Calistir(FRP_PusulaUye(), mode, templatePath, codes, history, pdfPath, owner);
}

// Pasting pairs a form with its member: PRS_FORM(FRP_IAB) defines FRP_IAB, which runs
// FRP_IABUye(). A form added to the list needs a member function with that ending and a
// declaration with these same arguments.
#define PRS_FORM(name)                                                                                                     \
    int name(int mode, const QString &templatePath, const QString &codes, quxor::MessageHistory *history, const QString &pdfPath, \
             QWidget *owner)                                                                                                   \
    {                                                                                                                          \
        return FRP_Calistir(name##Uye(), mode, templatePath, codes, history, pdfPath, owner);                                 \
    }
PRS_FORM(FRP_IAB)
PRS_FORM(FRP_IGB)
PRS_FORM(FRP_ClsmBelge)
PRS_FORM(FRP_Ibraname)
PRS_FORM(FRP_Istifa)
#undef PRS_FORM

int FRP_EGBF(int mode, const QString &templatePath, quxor::MessageHistory *history, const QString &pdfPath, QWidget *owner)
{
    return FRP_Calistir(FRP_EGBFUye(), mode, templatePath, QString(), history, pdfPath, owner);
}

int FRP_APHB(int mode, const QString &templatePath, quxor::MessageHistory *history, const QString &pdfPath, QWidget *owner)
{
    return FRP_Calistir(FRP_APHBUye(), mode, templatePath, QString(), history, pdfPath, owner);
}

// A failed load or a quit returns before the two results are written. A plain cancel does write
// them from the window, so a caller has to go by the return value and not by their content.
bool prPrsSelectYkn_bln(QWidget *owner, int relativeKind, const QString &code, const QString &caption, int &relative,
                        qint64 &relativeRowId)
{
    FrmPrsRaporTool w(owner);
    w.formType = 2;
    w.PrsKodu = code;
    w.Yakin_SecimTip = relativeKind;
    w.SBarCaption = caption;
    if (!w.load())
        return false;
    (void)w.runModal();
    if (MdlCtlForm::puQuit_bln())
        return false;
    relative = w.PrsYakin;
    relativeRowId = w.PrsYakin_RowID;
    return w.Tamama_Basildi;
}

// Returns 1 when the user backs out of a choice and 2 when no template is found; otherwise the
// result is the frame's. The template is asked for first, so nobody picks an employee for a paper
// that has no template.
int FRP_Vizite(int kind, const QString &, QWidget *owner)
{
    RaporOrtam env = prsRaporOrtam(owner);
    QString path;
    const long chosen = env.chooseTemplate(path, QStringLiteral("Vizite"));
    if (chosen == 1)
        return 1;
    if (chosen != 0) {
        env.errorBox(QStringLiteral("Rapor Dosyası Bulunamadı!"));
        return 2;
    }
    const QString caption = kind == 403   ? QStringLiteral("Vizite Kağıdı (Personel)")
                            : kind == 404 ? QStringLiteral("Vizite Kağıdı (Eş-Çocuk)")
                                          : QStringLiteral("Vizite Kağıdı (Anne-Baba-Eş-Çocuk)");
    MdlPersonel::PrsSelection ask;
    ask.statusText = caption;
    ask.withDate = true;
    // Relatives belong to one employee, so 404 and 405 take a single pick. The join below then
    // yields that one code unchanged, as the relative chooser needs it.
    ask.multiSelect = kind == 403;
    if (!MdlPersonel::puPrsSelect_bln(owner, ask) || ask.codes.isEmpty())
        return 1;
    QString codes = ask.codes.join(QStringLiteral(", "));  // the multiple choice comes quoted
    qint64 relativeRowId = 0;
    if (kind != 403) {
        int relative = 0;
        if (!prPrsSelectYkn_bln(owner, kind == 404 ? 0 : 1, codes, caption, relative, relativeRowId))
            return 1;
        // The single code is put into list form only now, after the relative chooser has used it
        // as it stands.
        codes = prsKodlar_str({codes});
    }
    const QDate date = qx::dateOfDayNumber(ask.date);
    RaporUye m;
    m.kind = QStringLiteral("Vizite");
    m.loadMissing.clear();  // a missing template at load ends without a word
    m.prepare = [kind, relativeRowId, date](const RaporIstek &r, RaporIsi &job, QString *error) {
        return FRP_Vizite_hazirla(r, kind, relativeRowId, date, job, error);
    };
    env.chooseTemplate = [path](QString &p, const QString &) {
        p = path;
        return 0L;
    };
    const auto firm = MdlQuxorGenel::firmValues();
    // Mode 1 takes the engine's print branch, so there is no preview and no PDF path.
    RaporIstek r = prsRaporIstek(1, QString(), codes, nullptr, QString());
    r.firm = firm.get();
    return prsRaporCalistir(m, r, env);
}

}  // namespace MdlPrsRapor
