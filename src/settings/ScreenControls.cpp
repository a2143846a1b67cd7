#include "settings/ScreenControls.h"

#include "settings/GameSettings.h"

GRIP_REGISTER(ScreenControls) {
    b.field("controls", &ScreenControls::controls);
    b.field("leftHandButton", &ScreenControls::leftHandButton);
    b.field("rightHandButton", &ScreenControls::rightHandButton);
}

// Before the first frame is laid out and drawn, so the controls are never seen where the player did
// not want them; not at creation, because a group added while the scene loads would stay asleep.
void ScreenControls::onStart() {
    for (auto& ref : controls) {
        engine::RectTransform* rect = ref.get();
        if (!rect) continue;
        // A panel group of its own fades the control with everything drawn on it.
        engine::CanvasGroup* group = rect->getComponent<engine::CanvasGroup>();
        if (!group) group = &rect->object().addComponent<engine::CanvasGroup>();
        authored_.push_back({engine::Ref<engine::RectTransform>(rect), rect->anchorMin(), rect->anchorMax(),
                             rect->pivot(), rect->anchoredPosition(), rect->transform().localScale(),
                             engine::Ref<engine::CanvasGroup>(group), group->alpha()});
    }
    applySettings(GameSettings::read(settings()));
}

const ScreenControls::Placement* ScreenControls::authoredFor(const engine::RectTransform* rect) const {
    for (const Placement& p : authored_)
        if (p.rect.get() == rect) return &p;
    return nullptr;
}

void ScreenControls::applySettings(const GameSettings& settings) {
    const float size = static_cast<float>(settings.controlsSize()) / 100.0f;
    const float opacity = static_cast<float>(settings.controlsOpacity()) / 100.0f;
    const auto mirrored = [&](glm::vec2 v, float flip) {
        return settings.leftHanded() ? glm::vec2(flip - v.x, v.y) : v;
    };
    engine::RectTransform* hands[2] = {leftHandButton.get(), rightHandButton.get()};
    const bool tradeHands = settings.leftHanded() && authoredFor(hands[0]) && authoredFor(hands[1]);
    for (const Placement& p : authored_) {
        engine::RectTransform* rect = p.rect.get();
        if (!rect) continue;
        const Placement* place = &p;
        if (tradeHands && (rect == hands[0] || rect == hands[1]))
            place = authoredFor(rect == hands[0] ? hands[1] : hands[0]);
        // Growing around the anchor keeps a corner's controls in their corner and apart.
        const glm::vec2 position = place->anchoredPosition * size;
        const glm::vec2 anchorMin = mirrored(place->anchorMin, 1.0f),
                        anchorMax = mirrored(place->anchorMax, 1.0f);
        rect->setAnchorMin({std::min(anchorMin.x, anchorMax.x), anchorMin.y});
        rect->setAnchorMax({std::max(anchorMin.x, anchorMax.x), anchorMax.y});
        rect->setPivot(mirrored(place->pivot, 1.0f));
        rect->setAnchoredPosition(mirrored(position, 0.0f));
        rect->transform().setLocalScale({p.scale.x * size, p.scale.y * size, p.scale.z});
        if (engine::CanvasGroup* group = p.group.get()) group->setAlpha(p.alpha * opacity);
    }
}
