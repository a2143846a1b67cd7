#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/scene/Asset.h"

namespace engine {

// A sound asset (type "AudioClip", field "file": a WAV inside the assets folder): mono samples at the
// mixer's rate, converted once so that mixing is a plain sum. A clip read from a scene has its file
// checked as the scene loads and converted the first time it is played or measured (decode), so a
// scene's start does not convert the dozens of sounds it may never play.
struct AudioClip : Asset {
    static constexpr int sampleRate = 44100;

    // Filled by decode for a clip whose file waits; mutable so that a shared, const clip can be
    // converted when it is first played.
    mutable std::vector<float> samples;
    // What the sound means to the player, for the captions ("The creature growls"); empty for a
    // sound that needs none. Scene field "caption".
    std::string caption;

    double length() const {
        decode();
        return static_cast<double>(samples.size()) / sampleRate;
    }

    // Converts the file of a clip made by checkWav into samples, once; nothing for any other clip.
    // The game's thread plays clips, so it is the one that converts them.
    void decode() const;

    // Reads a WAV file (uncompressed: see WavFile), mixes it down to mono and resamples it. Returns
    // null and fills error on failure.
    static std::shared_ptr<AudioClip> loadWav(const std::string& path, std::string* error);
    // The same for a WAV file's bytes, named `shown` in errors.
    static std::shared_ptr<AudioClip> fromWav(const std::string& bytes, const std::string& shown,
                                              std::string* error);
    // The same, but only the file's header is read now; the samples wait for decode.
    static std::shared_ptr<AudioClip> checkWav(std::string bytes, const std::string& shown,
                                               std::string* error);

private:
    mutable std::string wav_; // the checked file, until decode converts it
    mutable std::once_flag decoded_;
};

} // namespace engine
