#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "ads/AdController.h"
#include "ads/AdDataRotator.h"
#include "platform/scene/Component.h"

enum class GameState : std::int32_t { Wait = 0, Playing = 1, End = 2 };

// Decides when the scene shows an interstitial and with which unit: once when it starts (as soon as
// the ad service is initialised, and again 5 s later), after each random interval from adsClamp while playing
// if timed ads are on, and for level start, win and loss when the scene asks. One per scene, reached through
// _Instance; a second one in the same scene removes its own object.
class AdManager : public engine::Component {
    GRIP_COMPONENT(AdManager)

    static engine::Ref<AdManager> _Instance;

    static constexpr double kRepeatStartShowSeconds = 5.0;

    engine::Ref<AdDataRotator> adRotator;
    engine::Ref<AdController> adController;
    bool useTimedAds = false;
    glm::vec2 adsClamp{0.0f, 0.0f};
    float offset = 0.0f;

    void showMidInterAd();
    void showLevelStartInter();
    void showLevelWinInter();
    void showLevelLooseInter();
    void startPlay() { currentGameState = GameState::Playing; }
    void endPlaying() { currentGameState = GameState::End; }
    bool isPlaying() const { return currentGameState == GameState::Playing; }
    std::string getMiddleInterData();
    std::string getLevelStartInterData() const;
    std::string getLevelWinInterData() const;
    std::string getLevelLooseInterData() const;

    GameState state() const { return currentGameState; }
    double dueAt() const { return nextAdTime; }

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void firstGameInvoke();
    void startShows();
    void drawInterval();
    // Shows the unit loaded ahead, then draws and loads the next mid-play unit.
    void showAndPrepareNext();
    void showLevelUnit(const std::string& unit);
    void load();
    void show();

    double nextAdTime = 0.0;
    GameState currentGameState = GameState::Wait;
    bool removed_ = false;
};
