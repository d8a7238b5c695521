/*
 * Moves the about box's credits and sprite frames by plain numbers and keeps the switch for
 * opening at start. setup comes before the first tick: it leaves phase 2, whose tick puts the text
 * at the top and starts the pause.
 */
#include "quxor/core/AboutCredits.h"

#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_Formatters.h"

void CreditsScroller::setup(int areaHeight, int textHeight)
{
    top_ = 0;
    lastTop_ = areaHeight - textHeight;
    phase_ = 2;
    pauseStart_ = 0;
}

void CreditsScroller::tick(double now)
{
    switch (phase_) {
    case 0:
        // Text shorter than the area has a positive lastTop_, so it never moves.
        if (top_ < lastTop_) {
            phase_ = 1;
            pauseStart_ = now;
        } else {
            --top_;
        }
        break;
    case 1:
        if (now - pauseStart_ > kPause)
            phase_ = top_ != 0 ? 2 : 0;
        break;
    default:
        top_ = 0;
        phase_ = 1;
        pauseStart_ = now;
        break;
    }
}

namespace AboutBox {

int nextFrame(int frame)
{
    return frame >= kFrames || frame < 1 ? 1 : frame + 1;
}

QPoint frameCell(int frame)
{
    // Frame 11 gives i = 10, which is column 1 of row 1, the point (50, 37). Frames out of range
    // are clamped.
    const int i = qBound(1, frame, kFrames) - 1;
    return QPoint((i % kCellsPerRow) * kCellW, (i / kCellsPerRow) * kCellH);
}

bool dontShowAtStart()
{
    return MdlReg::RegValue(MdlReg::RegRead, QStringLiteral("Hakkında"), QStringLiteral("BaslangictaBirDahaGosterme"),
                            0)
               .toInt()
        == 1;
}

void setDontShowAtStart(bool on)
{
    MdlReg::RegValue(MdlReg::RegWrite, QStringLiteral("Hakkında"), QStringLiteral("BaslangictaBirDahaGosterme"),
                     on ? 1 : 0);
    MdlReg::RegXmlSave();
}

QString versionLine()
{
    return QStringLiteral("sürüm : ") + MdlQuxorGenel::gsAppVersion_str();
}

}  // namespace AboutBox
