#include "quxor/FrmWQ_Hakkinda.h"

#include "common/formats/FormatsSettings.h"
#include "common/helpers/DialogSeams.h"
#include "quxor/core/ProgramState.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

class CreditsArea : public QWidget
{
public:
    CreditsArea(QWidget *parent, std::function<void(QWidget *)> painter) : QWidget(parent), painter_(std::move(painter)) {}

protected:
    void paintEvent(QPaintEvent *) override { painter_(this); }

private:
    std::function<void(QWidget *)> painter_;
};

QFont creditsFont()
{
    QFont f(QStringLiteral("Lucida Console"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(9);
    return f;
}

}  // namespace

QString FrmWQ_Hakkinda::webAddress()
{
    const QString v = qx::formats::settingValue(QStringLiteral("WebApi"), QStringLiteral("MakerSite")).trimmed();
    return v.isEmpty() ? QStringLiteral("https://www.quxor.com.tr") : v;
}

FrmWQ_Hakkinda::FrmWQ_Hakkinda(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmWQ_Hakkinda"));
    setWindowTitle(QStringLiteral("Hakkında"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(465, 300);
    setStyleSheet(QStringLiteral("FrmWQ_Hakkinda { border: 1px solid #8aa4c8; }"));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 14, 16, 12);
    auto *top = new QHBoxLayout;
    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("PictLogo"));
    logo_->setFixedSize(AboutBox::kCellW, AboutBox::kCellH);
    top->addWidget(logo_);
    auto *title = new QLabel(QStringLiteral("<span style='font-size:20pt; font-weight:bold; color:#1f3b63'>QUXOR</span><br>"
                                            "<span style='color:#555'>Muhasebe ve Mali Müşavirlik Programları</span>"),
                             this);
    title->setObjectName(QStringLiteral("Image1"));
    top->addWidget(title, 1);
    lay->addLayout(top);
    version_ = new QLabel(AboutBox::versionLine(), this);
    version_->setObjectName(QStringLiteral("LblSurum"));
    lay->addWidget(version_);

    credits_ = new CreditsArea(this, [this](QWidget *w) { paintCredits(w); });
    credits_->setObjectName(QStringLiteral("Picture1"));
    credits_->setFixedSize(433, 66);
    credits_->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(credits_, 0, Qt::AlignHCenter);

    web_ = new QLabel(QStringLiteral("<a href='site'>") + webAddress().toHtmlEscaped() + QStringLiteral("</a>"), this);
    web_->setObjectName(QStringLiteral("LblWeb"));
    web_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(web_, &QLabel::linkActivated, this, [](const QString &) {
        (void)qx::openWithDesktop(webAddress());  // best effort: a desktop that cannot shows nothing
    });
    lay->addWidget(web_);
    check_ = new QCheckBox(QStringLiteral("Hakkında formunu bir daha gösterme"), this);
    check_->setObjectName(QStringLiteral("Check1"));
    check_->installEventFilter(this);
    lay->addWidget(check_);
    for (QWidget *w : {static_cast<QWidget *>(version_), credits_, static_cast<QWidget *>(logo_),
                       static_cast<QWidget *>(title)})
        w->installEventFilter(this);

    // The credit lines are the box's own content.
    lines_ = {QStringLiteral("QUXOR Muhasebe ve Mali Müşavirlik Programları"), QString(),
              QStringLiteral("Genel Muhasebe - İşletme Defteri"), QStringLiteral("Serbest Meslek Defteri - Personel"),
              QStringLiteral("Muhasebe Ofis Otomasyonu"), QString(), QStringLiteral("Tasarım ve Geliştirme"),
              QStringLiteral("QUXOR Yazılım Ekibi"), QString(), QStringLiteral("Teşekkürler: tüm kullanıcılarımıza")};
    sprites_ = makeSprites();

    // Opening: the switch, the text height, the first tick.
    check_->setChecked(AboutBox::dontShowAtStart());
    const int textHeight = int(lines_.size()) * QFontMetrics(creditsFont()).height();
    scroller_.setup(credits_->height(), textHeight);
    clock_.start();
    creditsTick();
    animTick();
    timer1_.setInterval(100);
    tmrAnim_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, &FrmWQ_Hakkinda::creditsTick);
    connect(&tmrAnim_, &QTimer::timeout, this, &FrmWQ_Hakkinda::animTick);
    timer1_.start();
    tmrAnim_.start();
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    check_->setFocus();
}

void FrmWQ_Hakkinda::creditsTick()
{
    scroller_.tick(clock_.elapsed() / 1000.0);
    credits_->update();
}

void FrmWQ_Hakkinda::animTick()
{
    frame_ = AboutBox::nextFrame(frame_);
    const QPoint cell = AboutBox::frameCell(frame_);
    logo_->setPixmap(QPixmap::fromImage(sprites_.copy(cell.x(), cell.y(), AboutBox::kCellW, AboutBox::kCellH)));
}

void FrmWQ_Hakkinda::paintCredits(QWidget *w)
{
    QPainter p(w);
    p.fillRect(w->rect(), w->palette().color(QPalette::Window).lighter(103));
    p.setFont(creditsFont());
    p.setPen(QColor(0x1f, 0x3b, 0x63));
    const QFontMetrics fm(p.font());
    int y = scroller_.top();
    for (const QString &line : lines_) {
        const int x = (w->width() - fm.horizontalAdvance(line)) / 2;
        p.drawText(x, y + fm.ascent(), line);
        y += fm.height();
    }
}

QImage FrmWQ_Hakkinda::makeSprites()
{
    // 65 frames of a turning ring, 9 cells a row.
    const int rows = (AboutBox::kFrames + AboutBox::kCellsPerRow - 1) / AboutBox::kCellsPerRow;
    QImage img(AboutBox::kCellW * AboutBox::kCellsPerRow, AboutBox::kCellH * rows, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int f = 1; f <= AboutBox::kFrames; ++f) {
        const QPoint c = AboutBox::frameCell(f);
        const QRectF r(c.x() + 8, c.y() + 3, 31, 31);
        p.setPen(QPen(QColor(0xd6, 0xe4, 0xf5), 5));
        p.drawEllipse(r);
        p.setPen(QPen(QColor(0x3a, 0x6e, 0xa5), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(r, -(f - 1) * 5760 / AboutBox::kFrames, 90 * 16);
    }
    return img;
}

bool FrmWQ_Hakkinda::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress && o != check_) {
        prFormClose();
        return true;
    }
    if (e->type() == QEvent::KeyPress && o == check_ && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
        prFormClose();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void FrmWQ_Hakkinda::mousePressEvent(QMouseEvent *)
{
    prFormClose();
}

void FrmWQ_Hakkinda::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        prFormClose();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmWQ_Hakkinda::closeEvent(QCloseEvent *e)
{
    if (!closed_)
        AboutBox::setDontShowAtStart(check_->isChecked());
    closed_ = true;
    QDialog::closeEvent(e);
}

void FrmWQ_Hakkinda::prFormClose()
{
    if (!closed_)
        AboutBox::setDontShowAtStart(check_->isChecked());
    closed_ = true;
    timer1_.stop();
    tmrAnim_.stop();
    accept();
}

#include "moc_FrmWQ_Hakkinda.cpp"
