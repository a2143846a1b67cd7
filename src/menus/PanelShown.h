#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"

// Tells the scene when a panel group begins to appear (it starts taking input), however it was
// brought up: the end-of-chapter panels are shown by the game flow and by the creature alike,
// and the ad schedule binds its win and loss shows here. Showing a shown panel again is not a
// new appearance.
class PanelShown : public engine::Component {
    GRIP_COMPONENT(PanelShown)

    engine::EventHook onShown;

protected:
    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<engine::CanvasGroup> group_;
    bool wasShown_ = false;
};
