/*
 * Slides a tip panel in with a text and, unless NoHides is set, slides it out again after
 * disableTime. SetText writes the label and then shows the panel; showing and hiding can also be
 * asked for by flag or operation. Both first cancel the pending timed hide and the running tweens,
 * whose ids are kept in slideTween_ and scaleTween_, so a new movement never competes with an old
 * one.
 */
#include "guidance/InGameGuide.h"

#include "platform/core/Request.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

GRIP_REGISTER(InGameGuide) {
    b.field("ShowPanel", &InGameGuide::ShowPanel);
    b.field("HidelPanel", &InGameGuide::HidelPanel);
    b.field("NoHides", &InGameGuide::NoHides);
    b.field("disableTime", &InGameGuide::disableTime);
    b.field("bgPanel", &InGameGuide::bgPanel);
    b.field("hidePanel", &InGameGuide::hidePanel);
    b.field("startPanel", &InGameGuide::startPanel);
    b.field("textDetails", &InGameGuide::textDetails);
    b.op("SetText", &InGameGuide::SetText);
    b.op("ShowInGameGuide", &InGameGuide::ShowInGameGuide);
    b.op("DisableInGameGuide", &InGameGuide::DisableInGameGuide);
}

// The children found by name replace whatever the registered references held; the label is looked
// for under the panel, so without a panel it is empty too.
void InGameGuide::onStart() {
    bgPanel.reset(object().child("BGPanel"));
    textDetails.reset(bgPanel ? bgPanel->child("TextDetails") : nullptr);
    hidePanel.reset(object().child("hidePanel"));
    startPanel.reset(object().child("startPanel"));
}

void InGameGuide::onUpdate() {
    // Show is handled before hide, so when both are asked for in one frame the panel ends up
    // hiding.
    if (engine::takeRequest(ShowPanel)) {
        ShowInGameGuide();
    }
    if (engine::takeRequest(HidelPanel)) {
        DisableInGameGuide();
    }
}

void InGameGuide::SetText(const std::string& text) {
    std::string shown = NoHides ? text : kPrefix + text;
    if (engine::Object* label = textDetails.get())
        if (auto* t = label->getComponent<engine::Text>()) t->setText(shown);
    ShowInGameGuide();
}

void InGameGuide::ShowInGameGuide() {
    engine::Object* panel = bgPanel.get();
    if (!panel) return;
    // A panel that stays up is not slid in again: SetText has already changed its words in place.
    if (NoHides && standing_) return;
    standing_ = NoHides;
    // A hide left over from the previous tip would cut this one short.
    cancelInvoke("DisableInGameGuide");
    // Also drops a hide's delayed shrink, which would otherwise collapse the panel just shown.
    stopMoving();
    engine::Transform& t = panel->transform();
    if (startPanel) t.setPosition(startPanel->transform().position());
    scaleTo(*panel, glm::vec3(1.0f), 0.01);
    // The height is read after the jump to startPanel, so the slide runs level, to x = 0.
    slideTo(*panel, {0.0f, placeOf(*panel).y});
    if (!NoHides) invoke("DisableInGameGuide", disableTime);
}

void InGameGuide::DisableInGameGuide() {
    engine::Object* panel = bgPanel.get();
    if (!panel) return;
    cancelInvoke("DisableInGameGuide");
    stopMoving();
    // Lets the next show slide a NoHides panel in again.
    standing_ = false;
    if (engine::Object* marker = hidePanel.get()) slideTo(*panel, placeOf(*marker));
    // The shrink waits out the slide, so the panel keeps its size while leaving; without hidePanel
    // it shrinks where it stands after the same wait.
    scaleTo(*panel, glm::vec3(0.0f), 0.01, kSlideSeconds);
}

void InGameGuide::stopMoving() {
    // An id of 0 means no tween to cancel.
    for (int* id : {&slideTween_, &scaleTween_}) {
        if (*id != 0) scene().tweens().cancel(*id);
        *id = 0;
    }
}

void InGameGuide::scaleTo(engine::Object& panel, glm::vec3 to, double seconds, double delay) {
    scaleTween_ = scene().tweens().scale(panel.transform(), to, seconds).delay(delay).id();
}

// A panel's place is its anchored position: where it sits under its anchors, whatever they are.
// A plain object (no rectangle) uses its local position.
glm::vec2 InGameGuide::placeOf(const engine::Object& o) {
    if (auto* rect = o.getComponent<engine::RectTransform>()) return rect->anchoredPosition();
    return glm::vec2(o.transform().localPosition());
}

void InGameGuide::slideTo(engine::Object& panel, glm::vec2 to) {
    auto* rect = panel.getComponent<engine::RectTransform>();
    if (!rect) {
        slideTween_ =
            scene()
                .tweens()
                .moveLocal(panel.transform(), {to, panel.transform().localPosition().z}, kSlideSeconds)
                .id();
        return;
    }
    // The slide's ends are kept here, one slide at a time (a new one stops the last), so its step
    // holds no more than the guide and a tip's slide allocates nothing.
    slide_ = {engine::Ref<engine::RectTransform>(rect), rect->anchoredPosition(), to};
    // k runs from 0 to 1: from x = -400 to 0, k = 0.25 gives -300.
    slideTween_ = scene()
                      .tweens()
                      .value(lifetime(), 0.0f, 1.0f, kSlideSeconds,
                             [this](float k) {
                                 if (engine::RectTransform* x = slide_.rect.get())
                                     x->setAnchoredPosition(glm::mix(slide_.from, slide_.to, k));
                             })
                      .id();
}
