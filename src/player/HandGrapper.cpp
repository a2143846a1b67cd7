#include "player/HandGrapper.h"

#include "interaction/I_Interactable.h"
#include "options/PadControls.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "tasks/ITask.h"

GRIP_REGISTER(HandGrapper) {
    b.field("stickedHandle", &HandGrapper::stickedHandle);
    b.field("controller", &HandGrapper::controller);
    b.op("ReleaseManual", &HandGrapper::ReleaseManual);
}

void HandGrapper::onTriggerEnter(engine::Collider& other) {
    engine::Object& grabbed = other.object();
    PlayerShootController* hands = controller.get();
    if (!hands || grabbed.name().find(stickedHandle) == std::string::npos) return;
    if (stickedHandle == kRightHandle) {
        hands->Right.selecteInstance.reset(&grabbed.transform());
    } else if (stickedHandle == kLeftHandle) {
        hands->Left.selecteInstance.reset(&grabbed.transform());
        if (auto* interactable = grabbed.getComponent<I_Interactable>()) {
            // The routine's first look at the action comes before the action is started.
            startRoutine(HoldUntilDone(engine::Ref<I_Interactable>(interactable)));
            interactable->DoAnimation();
        }
    } else {
        return;
    }
    PadControls::rumble(scene().context().get<engine::Input>(), settings(), PadControls::kGripStrength,
                        PadControls::kGripSeconds);
    if (auto* task = grabbed.getComponent<ITask>()) task->Done_Task();
}

// The left hand stays until the action is complete; if that came within two seconds of the grip,
// it stays a full two seconds more.
engine::Routine HandGrapper::HoldUntilDone(engine::Ref<I_Interactable> interactable) {
    double elapsed = 0;
    for (;;) {
        I_Interactable* target = interactable.get();
        if (!target) co_return; // gone: the hand waits for a release
        if (target->isActionComplete()) break;
        elapsed += deltaTime();
        co_await engine::EndOfFrame{};
    }
    if (elapsed < kLeastHold) co_await engine::WaitSeconds{kLeastHold};
    if (PlayerShootController* hands = controller.get()) hands->Left.LetGo();
}

void HandGrapper::hold(Shooter& hand, const char* handle) {
    engine::Transform* held = hand.selecteInstance.get();
    if (held && held->object().name().find(handle) != std::string::npos)
        hand.StayInPosition(held->position());
}

void HandGrapper::onLateUpdate() {
    if (PlayerShootController* hands = controller.get()) {
        hold(hands->Right, kRightHandle);
        hold(hands->Left, kLeftHandle);
    }
    if (const engine::Input* input = scene().context().get<engine::Input>())
        if (input->keyDown("R") || PadControls::pressed(*input, settings(), PadControls::Release))
            ReleaseManual();
}

// The same rule for the Release button, the key R, the pad's release button and a script: with nothing held
// there is nothing to let go, and the hands stay as they are.
void HandGrapper::ReleaseManual() {
    PlayerShootController* hands = controller.get();
    if (!hands || !hands->holdsSomething()) return;
    hands->Left.LetGo();
    hands->Right.LetGo();
}
