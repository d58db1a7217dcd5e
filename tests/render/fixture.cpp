/*
 * Registers the DRS plug-in, sets a camera of four pixels by one, and turns short pixel lists into
 * cel files, exposed cels and rendered frames. Show writes a file and passes its name to ShowFile,
 * which adds it to the cel bank with the layer's own number and exposes it on every frame. Render
 * and FailureOf then composite the shared score.
 */
#include "tests/render/fixture.h"

namespace movra {

RenderTest::RenderTest()
{
    EXPECT_TRUE(mvInitializeFilePlugIn_ED(nullptr, 0, SHIPPED_PLUG_INS, kTestHostId, nullptr));
    score.Header.CameraWidth = 4;
    score.Header.CameraHeight = 1;
    handlesBefore = mvGetHandleCount();
}

RenderTest::~RenderTest()
{
    // Cached cels and the score can keep image handles alive, so both are emptied before the count
    // is compared with the constructor's.
    cmInitCelCache();
    score = {};
    EXPECT_LE(mvGetHandleCount(), handlesBefore);
}

std::string RenderTest::WriteCel(std::string_view name, int width, const Pixels& pixels)
{
    const std::string path = folder / name;
    uint32_t plugIn = 0;
    EXPECT_TRUE(
        mvGetFilePlugInNumber("a.drs", FPCAP_WRITE, &plugIn, nullptr) &&
        mvFilePlugInWriteImage(plugIn, path.c_str(), MakeImage(width, pixels).Get(), 0, nullptr));
    return path;
}

uint32_t RenderTest::AddCel(int celBank, std::string_view name)
{
    CelBankRecord& record = score.CelBanks[celBank];
    record.Folder = folder / "";
    record.Cels.Edit().emplace_back().FileName = name;
    // The size after the addition is the new cel's number, so the first cel is 1.
    return record.Cels.Size();
}

void RenderTest::Show(int layer, int width, const Pixels& pixels)
{
    const std::string name = std::to_string(folder.Names().size()) + ".drs";
    WriteCel(name, width, pixels);
    ShowFile(layer, name);
}

void RenderTest::ShowFile(int layer, std::string_view name)
{
    score.Layers[layer].Transparency = TransparencyMode::AlphaChannel;
    Expose(LayerColumn(layer), std::vector(score.Header.FrameCount, AddCel(layer, name)));
}

Pixels RenderTest::Render(int frame, CompositeView* view)
{
    const OwnedHandle image(
        mvImageCreate(score.Header.CameraWidth, score.Header.CameraHeight, 32, nullptr));
    return cmCompositeFrame(score, frame, score.Composite, {image.Get(), view}, err)
               ? PixelsOf(image.Get())
               : Pixels();
}

std::string RenderTest::FailureOf(int frame)
{
    const OwnedHandle image = MakeImage(4, Pixels(4, kRed));
    EXPECT_FALSE(cmCompositeFrameAndSetErrorID(score, frame, score.Composite, {image.Get()}));
    return TakePendingText();
}

} // namespace movra
