#include "guidance/InGameGuide.h"

#include "platform/core/Request.h"
#include "platform/scene/Scene.h"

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

void InGameGuide::onStart() {
    bgPanel.reset(object().child("BGPanel"));
    textDetails.reset(bgPanel ? bgPanel->child("TextDetails") : nullptr);
    hidePanel.reset(object().child("hidePanel"));
    startPanel.reset(object().child("startPanel"));
}

void InGameGuide::onUpdate() {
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
    engine::Transform& t = panel->transform();
    if (startPanel) t.setPosition(startPanel->transform().position());
    scene().tweens().scale(t, glm::vec3(1.0f), 0.01);
    glm::vec3 at = t.localPosition();
    scene().tweens().moveLocal(t, {0.0f, at.y, at.z}, 0.5);
    if (!NoHides) invoke("DisableInGameGuide", disableTime);
}

void InGameGuide::DisableInGameGuide() {
    engine::Object* panel = bgPanel.get();
    if (!panel) return;
    if (hidePanel)
        scene().tweens().moveLocal(panel->transform(), hidePanel->transform().localPosition(), 0.5);
    scene().tweens().scale(panel->transform(), glm::vec3(0.0f), 0.5);
}
