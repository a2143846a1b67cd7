#include "flow/GameManager.h"

#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "flow/SaveChapter.h"
#include "interaction/Glass.h"
#include "mechanisms/EventObjectDisabler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"
#include "platform/ui/CanvasGroup.h"
#include "player/PlayerMotor.h"
#include "player/PlayerShootController.h"

engine::Ref<GameManager> GameManager::instance;

GRIP_REGISTER(GameManager) {
    b.field("Player", &GameManager::Player);
    b.field("Glass", &GameManager::Glass);
    b.field("elvator", &GameManager::elvator);
    b.field("index", &GameManager::index);
    b.field("SpwanPoints", &GameManager::SpwanPoints);
    b.field("chapters", &GameManager::chapters);
    b.field("guideManager", &GameManager::guideManager);
    b.field("GameComplete", &GameManager::GameComplete);
    b.field("GameFailed", &GameManager::GameFailed);
    b.field("Drone", &GameManager::Drone);
    b.field("AllTasksComplete", &GameManager::AllTasksComplete);
    b.field("breakGlassKey", &GameManager::breakGlassKey);
    b.field("retryKey", &GameManager::retryKey);
    b.field("completeSound", &GameManager::completeSound);
    b.field("failSound", &GameManager::failSound);
    b.field("glassSound", &GameManager::glassSound);
    b.op("ShowLevelComplete", &GameManager::ShowLevelComplete);
    b.op("ShowLevelFailed", &GameManager::ShowLevelFailed);
    b.op("ContinueLevel", &GameManager::ContinueLevel);
    b.op("RestartLevel", &GameManager::RestartLevel);
    b.op("MainMenuWithChapterAddtion", &GameManager::MainMenuWithChapterAddtion);
    b.op("MainMenu", &GameManager::MainMenu);
    b.op("Play_Drone_Audio", &GameManager::Play_Drone_Audio);
    b.op("Stop_Drone_Audio", &GameManager::Stop_Drone_Audio);
    b.op("BreakGlass", &GameManager::BreakGlass);
    b.op("RestoreBrokenGlass", &GameManager::RestoreBrokenGlass);
    b.op("RetryFromCheckpoint", &GameManager::RetryFromCheckpoint);
    b.op("ReturnToCheckpoint", &GameManager::ReturnToCheckpoint);
}

namespace {
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}
} // namespace

void GameManager::setPlayerWalking(bool on) {
    if (engine::Object* p = Player.get())
        if (auto* motor = p->getComponent<PlayerMotor>()) motor->setEnabled(on);
}

// Everything here runs at creation, before any component's first frame, so the groups and the
// elevator's markers read an index that is already set.
void GameManager::onCreate() {
    instance.reset(this);
    setPlayerWalking(false);
    int stored = settings().getInt("chapter", 0);
    // A stored chapter outside the play scene's chapters (7 comes from advancing past 6 in the
    // menu) is played as the nearest one; the stored value stays as it is.
    index = std::clamp(stored, 0, kLastChapter);
    if (index != stored)
        log().info("Stored chapter " + std::to_string(stored) + " is not a chapter; playing chapter " +
                   std::to_string(index));
    if (guideManager) {
        if (index < 4)
            guideManager->SetGuidues(index);
        else
            guideManager->CloseAllGuidues();
    }
    setUpCompletionGroups();
}

void GameManager::setUpCompletionGroups() {
    const int n = static_cast<int>(chapters.size());
    if (n == 0) return;
    if (index == 0) {
        // The scene's own arrangement is played: every group there is is told to clear.
        for (auto& c : chapters)
            if (c)
                if (auto* group = c->getComponent<SaveChapter>()) group->AutoDeleteComplete = true;
        return;
    }
    for (int k = 0; k <= std::min(3, n - 1); ++k) {
        engine::Object* c = at(chapters, k);
        SaveChapter* group = c ? c->getComponent<SaveChapter>() : nullptr;
        if (!group) continue;
        if (k < index)
            group->AutoComplete = true;
        else
            group->AutoDeleteComplete = true;
    }
    // Activation runs the chapter object's enable steps at once.
    if (n > 4)
        if (engine::Object* chapter = at(chapters, index)) chapter->setActive(true);
}

void GameManager::onStart() {
    startRoutine(BeginChapter());
}

void GameManager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void GameManager::placePlayer(const engine::Transform* spawn) {
    engine::Object* player = Player.get();
    if (player && spawn)
        if (engine::Transform* holder = player->transform().parent()) {
            holder->setPosition(spawn->position());
            holder->setRotation(spawn->rotation());
        }
}

engine::Routine GameManager::BeginChapter() {
    if (engine::Object* p = Player.get()) playerInHolder = p->transform().localPosition();
    resumedAt.reset(checkpointToResume());
    if (resumedAt) startRoutine(RestoreCheckpoints());
    placePlayer(resumedAt ? &resumedAt->transform() : at(SpwanPoints, index));
    if (index == 6)
        co_await engine::WaitSeconds{2.0};
    else
        co_await engine::EndOfFrame{};
    setPlayerWalking(true);
    // A level without an elevator skips only the rides.
    if (index == 2 && elvator) elvator->DoAnimationFloorNeg1();
    if (index == 3 && elvator) elvator->DoAnimationFloor2();
    if (index == 6) {
        if (engine::Object* chapter = at(chapters, 6))
            if (auto* disabler = chapter->getComponent<EventObjectDisabler>()) disabler->DisableObjects();
        if (elvator) elvator->DoAnimationFloorNeg2();
    }
}

