#pragma once
// A header caption, letter-spaced on one line or stacked one character per
// row, drawn from a small markup built from the caption.

#include <QtCore/QTimer>
#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>

class QLabel;

class ctrlHeader : public QWidget
{
    Q_OBJECT
public:
    explicit ctrlHeader(QWidget *parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString &v);
    // 0 one line, letter-spaced; 1 one character per row; others show nothing.
    int orientation() const { return orientation_; }
    void setOrientation(int v);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int v);
    qint64 backColor() const { return backColor_; }
    void setBackColor(qint64 v);
    qint64 foreColor() const { return foreColor_; }
    void setForeColor(qint64 v);
    QFont headerFont() const { return font(); }
    void setHeaderFont(const QFont &f);

    // The header's markup as built from the caption (characters escaped).
    QString markup() const { return markup_; }
    QLabel *label() const { return label_; }
    bool changed() const { return changed_; }

    void ReadProperties(const QVariantMap &stored);
    QVariantMap WriteProperties() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void arrange();
    void buildMarkup();

    QLabel *label_ = nullptr;
    QString caption_ = QStringLiteral("lblHeader");
    int orientation_ = 0;
    int borderStyle_ = 0;
    qint64 backColor_ = 0xE0E0E0;
    qint64 foreColor_ = 0;
    QString markup_;
    bool changed_ = false;
};

