/*
 * Runs the embedded module without a window. Start reads the launch and session files, checks the
 * frame rate and creates the module; RunFrame then joins the session's due entries to the caller's
 * input before stepping once. The longer runs are built on RunFrame, so session entries reach the
 * module however the run is driven.
 */
#include "app/Headless.hpp"

#include "engine/render/RenderCamera.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <cmath>
#include <cstdlib>

namespace zorvane::app {

std::string DefaultAssetDirectory()
{
    // A variable that is set but empty counts as not set.
    if (const char* dir = std::getenv("ZORVANE_ASSETS"); dir && *dir) return dir;
    return ZORVANE_ASSET_DIR;
}

std::unique_ptr<Headless> Headless::Start(const HeadlessOptions& options, std::string& error)
{
    std::optional<LaunchFile> launch = LaunchFile::Read(options.launchPath, error);
    if (!launch) return nullptr;
    std::vector<SessionEntry> entries;
    if (!options.sessionPath.empty()) {
        auto session = ReadSession(options.sessionPath, error);
        if (!session) return nullptr;
        entries = std::move(*session);
    }
    if (options.fps <= 0 || options.fps > 240) {
        error = "--fps must be between 1 and 240";
        return nullptr;
    }

    auto run = std::unique_ptr<Headless>(new Headless()); // private constructor
    // Without a session file the player gets an empty list, so RunFrame needs no null test.
    run->m_session = std::make_unique<SessionPlayer>(std::move(entries));
    embed::ModuleConfig config;
    config.launch = std::move(launch);
    config.assetFolder = options.assetDirectory;
    config.outputFolder = options.recordingFolder;
    config.encoder = options.encoder;
    config.fps = options.fps;
    config.seed = options.seed;
    config.artScale = options.artScale;
    // The raw pointer stays good because run owns the module and the object itself does not move.
    // The member is looked up at each call, so a front end may set onHandOff after Start returns;
    // hand-offs made before that are dropped.
    config.onHandOff = [raw = run.get()](std::string_view, std::string_view method, std::string_view text) {
        if (raw->onHandOff) raw->onHandOff(method, text);
    };
    run->m_module = embed::EmbeddedModule::Create(std::move(config), error);
    if (!run->m_module) return nullptr;
    return run;
}

void Headless::RunFrame(engine::InputFrame input)
{
    engine::Engine& engine = Engine();
    // The first step is taken as frame 0, and later ones as the count plus one. The session must
    // be asked for the coming frame's time, not the last one's.
    const int64_t next = m_stepped ? engine.FrameCount() + 1 : 0;
    engine::InputFrame frame = m_session->DueInput(engine, engine.GetClock().TimeOfFrame(next), std::move(input));
    (void)m_module->Step(std::move(frame)); // never nested: the desktop's callbacks do not step
    m_stepped = true;
}

void Headless::RunSeconds(double seconds)
{
    // Rounded, not cut off, so that 59.9999 becomes 60 frames.
    const auto frames = static_cast<int64_t>(std::llround(seconds / Engine().GetClock().NominalDelta()));
    for (int64_t i = 0; i < frames && !QuitRequested(); ++i) RunFrame();
}

HeadlessMoment RunToMoment(const HeadlessOptions& options, double seconds, std::string& error)
{
    HeadlessMoment moment;
    moment.run = Headless::Start(options, error);
    if (!moment.run) return {};
    // One extra frame, because the first starts at 0: at 30 frames per second, 1 second takes 31
    // frames, the last starting at 1.0.
    moment.run->RunSeconds(seconds + moment.run->Engine().GetClock().NominalDelta());
    moment.camera = engine::FindMainCamera(moment.run->Engine());
    if (!moment.camera) {
        error = "the scene has no active camera";
        // The started run is dropped as well, so the caller gets run and camera both set or both
        // null.
        return {};
    }
    return moment;
}

} // namespace zorvane::app
