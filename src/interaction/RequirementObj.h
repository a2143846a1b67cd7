#pragma once

#include <memory>
#include <string>

#include "platform/scene/Asset.h"
#include "platform/scene/Reflect.h"
#include "player/Item.h"

// What an action needs before it can be done: an item, or two earlier actions. Written under
// the scene's "assets" and shared; the two action flags are set while the game runs.
struct RequirementObj : engine::Asset {
    GRIP_RECORD(RequirementObj)

    bool oneActionComplete = false;
    bool twoActionComplete = false;
    bool RequiredBase = false;
    bool isComplete = false;
    std::shared_ptr<Item> requiredItem;
    std::string msgRequiredBase = "Required Key";
    std::string msgActionBase = "Action Required";

    // Both actions done; the other fields do not count.
    bool CheckForComplete() const { return oneActionComplete && twoActionComplete; }
};
