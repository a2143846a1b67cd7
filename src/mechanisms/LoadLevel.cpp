#include "mechanisms/LoadLevel.h"

#include "ads/AdController.h"
#include "platform/ads/AdService.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

GRIP_REGISTER(LoadLevel) {
    b.field("loadLevel", &LoadLevel::loadLevel);
    b.op("_LoadLevel", &LoadLevel::_LoadLevel);
}

// The service is asked to initialise with the adapter's game id alone: no test-mode setting and
// no listener, on top of the adapter's own initialisation.
void LoadLevel::onCreate() {
    AdController* adapter = AdController::instance.get();
    engine::AdService* ads = scene().context().get<engine::AdService>();
    if (adapter && ads) ads->initialize(adapter->_androidGameId);
}

// A name that is no scene is reported by the scene manager at the end of the frame, and the game
// stays where it is.
void LoadLevel::_LoadLevel() {
    if (AdController* adapter = AdController::instance.get())
        adapter->ShowAdInterAd();
    else
        log().warning("No ad adapter in " + scene().name() + ": loading " + loadLevel +
                      " without an advertisement");
    if (auto* scenes = engine::SceneManager::of(scene())) scenes->requestLoad(loadLevel);
}
