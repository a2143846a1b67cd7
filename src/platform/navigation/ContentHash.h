#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

// FNV-1a over 64 bits: a key that tells contents apart and a checksum that finds damage, not a
// defence against someone who chooses the bytes (a baked file is checked whole besides).
class ContentHash {
public:
    ContentHash& bytes(const void* data, std::size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= b[i];
            hash_ *= 1099511628211ull;
        }
        return *this;
    }
    template <class T>
    requires std::is_arithmetic_v<T> ContentHash& value(T v) { return bytes(&v, sizeof v); }
    std::uint64_t get() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

} // namespace engine
