#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Asset.h"

namespace engine {

// A sound asset (type "AudioClip", field "file": a WAV inside the assets folder): mono samples at the
// mixer's rate, converted once at load so that mixing is a plain sum.
struct AudioClip : Asset {
    static constexpr int sampleRate = 44100;

    std::vector<float> samples;
    // What the sound means to the player, for the captions ("The creature growls"); empty for a
    // sound that needs none. Scene field "caption".
    std::string caption;

    double length() const { return static_cast<double>(samples.size()) / sampleRate; }

    // Reads a WAV file (uncompressed: see WavFile), mixes it down to mono and resamples it. Returns
    // null and fills error on failure.
    static std::shared_ptr<AudioClip> loadWav(const std::string& path, std::string* error);
    // The same for a WAV file's bytes, named `shown` in errors.
    static std::shared_ptr<AudioClip> fromWav(const std::string& bytes, const std::string& shown,
                                              std::string* error);
};

} // namespace engine
