#pragma once

#include "platform/render/Overlay.h"

namespace engine {

class LocalAdService;

// The local service's stand-in for an interstitial: a plain full-screen "Advertisement" panel over
// everything else, with the seconds left on its countdown. Drawn only while a show is up.
class AdPanel : public Overlay {
public:
    static constexpr int kOrder = 1000;

    explicit AdPanel(const LocalAdService& service) : service_(service) {}
    int overlayOrder() const override { return kOrder; }
    void drawOverlay(Draw2D& draw) override;

private:
    const LocalAdService& service_;
};

} // namespace engine
