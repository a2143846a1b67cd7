#pragma once

#include "flow/GameManager.h"
#include "flow/SaveChapter.h"
#include "platform/scene/Component.h"

// The elevator's completion group: at the start of chapters 2 and 3, the chapters that begin
// with a ride, it completes the markers of the floors already passed.
class ElvatorSave : public engine::Component {
    GRIP_COMPONENT(ElvatorSave)

    engine::Ref<SaveChapter> SaveEvlator;

protected:
    void onStart() override;

private:
    engine::Ref<GameManager> gameManager;
};
