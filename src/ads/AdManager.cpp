#include "ads/AdManager.h"

#include "platform/scene/Scene.h"

engine::Ref<AdManager> AdManager::_Instance;

GRIP_REGISTER(AdManager) {
    b.field("adRotator", &AdManager::adRotator);
    b.field("adController", &AdManager::adController);
    b.field("useTimedAds", &AdManager::useTimedAds);
    b.field("adsClamp", &AdManager::adsClamp);
    b.field("offset", &AdManager::offset);
    b.op("showMidInterAd", &AdManager::showMidInterAd);
    b.op("showLevelStartInter", &AdManager::showLevelStartInter);
    b.op("showLevelWinInter", &AdManager::showLevelWinInter);
    b.op("showLevelLooseInter", &AdManager::showLevelLooseInter);
    b.op("startPlay", &AdManager::startPlay);
    b.op("endPlaying", &AdManager::endPlaying);
    b.op("firstGameInvoke", &AdManager::firstGameInvoke);
}

// A scheduler that finds another one alive leaves at once, before it has shown anything.
void AdManager::onCreate() {
    if (_Instance && _Instance.get() != this) {
        removed_ = true;
        scene().destroy(object());
        return;
    }
    _Instance.reset(this);
}

void AdManager::onDestroy() {
    if (_Instance.get() == this) _Instance.reset();
}

void AdManager::onStart() {
    if (removed_) return;
    if (!adRotator) adRotator.reset(getComponentInChildren<AdDataRotator>(true));
    if (!adController) adController.reset(getComponentInChildren<AdController>(true));
    drawInterval();
    nextAdTime = nextAdTime + time() + offset;
    currentGameState = GameState::Playing;
    if (adController) adController->_adUnitId = getMiddleInterData();
    // Asked before the service is initialised, the start show could only fail; it waits for it.
    engine::Ref<AdManager> self(this);
    auto start = [self] {
        if (AdManager* m = self.get()) m->startShows();
    };
    if (AdController* ads = adController.get())
        ads->whenInitialized(start);
    else
        start();
}

void AdManager::startShows() {
    load();
    show();
    invoke("firstGameInvoke", kRepeatStartShowSeconds);
}

// While paused the due time stays, so the first frame after startPlay shows at once if it passed.
void AdManager::onUpdate() {
    if (removed_ || !useTimedAds || currentGameState != GameState::Playing || time() <= nextAdTime) return;
    drawInterval();
    nextAdTime = time() + offset;
    showAndPrepareNext();
}

void AdManager::drawInterval() {
    offset = random().range(adsClamp.x, adsClamp.y);
}

void AdManager::firstGameInvoke() {
    show();
}

void AdManager::showMidInterAd() {
    showAndPrepareNext();
}

void AdManager::showAndPrepareNext() {
    show();
    if (adController) adController->_adUnitId = getMiddleInterData();
    load();
}

void AdManager::showLevelStartInter() {
    showLevelUnit(getLevelStartInterData());
}
void AdManager::showLevelWinInter() {
    showLevelUnit(getLevelWinInterData());
}
void AdManager::showLevelLooseInter() {
    showLevelUnit(getLevelLooseInterData());
}

// The level unit stays the current one, so a later mid-play show uses it until the next draw.
void AdManager::showLevelUnit(const std::string& unit) {
    if (adController) adController->_adUnitId = unit;
    load();
    show();
}

// An empty unit (a rotator without mid-play units) asks nothing of the service.
void AdManager::load() {
    if (AdController* ads = adController.get(); ads && !ads->_adUnitId.empty()) ads->LoadAd();
}
void AdManager::show() {
    if (AdController* ads = adController.get(); ads && !ads->_adUnitId.empty()) ads->ShowAdInterAd();
}

std::string AdManager::getMiddleInterData() {
    return adRotator ? adRotator->getMiddleInterData() : std::string();
}
std::string AdManager::getLevelStartInterData() const {
    return adRotator ? adRotator->_getLevelStartInter() : std::string();
}
std::string AdManager::getLevelWinInterData() const {
    return adRotator ? adRotator->_getLevelWinInter() : std::string();
}
std::string AdManager::getLevelLooseInterData() const {
    return adRotator ? adRotator->_getLevelLooseInter() : std::string();
}
