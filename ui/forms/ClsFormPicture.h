#pragma once
// A prepared picture of the theme (form skin, menu icon strip, background):
// its pixels kept as an image the chrome copies slices from.

#include <QtGui/QImage>

class ClsFormPicture
{
public:
    ClsFormPicture() = default;
    explicit ClsFormPicture(const QImage &picture) { setPicture(picture); }

    void setPicture(const QImage &picture)
    {
        picture_ = picture.convertToFormat(QImage::Format_RGB32);
    }
    const QImage &Picture() const { return picture_; }
    // The drawing surface the chrome copies from; the same pixels.
    const QImage &hdc() const { return picture_; }
    int Width() const { return picture_.width(); }
    int Height() const { return picture_.height(); }
    bool isNull() const { return picture_.isNull(); }
    void Unload() { picture_ = QImage(); }

private:
    QImage picture_;
};
