#pragma once

#include <ostream>
#include <string_view>

namespace engine {

// The outcome codes an interstitial service reports. The ad adapter prints them by name in its log
// lines, so every value has a stable name.
enum class AdInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };

enum class AdLoadError { Unknown, InitializeFailed, Internal, InvalidArgument, NoFill, Timeout };

// TooSoon is the service's own pacing refusal: the show came before the pacing policy allows one.
enum class AdShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    Internal,
    Timeout,
    TooSoon
};

enum class AdShowCompletionState { Skipped, Completed, Unknown };

std::string_view toString(AdInitializationError error);
std::string_view toString(AdLoadError error);
std::string_view toString(AdShowError error);
std::string_view toString(AdShowCompletionState state);

std::ostream& operator<<(std::ostream& out, AdInitializationError error);
std::ostream& operator<<(std::ostream& out, AdLoadError error);
std::ostream& operator<<(std::ostream& out, AdShowError error);
std::ostream& operator<<(std::ostream& out, AdShowCompletionState state);

} // namespace engine
