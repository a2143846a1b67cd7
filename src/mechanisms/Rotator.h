#pragma once

#include "platform/scene/Component.h"

// Turns its object about the vertical axis by a quarter or a half turn over 2 seconds. While a
// turn is under way the half turns and the quarter turn back are refused; the quarter turn
// forward never is, so a player pressing it keeps turning. The refusal starts with the turn's
// first step, not with the request.
class Rotator : public engine::Component {
    GRIP_COMPONENT(Rotator)

    bool DebugRotatePositive = false;
    bool DebugRotateNegative = false;

    void RotateObjectPositive90();
    void RotateObjectNegative90();
    void RotateObjectPositive180();
    void RotateObjectNegative180();

    bool rotating() const { return isRotating; }

    static constexpr double kTurnSeconds = 2.0;

protected:
    void onUpdate() override;

private:
    void turn(float change);
    void SetYaw(float yaw);
    void EndRotation() { isRotating = false; }

    bool isRotating = false;
};
