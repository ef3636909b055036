// One 720x1280 frame of an edit-screen-like scene: a 1080-pixel photo in an image widget,
// badge, panel and button art, a few labels (one in Devanagari) and 300 particles. The
// encoder comparison is bench/render-vs-x264.sh; with ZORVANE_RENDER_FRAMES=path set, the
// frame benchmark first writes 90 animated frames there as raw RGBA for it.
#include "engine/core/Engine.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "platform/raster/KernelGroups.hpp"
#include "platform/raster/PixelConvert.hpp"
#include "platform/raster/Rasterizer.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>

namespace zorvane::engine {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
// MakeParticles halves this for the dots and the hearts, 150 apiece, so an odd number would lose
// one particle to integer division.
constexpr int kParticles = 300;
constexpr int kDumpFrames = 90;

// Photo-like content at the loader's cap: smooth colour fields under fine grain.
SpritePtr MakePhoto(int width, int height)
{
    // The fixed seed below gives the same grain on every run, so timings compare the same pixels.
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->rgba.resize(static_cast<size_t>(width) * height * 4);
    std::mt19937 random(3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) / width, fy = static_cast<float>(y) / height;
            // The remainder is 0 to 23, so the grain runs from -12 to 11 and is added alike to
            // red, green and blue.
            const float grain = static_cast<float>(random() % 24) - 12.0f;
            const float wave = 40.0f * std::sin(fx * 9.0f + fy * 5.0f);
            uint8_t* p = &texture->rgba[(static_cast<size_t>(y) * width + x) * 4];
            // The clamp must come before the cast, because converting a float outside the range of
            // uint8_t is undefined. Red can reach 70 + 150 + 40 + 11 = 271 near the right edge and
            // is held at 255.
            p[0] = static_cast<uint8_t>(std::clamp(70.0f + 150.0f * fx + wave + grain, 0.0f, 255.0f));
            p[1] = static_cast<uint8_t>(std::clamp(90.0f + 90.0f * fy - wave * 0.5f + grain, 0.0f, 255.0f));
            p[2] = static_cast<uint8_t>(std::clamp(180.0f - 120.0f * fx + grain, 0.0f, 255.0f));
            p[3] = 255;
        }
    return Sprite::WholeTexture(std::move(texture), {0.5f, 0.5f}, 100.0f);
}

// Ownership moves into the parent, or into the scene as a root when parent is null. The returned
// reference is only borrowed.
GameObject& AddObject(Scene& scene, GameObject* parent, const std::string& name, Vec3 position)
{
    auto object = std::make_unique<GameObject>(name);
    object->SetLocalPosition(position);
    return parent ? parent->AddChild(std::move(object)) : scene.AddRoot(std::move(object));
}

// Text can be a component type with text, fontSize and size members; the scene uses it with both
// Label and RichText.
template <class Text>
void AddText(Scene& scene, GameObject& canvas, Vec3 position, const std::string& text, float fontSize, Vec2 size)
{
    auto& label = AddObject(scene, &canvas, "Label", position).AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.size = size;
}

GameObject& AddCanvas(Scene& scene, const std::string& name, int sortingOrder)
{
    GameObject& canvas = AddObject(scene, nullptr, name, {});
    canvas.AddComponent<Canvas>().sortingOrder = sortingOrder;
    // The same figures as kWidth and kHeight, written out again, so a change of frame size has to
    // be made here too.
    canvas.AddComponent<CanvasScaler>().referenceResolution = {720.0f, 1280.0f};
    return canvas;
}

void AddWidgets(Scene& scene)
{
    GameObject& photoCanvas = AddCanvas(scene, "PhotoCanvas", 0);
    photoCanvas.GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera; // particles show over it
    auto& photo = AddObject(scene, &photoCanvas, "Photo", {0, 40, 0}).AddComponent<Image>();
    // 810x1080 and the 720x960 widget are both 3:4, so preserving the aspect leaves no empty bands
    // inside the widget.
    photo.sprite = MakePhoto(810, 1080);
    photo.size = {720.0f, 960.0f};
    photo.preserveAspect = true;
    GameObject& ui = AddCanvas(scene, "ThemeUI", 1);
    // The name does double duty as the object's name and the asset to load. Where it carries a
    // size after the @, that size equals the widget's.
    const auto art = [&](const char* name, Vec3 position, Vec2 size) {
        auto& image = AddObject(scene, &ui, name, position).AddComponent<Image>();
        image.sprite = LoadSpriteAsset(ZORVANE_ASSET_DIR, name);
        image.size = size;
    };
    art("sprites/badge_frame.svg@112x112", {-250, 560, 0}, {112, 112});
    art("sprites/panel_dark.svg", {0, -520, 0}, {720, 240});
    art("sprites/music_button.svg@120x120", {-270, -580, 0}, {120, 120});
    AddText<RichText>(scene, ui, {80, 560, 0}, "Happy birthday <color=#FFD025>Aisha</color>!", 34, {440, 60});
    AddText<RichText>(scene, ui, {0, -470, 0}, "जन्मदिन मुबारक हो", 30, {600, 50});
    AddText<Label>(scene, ui, {60, -580, 0}, "Song name - Artist", 26, {420, 44});
    AddText<Label>(scene, ui, {220, -630, 0}, "Made with Zorvane", 20, {260, 30});
}

