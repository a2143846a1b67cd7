#pragma once

#include <memory>
#include <string>

#include "interaction/SilentInteractable.h"
#include "platform/scene/Component.h"
#include "player/Item.h"

// A pickable thing in the world: it carries the item the player gets when taking it. It shows
// no message of its own; the get button takes it, and taking it makes it vanish.
class InteractableObject : public engine::Component, public SilentInteractable {
    GRIP_COMPONENT(InteractableObject)

    std::shared_ptr<Item> Details;

    void DoAnimation() override;

    bool isGetable() const { return Details && Details->isGetable; }
    std::string typeName() const { return "InteractableObject"; }
    const std::shared_ptr<Item>& GetItem() const { return Details; }

protected:
    void onStart() override;
};
