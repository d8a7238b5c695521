#include "ui/grid/FrmWQGridBul.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/ClsWQForm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/menus/cPopupMenu.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>

namespace {
const char *const kNotFound = "·BULUNAMADI·";
}

FrmWQGridBul::FrmWQGridBul(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmWQGridBul"));
    setProperty("HelpContextID", 1000310);
    setModal(true);
    CtlForm1 = new CtlForm(this);
    CtlForm1->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Arama Motoru")},
                              {QStringLiteral("ButtonMin"), false},
                              {QStringLiteral("ButtonMaxNorm"), false},
                              {QStringLiteral("ButtonClose"), true},
                              {QStringLiteral("ButtonMenu"), true},
                              {QStringLiteral("MinWidth"), 1500},
                              {QStringLiteral("MinHeight"), 1500},
                              {QStringLiteral("SBarVisible"), false},
                              {QStringLiteral("PressEscToFormClose"), true},
                              {QStringLiteral("MenuText"),
                               QStringLiteral("Bulanamayınca Silinsin,Bulanamayınca_Silinsin,,0,1,0,1,1,0,0,")}});
    content_ = new QWidget(this);
    auto *form = new QFormLayout(content_);
    form->setContentsMargins(6, 4, 6, 6);
    form->setLabelAlignment(Qt::AlignRight);
    aranan_ = new QLineEdit(content_);
    aranan_->setObjectName(QStringLiteral("Aranan"));
    yeri_ = new QComboBox(content_);
    yeri_->setObjectName(QStringLiteral("Arama Yeri"));
    tipi_ = new QComboBox(content_);
    tipi_->setObjectName(QStringLiteral("Arama Tipi"));
    tipi_->addItem(QStringLiteral("Başlayan"), QStringLiteral("BASLAYAN"));
    tipi_->addItem(QStringLiteral("İçeren"), QStringLiteral("ICEREN"));
    tipi_->addItem(QStringLiteral("Eşit"), QStringLiteral("ESIT"));
    form->addRow(QStringLiteral("Aranan :"), aranan_);
    form->addRow(QStringLiteral("Arama Yeri :"), yeri_);
    form->addRow(QStringLiteral("Arama Tipi :"), tipi_);
    aranan_->installEventFilter(this);
    connect(aranan_, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(yeri_, &QComboBox::currentIndexChanged, this, [this] { changed(); });
    connect(tipi_, &QComboBox::currentIndexChanged, this, [this] { changed(); });

    companion_ = new ClsWQForm(this);
    companion_->init(CtlForm1, QStringLiteral("Araçlar\\Arama"));
    CtlForm1->InitMenu();
    connect(CtlForm1, &CtlForm::Resize, this, &FrmWQGridBul::layoutContent);
    connect(CtlForm1, &CtlForm::CloseClick, this, &FrmWQGridBul::reject);
    connect(CtlForm1, &CtlForm::Init, this, [this] {
        ready_ = false;
        QTimer::singleShot(1000, this, [this] { ready_ = true; });
        aranan_->setFocus();
    });
    resize(284, 133);  // 4260 x 2000 twips
    layoutContent();
}

void FrmWQGridBul::layoutContent()
{
    content_->setGeometry(CtlForm1->FrameLeft(), CtlForm1->FrameTop(), CtlForm1->FrameWidth(), CtlForm1->FrameHeight());
}

bool FrmWQGridBul::silinsin() const
{
    cPopupMenu *m = CtlForm1->menu();
    return m && m->checked(QStringLiteral("Bulanamayınca_Silinsin"));
}

void FrmWQGridBul::reject()
{
    // Hidden; the tool launcher's modal call returns.
    hide();
    QCoreApplication::processEvents();
    QDialog::reject();
}

void FrmWQGridBul::registerTool()
{
    MdlWQForm::registerTool(QStringLiteral("Arama"), [](const MdlWQForm::ToolRequest &r) {
        auto *grid = qobject_cast<clsGridEX *>(r.grid);
        if (!grid)
            return;
        FrmWQGridBul dlg(grid->gridObject() ? grid->gridObject()->window() : nullptr);
        dlg.setCGridSource(grid);
        dlg.exec();
    });
}

