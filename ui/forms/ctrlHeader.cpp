#include "ui/forms/ctrlHeader.h"
#include "ui/forms/SystemEdge.h"

#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "ui/forms/MarkupRenderer.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>


using namespace SmallControls;


ctrlHeader::ctrlHeader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctrlHeader1"));
    setFont(turkishFont(QStringLiteral("Courier New"), 16.5));
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("lblHeader"));
    label_->setTextFormat(Qt::RichText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setAutoFillBackground(true);
    fillBack(this, backColor_);
    buildMarkup();
}

void ctrlHeader::setCaption(const QString &v)
{
    caption_ = v;
    changed_ = true;
    buildMarkup();
}

void ctrlHeader::setOrientation(int v)
{
    orientation_ = v;
    changed_ = true;
    buildMarkup();
}

void ctrlHeader::setBorderStyle(int v)
{
    borderStyle_ = v;
    changed_ = true;
    arrange();
}

void ctrlHeader::setBackColor(qint64 v)
{
    backColor_ = v;
    changed_ = true;
    buildMarkup();
}

void ctrlHeader::setForeColor(qint64 v)
{
    foreColor_ = v;
    changed_ = true;
    buildMarkup();
}

void ctrlHeader::setHeaderFont(const QFont &f)
{
    setFont(f);
    changed_ = true;
    buildMarkup();
}

void ctrlHeader::arrange()
{
    QRect r = rect();
    if (borderStyle_ != 0)
        r = QRect(r.left() + 2, r.top() + 2, r.width() - 4, r.height() - 4);
    label_->setGeometry(r);
    update();
    buildMarkup();
}

void ctrlHeader::buildMarkup()
{
    QString text;
    QString rich;
    const QString back = mdlOlmazsaOlmaz::Color_LongToHex(backColor_);
    const QString fore = mdlOlmazsaOlmaz::Color_LongToHex(foreColor_);
    if (orientation_ == 0) {
        // A caption such as "Ayşe & Oğlu <Ltd>" must show as typed.
        QString spaced;
        for (const QChar c : caption_)
            spaced += QString(c) + QLatin1Char(' ');
        text = QStringLiteral("<TextBlock FontFamily='{·font·}' FontSize='{·fontSize·}' Background='{·backColor·}' "
                              "Foreground='{·foreColor·}' TextWrapping='Wrap' HorizontalAlignment='Center' "
                              "VerticalAlignment='Center'>")
             + MarkupRenderer::escape(spaced) + QStringLiteral("</TextBlock> ");
        rich = QStringLiteral("<div align='center' style='white-space:pre-wrap; color:%1;'>%2</div>")
                   .arg(MarkupRenderer::cssColor(fore), MarkupRenderer::escape(spaced));
    } else if (orientation_ == 1) {
        text = QStringLiteral("<UniformGrid Columns='1' HorizontalAlignment='Center' VerticalAlignment='Center' "
                              "TextElement.FontSize='{·fontSize·}' TextElement.FontFamily='{·font·}' "
                              "TextElement.FontWeight='{·fontBold·}' Background='{·backColor·}'>");
        QStringList rows;
        for (const QChar c : caption_) {
            text += QStringLiteral("<TextBlock TextAlignment='Center' Foreground='Black' Text='")
                  + MarkupRenderer::escape(QString(c)) + QStringLiteral("'/>");
            rows << MarkupRenderer::escape(QString(c));
        }
        text += QStringLiteral("</UniformGrid>");
        rich = QStringLiteral("<div align='center' style='color:black;%1'>%2</div>")
                   .arg(font().bold() ? QStringLiteral("font-weight:bold;") : QString(),
                        rows.join(QStringLiteral("<br/>")));
    }
    text.replace(QStringLiteral("{·font·}"), MarkupRenderer::escape(font().family()));
    text.replace(QStringLiteral("{·fontSize·}"), QStringLiteral("15"));
    text.replace(QStringLiteral("{·fontBold·}"), font().bold() ? QStringLiteral("Bold") : QStringLiteral("Normal"));
    text.replace(QStringLiteral("{·backColor·}"), back);
    text.replace(QStringLiteral("{·foreColor·}"), fore);
    markup_ = text;
    QPalette p = label_->palette();
    p.setColor(QPalette::Window, MdlCtlForm::toQColor(backColor_));
    label_->setPalette(p);
    QFont f = font();
    f.setPixelSize(15);
    label_->setFont(f);
    label_->setText(rich);
}

void ctrlHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawSystemEdge(p, rect(), borderStyle_);
}

void ctrlHeader::resizeEvent(QResizeEvent *) { arrange(); }

void ctrlHeader::ReadProperties(const QVariantMap &s)
{
    auto get = [&s](const char *n, const QVariant &def) {
        return s.contains(QLatin1String(n)) ? s.value(QLatin1String(n)) : def;
    };
    backColor_ = get("backColor", backColor_).toLongLong();
    borderStyle_ = get("borderStyle", 4).toInt();
    caption_ = get("caption", QStringLiteral("lblHeader")).toString();
    setFont(get("font", font()).value<QFont>());
    foreColor_ = get("foreColor", foreColor_).toLongLong();
    orientation_ = get("orientation", 0).toInt();
    arrange();
}

QVariantMap ctrlHeader::WriteProperties() const
{
    QVariantMap m;
    m.insert(QStringLiteral("backColor"), backColor_);
    if (borderStyle_ != 4)
        m.insert(QStringLiteral("borderStyle"), borderStyle_);
    if (caption_ != QLatin1String("lblHeader"))
        m.insert(QStringLiteral("caption"), caption_);
    m.insert(QStringLiteral("font"), font());
    m.insert(QStringLiteral("foreColor"), foreColor_);
    if (orientation_ != 0)
        m.insert(QStringLiteral("orientation"), orientation_);
    return m;
}


#include "moc_ctrlHeader.cpp"
