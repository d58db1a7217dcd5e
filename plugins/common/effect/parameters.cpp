/*
 * Converts between native numbers and the bytes of the two stores, finding each by its index or
 * number.
 */
#include "plugins/common/effect/parameters.h"

#include "plugin-manager/api/effect_plug_in.h"
#include "utility/bytes.h"

namespace movra {

int32_t FixedFields::Get(int index) const
{
    // Field 2 starts at byte 8. The index is not checked, so callers ask Holds first.
    return LoadBigEndian<int32_t>(block_.Data().data() + ptrdiff_t{index} * 4);
}

void FixedFields::Set(int index, int32_t value) const
{
    StoreBigEndian(block_.Data().data() + ptrdiff_t{index} * 4, value);
}

double GetVariableValue(std::span<const uint8_t> values, int number)
{
    const size_t offset = size_t(number - 1) * MV_EFFECT_VALUE_SIZE;
    // A number below 1 gives a meaningless offset, which this test rejects before it is used.
    if (number < 1 || values.size() < offset + sizeof(double))
        return 0;
    return LoadLittleEndian<double>(values.data() + offset);
}

void SetVariableValue(std::span<uint8_t> values, int number, double value)
{
    const size_t offset = size_t(number - 1) * MV_EFFECT_VALUE_SIZE;
    if (number < 1 || values.size() < offset + sizeof(double))
        return;
    if constexpr (std::endian::native != std::endian::little)
        value = SwapBytes(value);
    // Copied as bytes, because a value in the block need not be aligned for a double.
    std::memcpy(values.data() + offset, &value, sizeof value);
}

} // namespace movra
