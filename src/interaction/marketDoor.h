#pragma once

#include <memory>
#include <string>

#include "interaction/Applicables.h"
#include "interaction/I_Interactable.h"
#include "interaction/Key.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioClip.h"

class UIManager;

// The locked glass door of the market. It owns two pickups, made keys at set-up: the market key,
// which unlocks it, and the blue hand, which gives the player the left hand. Looked at without
// the key it says so for three seconds; with the key the message box offers to open it, and
// opening plays its clip and shatters its pane. Open or opening, it shows and offers nothing.
class marketDoor : public Applicables, public I_Interactable {
    GRIP_COMPONENT(marketDoor)

    std::string msg = "Open Door";
    engine::Ref<engine::Object> Glass;
    engine::Ref<engine::Animation> animator;
    engine::Ref<engine::Object> Key;
    engine::Ref<engine::Object> Hand;
    engine::Ref<::Key> marketKey;
    engine::Ref<::Key> handKey;
    engine::Ref<UIManager> uiManager;
    std::shared_ptr<engine::AudioClip> openSound;  // the door sliding open
    std::shared_ptr<engine::AudioClip> breakSound; // its pane shattering
    std::shared_ptr<engine::AudioClip> keySound;   // taking the market key or the blue hand
    // The name lines of the two pickups' message box, above their fixed messages.
    std::string keyTitle;
    std::string handTitle;

    static constexpr const char* kMarketKeyMessage = "Get a Key Market";
    static constexpr const char* kHandMessage = "Get Bule Hand";
    // The message box's button opens the door: it says so, not the Take that keys leave on it.
    static constexpr const char* kOpenLabel = "Open";
    static constexpr double kNeedKeySeconds = 3.0;
    static constexpr double kOpenAt = 0.75;

    void Init() override;

    bool isActionComplete() const override { return isActionComplete_; }
    void setIsActionComplete(bool done) override { isActionComplete_ = done; }
    void DoAnimation() override;
    void ShowMessage(UIManager& manager) override;
    void HideMessage(UIManager& manager) override;
    void ButtonClick(UIManager& manage) override;
    void ResetMessage();

    bool unlocked() const { return marketKey && marketKey->isActionComplete(); }
    // Its clip plays or has played, whether the key, a left-hand grab or a saved marker opened it.
    bool opened() const;

private:
    void breakGlass();

    bool isActionComplete_ = false;
    std::string msgNeedKey = "Need a Key";
    std::shared_ptr<engine::AnimationClip> doorAnimation;
};
