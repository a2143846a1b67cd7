#pragma once

namespace engine {

// A request flag: a public bool that an operation, a binding or the inspector sets, and that its
// component serves at its next per-frame step. Reading it through here clears it, so each request
// is served once: `if (takeRequest(gotofloorNeg1)) ride(...);`
inline bool takeRequest(bool& flag) {
    if (!flag) return false;
    flag = false;
    return true;
}

} // namespace engine
