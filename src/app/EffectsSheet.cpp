/*
 * Draws one picture of a photo under each effect option, all at the same engine time. A small
 * scene with a camera, the photo and a caption strip is built once and stepped to the chosen
 * moment. Then, with the clock standing still, each option is invoked on the photo's controller,
 * rendered and copied into its place in a grid, which is written as a PNG at the end. The command
 * around it only silences the log and turns the result into an exit code.
 */
#include "app/EffectsSheet.hpp"

#include "app/MakeCommand.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/ui/GalleryImage.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/log/Log.hpp"
#include "platform/raster/PngFile.hpp"
#include "zorvane/effects/EffectsController.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace zorvane::app {
namespace {

using EC = EffectsController;
using engine::GameObject;

// A third of the 720x1280 screen: 1280 / 3 is 426.67, rounded up to 427.
constexpr int kColumns = 5, kTileWidth = 240, kTileHeight = 427;

// The parent, or the scene when parent is null, takes ownership; the returned reference is good
// only while that owner keeps the object.
GameObject& AddObject(engine::Scene& scene, GameObject* parent, const char* name, engine::Vec3 position = {})
{
    auto object = std::make_unique<GameObject>(name);
    object->SetLocalPosition(position);
    return parent ? parent->AddChild(std::move(object)) : scene.AddRoot(std::move(object));
}

GameObject& AddCanvas(engine::Scene& scene, const char* name, int sortingOrder)
{
    GameObject& canvas = AddObject(scene, nullptr, name);
    canvas.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    canvas.AddComponent<engine::CanvasScaler>().referenceResolution = {720.0f, 1280.0f};
    return canvas;
}

// The edit screen's camera and photo, and a caption strip; returns the caption's label.
engine::Label& BuildScreen(engine::Scene& scene, engine::SpritePtr photo)
{
    auto& camera = AddObject(scene, nullptr, "Main Camera", {0.0f, 0.0f, -10.0f}).AddComponent<engine::Camera>();
    camera.isMain = true;
    camera.backgroundColor = engine::Color::FromBytes(16, 16, 24, 255);
    auto& image = AddObject(scene, &AddCanvas(scene, "PhotoCanvas", 0), "Photo").AddComponent<engine::Image>();
    image.sprite = std::move(photo);
    image.size = {720.0f, 1280.0f};
    image.preserveAspect = true;
    // The controller sits on the photo's own object, where WriteEffectsSheet looks it up by path.
    image.Owner().AddComponent<EC>();
    // The strip is 140 high and centred at -570, so it reaches down to -640, half the screen
    // height, and lies along the bottom edge. Sorting order 1 puts it over the photo's canvas at
    // 0.
    GameObject& strip = AddObject(scene, &AddCanvas(scene, "Caption", 1), "Strip", {0.0f, -570.0f, 0.0f});
    auto& band = strip.AddComponent<engine::Image>();
    band.size = {720.0f, 140.0f};
    band.color = {0.0f, 0.0f, 0.0f, 0.6f};
    auto& label = AddObject(scene, &strip, "Name").AddComponent<engine::Label>();
    label.fontSize = 66.0f;
    label.size = {700.0f, 120.0f};
    return label;
}

void CopyTile(const platform::RgbaImage& tile, int index, platform::RgbaImage& sheet)
{
    // The grid fills left to right, then down: index 7 is column 2 of row 1, so its corner is at x
    // 480, y 427.
    const int x0 = index % kColumns * kTileWidth, y0 = index / kColumns * kTileHeight;
    const size_t rowBytes = static_cast<size_t>(kTileWidth) * 4;
    // Copied row by row because a sheet row is five tiles wide, so the rows of one tile are not
    // adjacent in the sheet. The tile must be exactly kTileWidth by kTileHeight, four bytes a
    // pixel.
    for (int y = 0; y < kTileHeight; ++y)
        std::memcpy(&sheet.pixels[(static_cast<size_t>(y0 + y) * sheet.width + x0) * 4],
                    &tile.pixels[static_cast<size_t>(y) * rowBytes], rowBytes);
}

} // namespace

bool WriteEffectsSheet(const std::string& assetDirectory, const std::string& photoPath, const std::string& outPath,
                       std::string& error)
{
    const std::vector<EffectChoice> choices = EffectChoices(assetDirectory);
    if (choices.empty()) {
        error = "effects sheet: no effect options in the edit scene under " + assetDirectory;
        return false;
    }
    auto texture = engine::LoadGalleryTexture(photoPath, 1080, error);
    if (!texture) {
        // The right side is built before the assignment, so the loader's own reason in error ends
        // up inside the longer message.
        error = "effects sheet: cannot read the photo '" + photoPath + "': " + error;
        return false;
    }
    engine::Engine engine;
    engine::Scene& scene = engine.CreateScene("EffectsSheet");
    engine::Label& caption = BuildScreen(scene, engine::Sprite::WholeTexture(std::move(texture), {0.5f, 0.5f}, 100.0f));
    // Wake comes once the scene is complete and before the first step. The 1e-9 in the loop allows
    // for rounding in the engine time: 1.4999999999 counts as 1.5 and does not cost an extra
    // frame.
    engine.Wake(scene);
    while (engine.TimeSinceStart() + 1e-9 < kEffectsSheetSeconds) engine.Step();

    // These paths repeat the names given in BuildScreen, and the results are used without a null
    // test, so a rename there must be made here too.
    EC& controller = *scene.Find("PhotoCanvas/Photo")->GetComponent<EC>();
    const engine::Camera& camera = *scene.Find("Main Camera")->GetComponent<engine::Camera>();
    engine::SceneRenderer renderer;
    platform::FrameBuffer frame(kTileWidth, kTileHeight);
    platform::RgbaImage tile;
    // Rounds up, so a part-filled last row still gets its space: 20 options give 24 / 5 = 4 rows,
    // 21 give 5.
    const int rows = (static_cast<int>(choices.size()) + kColumns - 1) / kColumns;
    platform::RgbaImage sheet{kColumns * kTileWidth, rows * kTileHeight, {}};
    // resize fills with zeros, so cells left over in the last row stay fully transparent.
    sheet.pixels.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
    for (size_t i = 0; i < choices.size(); ++i) {
        // A removed effect stops drawing at once, so no frame has to pass between options.
        engine::Registry::Invoke(controller, choices[i].operation, {});
        caption.text = choices[i].label;
        renderer.Render(engine, camera, frame);
        frame.CopyTo(tile);
        CopyTile(tile, static_cast<int>(i), sheet);
    }
    return platform::WritePng(sheet, outPath, error);
}

EffectsCommand::EffectsCommand(CLI::App& app, std::string assetDirectory) : m_assetDirectory(std::move(assetDirectory))
{
    // Parsed() in the base class reads m_command, so it has to be set here.
    m_command = app.add_subcommand("effects", "a contact sheet of the twenty effect options on one photo");
    m_command->add_option("photo", m_photoPath, "photo file")->required();
    m_command->add_option("-o", m_outputPath, "output PNG")->required();
}

int EffectsCommand::Run() const
{
    // The module's log lines (its handlers log as they run) are not the sheet's business.
    platform::Log::SetSink(nullptr);
    std::string error;
    if (WriteEffectsSheet(m_assetDirectory, m_photoPath, m_outputPath, error)) return 0;
    std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    return 2;
}

} // namespace zorvane::app
