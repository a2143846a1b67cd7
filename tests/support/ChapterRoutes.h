#pragma once

#include "support/Route.h"

namespace testsupport {

// The routes of the chapters that more than one test plays, from the spawn point to the
// completion panel.

// Chapter 0 up to the market: the gold key from the stand north-west of the market, the market
// door and the blue hand behind it. It ends inside the door, facing west, the first pole ahead on
// the right.
// Each route plays on the screen's controls, or with `pad` on a game controller alone.
inline Route chapterZeroIntoTheMarket(Pace pace = Pace::Brisk, bool pad = false) {
    const std::string take = "/Canvas/MessageBox/Take";
    Route r(5, pace);
    if (pad) r.onPad();
    r.walk(0, 1, 9.5)    // north past the market
        .walk(-1, 0, 15) // west: the key's stand is ahead
        .wait(40)
        .press(take, 40)
        .walk(1, 0, 11) // back east and south to face the market door
        .walk(0, -1, 9.5)
        .turn(-90)
        .wait(40)
        .press(take, 90)
        .walk(0, 1, 3) // through the doorway: the blue hand is ahead
        .wait(40)
        .press(take, 30);
    return r;
}

// Chapter 0 to its end: into the market, then its three poles in order.
inline Route chapterZeroRoute(Pace pace = Pace::Brisk, bool pad = false) {
    Route r = chapterZeroIntoTheMarket(pace, pad);
    r.walk(0, 1, 2.5)
        .walk(1, 0, 3.5) // north along the front wall
        .walk(0, 1, 3)   // pole one
        .walk(-1, 0, 9)  // south
        .walk(0, 1, 2.5) // pole two
        .walk(0, 1, 3)
        .walk(1, 0, 9) // pole three
        .wait(60);
    return r;
}

// Chapter 1 to its end: each handle hangs overhead, three units ahead of where the player stops to
// look up at it: the target, the red bar, the blue key on its shelf; then the yellow posts raise
// the gate and the green spot beyond it ends the chapter.
inline Route chapterOneRoute(Pace pace = Pace::Brisk, bool pad = false) {
    Route r(5, pace);
    if (pad) r.onPad();
    r.walk(0, 1, 2)
        .pitch(25)
        .press("/Canvas/RightHandButton", 130)
        .pitch(-25)
        .walk(0, 1, 5) // the red bar
        .pitch(25)
        .press("/Canvas/RightHandButton", 80)
        .press("/Canvas/ReleaseButton", 130)
        .pitch(-25)
        .walk(0, 1, 5) // the blue one on its shelf
        .pitch(25)
        .press("/Canvas/LeftHandButton", 80)
        .press("/Canvas/ReleaseButton", 130)
        .pitch(-25)
        .walk(0, -1, 19.3) // back west to the first yellow post, north into it
        .walk(-1, 0, 2.5)
        .walk(0, 1, 4.6) // the second one raises the gate
        .walk(0, -1, 2.3)
        .wait(70)
        .walk(-1, 0, 7) // through the gate onto the green spot
        .wait(60);
    return r;
}

} // namespace testsupport
