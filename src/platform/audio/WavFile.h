#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// A WAV file's sound as samples of -1..1, interleaved by channel, at the file's own rate. Reads
// uncompressed files: PCM of 8, 16, 24 or 32 bits and floating point of 32 or 64 bits, plain or
// in the extensible header, RIFF or RF64; writes 16-bit PCM (WavWriter, which also streams). Plain C++, so
// the mixer and the clip loader need no sound library where no sound device is opened (a headless run, the
// tests, --audio-out).
struct WavFile {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;

    // Null and error filled when the file cannot be read, is not a WAV file, or holds a
    // compressed encoding.
    static std::optional<WavFile> read(const std::string& path, std::string* error);
    static std::optional<WavFile> parse(const std::string& bytes, std::string* error);
    // Whether parse would read the file, found from its header alone; error filled when not.
    static bool check(const std::string& bytes, std::string* error);
    // Writes samples (clamped to -1..1) as 16-bit PCM.
    bool write(const std::string& path, std::string* error) const;
};

} // namespace engine
