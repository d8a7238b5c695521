#pragma once
// The skin measures text cut into the slices of the form skin picture. Each
// number is taken at the comma that follows it, so a text without a trailing
// comma loses its last number.

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>

class SkinSlices
{
public:
    static constexpr int Count = 31;
    // The measures shipped with the design-time skin.
    static QString builtInMeasures();

    void parse(const QString &measures);
    bool parsed() const { return parsed_; }
    int count() const { return int(slices_.size()); }
    // x within the skin picture, width and height; an unknown slice is empty.
    QRect slice(int i) const { return i >= 0 && i < count() ? slices_[i] : QRect(); }
    int w(int i) const { return slice(i).width(); }
    int h(int i) const { return slice(i).height(); }

private:
    QList<QRect> slices_;
    bool parsed_ = false;
};
