/*
 * Turns the bytes of a WAV file into interleaved float samples, and hands samples to WavWriter for
 * the way back. read() loads the whole file and passes it to parse(), which has layoutOf() walk
 * the chunks and check the format before a sample is converted. check() runs that same walk and
 * stops there, so the two accept the same files. The Layout handed over points into the caller's
 * text and owns nothing, so the text must outlive it.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/audio/WavWriter.h"

namespace engine {

namespace {

// Little-endian fields, read byte by byte so the host's order does not matter.
std::uint32_t le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

std::optional<WavFile> notWav(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return std::nullopt;
}

constexpr int kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// Expects a pair of format and bits that layoutOf() has let through: a float that is not 32 bits
// wide is read as 64, and PCM that is not 8, 16 or 24 bits as 32. PCM is divided by half its
// range, so with 16 bits -32768 gives -1 and 32767 about 0.99997.
float sampleAt(const unsigned char* p, int format, int bits) {
    if (format == kFloat) {
        if (bits == 32) {
            const std::uint32_t raw = le(p, 4);
            float f;
            std::memcpy(&f, &raw, 4);
            return f;
        }
        const std::uint64_t raw =
            static_cast<std::uint64_t>(le(p, 4)) | (static_cast<std::uint64_t>(le(p + 4, 4)) << 32);
        double d;
        std::memcpy(&d, &raw, 8);
        return static_cast<float>(d);
    }
    switch (bits) {
    case 8: // unsigned, 128 is silence
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<std::int16_t>(le(p, 2))) / 32768.0f;
    case 24: {
        // Shifting up puts the sample's sign bit at the top, and the signed shift back copies it
        // down: the bytes 00 00 80 become 0x80000000, then -8388608, which gives -1.
        const std::int32_t v = static_cast<std::int32_t>(le(p, 3) << 8) >> 8;
        return static_cast<float>(v) / 8388608.0f;
    }
    default:
        // Divided in double, as a float cannot hold every 32-bit value; the rounding happens once,
        // at the end.
        return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(le(p, 4))) / 2147483648.0);
    }
}

} // namespace

std::optional<WavFile> WavFile::read(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return notWav(error, "cannot open the file");
    // The file was opened at its end, so the position is its size. The lower bound of 0 keeps a
    // failed tellg(), which gives -1, from becoming a huge length.
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return notWav(error, "cannot read the file");
    return parse(bytes, error);
}

namespace {

// Where a WAV file's samples are and how they are written, once its header is found good.
struct Layout {
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;
};

bool failed(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

bool layoutOf(const std::string& text, Layout& out, std::string* error) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // RF64 is a WAV file too long for 32-bit sizes; its data chunk reads to the end of the file.
    if (size < 12 || (std::memcmp(data, "RIFF", 4) != 0 && std::memcmp(data, "RF64", 4) != 0) ||
        std::memcmp(data + 8, "WAVE", 4) != 0)
        return failed(error, "not a WAV file (no RIFF WAVE header)");
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;
    // Chunks follow one another, each padded to an even length; unknown ones are skipped.
    for (std::size_t at = 12; at + 8 <= size;) {
        const unsigned char* chunk = data + at;
        const std::size_t length = le(chunk + 4, 4);
        const std::size_t body = at + 8;
        // A chunk may state more bytes than the text has left: with 100 bytes, a body at 20 and a
        // length of 500, 80 are available. The loop condition keeps body within size, so the
        // subtraction cannot wrap.
        const std::size_t available = std::min<std::size_t>(length, size - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16) return failed(error, "not a WAV file (its format chunk is cut short)");
            const unsigned char* f = data + body;
            format = static_cast<int>(le(f, 2));
            channels = static_cast<int>(le(f + 2, 2));
            rate = le(f + 4, 4);
            bits = static_cast<int>(le(f + 14, 2));
            // The extensible header names the encoding in the first two bytes of its sub-format.
            if (format == kExtensible) {
                if (available < 40) return failed(error, "not a WAV file (its format chunk is cut short)");
                format = static_cast<int>(le(f + 24, 2));
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && samples == nullptr) {
            samples = data + body;
            sampleBytes = available; // a file cut short plays what it has
        }
        if (length > size - body) break;
        // A chunk of odd length is followed by a pad byte that its length leaves out: a body at 20
        // with length 5 goes on at 26.
        at = body + length + (length & 1);
    }
    if (!haveFormat) return failed(error, "not a WAV file (no format chunk)");
    if (samples == nullptr) return failed(error, "not a WAV file (no data chunk)");
    const bool pcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = format == kFloat && (bits == 32 || bits == 64);
    if (!pcm && !floating)
        return failed(error, "unsupported sample format (encoding " + std::to_string(format) + ", " +
                                 std::to_string(bits) + " bits): save it as PCM or floating point");
    if (channels < 1 || channels > 8)
        return failed(error, "unsupported channel count " + std::to_string(channels));
    if (rate < 1000 || rate > 384000) return failed(error, "unsupported sample rate " + std::to_string(rate));
    // Filled in the order of Layout's fields, which parse() unpacks by position too, so a change
    // to that order must be made in all three places. A refused file leaves out as it was.
    out = {format, channels, bits, rate, samples, sampleBytes};
    return true;
}

} // namespace

bool WavFile::check(const std::string& bytes, std::string* error) {
    Layout layout;
    return layoutOf(bytes, layout, error);
}

std::optional<WavFile> WavFile::parse(const std::string& text, std::string* error) {
    Layout layout;
    if (!layoutOf(text, layout, error)) return std::nullopt;
    const auto [format, channels, bits, rate, samples, sampleBytes] = layout;
    WavFile wav;
    wav.channels = channels;
    wav.rate = static_cast<int>(rate);
    const std::size_t step = static_cast<std::size_t>(bits / 8);
    // Counts whole frames: 10 bytes of 16-bit stereo hold 2 frames of 4 bytes, and the last 2
    // bytes are dropped. The divisor cannot be 0, as layoutOf() has refused sizes under 8 bits and
    // files without channels.
    const std::size_t frames = sampleBytes / (step * static_cast<std::size_t>(channels));
    wav.samples.resize(frames * static_cast<std::size_t>(channels));
    if (format == kPcm && bits == 16) { // the game's own sounds: the common case, kept tight
        for (std::size_t i = 0; i < wav.samples.size(); ++i)
            wav.samples[i] =
                static_cast<float>(static_cast<std::int16_t>(samples[2 * i] | (samples[2 * i + 1] << 8))) /
                32768.0f;
        return wav;
    }
    for (std::size_t i = 0; i < wav.samples.size(); ++i)
        wav.samples[i] = sampleAt(samples + i * step, format, bits);
    return wav;
}

bool WavFile::write(const std::string& path, std::string* error) const {
    WavWriter out(channels, rate);
    if (out.open(path) && out.append(samples.data(), samples.size()) && out.finish()) return true;
    if (error) *error = out.error();
    return false;
}

} // namespace engine
