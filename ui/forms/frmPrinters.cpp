#include "ui/forms/frmPrinters.h"

#include "common/helpers/mdlTracing.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

frmPrinters::PrinterSource &printerSource()
{
    static frmPrinters::PrinterSource s;
    return s;
}

const char *kPrnTag = "Tag";

// Pages as a stack of sheets: collated 1 2 3 / 1 2 3, uncollated 1 1 / 2 2 / 3 3.
QPixmap collatePicture(int kind)
{
    QPixmap pm(96, 44);
    pm.fill(Qt::white);
    if (kind == 2)
        return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(9);
    p.setFont(f);
    auto sheet = [&p](int x, int y, const QString &n) {
        p.setPen(QColor(90, 90, 90));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(x, y, 16, 22);
        p.drawText(QRect(x, y + 10, 16, 12), Qt::AlignCenter, n);
    };
    const QStringList order = kind == 1 ? QStringList{"1", "2", "3"} : QStringList{"1", "1", "2"};
    for (int stack = 0; stack < 2; ++stack)
        for (int i = 0; i < 3; ++i) {
            const QString n = kind == 1 ? order[i] : QString::number(stack == 0 ? 1 + i / 2 : 2 + (i + 1) / 2);
            sheet(6 + stack * 46 + i * 8, 4 + i * 6, n);
        }
    return pm;
}

QIcon printerIcon()
{
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(4, 1, 10, 6);
    p.setBrush(QColor(120, 130, 150));
    p.drawRoundedRect(1, 6, 16, 7, 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(4, 11, 10, 6);
    return QIcon(pm);
}

}  // namespace

void frmPrinters::setPrinterSource(PrinterSource source) { printerSource() = std::move(source); }

QList<frmPrinters::PrinterEntry> frmPrinters::systemPrinters()
{
    QList<PrinterEntry> out;
    const QString def = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        PrinterEntry e;
        e.name = info.printerName();
        e.isDefault = e.name == def;
        for (const QPageSize &ps : info.supportedPageSizes())
            e.papers.append({ps.windowsId(), ps.name().left(64)});
        out.append(e);
    }
    return out;
}

