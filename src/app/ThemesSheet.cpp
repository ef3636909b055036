/*
 * Draws the catalogue's themes over one shared photo and tiles the results into a single PNG.
 * ThemesStage::Build sets up a camera, a photo canvas and a theme canvas, loads the themes
 * inactive and only then wakes the scene. WriteThemesSheet switches on one theme at a time, steps
 * the engine, renders a tile and switches the theme off again. The engine is the same throughout,
 * so its time runs on from theme to theme. ThemesCommand supplies the options and turns a failure
 * into exit code 2.
 */
#include "app/ThemesSheet.hpp"

#include "app/SheetLabel.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneReader.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "engine/ui/GalleryImage.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/log/Log.hpp"
#include "platform/raster/PngFile.hpp"
#include "platform/raster/TextRenderer.hpp"
#include "zorvane/ModuleTypes.hpp"
#include "zorvane/themes/ThemeCatalogue.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zorvane::app {
namespace {

using engine::GameObject;

// The tile keeps the shape of the 720x1280 screen: 240 * 1280 / 720 is 426.7, rounded up to 427.
// Six by three gives 18 cells, and the catalogue must not outgrow them, because tiles are copied
// without a bounds check.
constexpr int kColumns = 6, kRows = 3, kTileWidth = 240, kTileHeight = 427, kLabelHeight = 40;
constexpr int kCellHeight = kTileHeight + kLabelHeight;

// Ownership passes to the parent, or to the scene for a root; the returned reference points into
// that tree.
GameObject& AddObject(engine::Scene& scene, GameObject* parent, const char* name)
{
    auto object = std::make_unique<GameObject>(name);
    return parent ? parent->AddChild(std::move(object)) : scene.AddRoot(std::move(object));
}

// Laid out for 720x1280 units whatever the size of the frame drawn. The sorting order puts the
// theme canvas (1) over the photo canvas (0).
GameObject& AddCanvas(engine::Scene& scene, const char* name, int sortingOrder)
{
    GameObject& canvas = AddObject(scene, nullptr, name);
    auto& c = canvas.AddComponent<engine::Canvas>();
    c.renderMode = engine::RenderMode::ScreenSpaceCamera;
    c.sortingOrder = sortingOrder;
    canvas.AddComponent<engine::CanvasScaler>().referenceResolution = {720.0f, 1280.0f};
    return canvas;
}

// Cells fill row by row: index 8 is column 2 of row 1, so its tile starts at x 480, y 467. The
// tile must be exactly kTileWidth wide, since rowBytes also serves as its stride.
void CopyTile(const platform::RgbaImage& tile, int index, platform::RgbaImage& sheet)
{
    const int x0 = index % kColumns * kTileWidth, y0 = index / kColumns * kCellHeight;
    const size_t rowBytes = static_cast<size_t>(kTileWidth) * 4;
    for (int y = 0; y < kTileHeight; ++y)
        std::memcpy(&sheet.pixels[(static_cast<size_t>(y0 + y) * sheet.width + x0) * 4],
                    &tile.pixels[static_cast<size_t>(y) * rowBytes], rowBytes);
}

} // namespace

std::shared_ptr<const engine::Texture> GradientPhoto()
{
    auto texture = std::make_shared<engine::Texture>();
    texture->width = 960;
    texture->height = 720;
    texture->source = "gradient photo";
    texture->rgba.resize(static_cast<size_t>(texture->width) * texture->height * 4);
    for (int y = 0; y < texture->height; ++y)
        for (int x = 0; x < texture->width; ++x) {
            // Runs from 0 in the top row to just under 1 in the bottom one.
            const float v = static_cast<float>(y) / static_cast<float>(texture->height);
            const float dx = (x - 480.0f) / 480.0f, dy = (y - 300.0f) / 360.0f;
            // An elliptical glow: 1 at (480, 300), falling to 0 at 480 pixels sideways or 360 up
            // or down, and held at 0 beyond.
            const float light = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            uint8_t* p = &texture->rgba[(static_cast<size_t>(y) * texture->width + x) * 4];
            // At the centre of the glow v is about 0.417, so red is 70 + 62.5 + 60 = 192.5, stored
            // as 192. The cap keeps the conversion to a byte in range.
            p[0] = static_cast<uint8_t>(std::min(255.0f, 70.0f + 150.0f * v + 60.0f * light));
            p[1] = static_cast<uint8_t>(std::min(255.0f, 110.0f + 60.0f * v + 60.0f * light));
            p[2] = static_cast<uint8_t>(std::min(255.0f, 170.0f - 40.0f * v + 40.0f * light));
            p[3] = 255;
        }
    return texture;
}

ThemesStage::ThemesStage(Key, const std::string& assetDirectory) : m_engine(Config(assetDirectory)) {}

// Called while m_engine is being initialised, so the module's types are registered before the
// engine exists and before Build reads a theme that may use them.
engine::EngineConfig ThemesStage::Config(const std::string& assetDirectory)
{
    RegisterModuleTypes();
    engine::EngineConfig config;
    config.assetDirectory = assetDirectory;
    // The directory is captured by value, because the loader is kept in the config after this
    // parameter has gone.
    config.spriteLoader = [assetDirectory](std::string_view name) {
        return engine::LoadSpriteAsset(assetDirectory, name);
    };
    return config;
}

