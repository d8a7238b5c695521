/*
 * Edits the six page texts of a user report in six boxes, beside a list of variables that a
 * double-click puts into the box last used. The constructor fills the boxes from the owner's
 * QxrPageTexts; confirm() writes them back and calls the owner's callback, while cancelling leaves
 * the owner as it was. kBoxes ties each box to its array and position, so reading and writing
 * follow one table. puApplyPageTexts separately hands such texts and the variables' values to a
 * grid print.
 */
#include "reports/FrmQxrPrevAyar.h"

#include "reports/MdlGridToFrp.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QChar kYen(0x00A5);

struct BoxSpec
{
    const char *name;
    const char *label;
    bool header;
    int position;
};

// In the dialog's order: left, centre, right header, then the footers.
const BoxSpec kBoxes[6] = {
    {"TxtSolBas", "Sol Başlık", true, 2},    {"TxtOrtaBas", "Orta Başlık", true, 1},
    {"TxtSagBas", "Sağ Başlık", true, 3},    {"TxtSolBitis", "Sol Bitiş", false, 2},
    {"TxtOrtaBitis", "Orta Bitiş", false, 1}, {"TxtSagBitis", "Sağ Bitiş", false, 3},
};

}  // namespace

QStringList FrmQxrPrevAyar::variables(Library library)
{
    const QStringList common = {QStringLiteral("Aktif Yıl"), QStringLiteral("İşveren Adı"),
                                QStringLiteral("İşveren Soyadı"), QStringLiteral("Vergi Daire Adı"),
                                QStringLiteral("Vergi Sicil No")};
    // Both ledger libraries offer the five common names; payroll puts seven of its own in front,
    // twelve in all.
    if (library != Payroll)
        return common;
    return QStringList{QStringLiteral("Aktif Ay"),   QStringLiteral("İşveren SSK No"), QStringLiteral("İşveren Adres"),
                       QStringLiteral("Mersis No"),  QStringLiteral("Tic.Scl.No"),     QStringLiteral("WebAdres"),
                       QStringLiteral("SubeAdres")} +
           common;
}

// The owner is kept as a bare pointer and read at once, so it must not be null and must outlive
// the dialog.
FrmQxrPrevAyar::FrmQxrPrevAyar(QxrPageTexts *owner, Library library, QWidget *parent)
    : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("FrmQxrPrevAyar"));
    setWindowTitle(QStringLiteral("Ön İzleme Ayarla"));
    auto *top = new QHBoxLayout(this);
    auto *grid = new QGridLayout;
    top->addLayout(grid, 3);
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(QString::fromUtf8(kBoxes[i].label), this);
        auto *box = new QPlainTextEdit(this);
        box->setObjectName(QString::fromUtf8(kBoxes[i].name));
        box->setTabChangesFocus(true);
        box->setFixedHeight(70);
        box->installEventFilter(this);
        label->setBuddy(box);
        // Each box sits under its label, three pairs to a row: i = 4 gives label row 2, box row 3
        // and column 1, the centre footer.
        const int row = (i / 3) * 2, column = i % 3;
        grid->addWidget(label, row, column);
        grid->addWidget(box, row + 1, column);
        boxes_[i] = box;
        const QString stored = kBoxes[i].header ? owner_->PrevHeader[kBoxes[i].position]
                                                : owner_->PrevFooter[kBoxes[i].position];
        box->setPlainText(QString(stored).replace(kYen, QLatin1Char('#')));
    }
    // insertVariable uses target_ without a check, so one box is chosen before any of them has had
    // the focus.
    target_ = boxes_[0];

    auto *side = new QVBoxLayout;
    top->addLayout(side, 1);
    side->addWidget(new QLabel(QStringLiteral("Değişkenler"), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("LstDegisken"));
    list_->addItems(variables(library));
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *it) { insertVariable(it->text()); });
    side->addWidget(list_, 1);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("CmdTamam"));
    auto *cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("CmdVazgec"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &FrmQxrPrevAyar::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    side->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(640, 240)));
}

QPlainTextEdit *FrmQxrPrevAyar::box(const QString &name) const
{
    for (QPlainTextEdit *b : boxes_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

bool FrmQxrPrevAyar::eventFilter(QObject *o, QEvent *e)
{
    // The box that loses the focus is remembered, because a double-click in the list has already
    // taken the focus away when the variable is inserted.
    if (e->type() == QEvent::FocusOut)
        for (QPlainTextEdit *b : boxes_)
            if (b == o)
                target_ = b;
    return QDialog::eventFilter(o, e);
}

void FrmQxrPrevAyar::insertVariable(const QString &name)
{
    target_->textCursor().insertText(QLatin1Char('#') + name + QLatin1Char('#'));
    target_->setFocus();
}

void FrmQxrPrevAyar::confirm()
{
    for (int i = 0; i < 6; ++i) {
        // The constructor's exchange the other way round. It works on single characters, so a #
        // typed as plain text is stored as ¥ too.
        const QString text = boxes_[i]->toPlainText().replace(QLatin1Char('#'), kYen);
        (kBoxes[i].header ? owner_->PrevHeader : owner_->PrevFooter)[kBoxes[i].position] = text;
    }
    // The callback is optional and runs after all six texts are stored, so that it sees the new
    // ones.
    if (owner_->TextIsle_Uygula)
        owner_->TextIsle_Uygula();
    accept();
}

void puApplyPageTexts(const QxrPageTexts &texts, MdlGridToFrp::GridPrintSource &source,
                      const QMap<QString, QString> &values)
{
    // Printed texts are [0] left, [1] centre, [2] right; stored positions 2, 1, 3.
    const int pos[3] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
        // The texts go over with their ¥ marks still in them; the values are passed beside them
        // and not filled in here.
        source.headerTexts[i] = texts.PrevHeader[pos[i]];
        source.footerTexts[i] = texts.PrevFooter[pos[i]];
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        source.variables.insert(it.key(), it.value());
}

#include "moc_FrmQxrPrevAyar.cpp"
