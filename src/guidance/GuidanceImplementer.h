#pragma once

#include <memory>
#include <vector>

#include "guidance/Guidance.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The guide panel: a picture-book of tutorial pages leafed through with next and previous under
// a page counter. The pages start closed behind an offer; its ad button shows an interstitial
// and opens them. The counter shows 0-based page numbers: "2/4" is the third of five pages.
class GuidanceImplementer : public engine::Component {
    GRIP_COMPONENT(GuidanceImplementer)

    int idIndex = 0;
    std::vector<std::shared_ptr<Guidance>> guadicanes;
    engine::Ref<engine::Text> txtDetails;
    engine::Ref<engine::Image> imgDetails;
    engine::Ref<engine::Button> btnAds;
    engine::Ref<engine::Button> noThanks;
    engine::Ref<engine::Button> btnNext;
    engine::Ref<engine::Button> btnPervious;
    engine::Ref<engine::Text> txtCounter;

    void FunnextGuide();
    void FunpreviousGuide();

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void ShowAdOffer();
    void ShowPages();
    void RefreshPage();
    void ShowPageContent(int index);
    void OnAdsClicked();
    // A page change needs a page to stand on: an empty list or a current page outside it is
    // logged and changes nothing.
    bool hasCurrentPage();

    bool previousGuide = false;
    bool nextGuide = false;
};
