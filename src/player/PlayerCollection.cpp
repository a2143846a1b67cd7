/*
 * Keeps the carried items as one list of shared records. Adding and removing search it by pointer,
 * the two lookups by name or number, and the frame update serves a removal asked for through the
 * debug fields.
 */
#include "player/PlayerCollection.h"

#include <algorithm>

#include "platform/core/Request.h"

GRIP_REGISTER(PlayerCollection) {
    b.field("Items", &PlayerCollection::Items);
    b.field("debugUpdateRemove", &PlayerCollection::debugUpdateRemove);
    b.field("debugRemoveId", &PlayerCollection::debugRemoveId);
}

void PlayerCollection::AddItem(const std::shared_ptr<Item>& item) {
    if (!item) return;
    if (std::find(Items.begin(), Items.end(), item) != Items.end()) {
        ++item->count;
        return;
    }
    // A first take keeps the count the record was written with.
    Items.push_back(item);
}

void PlayerCollection::Remove(const std::shared_ptr<Item>& item) {
    // A record that is not carried is ignored. The count is not touched: one with a count of 3
    // leaves the list whole, still holding 3.
    auto it = std::find(Items.begin(), Items.end(), item);
    if (it != Items.end()) Items.erase(it);
}

std::shared_ptr<Item> PlayerCollection::Get(const std::string& name) const {
    for (const auto& item : Items)
        if (item && item->name == name) return item;
    return nullptr;
}

std::shared_ptr<Item> PlayerCollection::Get(int id) const {
    for (const auto& item : Items)
        if (item && item->id == id) return item;
    return nullptr;
}

void PlayerCollection::onUpdate() {
    if (!engine::takeRequest(debugUpdateRemove)) return;
    // The debug number is a position in the list, not an item's id: with three items carried, 0 to
    // 2 are accepted.
    if (debugRemoveId < 0 || debugRemoveId >= static_cast<int>(Items.size())) {
        log().info("debugRemoveId " + std::to_string(debugRemoveId) + " is not an index of Items (" +
                   std::to_string(Items.size()) + " carried); nothing removed");
        return;
    }
    // Copied first: Remove erases the slot the reference would point into.
    std::shared_ptr<Item> item = Items[static_cast<std::size_t>(debugRemoveId)];
    Remove(item);
}
