#include "core/file/format/legacy_layout.h"

#include "core/file/format/layout.h"

namespace movra::legacy {
namespace {

constexpr size_t kHeaderSize = 620;
constexpr size_t kCellSize = 44;
constexpr size_t kColumnSize = 310;
constexpr size_t kCelSize = 96;

// The fields of a record, by offset.
struct Record {
    ByteSpan Data;

    template <class Number>
    Number At(size_t offset) const
    {
        return LoadBigEndian<Number>(&Data[offset]);
    }

    double Real(size_t offset) const
    {
        Require(std::isfinite(At<float>(offset)));
        return At<float>(offset);
    }

    // Red, green and blue as a u16 each.
    ColorRef Color(size_t offset) const
    {
        return At<uint16_t>(offset) + At<uint16_t>(offset + 2) * 0x100U +
               At<uint16_t>(offset + 4) * 0x10000U;
    }

    // A length byte and its text, in a slot of fixed size.
    std::string Text(size_t offset, size_t slotSize) const
    {
        return {reinterpret_cast<const char*>(&Data[offset + 1]),
                std::min<size_t>(Data[offset], slotSize - 1)};
    }
};

} // namespace

Header ReadHeader(InputFile& file)
{
    file.Seek(0);
    const Record record{file.Read(kHeaderSize)};
    Require(IsLegacyVersion(record.At<uint16_t>(0)));

    ScoreHeader sheet;
    sheet.FrameCount = record.At<int32_t>(2);
    sheet.CameraWidth = record.At<uint16_t>(6);
    sheet.CameraHeight = record.At<uint16_t>(8);
    sheet.TapCount = record.At<uint16_t>(10);
    sheet.LayerCount = sheet.CelBankCount = sheet.TapCount - 1;
    layout::RequireWithinLimits(sheet);

    sheet.InPoint = {record.Data[20], record.Data[21], record.Data[22], record.Data[23]};
    constexpr size_t kTextSlot = 64;
    size_t offset = 24;
    ScoreInfo& info = sheet.Info;
    for (std::string* text :
         {&info.Title, &info.Episode, &info.Scene, &info.Seconds, &info.Frames, &info.Take,
          &info.MemoLines[0], &info.MemoLines[1], &info.MemoLines[2]}) {
        *text = record.Text(offset, kTextSlot);
        offset += kTextSlot;
    }
    return {.Sheet = std::move(sheet),
            .HasLayerNames = record.At<uint16_t>(0) == 2010,
            .SmoothsWholeFrame = record.Data[12] != 0,
            .BackColor = record.Color(14),
            .MemoLength = record.At<int32_t>(600)};
}

std::vector<Cell> ReadCells(InputFile& file, int count, bool isCamera)
{
    std::vector<Cell> cells;
    for (ByteSpan rest = file.Read(count * kCellSize); !rest.empty();) {
        const Record record{TakeBytes(rest, kCellSize)};
        cells.push_back({.Cel = record.At<uint16_t>(0),
                         .Keys = record.Data[3],
                         .PositionX = record.Real(4),
                         .PositionY = record.Real(8),
                         .ScaleX = record.Real(12),
                         .ScaleY = record.Real(16),
                         .Rotation = record.Real(20),
                         .Opacity = isCamera ? 0 : record.Real(24),
                         .Focus = record.Real(28),
                         .Amount = record.Real(32),
                         .Rgb = record.At<uint32_t>(36)});
    }
    return cells;
}

Column ReadColumn(InputFile& file)
{
    const Record record{file.Read(kColumnSize)};
    return {.CelCount = record.At<uint16_t>(6),
            .IsVisible = record.Data[8] != 0,
            .StoredFolder = record.Text(14, 256),
            .BlendCode = record.Data[270],
            .BaseColor = record.Color(272),
            .HiliteColor = record.Color(278),
            .IsSmoothed = record.Data[284] != 0,
            .CenterX = record.Real(286),
            .CenterY = record.Real(290),
            .TransparencyCode = record.At<uint16_t>(296),
            .MotionBlur = record.At<int16_t>(300),
            .Name = record.Text(303, 7)};
}

std::vector<CelRecord> ReadCels(InputFile& file, int count)
{
    std::vector<CelRecord> cels;
    for (ByteSpan rest = file.Read(count * kCelSize); !rest.empty();) {
        const Record record{TakeBytes(rest, kCelSize)};
        CelRecord& cel = cels.emplace_back();
        cel.FileName = record.Text(0, 88);
        cel.LayerInFile = static_cast<uint32_t>(record.At<int16_t>(88));
    }
    return cels;
}

} // namespace movra::legacy
