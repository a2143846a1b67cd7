#pragma once

#include <vector>

#include "flow/SaveOnComplete.h"
#include "platform/scene/Component.h"

// A chapter's group of completion markers. The game flow asks it, through its two request
// flags, to complete or clear every marker on its object and active descendants; it acts at its
// next frame while its object is active (completing first when both are asked in one frame).
class SaveChapter : public engine::Component {
    GRIP_COMPONENT(SaveChapter)

    bool AutoComplete = false;
    bool AutoDeleteComplete = false;
    std::vector<engine::Ref<SaveOnComplete>> SOCs;

protected:
    void onUpdate() override;

private:
    void CompleteAllMarkers();
    void DeleteAllMarkers();
    void findMarkers();
};