// Only a start that Retry asked for resumes; any other start of the chapter clears its checkpoints.
Checkpoint* GameManager::checkpointToResume() {
    const bool retry = settings().getInt(retryKey, -1) == index;
    if (settings().hasKey(retryKey)) settings().deleteKey(retryKey);
    engine::Object* chapter = static_cast<int>(chapters.size()) > 4 ? at(chapters, index) : nullptr;
    if (!chapter) return nullptr;
    if (retry) return lastCheckpointReached();
    for (Checkpoint* point : chapter->getComponentsInChildren<Checkpoint>())
        point->Clear();
    return nullptr;
}

Checkpoint* GameManager::lastCheckpointReached() const {
    engine::Object* chapter = static_cast<int>(chapters.size()) > 4 ? at(chapters, index) : nullptr;
    Checkpoint* last = nullptr;
    if (chapter)
        for (Checkpoint* point : chapter->getComponentsInChildren<Checkpoint>())
            if (point->reached()) last = point;
    return last;
}

void GameManager::ReturnToCheckpoint() {
    Checkpoint* last = lastCheckpointReached();
    placePlayer(last ? &last->transform() : at(SpwanPoints, index));
    engine::Object* p = Player.get();
    if (!p) return;
    p->transform().setLocalPosition(playerInHolder);
    p->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The fall it ends is not carried on from the new place.
    if (auto* motor = p->getComponent<PlayerMotor>()) motor->m_Velocity = glm::vec3(0.0f);
}

// The steps are replayed at the end of the first frame, once everything in the level has started
// and the tips are up, so what they switch on and show stays.
engine::Routine GameManager::RestoreCheckpoints() {
    co_await engine::EndOfFrame{};
    engine::Object* chapter = at(chapters, index);
    if (!chapter) co_return;
    for (Checkpoint* point : chapter->getComponentsInChildren<Checkpoint>())
        if (point->reached()) point->Restore();
}

void GameManager::RetryFromCheckpoint() {
    settings().setInt(retryKey, index);
}

// Either panel ends the chapter, and the hum of floor -2 with it, whoever asked for the panel.
void GameManager::showPanel(engine::Object* panel) {
    Stop_Drone_Audio();
    auto* group = panel ? panel->getComponent<engine::CanvasGroup>() : nullptr;
    if (!group) return;
    group->setBlocksRaycasts(true);
    group->setInteractable(true);
    group->fadeTo(1.0f, 0.5);
}

void GameManager::ShowLevelComplete() {
    showPanel(GameComplete.get());
    if (completeSound) engine::AudioSystem::playFlat(scene(), completeSound);
}
// A caught player stands: walking on, they would step on pads (and checkpoints) of a level that
// has already ended.
void GameManager::ShowLevelFailed() {
    setPlayerWalking(false);
    showPanel(GameFailed.get());
    if (failSound) engine::AudioSystem::playFlat(scene(), failSound);
}

// "TotalPassChapter" is written also when it equals the new chapter, and never lowered.
void GameManager::storeProgress(int chapter) {
    settings().setInt("chapter", chapter);
    if (chapter >= settings().getInt("TotalPassChapter", 0)) settings().setInt("TotalPassChapter", chapter);
}

void GameManager::ContinueLevel() {
    int c = settings().getInt("chapter", 0) + 1;
    if (index < 4) {
        storeProgress(c);
        return;
    }
    storeProgress(std::min(c, kLastChapter));
    RestartLevel();
}

void GameManager::MainMenuWithChapterAddtion() {
    int c = settings().getInt("chapter", 0) + 1;
    if (c >= 8) c = 6;
    storeProgress(c);
    MainMenu();
}

void GameManager::RestartLevel() {
    if (auto* scenes = engine::SceneManager::of(scene())) scenes->requestLoad(kPlayScene);
}

void GameManager::MainMenu() {
    if (auto* scenes = engine::SceneManager::of(scene())) scenes->requestLoad(kMenuScene);
}

void GameManager::Play_Drone_Audio() {
    if (Drone) Drone->play();
}

void GameManager::Stop_Drone_Audio() {
    if (Drone) Drone->stop();
}

void GameManager::BreakGlass() {
    engine::Object* glass = Glass.get();
    if (!glass) return;
    loosenGlass(true);
    // Only the first breaking on this device turns the player toward the glass.
    if (settings().getInt(breakGlassKey, 0) == 0) {
        if (engine::Object* lookAt = glass->child("LookAt"))
            if (Player) Player->transform().lookAt(lookAt->transform().position());
        settings().setInt(breakGlassKey, 1);
    }
}

void GameManager::RestoreBrokenGlass() {
    loosenGlass(false);
}

void GameManager::loosenGlass(bool fling) {
    if (engine::Object* glass = Glass.get()) shatterGlass(*glass, fling ? &random() : nullptr, glassSound);
}

PlayerShootController* GameManager::hands() const {
    const engine::Object* player = Player.get();
    return player ? player->getComponent<PlayerShootController>() : nullptr;
}
