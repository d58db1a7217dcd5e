// The two stores of an effect's parameters. Fixed parameters are 32-bit integers stored
// big-endian, a colour among them as 0x00BBGGRR; each variable parameter is a little-endian double
// and a byte that only the host reads.
#pragma once

#include "utility/memory.h"

#include <cstdint>
#include <span>

namespace movra {

/// The fields of a locked block of fixed parameters.
class FixedFields {
public:
    explicit FixedFields(MemHandle handle) : block_(handle) {}

    /// Whether the block holds the first `count` fields. One that is too short is refused.
    bool Holds(int count) const { return block_ && block_.Data().size() >= size_t(count) * 4; }

    int32_t Get(int index) const;
    void Set(int index, int32_t value) const;

private:
    LockedHandle block_;
};

/// Parameter `number`, counted from 1; 0 when the block does not hold it.
double GetVariableValue(std::span<const uint8_t> values, int number);

/// Stores parameter `number`, if the block holds it, and leaves the host's byte alone.
void SetVariableValue(std::span<uint8_t> values, int number, double value);

/// A locked block of values, which may be missing.
class VariableValues {
public:
    explicit VariableValues(MemHandle handle) : block_(handle) {}

    explicit operator bool() const { return bool(block_); }
    double Get(int number) const { return GetVariableValue(block_.Data(), number); }

private:
    LockedHandle block_;
};

} // namespace movra
