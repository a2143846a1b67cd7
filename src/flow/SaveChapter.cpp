#include "flow/SaveChapter.h"

#include "guidance/GuidanceManager.h"
#include "platform/core/Request.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"

GRIP_REGISTER(SaveChapter) {
    b.field("AutoComplete", &SaveChapter::AutoComplete);
    b.field("AutoDeleteComplete", &SaveChapter::AutoDeleteComplete);
    b.field("SOCs", &SaveChapter::SOCs);
}

void SaveChapter::onUpdate() {
    if (engine::takeRequest(AutoComplete)) {
        CompleteAllMarkers();
    }
    if (engine::takeRequest(AutoDeleteComplete)) {
        DeleteAllMarkers();
    }
}

void SaveChapter::findMarkers() {
    SOCs.clear();
    for (SaveOnComplete* m : object().getComponentsInChildren<SaveOnComplete>(false))
        SOCs.emplace_back(m);
}

void SaveChapter::CompleteAllMarkers() {
    findMarkers();
    // A marker's hook may change the level; the handles read empty if it removes a marker.
    auto markers = SOCs;
    // The hooks lay the level out as the chapter left it, replaying its events; the tips those
    // events give (the blue hand's, the poles') would tell a later chapter's player the wrong goal.
    engine::Ref<GuidanceManager> guide(scene().findObjectOfType<GuidanceManager>());
    if (guide) guide->holdTips(true);
    for (auto& m : markers)
        if (m) m->AutoComplete();
    if (guide) guide->holdTips(false);
}

void SaveChapter::DeleteAllMarkers() {
    findMarkers();
    for (auto& m : SOCs)
        if (m) settings().setInt(m->Identifier, 0);
}
