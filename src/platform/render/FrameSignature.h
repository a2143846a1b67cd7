#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

// What a frame drew, folded into one number as it is drawn: the views' cameras and every mesh,
// lamp and line they showed, and every triangle the overlays sent. Two frames with the same
// signature showed the same picture, so a screen whose frames keep it is still (Display::setIdle).
// Eight bytes at a time, as it takes in whole vertex buffers each frame.
class FrameSignature {
public:
    void reset() { hash_ = kSeed; }
    FrameSignature& bytes(const void* data, std::size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        std::uint64_t word = 0;
        for (; size >= 8; size -= 8, b += 8) {
            std::memcpy(&word, b, 8);
            mix(word);
        }
        if (size > 0) {
            word = 0;
            std::memcpy(&word, b, size);
            mix(word ^ (std::uint64_t(size) << 56));
        }
        return *this;
    }
    template <class T>
    requires std::is_trivially_copyable_v<T> FrameSignature& value(const T& v) { return bytes(&v, sizeof v); }
    std::uint64_t get() const { return hash_; }

private:
    static constexpr std::uint64_t kSeed = 0x9e3779b97f4a7c15ull;
    void mix(std::uint64_t word) {
        hash_ = (hash_ ^ word) * 0xff51afd7ed558ccdull;
        hash_ ^= hash_ >> 32;
    }
    std::uint64_t hash_ = kSeed;
};

} // namespace engine