// Builds the particles for a moment directly, with no stepping. Reseeding on each call repeats the
// same draws in the same order, so a particle keeps its column, speed, size, colour and rotation,
// and only its height depends on time. Adding or reordering a draw changes every value after it.
std::vector<Particle> MakeParticles(float time, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Particle> particles(kParticles / 2);
    for (Particle& p : particles) {
        const float speed = 0.3f + unit(random);
        // Heights wrap within 12.8 units: a start of 12 with speed 1 at time 2 gives 14, which
        // wraps to 1.2 and lands at -5.2. Time must not be negative, since fmod keeps the sign and
        // could put a particle below -6.4. The 7.2 by 12.8 area has the frame's proportions.
        p.position = {unit(random) * 7.2f - 3.6f, std::fmod(unit(random) * 12.8f + speed * time, 12.8f) - 6.4f, 0.0f};
        p.size = 0.05f + 0.35f * unit(random);
        p.color = {1.0f, 0.6f + 0.4f * unit(random), 0.3f + 0.5f * unit(random), 0.5f + 0.5f * unit(random)};
        p.rotation = 360.0f * unit(random);
        p.remainingLifetime = p.startLifetime = 5.0f;
    }
    return particles;
}

ParticleSystem& AddParticles(Scene& scene, const char* name, SpritePtr sprite)
{
    auto& system = AddObject(scene, nullptr, name, {}).AddComponent<ParticleSystem>();
    // With no play on awake and no emission, the system holds just what SetParticles gives it,
    // which keeps the particle count fixed.
    system.playOnAwake = false;
    system.emissionRate = 0.0f;
    // Above the photo canvas, whose order is 0.
    system.sortingOrder = 1;
    system.sprite = std::move(sprite);
    return system;
}

// The scene, its camera and its particles (soft dots and turning hearts); `engine` stays
// current while it lives.
struct EditFrame {
    EditFrame()
    {
        RegisterModuleTypes();
        RegisterRenderTypes();
        Scene& scene = engine.CreateScene("Bench");
        camera = &AddObject(scene, nullptr, "Main Camera", {0, 0, -10}).AddComponent<Camera>();
        camera->orthographicSize = 6.4f;
        camera->backgroundColor = Color::FromBytes(16, 16, 24, 255);
        AddWidgets(scene);
        dots = &AddParticles(scene, "Dots", nullptr);
        hearts = &AddParticles(scene, "Hearts", LoadSpriteAsset(ZORVANE_ASSET_DIR, "sprites/heart.svg"));
        // The scene is woken once its objects are all in place, and the particles are filled in
        // after that.
        engine.Wake(scene);
        Move(0.0f);
    }
    void Move(float time)
    {
        // Different seeds keep the hearts from landing exactly on the dots.
        dots->SetParticles(MakeParticles(time, 11));
        hearts->SetParticles(MakeParticles(time, 12));
    }
    // Declared first and so destroyed last: the three pointers below refer to components in a
    // scene this engine holds, and must not be used after it is gone.
    Engine engine;
    Camera* camera = nullptr;
    ParticleSystem* dots = nullptr;
    ParticleSystem* hearts = nullptr;
    SceneRenderer renderer;
    platform::FrameBuffer frame{kWidth, kHeight};
};

