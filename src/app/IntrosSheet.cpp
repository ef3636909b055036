/*
 * Draws the intros side by side at one moment of their animation, a column for each intro and a
 * row for each pair of sample lines. Every tile gets its own engine and scene: the prefab is
 * loaded, its labels are filled, and the engine is stepped to the moment and rendered. The tiles
 * are copied into one sheet below a strip of names, and the sheet is written only if all of them
 * succeed.
 */
#include "app/IntrosSheet.hpp"

#include "app/NameMatch.hpp"
#include "app/SheetLabel.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneReader.hpp"
#include "engine/render/RenderCamera.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/log/Log.hpp"
#include "platform/raster/PngFile.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <array>
#include <cstdio>
#include <cstring>

namespace zorvane::app {
namespace {

using engine::GameObject;

constexpr int kTileWidth = 240, kTileHeight = 427, kLabelHeight = kIntrosSheetLabelHeight;

// RenderTile puts first in the prefab's "Text" label and second in "Text1".
struct SampleText {
    const char* first;
    const char* second;
};
constexpr std::array<SampleText, 3> kSamples{{
    {"Our Story", "Summer 2026"},
    {"शुभ विवाह 💍", "प्यार ❤️ 🎉"},
    {"WWWWWWWWWWWW", "WWWWWWWWWWWW"},
}};

GameObject& AddRoot(engine::Scene& scene, const char* name)
{
    return scene.AddRoot(std::make_unique<GameObject>(name));
}

// Does nothing when the holder, the child or its RichText is absent, so an intro without that
// label keeps its own content and is still drawn.
void WriteLabel(GameObject& intro, const char* child, const char* text)
{
    GameObject* holder = intro.Find("BG/TextAround");
    GameObject* line = holder ? holder->Find(child) : nullptr;
    if (engine::RichText* label = line ? line->GetComponent<engine::RichText>() : nullptr) label->text = text;
}

// One intro from its start to the sheet's moment, with the sample lines in its labels.
bool RenderTile(const std::string& assets, const std::string& intro, const SampleText& sample,
                platform::RgbaImage& tile, std::string& error)
{
    engine::EngineConfig config;
    config.assetDirectory = assets;
    // The loader keeps its own copy of the folder name, so it does not depend on the caller's
    // string.
    config.spriteLoader = [assets](std::string_view name) { return engine::LoadSpriteAsset(assets, name); };
    // A new engine for each tile starts the clock afresh, so no intro inherits time or objects
    // from the one before.
    engine::Engine engine(std::move(config));
    engine::Scene& scene = engine.CreateScene("IntrosSheet");
    GameObject& cameraObject = AddRoot(scene, "Main Camera");
    cameraObject.SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.isMain = true;
    camera.backgroundColor = engine::Color::FromBytes(16, 16, 24, 255);
    GameObject& canvas = AddRoot(scene, "IntroUI");
    canvas.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas.AddComponent<engine::CanvasScaler>().referenceResolution = {720.0f, 1280.0f};
    const std::string path = assets + "/intros/" + intro + "/" + intro + ".json";
    std::unique_ptr<GameObject> prefab = engine::SceneReader::InstantiateFile(path, error, assets);
    // error already holds the reader's reason; WriteIntrosSheet puts the sheet's name in front.
    if (!prefab) return false;
    GameObject& object = canvas.AddChild(std::move(prefab));
    // The sample lines go in before Wake, so the intro starts with them in place and not with the
    // prefab's own text.
    WriteLabel(object, "Text", sample.first);
    WriteLabel(object, "Text1", sample.second);
    engine.Wake(scene);
    while (engine.TimeSinceStart() + 1e-9 < kIntrosSheetSeconds) engine.Step();
    // The engine and its scene end with this function; only the pixels in tile go on to the sheet.
    tile = engine::RenderCamera(engine, camera, kTileWidth, kTileHeight);
    return true;
}

// The label strip pushes every tile down: column 2, row 1 starts at x 480, y 40 + 427 = 467. As
// the sheet is wider than a tile, each pixel row is copied on its own.
void CopyTile(const platform::RgbaImage& tile, int column, int row, platform::RgbaImage& sheet)
{
    const size_t rowBytes = static_cast<size_t>(kTileWidth) * 4;
    for (int y = 0; y < kTileHeight; ++y)
        std::memcpy(&sheet.pixels[(static_cast<size_t>(kLabelHeight + row * kTileHeight + y) * sheet.width +
                                   column * kTileWidth) *
                                  4],
                    &tile.pixels[static_cast<size_t>(y) * rowBytes], rowBytes);
}

} // namespace

bool WriteIntrosSheet(const std::string& assetDirectory, const std::string& outPath, std::string& error)
{
    // Must come before the first prefab is read, so that the module's component types are
    // registered by then.
    RegisterModuleTypes();
    const std::vector<NamedChoice>& intros = IntroChoices();
    // Five intros and three samples make 5 * 240 = 1200 by 40 + 3 * 427 = 1321 pixels.
    platform::RgbaImage sheet{static_cast<int>(intros.size()) * kTileWidth,
                              kLabelHeight + static_cast<int>(kSamples.size()) * kTileHeight,
                              {}};
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    // Every fourth byte is alpha, so the zeroed sheet becomes opaque black behind the labels.
    for (size_t i = 3; i < sheet.pixels.size(); i += 4) sheet.pixels[i] = 255;
    // Each intro's name over its column, as --intro takes it and the intro panel shows it.
    platform::TextRenderer labels;
    // The strip shows the first alias, while RenderTile builds the file path from name; each intro
    // therefore needs at least one alias.
    for (size_t column = 0; column < intros.size(); ++column)
        DrawSheetLabel(labels, intros[column].aliases.front(), static_cast<int>(column) * kTileWidth, 0, kTileWidth,
                       kLabelHeight, sheet);
    platform::RgbaImage tile;
    for (size_t row = 0; row < kSamples.size(); ++row)
        for (size_t column = 0; column < intros.size(); ++column) {
            // The first tile that fails ends the whole sheet, and no file is written.
            if (!RenderTile(assetDirectory, intros[column].name, kSamples[row], tile, error)) {
                error = "intros sheet: " + error;
                return false;
            }
            CopyTile(tile, static_cast<int>(column), static_cast<int>(row), sheet);
        }
    return platform::WritePng(sheet, outPath, error);
}

IntrosCommand::IntrosCommand(CLI::App& app, std::string assetDirectory) : m_assetDirectory(std::move(assetDirectory))
{
    m_command =
        app.add_subcommand("intros", "a contact sheet of the five intros halfway through, with three sample texts");
    // Parsing fills m_outputPath through a reference, so this object must stay where it is until
    // then; Command forbids copying.
    m_command->add_option("-o", m_outputPath, "output PNG")->required();
}

int IntrosCommand::Run() const
{
    // The intros' log lines are not the sheet's business.
    platform::Log::SetSink(nullptr);
    std::string error;
    // The exit code is 0 once the PNG is written and 2 for any failure, with the reason on
    // standard error.
    if (WriteIntrosSheet(m_assetDirectory, m_outputPath, error)) return 0;
    std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    return 2;
}

} // namespace zorvane::app
