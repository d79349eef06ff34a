#pragma once

// The program-integrity checksum, shared by the build's stamping tool and the
// probe that checks the running executable. Plain C++ so the tool needs no Qt.
//
// The executable carries a reserved field: 16 marker bytes followed by an
// 8-byte little-endian checksum. After linking, the stamping tool computes
// the checksum over the whole file with those 8 bytes taken as zero and
// writes it into them. A field that still holds zero was never stamped.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace integrity {

inline constexpr std::size_t kMarkerSize = 16;
inline constexpr std::size_t kChecksumSize = 8;

// The reserved field as it sits in the executable.
struct Field {
    unsigned char marker[kMarkerSize];
    unsigned char checksum[kChecksumSize];
};

namespace detail {

inline std::uint64_t mix(std::uint64_t h, std::uint64_t word)
{
    h ^= word;
    h = (h << 31) | (h >> 33);
    return h * 0x9E3779B97F4A7C15ull;
}

inline std::uint64_t load(const unsigned char *p)
{
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i)
        word = (word << 8) | p[i];
    return word;
}

} // namespace detail

// Checksum of `size` bytes at `data`, reading the `zeroLength` bytes from
// `zeroFrom` as zero. Never 0, so that 0 can mean "not stamped".
inline std::uint64_t checksum(const unsigned char *data, std::size_t size, std::size_t zeroFrom,
                              std::size_t zeroLength)
{
    std::uint64_t h = 0x6A09E667F3BCC908ull ^ size;
    const std::size_t zeroEnd = zeroFrom + zeroLength;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        if (i + 8 > zeroFrom && i < zeroEnd) {
            unsigned char block[8];
            std::memcpy(block, data + i, 8);
            for (std::size_t k = 0; k < 8; ++k)
                if (i + k >= zeroFrom && i + k < zeroEnd)
                    block[k] = 0;
            h = detail::mix(h, detail::load(block));
        } else {
            h = detail::mix(h, detail::load(data + i));
        }
    }
    if (i < size) {
        unsigned char block[8] = {};
        for (std::size_t k = 0; i + k < size; ++k)
            block[k] = (i + k >= zeroFrom && i + k < zeroEnd) ? 0 : data[i + k];
        h = detail::mix(h, detail::load(block));
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return h ? h : 1;
}

// Where the one field with `marker` starts in the file; nothing when there is
// none or more than one (then no position can be trusted).
inline std::optional<std::size_t> findField(const unsigned char *data, std::size_t size,
                                            const unsigned char (&marker)[kMarkerSize])
{
    std::optional<std::size_t> found;
    if (size < sizeof(Field))
        return found;
    for (std::size_t i = 0; i + sizeof(Field) <= size; ++i) {
        if (data[i] != marker[0] || std::memcmp(data + i, marker, kMarkerSize) != 0)
            continue;
        if (found)
            return std::nullopt;
        found = i;
    }
    return found;
}

inline std::uint64_t storedChecksum(const unsigned char *data, std::size_t fieldOffset)
{
    return detail::load(data + fieldOffset + kMarkerSize);
}

inline void writeChecksum(unsigned char *data, std::size_t fieldOffset, std::uint64_t value)
{
    for (std::size_t k = 0; k < kChecksumSize; ++k)
        data[fieldOffset + kMarkerSize + k] = static_cast<unsigned char>(value >> (8 * k));
}

} // namespace integrity
