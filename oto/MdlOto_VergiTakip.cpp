/*
 * Runs two modal flows on the month's taxes. The first has a tax code picked from a list, stores
 * the working month and opens the stages window on that code. The second builds an input box of
 * two months, a tax type and two check boxes, ties its OK button to a rule, tests the rule again
 * on the results, asks for a Yes and then copies over the connection that read the tax types. A
 * cancelled or failed step returns early, so the copy runs only after both the rule and the
 * question have passed.
 */
#include "oto/MdlOto_VergiTakip.h"

#include "oto/FrmOtoVrgIslem.h"
#include "oto/MdlOto_Kayit.h"
#include "oto/MdlOto_Pencere.h"
#include "oto/core/OtoTakvim.h"
#include "oto/core/OtoVergiTakip.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace OtoPencere {

void OTO_VergiTakip()
{
    // The list starts at the working month; a value below 1 counts as not set and today's month is
    // taken instead.
    int month = mdlQuxorDB::puAy_int() >= 1 ? mdlQuxorDB::puAy_int() : QDate::currentDate().month();
    const QString code = OTO_Listeler(2, true, 5000410, QString(), month);
    if (code.isEmpty() || MdlCtlForm::puQuit_bln())
        return;
    // Reached only with a code picked, so a cancelled list returns before the working month is
    // written here.
    mdlQuxorDB::puAySet(month);
    FrmOtoVrgIslem w(QApplication::activeWindow());
    w.setVergiKod(code);
    if (!w.load())
        return;
    (void)w.runModal();
}