frmPrinters::frmPrinters(QWidget *parent) : QDialog(parent)
{
    QX_TRACE("frmPrinters", "Form_Load");
    setObjectName(QStringLiteral("frmPrinters"));
    setWindowTitle(QStringLiteral("Yazdır"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *root = new QVBoxLayout(this);
    root->setSizeConstraint(QLayout::SetFixedSize);

    GroupPrinters = new QGroupBox(QStringLiteral("Yazıcı"), this);
    GroupPrinters->setObjectName(QStringLiteral("GroupPrinters"));
    auto *gp = new QGridLayout(GroupPrinters);
    gp->addWidget(addLabel(GroupPrinters, QStringLiteral("GroupPrinters"), QStringLiteral("Adı")), 0, 0);
    cmbPrinter = new QComboBox(GroupPrinters);
    cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
    cmbPrinter->setMinimumWidth(300);
    cmbPrinter->setIconSize(QSize(18, 18));
    tagControl(cmbPrinter, QStringLiteral("GroupPrinters"));
    gp->addWidget(cmbPrinter, 0, 1);
    cmdOutfile = new QToolButton(GroupPrinters);
    cmdOutfile->setObjectName(QStringLiteral("cmdOutfile"));
    cmdOutfile->setText(QStringLiteral("Dosyaya yazdır"));
    cmdOutfile->setCheckable(true);
    cmdOutfile->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdOutfile->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tagControl(cmdOutfile, QStringLiteral("GroupPrinters"));
    gp->addWidget(cmdOutfile, 0, 2);
    root->addWidget(GroupPrinters);

    auto *middle = new QHBoxLayout;
    GroupPage = new QGroupBox(QStringLiteral("Sayfa Aralığı"), this);
    GroupPage->setObjectName(QStringLiteral("GroupPage"));
    auto *pg = new QGridLayout(GroupPage);
    auto *pages = new QButtonGroup(this);
    const QString captions[3] = {QStringLiteral("&Tümü"), QStringLiteral("&Geçerli Sayfa"),
                                 QStringLiteral("&Sayfalar")};
    for (int i = 0; i < 3; ++i) {
        radioPage[i] = new QRadioButton(captions[i], GroupPage);
        radioPage[i]->setObjectName(QStringLiteral("radioPage%1").arg(i));
        tagControl(radioPage[i], QStringLiteral("GroupPage"));
        pages->addButton(radioPage[i], i);
        pg->addWidget(radioPage[i], i, 0);
    }
    radioPage[0]->setChecked(true);
    txtPage = new QLineEdit(GroupPage);
    txtPage->setObjectName(QStringLiteral("txtPage"));
    tagControl(txtPage, QStringLiteral("GroupPage"));
    pg->addWidget(txtPage, 2, 1);
    auto *hint = addLabel(GroupPage, QStringLiteral("GroupPage"),
                          QStringLiteral("Sayfa numaralarını ve/veya sayfa aralıklarını\n"
                                         "virgülle ayırarak girin. Örnek: 1,3,5-12"));
    pg->addWidget(hint, 3, 0, 1, 2);
    middle->addWidget(GroupPage, 1);

    GroupCopy = new QGroupBox(QStringLiteral("Kopya"), this);
    GroupCopy->setObjectName(QStringLiteral("GroupCopy"));
    auto *cg = new QGridLayout(GroupCopy);
    cg->addWidget(addLabel(GroupCopy, QStringLiteral("GroupCopy"), QStringLiteral("Sayısı")), 0, 0);
    txtCopy = new QLineEdit(QStringLiteral("1"), GroupCopy);
    txtCopy->setObjectName(QStringLiteral("txtCopy"));
    txtCopy->setMaximumWidth(60);
    tagControl(txtCopy, QStringLiteral("GroupCopy"));
    cg->addWidget(txtCopy, 0, 1);
    auto *ud = new QVBoxLayout;
    ud->setSpacing(0);
    UpDownCopyUp = new QToolButton(GroupCopy);
    UpDownCopyUp->setObjectName(QStringLiteral("UpDownCopyUp"));
    UpDownCopyUp->setArrowType(Qt::UpArrow);
    UpDownCopyUp->setFixedSize(18, 12);
    UpDownCopyDown = new QToolButton(GroupCopy);
    UpDownCopyDown->setObjectName(QStringLiteral("UpDownCopyDown"));
    UpDownCopyDown->setArrowType(Qt::DownArrow);
    UpDownCopyDown->setFixedSize(18, 12);
    tagControl(UpDownCopyUp, QStringLiteral("GroupCopy"));
    tagControl(UpDownCopyDown, QStringLiteral("GroupCopy"));
    ud->addWidget(UpDownCopyUp);
    ud->addWidget(UpDownCopyDown);
    cg->addLayout(ud, 0, 2);
    chkCollate = new QCheckBox(QStringLiteral("Harmanla"), GroupCopy);
    chkCollate->setObjectName(QStringLiteral("chkCollate"));
    chkCollate->setTristate(true);
    tagControl(chkCollate, QStringLiteral("GroupCopy"));
    cg->addWidget(chkCollate, 1, 0, 1, 3);
    for (int i = 0; i < 3; ++i) {
        lblCopy[i] = new QLabel(GroupCopy);
        lblCopy[i]->setObjectName(QStringLiteral("lblCopy%1").arg(i));
        lblCopy[i]->setPixmap(collatePicture(i));
        cg->addWidget(lblCopy[i], 2, 0, 1, 3, Qt::AlignCenter);
    }
    middle->addWidget(GroupCopy);
    root->addLayout(middle);

    auto *bottom = new QHBoxLayout;
    GroupPrintmode = new QGroupBox(QStringLiteral("Baskı modu"), this);
    GroupPrintmode->setObjectName(QStringLiteral("GroupPrintmode"));
    auto *mg = new QGridLayout(GroupPrintmode);
    cmbPrintmode = new QComboBox(GroupPrintmode);
    cmbPrintmode->setObjectName(QStringLiteral("cmbPrintmode"));
    cmbPrintmode->addItems({QStringLiteral("Öndeğer"), QStringLiteral("Büyük sayfaları böl"),
                            QStringLiteral("Küçük sayfaları birleştir"), QStringLiteral("Boyut")});
    tagControl(cmbPrintmode, QStringLiteral("GroupPrintmode"));
    mg->addWidget(cmbPrintmode, 0, 0, 1, 2);
    mg->addWidget(addLabel(GroupPrintmode, QStringLiteral("GroupPrintmode"), QStringLiteral("Kağıt boyutu")), 1, 0);
    cmbPrintmode2 = new QComboBox(GroupPrintmode);
    cmbPrintmode2->setObjectName(QStringLiteral("cmbPrintmode2"));
    cmbPrintmode2->setMinimumWidth(150);
    tagControl(cmbPrintmode2, QStringLiteral("GroupPrintmode"));
    mg->addWidget(cmbPrintmode2, 1, 1);
    bottom->addWidget(GroupPrintmode, 1);

    GroupOther = new QGroupBox(QStringLiteral("Diğer"), this);
    GroupOther->setObjectName(QStringLiteral("GroupOther"));
    auto *og = new QGridLayout(GroupOther);
    og->addWidget(addLabel(GroupOther, QStringLiteral("GroupOther"), QStringLiteral("Yazdır")), 0, 0);
    cmbOtherSingleDouble = new QComboBox(GroupOther);
    cmbOtherSingleDouble->setObjectName(QStringLiteral("cmbOtherSingleDouble"));
    cmbOtherSingleDouble->addItems(
        {QStringLiteral("Tüm sayfalar"), QStringLiteral("Tek sayfalar"), QStringLiteral("Çift sayfalar")});
    og->addWidget(cmbOtherSingleDouble, 0, 1);
    og->addWidget(addLabel(GroupOther, QStringLiteral("GroupOther"), QStringLiteral("Sıralama")), 1, 0);
    cmbOtherOrder = new QComboBox(GroupOther);
    cmbOtherOrder->setObjectName(QStringLiteral("cmbOtherOrder"));
    cmbOtherOrder->addItems({QStringLiteral("Doğrudan (1-9)"), QStringLiteral("Ters (9-1)")});
    og->addWidget(cmbOtherOrder, 1, 1);
    og->addWidget(addLabel(GroupOther, QStringLiteral("GroupOther"), QStringLiteral("Çift yön")), 2, 0);
    cmbOtherDublex = new QComboBox(GroupOther);
    cmbOtherDublex->setObjectName(QStringLiteral("cmbOtherDublex"));
    cmbOtherDublex->addItems(
        {QStringLiteral("Öndeğer"), QStringLiteral("Yatay"), QStringLiteral("Dikey"), QStringLiteral("Basit")});
    og->addWidget(cmbOtherDublex, 2, 1);
    for (QWidget *w : {static_cast<QWidget *>(cmbOtherSingleDouble), static_cast<QWidget *>(cmbOtherOrder),
                       static_cast<QWidget *>(cmbOtherDublex)})
        tagControl(w, QStringLiteral("GroupOther"));
    bottom->addWidget(GroupOther);
    root->addLayout(bottom);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOk = new QPushButton(QStringLiteral("TAMAM"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, [this] { finish(true); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { finish(false); });
    connect(cmbPrinter, &QComboBox::currentIndexChanged, this, [this] { fillPapers(); });
    connect(cmbPrintmode, &QComboBox::currentIndexChanged, this, [this] { onPrintMode(); });
    connect(cmbPrintmode2, &QComboBox::currentIndexChanged, this, [this] { updateOk(); });
    connect(txtCopy, &QLineEdit::textChanged, this, [this] { onCopiesChanged(); });
    connect(UpDownCopyUp, &QToolButton::clicked, this, [this] {
        txtCopy->setText(QString::number(copiesValue() + 1));
    });
    connect(UpDownCopyDown, &QToolButton::clicked, this, [this] {
        txtCopy->setText(QString::number(qMax(1, copiesValue() - 1)));
    });
    connect(chkCollate, &QCheckBox::stateChanged, this, [this] { showCollatePicture(); });
    connect(txtPage, &QLineEdit::textEdited, this, [this] { radioPage[2]->setChecked(true); });
    radioPage[2]->installEventFilter(this);

    printers_ = printerSource() ? printerSource()() : systemPrinters();
    fillPrinters();
    cmbPrintmode->setCurrentIndex(0);
    onPrintMode();
    onCopiesChanged();
}

bool frmPrinters::eventFilter(QObject *o, QEvent *e)
{
    // Choosing "Sayfalar" goes on into the page text.
    if (o == radioPage[2] && e->type() == QEvent::FocusIn && txtPage->isEnabled())
        txtPage->setFocus();
    return QDialog::eventFilter(o, e);
}

QLabel *frmPrinters::addLabel(QWidget *parent, const QString &group, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QStringLiteral("lbl_%1_%2").arg(group).arg(labels_.size()));
    tagControl(l, group);
    labels_.append(l);
    return l;
}

void frmPrinters::tagControl(QWidget *w, const QString &group)
{
    // Each control names its group, so a switched-off group takes its controls along.
    QString caption;
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        caption = b->text();
    else if (auto *l = qobject_cast<QLabel *>(w))
        caption = l->text();
    w->setProperty(kPrnTag, QStringLiteral("container='%1' caption='%2'").arg(group, caption));
}

bool frmPrinters::isMarkup(const QString &text)
{
    return text.contains(QLatin1String("<TextBlock")) || text.contains(QLatin1String("<Border"));
}

QString frmPrinters::tagSplit(const QString &tag, int kind)
{
    const QString name = kind == 0 ? QStringLiteral("container") : QStringLiteral("caption");
    const QRegularExpression re(name + QStringLiteral("='([^']*)'"));
    const QRegularExpressionMatch m = re.match(tag);
    return m.hasMatch() ? m.captured(1) : QString();
}

void frmPrinters::labelEnabled(QLabel *label, bool enabled)
{
    if (!label)
        return;
    label->setEnabled(enabled);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, enabled ? QColor(Qt::black) : QColor(0x76, 0x76, 0x76));
    label->setPalette(p);
}

void frmPrinters::disableGroup(QGroupBox *group)
{
    if (!group)
        return;
    group->setEnabled(false);
    const QString name = group->objectName();
    for (QWidget *w : findChildren<QWidget *>()) {
        if (tagSplit(w->property(kPrnTag).toString(), 0) != name)
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            labelEnabled(l, false);
        else
            w->setEnabled(false);
    }
}

void frmPrinters::fillPrinters()
{
    cmbPrinter->clear();
    const QIcon icon = printerIcon();
    int def = -1;
    for (const PrinterEntry &p : printers_) {
        cmbPrinter->addItem(icon, p.name, p.name);
        if (p.isDefault) {
            def = cmbPrinter->count() - 1;
            QFont f = cmbPrinter->font();
            f.setBold(true);
            cmbPrinter->setItemData(def, f, Qt::FontRole);
        }
    }
    if (def >= 0)
        cmbPrinter->setCurrentIndex(def);
    fillPapers();
}

void frmPrinters::fillPapers()
{
    const QString previous = cmbPrintmode2->currentIndex() >= 0 ? cmbPrintmode2->currentText()
                                                                 : QStringLiteral("Ön değer");
    QSignalBlocker block(cmbPrintmode2);
    cmbPrintmode2->clear();
    const int i = cmbPrinter->currentIndex();
    if (i >= 0 && i < printers_.size()) {
        cmbPrintmode2->addItem(QStringLiteral("Ön değer"), 0);
        for (const auto &paper : printers_[i].papers)
            cmbPrintmode2->addItem(paper.second, paper.first);
        const int again = cmbPrintmode2->findText(previous);
        cmbPrintmode2->setCurrentIndex(again >= 0 ? again : 0);
    }
    updateOk();
}

void frmPrinters::onPrintMode()
{
    if (cmbPrintmode->currentIndex() <= 0) {
        cmbPrintmode2->setEnabled(false);
        if (cmbPrintmode2->count() > 0)
            cmbPrintmode2->setCurrentIndex(0);
    } else {
        cmbPrintmode2->setEnabled(GroupPrintmode->isEnabled());
        const int a4 = cmbPrintmode2->findData(9);
        cmbPrintmode2->setCurrentIndex(a4 >= 0 ? a4 : qMin(1, cmbPrintmode2->count() - 1));
    }
    updateOk();
}

int frmPrinters::copiesValue() const { return txtCopy->text().toInt(); }

void frmPrinters::onCopiesChanged()
{
    if (updatingCopies_)
        return;
    // Only digits are taken.
    const QString digits = txtCopy->text().remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (digits != txtCopy->text()) {
        updatingCopies_ = true;
        txtCopy->setText(digits);
        updatingCopies_ = false;
    }
    const int n = copiesValue();
    if (collateAllowed_) {
        if (n <= 1)
            chkCollate->setCheckState(Qt::PartiallyChecked);
        else if (chkCollate->checkState() == Qt::PartiallyChecked)
            chkCollate->setCheckState(Qt::Checked);
        chkCollate->setEnabled(n > 1 && GroupCopy->isEnabled());
    }
    showCollatePicture();
    updateOk();
}

void frmPrinters::showCollatePicture()
{
    const int shown = chkCollate->checkState() == Qt::Unchecked ? 0
                    : chkCollate->checkState() == Qt::Checked   ? 1
                                                                : 2;
    for (int i = 0; i < 3; ++i)
        lblCopy[i]->setVisible(i == shown);
}

void frmPrinters::setCollateEnabled(bool enabled)
{
    collateAllowed_ = enabled;
    if (!enabled) {
        chkCollate->setCheckState(Qt::Unchecked);
        chkCollate->setEnabled(false);
    }
    showCollatePicture();
}

void frmPrinters::updateOk()
{
    cmdOk->setEnabled(copiesValue() > 0 && cmbPrintmode2->currentIndex() >= 0);
}

void frmPrinters::setPrinterName(const QString &name)
{
    const int i = cmbPrinter->findData(name);
    if (i >= 0)
        cmbPrinter->setCurrentIndex(i);
}

QString frmPrinters::chosenPrinter() const { return cmbPrinter->currentData().toString(); }
int frmPrinters::chosenPaper() const { return cmbPrintmode2->currentData().toInt(); }
QString frmPrinters::pageText() const { return txtPage->text(); }
int frmPrinters::pageOption() const
{
    for (int i = 0; i < 3; ++i)
        if (radioPage[i]->isChecked())
            return i;
    return 0;
}
Qt::CheckState frmPrinters::collateState() const { return chkCollate->checkState(); }
int frmPrinters::printModeIndex() const { return cmbPrintmode->currentIndex(); }
int frmPrinters::pageSetIndex() const { return cmbOtherSingleDouble->currentIndex(); }
int frmPrinters::orderIndex() const { return cmbOtherOrder->currentIndex(); }
int frmPrinters::duplexIndex() const { return cmbOtherDublex->currentIndex(); }
bool frmPrinters::outFile() const { return cmdOutfile->isChecked(); }

void frmPrinters::finish(bool ok)
{
    isOk_ = ok;
    if (ok)
        accept();
    else
        reject();
}

#include "moc_frmPrinters.cpp"
