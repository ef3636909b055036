#include "app/Headless.hpp"

#include "engine/render/RenderCamera.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <cmath>
#include <cstdlib>

namespace zorvane::app {

std::string DefaultAssetDirectory()
{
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
    run->m_host = std::make_unique<DesktopHost>(std::move(launch));
    run->m_host->SetRecordingFolder(options.recordingFolder);
    run->m_host->SetRecordingEncoder(options.encoder);
    run->m_session = std::make_unique<SessionPlayer>(std::move(entries));
    RegisterModuleTypes();
    engine::EngineConfig config;
    config.clock = std::make_unique<engine::FixedClock>(options.fps);
    config.seed = options.seed;
    config.host = run->m_host.get();
    config.sceneDirectory = options.assetDirectory + "/scenes";
    config.assetDirectory = options.assetDirectory;
    config.spriteLoader = [assets = options.assetDirectory](std::string_view name) {
        return engine::LoadSpriteAsset(assets, name);
    };
    if (const platform::ExtrasBundle* extras = run->m_host->IntentExtras()) {
        if (extras->getInt("width") > 0 && extras->getInt("height") > 0) {
            run->m_screenWidth = extras->getInt("width");
            run->m_screenHeight = extras->getInt("height");
        }
    }
    run->m_engine = std::make_unique<engine::Engine>(std::move(config));
    if (!run->m_engine->LoadScene("EditScene")) {
        error = "the edit scene could not be loaded from " + options.assetDirectory + "/scenes";
        return nullptr;
    }
    return run;
}

void Headless::RunFrame(engine::InputFrame input)
{
    const int64_t next = m_stepped ? m_engine->FrameCount() + 1 : 0;
    std::vector<engine::Touch> touches =
        m_session->BeforeFrame(*m_engine, m_engine->GetClock().TimeOfFrame(next), std::move(input));
    if (!touches.empty())
        m_engine->Post([this, touches = std::move(touches)] {
            m_pointer.Apply(*m_engine, touches, m_screenWidth, m_screenHeight);
        });
    m_engine->Step();
    m_stepped = true;
}

void Headless::RunSeconds(double seconds)
{
    const auto frames = static_cast<int64_t>(std::llround(seconds / m_engine->GetClock().NominalDelta()));
    for (int64_t i = 0; i < frames && !m_host->QuitRequested(); ++i) RunFrame();
}

HeadlessMoment RunToMoment(const HeadlessOptions& options, double seconds, std::string& error)
{
    HeadlessMoment moment;
    moment.run = Headless::Start(options, error);
    if (!moment.run) return {};
    moment.run->RunSeconds(seconds + moment.run->Engine().GetClock().NominalDelta());
    moment.camera = engine::FindMainCamera(moment.run->Engine());
    if (!moment.camera) {
        error = "the scene has no active camera";
        return {};
    }
    return moment;
}

} // namespace zorvane::app
