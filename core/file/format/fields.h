// The two directions in which the layout of a section is walked. Each offers the same kinds of
// field, and each throws FileError for what a file cannot, or may not, hold.
#pragma once

#include "core/file/input_file.h"
#include "core/score/records.h"

#include <cmath>
#include <utility>

namespace movra {

/// Take something off the front of a section's payload.
inline ByteSpan TakeBytes(ByteSpan& payload, uint64_t count)
{
    Require(count <= payload.size());
    return std::exchange(payload, payload.subspan(count)).first(count);
}

inline uint16_t cmReadWord(ByteSpan& payload)
{
    return LoadBigEndian<uint16_t>(TakeBytes(payload, 2).data());
}

inline uint32_t cmReadLong(ByteSpan& payload)
{
    return LoadBigEndian<uint32_t>(TakeBytes(payload, 4).data());
}

inline double cmReadDouble(ByteSpan& payload)
{
    const auto value = LoadBigEndian<double>(TakeBytes(payload, 8).data());
    Require(std::isfinite(value));
    return value;
}

/// A u16 length and that many bytes, of which at most `limit` are kept.
std::string cmReadString(ByteSpan& payload, size_t limit);

/// Files end a memo's lines with CR alone.
std::string MemoFromStored(std::string_view stored);

class FieldReader {
public:
    FieldReader(ByteSpan payload, std::string_view sheetFolder)
        : rest_(payload), sheetFolder_(sheetFolder)
    {}

    template <class T>
    void Word(T& field)
    {
        field = static_cast<T>(cmReadWord(rest_));
    }

    template <class T>
    void Long(T& field)
    {
        field = static_cast<T>(cmReadLong(rest_));
    }

    void Real(double& field) { field = cmReadDouble(rest_); }

    void Key(KeyFlag& field)
    {
        const KeyFlag stored{TakeBytes(rest_, 1)[0]};
        const bool isKey = stored == KeyFlag::Continuous || stored == KeyFlag::Noncontinuous;
        field = isKey ? stored : KeyFlag::None;
    }

    void Text(std::string& field, size_t limit) { field = cmReadString(rest_, limit); }
    void Memo(std::string& field);
    void Folder(CelBankRecord& celBank);
    void SoundPath(std::string& field);
    void Block(Bytes& field, uint32_t size);

    /// A u32 length and that many bytes, which mean nothing here.
    void Ignored() { TakeBytes(rest_, cmReadLong(rest_)); }

    /// Makes `count` elements to be read into, if the section can hold so many of at least
    /// `storedSize` bytes.
    template <class T>
    std::span<T> Elements(SharedArray<T>& array, uint64_t count, size_t storedSize)
    {
        Require(count <= rest_.size() / storedSize);
        array = SharedArray<T>(std::vector<T>(count));
        return array.Edit();
    }

private:
    ByteSpan rest_;
    std::string_view sheetFolder_;
};

class FieldWriter {
public:
    explicit FieldWriter(std::string_view sheetFolder) : sheetFolder_(sheetFolder) {}

    /// What was written since the last call; good until the next field.
    ByteSpan TakeWritten() { return {buffer_.data(), std::exchange(size_, 0)}; }

    template <class T>
    void Word(T field)
    {
        Put(static_cast<uint16_t>(field));
    }

    template <class T>
    void Long(T field)
    {
        Put(static_cast<uint32_t>(field));
    }

    void Real(double field)
    {
        Require(std::isfinite(field));
        Put(field);
    }

    void Key(KeyFlag field) { Put(field); }
    void Text(std::string_view field, size_t limit);
    void Memo(std::string_view field);
    void Folder(const CelBankRecord& celBank);
    void SoundPath(const std::string& field);
    void Block(ByteSpan field, uint32_t size);
    void Ignored() { Long(0); }

    template <class T>
    std::span<const T> Elements(const SharedArray<T>& array, uint64_t count, size_t /*storedSize*/)
    {
        Require(count == array.View().size());
        return array.View();
    }

private:
    uint8_t* Extend(size_t count)
    {
        if (size_ + count > buffer_.size())
            buffer_.resize(2 * (size_ + count));
        return buffer_.data() + std::exchange(size_, size_ + count);
    }

    template <class T>
    void Put(T value)
    {
        StoreBigEndian(Extend(sizeof value), value);
    }

    std::string StoredPath(const std::string& path) const;

    Bytes buffer_;
    size_t size_ = 0;
    std::string_view sheetFolder_;
};

} // namespace movra
