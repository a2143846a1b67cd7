#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "player/Item.h"

// The items the player carries, each record at most once, in the order first taken. Taking a
// record that is already carried raises its count instead.
class PlayerCollection : public engine::Component {
    GRIP_COMPONENT(PlayerCollection)

    std::vector<std::shared_ptr<Item>> Items;
    bool debugUpdateRemove = false;
    int debugRemoveId = 0;

    void AddItem(const std::shared_ptr<Item>& item);
    void Remove(const std::shared_ptr<Item>& item);
    // The first carried item with exactly this name (letter case counts), or none.
    std::shared_ptr<Item> Get(const std::string& name) const;
    // The first carried item with this number, or none.
    std::shared_ptr<Item> Get(int id) const;

protected:
    void onUpdate() override;
};
