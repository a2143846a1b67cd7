#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"

// The small mark at the centre of the view that the hands fly to. It stands over the game only:
// while a panel covers the game (the pause and settings panels, the end panels, while any of them
// is seen at all) or an advertisement shows, it is hidden, so nothing of the play shows through.
// Its own panel group (on the same object) shows and hides it.
class Reticle : public engine::Component {
    GRIP_COMPONENT(Reticle)

    std::vector<engine::Ref<engine::CanvasGroup>> coveredBy;

    bool shown() const { return shown_; }

protected:
    void onCreate() override;
    void onLateUpdate() override;

private:
    bool covered() const;

    bool shown_ = true;
};
