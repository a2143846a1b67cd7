/*
 * Runs a small book of pages that starts behind an offer. Start-up shows the offer's widgets and
 * wires the buttons; the ad button swaps the offer for the pages and loads page 0. Page turns come
 * from the buttons, the registered operations or the two request flags and share one path: check
 * idIndex, move it by one within the list, rewrite the counter and the content, then show the page
 * widgets.
 */
#include "guidance/GuidanceImplementer.h"

#include <algorithm>

#include "ads/AdController.h"
#include "platform/core/Request.h"
#include "platform/scene/Scene.h"

GRIP_REGISTER(GuidanceImplementer) {
    b.field("previousGuide", &GuidanceImplementer::previousGuide);
    b.field("nextGuide", &GuidanceImplementer::nextGuide);
    b.field("idIndex", &GuidanceImplementer::idIndex);
    b.field("guadicanes", &GuidanceImplementer::guadicanes);
    b.field("txtDetails", &GuidanceImplementer::txtDetails);
    b.field("imgDetails", &GuidanceImplementer::imgDetails);
    b.field("btnAds", &GuidanceImplementer::btnAds);
    b.field("noThanks", &GuidanceImplementer::noThanks);
    b.field("btnNext", &GuidanceImplementer::btnNext);
    b.field("btnPervious", &GuidanceImplementer::btnPervious);
    b.field("txtCounter", &GuidanceImplementer::txtCounter);
    b.op("FunnextGuide", &GuidanceImplementer::FunnextGuide);
    b.op("FunpreviousGuide", &GuidanceImplementer::FunpreviousGuide);
}

namespace {
// An unset reference is skipped, so a scene may leave out any of these widgets.
template <class T>
void setShown(const engine::Ref<T>& widget, bool on) {
    if (T* w = widget.get()) w->object().setActive(on);
}
} // namespace

// The picture stays in the offer, with the sprite the scene gave it; text and counter wait.
void GuidanceImplementer::onStart() {
    ShowAdOffer();
    // Has to follow ShowAdOffer, which has just hidden the picture.
    setShown(imgDetails, true);
    if (btnAds) btnAds->onClick.addListener([this] { OnAdsClicked(); });
    if (btnNext) btnNext->onClick.addListener([this] { FunnextGuide(); });
    if (btnPervious) btnPervious->onClick.addListener([this] { FunpreviousGuide(); });
}

void GuidanceImplementer::onUpdate() {
    // With both requests in one frame, next runs first: on the last of five pages idIndex stays 4,
    // then previous takes it to 3.
    if (engine::takeRequest(nextGuide)) FunnextGuide();
    if (engine::takeRequest(previousGuide)) FunpreviousGuide();
}

void GuidanceImplementer::ShowAdOffer() {
    setShown(txtDetails, false);
    setShown(imgDetails, false);
    setShown(txtCounter, false);
    setShown(btnAds, true);
    setShown(noThanks, true);
}

void GuidanceImplementer::ShowPages() {
    setShown(txtDetails, true);
    setShown(imgDetails, true);
    setShown(txtCounter, true);
    setShown(btnAds, false);
    setShown(noThanks, false);
}

// The pages open at once, without waiting for the advertisement; the counter keeps its text.
void GuidanceImplementer::OnAdsClicked() {
    // Without an ad controller the pages open all the same.
    if (AdController* ads = AdController::instance.get()) ads->ShowAdInterAd();
    ShowPages();
    if (guadicanes.empty()) {
        log().info("The guide has no pages to show");
        return;
    }
    ShowPageContent(0);
}

bool GuidanceImplementer::hasCurrentPage() {
    const int n = static_cast<int>(guadicanes.size());
    if (n == 0) {
        log().info("The guide has no pages to show");
        return false;
    }
    // idIndex is a registered field, so it can hold a value from outside this class that fits no
    // page.
    if (idIndex < 0 || idIndex >= n) {
        log().info("Guide page " + std::to_string(idIndex) + " is not one of the " + std::to_string(n) +
                   " pages");
        return false;
    }
    return true;
}

void GuidanceImplementer::FunnextGuide() {
    if (!hasCurrentPage()) return;
    // Stops at the last page instead of wrapping: with five pages, 3 becomes 4 and 4 stays 4.
    idIndex = std::min(idIndex + 1, static_cast<int>(guadicanes.size()) - 1);
    RefreshPage();
    ShowPages();
}

void GuidanceImplementer::FunpreviousGuide() {
    if (!hasCurrentPage()) return;
    idIndex = std::max(idIndex - 1, 0);
    RefreshPage();
    ShowPages();
}

// Both callers have passed hasCurrentPage, so the list is not empty and size() - 1 cannot wrap
// round.
void GuidanceImplementer::RefreshPage() {
    if (engine::Text* counter = txtCounter.get())
        counter->setText(std::to_string(idIndex) + "/" + std::to_string(guadicanes.size() - 1));
    ShowPageContent(idIndex);
}

// The index is not checked here: callers rule out an empty list first and pass 0 or a clamped
// idIndex.
void GuidanceImplementer::ShowPageContent(int index) {
    const Guidance* page = guadicanes[static_cast<std::size_t>(index)].get();
    // A null entry leaves the text and picture as they were.
    if (!page) return;
    if (engine::Text* text = txtDetails.get()) text->setText(page->txtDetails);
    if (engine::Image* image = imgDetails.get()) image->setSprite(page->spriteDetails);
}
