/*
 * Turns the ad outcome codes into names through one table per enumeration. Each toString() hands
 * its table to nameOf(), which uses the code's numeric value as the index, and each stream
 * operator prints what toString() gives. The tables therefore have to follow the declaration order
 * in the header. The returned views point at string literals, so they stay valid for the whole
 * run.
 */
#include "platform/ads/AdErrors.h"

#include <array>
#include <cstddef>

namespace engine {

namespace {

// Each code's name, in the order the enumeration declares them; a value outside it (a number cast
// in) reads as "Unknown".
template <class Code, std::size_t N>
std::string_view nameOf(Code code, const std::array<std::string_view, N>& names) {
    // A negative value becomes a huge unsigned index here, so the single comparison below covers
    // both ends of the range. An AdLoadError cast from 7 fails 7 < 6 and reads as "Unknown".
    const auto index = static_cast<std::size_t>(code);
    return index < N ? names[index] : "Unknown";
}

constexpr std::array<std::string_view, 4> kInitializationErrors{"Unknown", "InternalError", "InvalidArgument",
                                                                "AdBlockerDetected"};
static_assert(kInitializationErrors.size() == std::size_t(AdInitializationError::AdBlockerDetected) + 1);

constexpr std::array<std::string_view, 6> kLoadErrors{"Unknown",         "InitializeFailed", "Internal",
                                                      "InvalidArgument", "NoFill",           "Timeout"};
// Timeout has the value 5, so six names are required. The check compares sizes only, not order,
// and it must name the new last value when one is appended.
static_assert(kLoadErrors.size() == std::size_t(AdLoadError::Timeout) + 1);

constexpr std::array<std::string_view, 9> kShowErrors{"NotInitialized",  "NotReady",     "VideoPlayerError",
                                                      "InvalidArgument", "NoConnection", "AlreadyShowing",
                                                      "Internal",        "Timeout",      "TooSoon"};
static_assert(kShowErrors.size() == std::size_t(AdShowError::TooSoon) + 1);

// Here "Unknown" is a declared state with index 2, not just the fallback.
constexpr std::array<std::string_view, 3> kCompletionStates{"Skipped", "Completed", "Unknown"};
static_assert(kCompletionStates.size() == std::size_t(AdShowCompletionState::Unknown) + 1);

} // namespace

std::string_view toString(AdInitializationError error) {
    return nameOf(error, kInitializationErrors);
}
std::string_view toString(AdLoadError error) {
    return nameOf(error, kLoadErrors);
}
std::string_view toString(AdShowError error) {
    return nameOf(error, kShowErrors);
}
std::string_view toString(AdShowCompletionState state) {
    return nameOf(state, kCompletionStates);
}

std::ostream& operator<<(std::ostream& out, AdInitializationError error) {
    return out << toString(error);
}
std::ostream& operator<<(std::ostream& out, AdLoadError error) {
    return out << toString(error);
}
std::ostream& operator<<(std::ostream& out, AdShowError error) {
    return out << toString(error);
}
std::ostream& operator<<(std::ostream& out, AdShowCompletionState state) {
    return out << toString(state);
}

} // namespace engine
