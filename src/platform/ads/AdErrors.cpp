#include "platform/ads/AdErrors.h"

namespace engine {

std::string_view toString(AdInitializationError error) {
    switch (error) {
    case AdInitializationError::Unknown:
        return "Unknown";
    case AdInitializationError::InternalError:
        return "InternalError";
    case AdInitializationError::InvalidArgument:
        return "InvalidArgument";
    case AdInitializationError::AdBlockerDetected:
        return "AdBlockerDetected";
    }
    return "Unknown";
}

std::string_view toString(AdLoadError error) {
    switch (error) {
    case AdLoadError::Unknown:
        return "Unknown";
    case AdLoadError::InitializeFailed:
        return "InitializeFailed";
    case AdLoadError::Internal:
        return "Internal";
    case AdLoadError::InvalidArgument:
        return "InvalidArgument";
    case AdLoadError::NoFill:
        return "NoFill";
    case AdLoadError::Timeout:
        return "Timeout";
    }
    return "Unknown";
}

std::string_view toString(AdShowError error) {
    switch (error) {
    case AdShowError::NotInitialized:
        return "NotInitialized";
    case AdShowError::NotReady:
        return "NotReady";
    case AdShowError::VideoPlayerError:
        return "VideoPlayerError";
    case AdShowError::InvalidArgument:
        return "InvalidArgument";
    case AdShowError::NoConnection:
        return "NoConnection";
    case AdShowError::AlreadyShowing:
        return "AlreadyShowing";
    case AdShowError::Internal:
        return "Internal";
    case AdShowError::Timeout:
        return "Timeout";
    case AdShowError::TooSoon:
        return "TooSoon";
    }
    return "Unknown";
}

std::string_view toString(AdShowCompletionState state) {
    switch (state) {
    case AdShowCompletionState::Skipped:
        return "Skipped";
    case AdShowCompletionState::Completed:
        return "Completed";
    case AdShowCompletionState::Unknown:
        return "Unknown";
    }
    return "Unknown";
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
