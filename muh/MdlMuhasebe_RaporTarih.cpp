/*
 * Asks for a date range in a small modal box. RaporTarih turns the caller's two values into dates,
 * shows the box through exec or an installed runner, and writes the dates back after a
 * confirmation. Both output values then hold a QDate, even where the caller passed text.
 */
#include "muh/MdlMuhasebe_RaporTarih.h"

#include "common/helpers/mdlMainLibrary.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include "ui/forms/CtlDateBox.h"
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <functional>

namespace MdlMuhasebe {

namespace {

// Built on first use and empty until a runner is set; an empty one means the box is really shown.
std::function<bool(FrmRaporTarih &)> &runner()
{
    static std::function<bool(FrmRaporTarih &)> r;
    return r;
}

// A QDate passes through unchanged. Anything else is parsed, and what cannot be read as a date
// becomes today.
QDate toDate(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    const QDate d = mdlMainLibrary::gf_dat_toDate(v);
    return d.isValid() ? d : QDate::currentDate();
}

}  // namespace

void setRaporTarihRunner(std::function<bool(FrmRaporTarih &)> r) { runner() = std::move(r); }

FrmRaporTarih::FrmRaporTarih(const QDate &ilk, const QDate &son, const QString &caption, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    auto *form = new QFormLayout;
    // The tuples carry the addresses of the members, so one loop body creates both fields. The
    // label doubles as the object name, by which a field can be found from outside.
    for (auto [edit, label, value] : {std::tuple{&ilk_, "İlk Tarih", ilk}, std::tuple{&son_, "Son Tarih", son}}) {
        *edit = new CtlDateBox(value, this);
        (*edit)->setObjectName(QString::fromUtf8(label));
        form->addRow(QString::fromUtf8(label), *edit);
    }
    // Has to follow the loop, as son_ is null until then.
    son_->installEventFilter(this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(buttons);
    // The size is fixed before the move because centring uses rect(). On a 1920x1080 area a
    // 275x120 box goes to 959-137=822 and 539-59=480.
    resize(275, sizeHint().height());
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

bool FrmRaporTarih::eventFilter(QObject *o, QEvent *e)
{
    if (o == son_ && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Returning true consumes the key, so the dialog does not handle the same Enter again.
            // Enter in the first field takes the base class path.
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool RaporTarih(QVariant &ilkTarih, QVariant &sonTarih, const QString &caption, QWidget *parent)
{
    FrmRaporTarih box(toDate(ilkTarih), toDate(sonTarih), caption, parent);
    const bool ok = runner() ? runner()(box) : box.exec() == QDialog::Accepted;
    if (!ok)
        return false;
    ilkTarih = box.ilkTarih()->date();
    sonTarih = box.sonTarih()->date();
    return true;
}

}  // namespace MdlMuhasebe

#include "moc_MdlMuhasebe_RaporTarih.cpp"