std::unique_ptr<ThemesStage> ThemesStage::Build(const std::string& assetDirectory,
                                                std::shared_ptr<const engine::Texture> photo, std::string& error)
{
    auto stage = std::make_unique<ThemesStage>(Key{}, assetDirectory);
    engine::Scene& scene = stage->m_engine.CreateScene("Themes");
    // m_camera and m_themes are plain pointers to objects owned by the scene inside m_engine, so
    // they are valid only as long as the stage.
    stage->m_camera = &AddObject(scene, nullptr, "Main Camera").AddComponent<engine::Camera>();
    stage->m_camera->isMain = true;
    stage->m_camera->backgroundColor = engine::Color::FromBytes(16, 16, 24, 255);
    auto& image = AddObject(scene, &AddCanvas(scene, "PhotoCanvas", 0), "Photo").AddComponent<engine::Image>();
    image.sprite = engine::Sprite::WholeTexture(std::move(photo), {0.5f, 0.5f}, 100.0f);
    image.size = {720.0f, 1280.0f};
    image.preserveAspect = true;
    GameObject& portion = AddObject(scene, &AddCanvas(scene, "ThemeUI", 1), "ThemePortion");
    for (size_t i = 0; i < kThemeCatalogue.size(); ++i) {
        const std::string folder(kThemeCatalogue[i].folder);
        auto theme = engine::SceneReader::InstantiateFile(assetDirectory + "/themes/" + folder + "/" + folder + ".json",
                                                          error, assetDirectory);
        // The first theme that cannot be read ends the build, and the half-built stage is
        // destroyed with its scene.
        if (!theme) return nullptr;
        // Switched off before it joins the tree and before Wake below, so no theme is active when
        // the scene wakes.
        theme->SetActive(false);
        // Stored under its catalogue index, which is what lets Theme and HostName agree on the
        // same number.
        stage->m_themes[i] = &portion.AddChild(std::move(theme));
    }
    stage->m_engine.Wake(scene);
    return stage;
}

// An index outside the catalogue throws std::out_of_range; a negative one turns into a huge size_t
// and is caught the same way.
std::string_view ThemesStage::HostName(int index)
{
    return kThemeCatalogue.at(static_cast<size_t>(index)).hostName;
}

bool WriteThemesSheet(const ThemesSheetOptions& options, std::string& error)
{
    std::shared_ptr<const engine::Texture> texture =
        options.photoPath.empty() ? GradientPhoto() : engine::LoadGalleryTexture(options.photoPath, 1080);
    if (!texture) {
        error = "themes sheet: cannot read the photo '" + options.photoPath + "'";
        return false;
    }
    const std::unique_ptr<ThemesStage> stage = ThemesStage::Build(options.assetDirectory, std::move(texture), error);
    if (!stage) return false;
    engine::Engine& engine = stage->Engine();

    engine::SceneRenderer renderer;
    platform::TextRenderer labels;
    platform::FrameBuffer frame(kTileWidth, kTileHeight);
    platform::RgbaImage tile;
    platform::RgbaImage sheet{kColumns * kTileWidth, kRows * kCellHeight, {}};
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    // The sheet starts as opaque black. Labels blend colour only and leave alpha alone, so the
    // strips and any unused cell would stay transparent without this.
    for (size_t i = 3; i < sheet.pixels.size(); i += 4) sheet.pixels[i] = 255;
    // Thirty steps a second: 4.0 seconds gives 120. At least one step is taken, so a time of 0
    // still advances each theme before it is drawn.
    const int frames = std::max(1, static_cast<int>(std::lround(options.atSeconds * 30.0)));
    for (size_t i = 0; i < kThemeCatalogue.size(); ++i) {
        stage->Theme(static_cast<int>(i)).SetActive(true);
        for (int f = 0; f < frames; ++f) engine.Step();
        renderer.Render(engine, stage->Camera(), frame);
        frame.CopyTo(tile);
        CopyTile(tile, static_cast<int>(i), sheet);
        // The theme's name on the sheet's dark strip under its tile.
        DrawSheetLabel(labels, std::string(kThemeCatalogue[i].hostName), static_cast<int>(i) % kColumns * kTileWidth,
                       static_cast<int>(i) / kColumns * kCellHeight + kTileHeight, kTileWidth, kLabelHeight, sheet);
        // Must happen before the next theme is shown, or its tile would contain this one as well.
        stage->Theme(static_cast<int>(i)).SetActive(false);
    }
    return platform::WritePng(sheet, options.outputPath, error);
}

ThemesCommand::ThemesCommand(CLI::App& app, const std::string& assetDirectory)
{
    m_options.assetDirectory = assetDirectory;
    m_command = app.add_subcommand("themes", "a contact sheet of the seventeen particle themes around one photo");
    m_command->add_option("-o", m_options.outputPath, "output PNG")->required();
    m_command->add_option("--photo", m_options.photoPath, "photo file (default: a gradient)");
    // The upper limit of 60 seconds keeps a theme to 1800 steps.
    m_command->add_option("--at", m_options.atSeconds, "seconds each theme has run")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 60.0));
}

int ThemesCommand::Run() const
{
    // The themes' log lines are not the sheet's business.
    platform::Log::SetSink(nullptr);
    std::string error;
    if (WriteThemesSheet(m_options, error)) return 0;
    std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    return 2;
}

} // namespace zorvane::app
