#include "ads/AdDataRotator.h"

GRIP_REGISTER(AdDataRotator) {
    b.field("interRotatedData", &AdDataRotator::interRotatedData);
    b.field("levelStartInter", &AdDataRotator::levelStartInter);
    b.field("levelWinInter", &AdDataRotator::levelWinInter);
    b.field("levelLooseInter", &AdDataRotator::levelLooseInter);
}

void AdDataRotator::onCreate() {
    placementIndex = 0;
}

int AdDataRotator::randomIndex(int start, int end) {
    return random().range(start, end);
}

// The last draw starts at entry 0, so a scene's first mid-play unit is never entry 0. Drawing
// again until the index differs would never end with fewer than two units, so those are served
// apart.
std::string AdDataRotator::getMiddleInterData() {
    const int n = static_cast<int>(interRotatedData.size());
    if (n == 0) {
        log().info("No mid-play ad units to rotate");
        return {};
    }
    int i = 0;
    if (n > 1) {
        do {
            i = randomIndex(0, n);
        } while (i == placementIndex);
    }
    placementIndex = i;
    log().info("current Ad Placement Index" + std::to_string(i));
    return interRotatedData[static_cast<std::size_t>(i)];
}
