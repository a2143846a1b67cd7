#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

// The ad units of a scene: the mid-play units, drawn at random and never the same twice in a
// row, and one unit each for level start, win and loss.
class AdDataRotator : public engine::Component {
    GRIP_COMPONENT(AdDataRotator)

    std::vector<std::string> interRotatedData;
    std::string levelStartInter;
    std::string levelWinInter;
    std::string levelLooseInter;

    // The next mid-play unit. With a single unit it is that one every time; with none the line
    // says so and the answer is empty, which shows nothing.
    std::string getMiddleInterData();
    std::string _getLevelStartInter() const { return levelStartInter; }
    std::string _getLevelWinInter() const { return levelWinInter; }
    std::string _getLevelLooseInter() const { return levelLooseInter; }
    // A uniformly random integer from start to end - 1.
    int randomIndex(int start, int end);

protected:
    // At creation, not at the start step: the scheduler's start step may draw before this
    // component's own start step runs, and a reset then would let that unit come twice.
    void onCreate() override;

private:
    int placementIndex = 0;
};
