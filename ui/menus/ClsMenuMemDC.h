#pragma once
// A grow-only off-screen surface: asking for a larger width or height
// re-creates it (the old content is lost); a smaller size changes nothing.

#include <QtGui/QImage>

class ClsMenuMemDC
{
public:
    int Width() const { return image_.isNull() ? 0 : image_.width(); }
    int Height() const { return image_.isNull() ? 0 : image_.height(); }
    void setWidth(int w);
    void setHeight(int h);
    QImage *hdc() { return image_.isNull() ? nullptr : &image_; }
    void CreateFromPicture(const QImage &picture);

private:
    void pCreate(int width, int height);
    QImage image_;
};