// Frames for the encoder: particles rising and the photo slowly zooming, as in a video.
void DumpFrames(EditFrame& edit, const char* path)
{
    std::ofstream out(path, std::ios::binary);
    GameObject* photo = edit.engine.FindActive("Photo");
    platform::RgbaImage image;
    for (int i = 0; i < kDumpFrames; ++i) {
        // Thirty frames a second, so 90 frames run from 0 to about 2.97 seconds and the photo ends
        // near 1.15 times its size.
        const float t = static_cast<float>(i) / 30.0f;
        edit.Move(t);
        photo->SetLocalScale(Vec3::One() * (1.0f + 0.05f * t));
        edit.renderer.Render(edit.engine, *edit.camera, edit.frame);
        edit.frame.CopyTo(image);
        // Frames follow one another with no header between them, so whatever reads the file must
        // be told the frame size and rate.
        out.write(reinterpret_cast<const char*>(image.pixels.data()),
                  static_cast<std::streamsize>(image.pixels.size()));
    }
    // Puts the scene back as the constructor left it, so the timed frame is the same whether or
    // not frames were dumped. Move(0) rebuilds identical particles from the fixed seeds.
    photo->SetLocalScale(Vec3::One());
    edit.Move(0.0f);
}

void BM_RenderEditFrame(benchmark::State& state)
{
    EditFrame edit;
    if (const char* path = std::getenv("ZORVANE_RENDER_FRAMES")) DumpFrames(edit, path);
    edit.renderer.Render(edit.engine, *edit.camera, edit.frame); // warm the caches
    for (auto _ : state) {
        edit.renderer.Render(edit.engine, *edit.camera, edit.frame);
        benchmark::DoNotOptimize(edit.frame.Pixels().data());
    }
    state.SetItemsProcessed(state.iterations());
}
// Process CPU time includes the work of other threads, which the main thread's clock would miss,
// while wall time decides how many iterations run.
BENCHMARK(BM_RenderEditFrame)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// Scales colour by one: the cost of the kernel path itself, the baseline that effect kernels
// are measured against.
ZORVANE_LANE_CLONES void Passthrough(platform::KernelSpan& s, const platform::KernelParams& params)
{
    // The factor arrives at run time through the parameters, so the multiplications by one are
    // really carried out.
    const auto f = platform::lanes::Uniform(params.values[0]);
    platform::ShadeGroups(s, [f](platform::Group& g) { g.r *= f, g.g *= f, g.b *= f; });
}

// Moves coordinates a little: the cost of the warp path. In lanes, as kernels are written (a
// plain loop over the span is left unvectorised by GCC at -O2 and would be measured instead).
ZORVANE_LANE_CLONES void Nudge(platform::KernelSpan& s, const platform::KernelParams& params)
{
    // With 0.98 and 0.01, a u of 0 becomes 0.01, 0.5 stays 0.5 and 1 becomes 0.99. Only u changes;
    // v is left as it was.
    const auto scale = platform::lanes::Uniform(params.values[0]), shift = platform::lanes::Uniform(params.values[1]);
    platform::WarpGroups(s, [scale, shift](platform::Group& g) { g.u = g.u * scale + shift; });
}

// The photo alone, scaled to fill the frame; argument 1 runs it through a colour kernel,
// 2 through a coordinate warp.
void BM_PhotoDraw(benchmark::State& state)
{
    const SpritePtr photo = MakePhoto(810, 1080);
    // The command below holds a bare pointer into these pixels, so texels must outlive the drawing
    // loop.
    const platform::PremulImage texels = platform::Premultiply({810, 1080, photo->texture->rgba});
    platform::DrawCommand command;
    command.source = {texels.pixels.data(), texels.width, texels.height, false, true};
    command.sourceWidth = texels.width;
    command.sourceHeight = texels.height;
    // Scaling by 8/9 turns 810x1080 into 720x960. The full width is covered, and the shift by 160
    // centres the photo, since (1280 - 960) / 2 = 160.
    command.transform =
        platform::Affine::Translation(0, 160) * platform::Affine::Scaling(720.0f / 810.0f, 720.0f / 810.0f);
    // Argument 0 leaves the kernel unset, which gives the plain draw the other two are compared
    // with.
    if (state.range(0) != 0) {
        command.kernel = platform::PixelKernel{};
        // Passthrough reads the first value alone; Nudge reads both, as scale and shift.
        command.kernel->params.values = {state.range(0) == 1 ? 1.0f : 0.98f, 0.01f};
        if (state.range(0) == 1) command.kernel->shade = &Passthrough;
        else command.kernel->warp = &Nudge;
    }
    platform::Rasterizer rasterizer;
    platform::FrameBuffer frame(kWidth, kHeight);
    for (auto _ : state) {
        rasterizer.Draw(frame, {&command, 1});
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
}
BENCHMARK(BM_PhotoDraw)->Arg(0)->Arg(1)->Arg(2)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvane::engine
