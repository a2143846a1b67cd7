#pragma once

#include <string>
#include <vector>

#include "flow/Checkpoint.h"
#include "guidance/GuidanceManager.h"
#include "mechanisms/Elvator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

class PlayerShootController;

// Starts the chapter named by the stored "chapter" in the play scene and ends it: tips, the
// chapters' completion groups and the chapter's own object at creation; the player placed at
// the chapter's spawn point, control handed over and the elevator sent before play; the
// completion and failure panels, stored progress, scene loads, the drone and the glass pane
// during play. Other components reach the live one through GameManager::instance.
class GameManager : public engine::Component {
    GRIP_COMPONENT(GameManager)

    static engine::Ref<GameManager> instance;

    engine::Ref<engine::Object> Player;
    engine::Ref<engine::Object> Glass;
    engine::Ref<Elvator> elvator;
    int index = 0;
    std::vector<engine::Ref<engine::Transform>> SpwanPoints;
    std::vector<engine::Ref<engine::Object>> chapters;
    engine::Ref<GuidanceManager> guideManager;
    engine::Ref<engine::Object> GameComplete;
    engine::Ref<engine::Object> GameFailed;
    engine::Ref<engine::AudioSource> Drone;
    // Heard, flat, as the completion and failure panels come up.
    std::shared_ptr<engine::AudioClip> completeSound;
    std::shared_ptr<engine::AudioClip> failSound;
    std::shared_ptr<engine::AudioClip> glassSound; // the flow controller's pane breaking
    bool AllTasksComplete = false;

    static constexpr int kLastChapter = 6;
    static constexpr const char* kPlayScene = "MC_maps";
    static constexpr const char* kMenuScene = "MainScene";

    void ShowLevelComplete();
    void ShowLevelFailed();
    void ContinueLevel();
    void RestartLevel();
    void MainMenuWithChapterAddtion();
    void MainMenu();
    void Play_Drone_Audio();
    void Stop_Drone_Audio();
    void BreakGlass();
    // The glass as an earlier chapter left it: pieces loose where they lie, the pane gone. Bound
    // to the glass marker of a finished chapter; it turns nobody.
    void RestoreBrokenGlass();
    // Bound to the failure panel's Retry, before it loads the play scene again: the next start of
    // this chapter resumes at its last checkpoint reached.
    void RetryFromCheckpoint();
    // Puts the player back at the chapter's last checkpoint reached (the spawn point when there is
    // none), standing: bound to a trigger where a fall leaves no way back.
    void ReturnToCheckpoint();
    // This start of the chapter put the player at a checkpoint, not at the spawn point.
    bool resumedAtCheckpoint() const { return static_cast<bool>(resumedAt); }

    // The player's two hands, for the level pieces that ask the left one to bend its line or
    // hand it over; none when the scene has no player.
    PlayerShootController* hands() const;

private:
    void loosenGlass(bool fling);

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    engine::Routine BeginChapter();
    Checkpoint* checkpointToResume();
    Checkpoint* lastCheckpointReached() const;
    void placePlayer(const engine::Transform* at);
    engine::Routine RestoreCheckpoints();
    void setUpCompletionGroups();
    void showPanel(engine::Object* panel);
    void storeProgress(int chapter);
    void setPlayerWalking(bool on);

    std::string breakGlassKey = "breakGlass";
    std::string retryKey = "retryChapter";
    engine::Ref<Checkpoint> resumedAt;
    // Where the player stands in its holder at the start; it walks away from it in play.
    glm::vec3 playerInHolder{0.0f};
};
