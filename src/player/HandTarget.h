#pragma once

// Something a launched hand is thrown at without gripping it (a target it hits). The hands' aim
// stops its look ray on the trigger of such a thing, as it does on a handle's, and looks through
// every other trigger.
class HandTarget {
public:
    virtual ~HandTarget() = default;
};
