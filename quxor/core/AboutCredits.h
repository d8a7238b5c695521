#pragma once
// The about box's moving parts without a window: the credits scroller (stands
// three seconds at the top, climbs a pixel a tick until the last line is
// inside, stands three seconds, starts again), the sprite frame counter and
// the per-user switch that keeps the box from opening at start.

#include <QtCore/QPoint>
#include <QtCore/QString>

class CreditsScroller
{
public:
    // Heights in pixels; the clock is seconds (a test gives its own).
    void setup(int areaHeight, int textHeight);
    // One tick of the 100 ms timer at time `now`.
    void tick(double now);
    int top() const { return top_; }
    int lastTop() const { return lastTop_; }
    int phase() const { return phase_; }
    static constexpr double kPause = 3.0;

private:
    int top_ = 0, lastTop_ = 0, phase_ = 2;
    double pauseStart_ = 0;
};

namespace AboutBox {

inline constexpr int kFrames = 65, kCellW = 50, kCellH = 37, kCellsPerRow = 9;
// The frame after `frame` (after 65 comes 1).
int nextFrame(int frame);
// Top-left of a frame's cell in the sprite sheet.
QPoint frameCell(int frame);

// "Hakkında" / "BaslangictaBirDahaGosterme": 1 keeps the box from opening at start.
bool dontShowAtStart();
void setDontShowAtStart(bool on);

// "sürüm : " and the program's version text.
QString versionLine();

}  // namespace AboutBox