void FrmWQGridBul::setCGridSource(clsGridEX *grid)
{
    source_ = grid;
    fillPlaces();
}

void FrmWQGridBul::fillPlaces()
{
    QX_TRACE("FrmWQGridBul", "ps_xxx_setAramaYeri");
    const QSignalBlocker block(yeri_);
    yeri_->clear();
    GridColumns *cols = source_ ? source_->columns() : nullptr;
    // The columns flagged for the search and every column the grid shows:
    // the lists flag few or none, and a search needs its places.
    for (const bool flagged : {true, false})  // the flagged columns first
        for (int i = 1; cols && i <= cols->count(); ++i)
            if (source_->colIsFind(i) == flagged && (flagged || cols->item(i)->visible())
                && !cols->item(i)->caption().trimmed().isEmpty())
                yeri_->addItem(cols->item(i)->caption().trimmed(), i);
    yeri_->setCurrentIndex(yeri_->count() > 0 ? 0 : -1);
    tipi_->setCurrentIndex(0);
}

bool FrmWQGridBul::eventFilter(QObject *o, QEvent *e)
{
    // Characters typed before the window is ready are dropped.
    if (o == aranan_ && e->type() == QEvent::KeyPress && !ready_ && !static_cast<QKeyEvent *>(e)->text().isEmpty()
        && static_cast<QKeyEvent *>(e)->text().at(0).isPrint())
        return true;
    return QDialog::eventFilter(o, e);
}

void FrmWQGridBul::changed()
{
    if (!ready_ || inChange_ || !source_)
        return;
    inChange_ = true;
    const QString text = aranan_->text().trimmed();
    const int place = yeri_->currentData().toInt();
    const QString type = tipi_->currentData().toString();
    if (place > 0 && !text.isEmpty()) {
        lastFound_ = find(text, place, type);
        if (!lastFound_ && silinsin()
            && (type == QLatin1String("BASLAYAN") || type == QLatin1String("ICEREN"))) {
            QString t = aranan_->text();
            t.chop(1);
            aranan_->setText(t);
        }
    }
    inChange_ = false;
}

bool FrmWQGridBul::find(const QString &text, int colIndex, const QString &type)
{
    QX_TRACE("FrmWQGridBul", "pf_bln_find");
    GridColumn *c = source_->columns() ? source_->columns()->item(colIndex) : nullptr;
    if (!c)
        return false;
    const int op = type == QLatin1String("BASLAYAN") ? 4 : (type == QLatin1String("ICEREN") ? 8 : 0);
    if (c->hasValueList()) {
        // The value of the first item whose text begins with (exact case) or
        // contains (any case) the text; the column stores values.
        QVariant value = QString::fromUtf8(kNotFound);
        for (const GridValueListItem &it : c->valueList().items()) {
            const bool hit = type == QLatin1String("BASLAYAN") ? it.text.startsWith(text)
                             : type == QLatin1String("ICEREN") ? qx::lowerTr(it.text).contains(qx::lowerTr(text))
                                                              : false;
            if (hit) {
                value = it.value;
                break;
            }
        }
        if (value.toString() == QString::fromUtf8(kNotFound))
            return false;
        return source_->find(c, 0, value);
    }
    if (source_->dataMode() == 1) {
        if (c->dataField().isEmpty())
            return false;
        const int t = source_->getColDataType(c);
        if (t == 2) {
            bool ok = false;
            text.toDouble(&ok);
            const QVariant n = ok ? QVariant(text.toDouble()) : gridParseNumber(text);
            if (!n.isValid()) {
                qx::MessageRequest m;
                m.text = QStringLiteral("Sayısal bir değer girmelisiniz...");
                m.icon = qx::IconCritical;
                m.source = QStringLiteral("FrmWQGridBul");
                qx::showMessage(m);
                return false;
            }
            return source_->find(c, 0, n);
        }
        if (t != 4)
            return false;
        return source_->find(c, op, text);
    }
    if (source_->dataMode() == 99)
        return source_->find(c, op, text);
    return false;
}

#include "moc_FrmWQGridBul.cpp"
