// Any bytes as a stored-settings file: the parser refuses them or reads values, and values it reads
// save to a text that reads back as the same values and saves to the same text again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/settings/SettingsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::SettingsFormat;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SettingsFormat::Values values;
    if (SettingsFormat::parse(text, values)) {
        if (!values.empty()) __builtin_trap(); // a refused file leaves nothing behind
        return 0;
    }
    const std::string saved = SettingsFormat::serialize(values);
    SettingsFormat::Values reread;
    if (SettingsFormat::parse(saved, reread)) __builtin_trap();
    if (reread != values) __builtin_trap();
    if (SettingsFormat::serialize(reread) != saved) __builtin_trap();
    return 0;
}
