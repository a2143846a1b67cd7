#pragma once

#include "support/Route.h"

namespace testsupport {

// The routes of the chapters that more than one test plays, from the spawn point to the
// completion panel.

// Chapter 0 up to the market: the gold key from the stand north-west of the market, the market
// door and the blue hand behind it. It ends inside the door, facing west, the first pole ahead on
// the right.
inline Route chapterZeroIntoTheMarket(Pace pace = Pace::Brisk) {
    const std::string take = "/Canvas/MessageBox/Take";
    Route r(5, pace);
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
inline Route chapterZeroRoute(Pace pace = Pace::Brisk) {
    Route r = chapterZeroIntoTheMarket(pace);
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

} // namespace testsupport
