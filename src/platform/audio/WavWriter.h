#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/FileWriter.h"

namespace engine {

// Writes 16-bit PCM to a WAV file as the sound comes, so a long run keeps none of it in memory.
// The sizes in the header are filled in by finish(). A plain WAV counts its bytes in 32 bits; a
// sound longer than that (about 6.7 hours of 44.1 kHz stereo) is finished as RF64 instead, whose
// 64-bit sizes go in the place the header keeps free for them from the start, so no byte moves.
class WavWriter {
public:
    // The bytes a plain WAV file may hold in all (its RIFF size is 32 bits).
    static constexpr std::uint64_t kPlainLimit = 0xFFFFFFFFull + 8;

    WavWriter(int channels, int rate) : channels_(channels), rate_(rate) {}

    bool open(const std::string& path);
    // Interleaved samples, clamped to -1..1. False once anything has failed.
    bool append(const float* samples, std::size_t count);
    // Fills in the header and closes the file. On failure no cut-off file is left behind.
    bool finish();

    const std::string& error() const { return file_.error(); }
    bool failed() const { return file_.failed(); }
    // After finish(): the sound did not fit a plain WAV and the file is RF64.
    bool rf64() const { return rf64_; }
    std::uint64_t frames() const { return dataBytes_ / blockBytes(); }
    double seconds() const { return static_cast<double>(frames()) / rate_; }

    // A test cannot write 4 GB: it lowers the size past which the file becomes RF64.
    void setPlainLimitForTesting(std::uint64_t bytes) { plainLimit_ = bytes; }

private:
    std::uint64_t blockBytes() const { return static_cast<std::uint64_t>(channels_) * 2; }

    FileWriter file_;
    int channels_;
    int rate_;
    std::uint64_t dataBytes_ = 0;
    std::uint64_t plainLimit_ = kPlainLimit;
    std::string scratch_;
    bool rf64_ = false;
};

} // namespace engine