void OTO_VergiTutarKopyala()
{
    const QString title = QStringLiteral("Vergi Tutarı Kopyalama");
    const qx::DbConnectionPtr cn = OtoKayit::vergiDosyasi(title);
    if (!cn)
        return;
    const ServiceDb::Rows taxes =
        ServiceDb::query(cn, QStringLiteral("SELECT Kodu, [Adı] FROM [Vergi_Turleri] ORDER BY Kodu"));
    // A failed read is told apart from an empty table: the failure stops here, while no rows just
    // leave the tax list empty.
    if (!taxes.ok) {
        qx::showMessage(QStringLiteral("Vergi türleri okunamadı: ") + taxes.error, title, qx::MsgOk, qx::IconCritical);
        return;
    }
    // Parallel lists: the same index in codes and names is the same tax, which the question's text
    // relies on further down.
    QVariantList codes, names, monthValues, monthNames;
    for (const QVariantList &r : taxes.rows) {
        codes << r.value(0);
        names << r.value(0).toString() + QStringLiteral(" - ") + r.value(1).toString();
    }
    for (int m = 1; m <= 12; ++m) {
        // The value kept is the month number and the label sits one index lower, so month 3 shows
        // the label at index 2.
        monthValues << m;
        monthNames << MdlOto::ayAlanlari().value(m - 1);
    }
    const MdlOto::KopyaAylari preset = MdlOto::kopyaAylari(QDate::currentDate());
    using namespace MdlWQInputBox;
    InputXInit();
    InputXCaption(title);
    InputXCustomRequired(true);
    InputXElement(QStringLiteral("Kaynak Ay"), QStringLiteral("Ay1"), QVariantList{monthValues, monthNames}, 0, 1, QString(), 0,
                  true, true, preset.kaynak);
    InputXElement(QStringLiteral("Hedef Ay"), QStringLiteral("Ay2"), QVariantList{monthValues, monthNames}, 0, 1, QString(), 0,
                  true, true, preset.hedef);
    // The first code read is preset; with no tax types value(0) gives an empty value rather than
    // failing.
    InputXElement(QStringLiteral("Vergi"), QStringLiteral("Vergi"), QVariantList{codes, names}, 0, 1, QString(), 0, true, true,
                  codes.value(0));
    InputXElement(QStringLiteral("Yazıldı"), QStringLiteral("Yaz"), true, GridCodes::ColCheckBox, GridCodes::EditCheckBox);
    InputXElement(QStringLiteral("Verildi"), QStringLiteral("Ver"), true, GridCodes::ColCheckBox, GridCodes::EditCheckBox);
    // OK by the box's rule, on every change.
    if (FrmWQInputBox *box = form(); box && box->gridEX) {
        clsGridEX *g = box->gridEX;
        // The rule gets both ticks by pointer and may change them, so they are read into locals
        // first and compared with the grid afterwards. The key of the changed column goes along;
        // it is empty when the column is not found.
        const auto rule = [box, g](const QString &changed) {
            bool yaz = g->valueC(QStringLiteral("Yaz")).toBool(), ver = g->valueC(QStringLiteral("Ver")).toBool();
            const bool ok = MdlOto::kopyaOnay(g->valueC(QStringLiteral("Vergi")).toString(), g->valueC(QStringLiteral("Ay1")).toInt(),
                                              g->valueC(QStringLiteral("Ay2")).toInt(), &yaz, &ver, changed);
            // Written back only when different, so ticks that already agree with the rule cause no
            // further grid writes.
            if (g->valueC(QStringLiteral("Yaz")).toBool() != yaz)
                g->setValueC(QStringLiteral("Yaz"), yaz);
            if (g->valueC(QStringLiteral("Ver")).toBool() != ver)
                g->setValueC(QStringLiteral("Ver"), ver);
            if (box->cmdOK)
                box->cmdOK->setEnabled(ok);
        };
        // The rule is captured by value, so it outlives this block, and the box as context object
        // ends the connection when it is destroyed.
        QObject::connect(g, &clsGridEX::afterColUpdate, box, [g, rule](int col) {
            const GridColumn *c = g->gridObject() ? g->gridObject()->columns().item(col) : nullptr;
            rule(c ? c->key() : QString());
        });
    }
    QVariantList v;
    // Results are read by position, in the order the elements were added: source, target, tax,
    // then the two ticks. Fewer than five would make the reads below run past the end.
    if (!InputXResults(v) || v.size() < 5 || MdlCtlForm::puQuit_bln())
        return;
    const QString code = v.at(2).toString();
    const int source = v.at(0).toInt(), target = v.at(1).toInt();
    bool yaz = v.at(3).toBool(), ver = v.at(4).toBool();
    // Tested again on the returned values, because the rule above is connected only when the box
    // has a grid and runs only on column updates. The copy gets ver as this call leaves it.
    if (!MdlOto::kopyaOnay(code, source, target, &yaz, &ver)) {
        qx::showMessage(QStringLiteral("Bir vergi türü ve birbirinden farklı kaynak ve hedef aylar seçilmelidir."), title, qx::MsgOk,
                        qx::IconExclamation);
        return;
    }
    const int nameAt = int(codes.indexOf(code));
    qx::MessageRequest ask;
    // Everything after the first separator is the name, so "12 - A - B" gives "A - B". A code that
    // is not found has index -1 and gives an empty name. The month labels lose their first five
    // characters.
    ask.text = QStringLiteral("Vergi : ") + names.value(nameAt).toString().section(QStringLiteral(" - "), 1) +
               QStringLiteral("\r\nKaynak Ay : ") + monthNames.value(source - 1).toString().mid(5) +
               QStringLiteral("\r\nHedef Ay : ") + monthNames.value(target - 1).toString().mid(5) +
               QStringLiteral("\r\nOnaylıyor musunuz?");
    ask.title = title;
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconQuestion;
    ask.defaultButton = 1;
    if (qx::showMessage(ask) != qx::ResYes)
        return;
    MdlOto::KopyaSonucu result;
    QString error;
    bool done = false;
    {
        // The inner block ends the busy cursor before a message is shown.
        WindowKit::BusyCursor busy;
        done = MdlOto::OTO_VergiTutarKopyala(code, source, target, ver, QDate::currentDate(), &result, cn, &error);
    }
    if (!done) {
        qx::showMessage(error, title, qx::MsgOk, qx::IconCritical);
        return;
    }
    QString text = QStringLiteral("Vergi Tutarı Kopyalama İşlemi Tamamlandı.");
    // Collected or paid rows keep their amounts, which agree with their movements.
    if (result.atlanan > 0)
        text += QStringLiteral("\r\n%1 mükellefin tahsilatı veya ödemesi yapıldığı için hedef aydaki kaydı değiştirilmedi.")
                    .arg(result.atlanan);
    MdlWQForm::gMsgWaitBox(text, 2, true, title);
}

}  // namespace OtoPencere
