/*
 * Streams samples to disk behind an 80-byte header whose sizes start at zero and are patched at
 * the end. open() must come first, then append() as often as needed, then finish(), which knows
 * the total and so picks plain WAV or RF64. dataBytes_ carries the count from one call to the
 * next.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kPcmFormat = 1;
// RIFF header (12), the chunk kept free for RF64's sizes (8 + 28), the format (8 + 16), the data's
// own chunk header (8).
constexpr std::uint64_t kHeaderBytes = 12 + 36 + 24 + 8;
constexpr std::uint64_t kRiffSizeAt = 4, kFreeChunkAt = 12, kDataSizeAt = kHeaderBytes - 4;

void putLe(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

bool WavWriter::open(const std::string& path) {
    dataBytes_ = 0;
    rf64_ = false;
    if (!file_.open(path)) return false;
    std::string h = "RIFF";
    putLe(h, 0, 4);
    h += "WAVE";
    // Players skip a "JUNK" chunk; past the plain limit it becomes the "ds64" chunk in place.
    h += "JUNK";
    putLe(h, 28, 4);
    h.append(28, '\0');
    h += "fmt ";
    putLe(h, 16, 4);
    putLe(h, kPcmFormat, 2);
    putLe(h, static_cast<std::uint64_t>(channels_), 2);
    putLe(h, static_cast<std::uint64_t>(rate_), 4);
    putLe(h, static_cast<std::uint64_t>(rate_) * blockBytes(), 4);
    putLe(h, blockBytes(), 2);
    putLe(h, 16, 2);
    h += "data";
    putLe(h, 0, 4);
    return file_.write(h);
}

bool WavWriter::append(const float* samples, std::size_t count) {
    if (file_.failed()) return false;
    scratch_.clear();
    scratch_.reserve(count * 2);
    // Full scale is 32767 on both sides: 1 gives 32767, -1 gives -32767, and 0.5 (16383.5) rounds
    // away from zero to 16384.
    for (std::size_t i = 0; i < count; ++i)
        putLe(scratch_,
              static_cast<std::uint16_t>(
                  static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f))),
              2);
    if (!file_.write(scratch_)) return false;
    dataBytes_ += scratch_.size();
    return true;
}

bool WavWriter::finish() {
    const std::uint64_t fileBytes = kHeaderBytes + dataBytes_;
    rf64_ = fileBytes > plainLimit_;
    std::string riffSize, dataSize;
    // The RIFF size leaves out the first 8 bytes of the file: 1000 bytes of data make a file of
    // 1080 and a size of 1072. An RF64 file has all bits set here and its real sizes in ds64.
    putLe(riffSize, rf64_ ? 0xFFFFFFFFull : fileBytes - 8, 4);
    putLe(dataSize, rf64_ ? 0xFFFFFFFFull : dataBytes_, 4);
    bool ok = file_.writeAt(kRiffSizeAt, riffSize) && file_.writeAt(kDataSizeAt, dataSize);
    if (ok && rf64_) {
        std::string ds64 = "ds64";
        putLe(ds64, 28, 4);
        putLe(ds64, fileBytes - 8, 8);
        putLe(ds64, dataBytes_, 8);
        putLe(ds64, frames(), 8);
        putLe(ds64, 0, 4); // no table of other chunks' sizes
        ok = file_.writeAt(0, "RF64") && file_.writeAt(kFreeChunkAt, ds64);
    }
    // close() stands first so that the file is closed even when an earlier step failed.
    if (file_.close() && ok) return true;
    file_.removePartial();
    return false;
}

} // namespace engine
