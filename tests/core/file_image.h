// Spells out a file byte by byte, so that the readers are not tested only against the writer.
#pragma once

#include "utility/bytes.h"

#include <map>
#include <string>

namespace movra {

class FileImage {
public:
    /// Names the field that comes next, for Patched.
    FileImage& At(const std::string& name)
    {
        offsets_[name] = Data.size();
        return *this;
    }

    template <class... Numbers>
    FileImage& Put(Numbers... numbers)
    {
        (AppendBigEndian(Data, numbers), ...);
        return *this;
    }

    FileImage& Raw(std::string_view bytes)
    {
        for (const char byte : bytes)
            Put(byte);
        return *this;
    }

    FileImage& Text(std::string_view text) { return Put(uint16_t(text.size())).Raw(text); }

    FileImage& Begin()
    {
        start_ = Data.size();
        return Put(0);
    }

    FileImage& End()
    {
        StoreBigEndian<uint32_t>(&Data[start_], Data.size() - start_ - 4);
        return *this;
    }

    template <class Number>
    FileImage Patched(const std::string& name, Number value) const
    {
        FileImage patched = *this;
        StoreBigEndian(&patched.Data[offsets_.at(name)], value);
        return patched;
    }

    Bytes Data;

private:
    std::map<std::string, size_t> offsets_;
    size_t start_ = 0;
};

} // namespace movra
