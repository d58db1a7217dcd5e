// Numbers as files hold them.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace movra {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

/// The number whose first character is its most significant byte: FourCC("DRSL").
constexpr uint32_t FourCC(const char (&text)[5])
{
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = code << 8 | static_cast<uint8_t>(text[i]);
    return code;
}

/// A number with its bytes in the opposite order.
template <class T>
T SwapBytes(T value)
{
    if constexpr (sizeof(T) == 8)
        return std::bit_cast<T>(__builtin_bswap64(std::bit_cast<uint64_t>(value)));
    else if constexpr (sizeof(T) == 4)
        return std::bit_cast<T>(__builtin_bswap32(std::bit_cast<uint32_t>(value)));
    else if constexpr (sizeof(T) == 2)
        return std::bit_cast<T>(__builtin_bswap16(std::bit_cast<uint16_t>(value)));
    else
        return value;
}

/// The integer or floating-point number that lies at `bytes` in the given order.
template <class T>
T LoadNumber(const uint8_t* bytes, std::endian order)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return order == std::endian::native ? value : SwapBytes(value);
}

template <class T>
T LoadBigEndian(const uint8_t* bytes)
{
    return LoadNumber<T>(bytes, std::endian::big);
}

template <class T>
T LoadLittleEndian(const uint8_t* bytes)
{
    return LoadNumber<T>(bytes, std::endian::little);
}

template <class T>
void StoreBigEndian(uint8_t* bytes, T value)
{
    if constexpr (std::endian::native != std::endian::big)
        value = SwapBytes(value);
    std::memcpy(bytes, &value, sizeof value);
}

template <class T>
void AppendBigEndian(Bytes& bytes, T value)
{
    std::array<uint8_t, sizeof value> stored;
    StoreBigEndian(stored.data(), value);
    for (const uint8_t byte : stored)
        bytes.push_back(byte);
}

} // namespace movra
