#pragma once

#include <string>

#include "platform/scene/Asset.h"
#include "platform/scene/Reflect.h"

// A thing the player can find and take, written once under the scene's "assets" and shared by
// every component that names it. Items are compared by identity: two records with the same
// fields are two different things. `count` changes in place, so every holder sees it.
// (`id` is the game's number for the item; the asset's own key in the scene is Asset::id.)
struct Item : engine::Asset {
    GRIP_RECORD(Item)

    bool isGetable = false;
    int id = 0;
    int count = 0;
    std::string name;
    std::string msg;
};
