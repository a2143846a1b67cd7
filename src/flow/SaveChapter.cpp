#include "flow/SaveChapter.h"

#include "platform/core/Request.h"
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
    for (auto& m : markers)
        if (m) m->AutoComplete();
}

void SaveChapter::DeleteAllMarkers() {
    findMarkers();
    for (auto& m : SOCs)
        if (m) settings().setInt(m->Identifier, 0);
}
