/*
 * Runs one engine on the edit scene for a host that steps it. Messages and input are only queued,
 * under m_inputMutex; Step takes both queues, posts the work to the engine, advances one frame,
 * then refreshes the status copy and hands over waiting log lines. m_loopThread and m_inCall
 * decide whether a line reaches the host at once or waits, and m_inCall also makes a nested Step
 * refuse. Create and the destructor bracket the process-wide state: the alive flag and the log
 * sink.
 */
#include "embed/EmbeddedModule.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/render/RenderCamera.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "platform/video/LibraryLog.hpp"
#include "zorvane/ModuleTypes.hpp"
#include "zorvane/export/RecordingController.hpp"

#include <csignal>
#include <cstring>

namespace zorvane::embed {
namespace {

// Claimed by Create and released at the end of the destructor. The log sink and
// RecordingController::Instance are shared by the whole process, so two modules would get in each
// other's way.
std::atomic<bool> g_alive{false};

// A second of sound: room for a host that pulls once every few steps.
constexpr int kAudioRingFrames = 48000;

// The frame's input as the host gave it since the last step; the back key stays held for as
// many steps as it was asked for.
engine::InputFrame TakeFrameInput(engine::InputFrame& pending, int& backFrames)
{
    // The exchange leaves an empty frame behind, so a touch or scroll counts in one step only. The
    // back key is counted apart because it lasts longer: backFrames 3 holds Escape in this step
    // and the next two.
    engine::InputFrame input = std::exchange(pending, {});
    if (backFrames > 0) {
        input.heldKeys.insert(engine::Key::Escape);
        --backFrames;
    }
    return input;
}

} // namespace

// Starts no thread or device: it keeps the callback, which Pull then runs on the host's thread.
bool PulledAudio::Start(const platform::AudioFormat& format, PullCallback pull)
{
    const std::lock_guard lock(m_mutex);
    m_format = format;
    m_pull = std::move(pull);
    return true;
}

void PulledAudio::Stop()
{
    // Pull holds the same mutex while it runs the callback, so once Stop returns no pull is still
    // inside it.
    const std::lock_guard lock(m_mutex);
    m_pull = nullptr;
}

size_t PulledAudio::Pull(std::span<float> out)
{
    const std::lock_guard lock(m_mutex);
    if (!m_pull || m_format.channels <= 0) {
        std::fill(out.begin(), out.end(), 0.0f);
        return 0;
    }
    return m_pull(out);
}

std::unique_ptr<EmbeddedModule> EmbeddedModule::Create(ModuleConfig config, std::string& error)
{
    // Tests and claims in one atomic operation, so of two threads creating at once only one goes
    // on.
    if (g_alive.exchange(true)) {
        error = "another Zorvane module is alive in this process; destroy it first";
        return nullptr;
    }
    auto module = std::unique_ptr<EmbeddedModule>(new EmbeddedModule()); // private constructor
    // Set before the sink is installed, because Log compares against it to tell this thread's
    // lines from others.
    module->m_loopThread = std::this_thread::get_id();
    module->m_previousSink = platform::Log::SetSink([raw = module.get()](std::string_view line) { raw->Log(line); });
    module->m_onLog = config.onLog ? std::move(config.onLog) : module->m_previousSink;
    platform::QuietMediaLibraryLogs();
    // A video that reaches the file size limit fails with an error instead of killing the
    // host's process; a host that handles the signal itself keeps its handler.
    if (struct sigaction current{}; ::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGXFSZ, SIG_IGN);

    // Read now, since config.launch is moved into the host below. Both must be positive: a launch
    // with only one of them keeps 720 by 1280.
    const int32_t width = config.launch ? config.launch->getInt("width") : 0;
    const int32_t height = config.launch ? config.launch->getInt("height") : 0;
    if (width > 0 && height > 0) {
        module->m_screenWidth = width;
        module->m_screenHeight = height;
    }
    EmbedHost::HandOff handOff = [raw = module.get(), forward = std::move(config.onHandOff)](
                                     std::string_view className, std::string_view method, std::string_view text) {
        if (!forward) return;
        // While the host's function runs, Step answers Nested and new log lines are queued, not
        // delivered inside it.
        raw->m_inCall = true;
        forward(className, method, text);
        raw->m_inCall = false;
    };
    module->m_host = std::make_unique<EmbedHost>(std::move(config.launch), config.outputFolder, std::move(handOff));
    module->m_host->SetRecordingEncoder(config.encoder);
    RegisterModuleTypes();
    engine::EngineConfig engineConfig;
    const int fps = config.fps > 0 ? config.fps : 30;
    if (config.realTime) engineConfig.clock = std::make_unique<engine::RealtimeClock>(fps);
    else engineConfig.clock = std::make_unique<engine::FixedClock>(fps);
    engineConfig.seed = config.seed;
    // A plain pointer, so the host must outlive the engine; the destructor resets the engine while
    // m_host still exists.
    engineConfig.host = module->m_host.get();
    engineConfig.sceneDirectory = config.assetFolder + "/scenes";
    engineConfig.assetDirectory = config.assetFolder;
    engineConfig.artScale = config.artScale;
    engineConfig.spriteLoader = [assets = config.assetFolder, scale = config.artScale](std::string_view name) {
        return engine::LoadSpriteAsset(assets, name, scale);
    };
    module->m_engine = std::make_unique<engine::Engine>(std::move(engineConfig));
    if (!module->m_engine->LoadScene("EditScene")) {
        error = "the edit scene could not be loaded from " + config.assetFolder + "/scenes";
        // Hands over the lines queued so far. Returning then destroys the module, which restores
        // the sink and releases the alive flag.
        module->Deliver();
        return nullptr;
    }
    engine::AudioMixer::Of(*module->m_engine).AttachDevice(module->m_audio, kAudioRingFrames);
    if (RecordingController* recorder = RecordingController::Instance)
        recorder->onSaved.AddListener([raw = module.get()](std::string path) {
            const std::lock_guard lock(raw->m_statusMutex);
            raw->m_status.videoPath = std::move(path);
        });
    module->m_renderer = std::make_unique<engine::SceneRenderer>();
    module->UpdateStatus();
    module->Deliver();
    return module;
}

EmbeddedModule::~EmbeddedModule()
{
    // The destroying thread may not be the one that last stepped; it must count as the loop thread
    // for teardown lines to go out at once.
    m_loopThread = std::this_thread::get_id();
    // Sound is detached while the engine, and so its mixer, still exists. The sink is restored
    // after the engine has gone, so its last lines still pass through Log, and the flag is
    // released last, so a new module can't install its sink before this one's is out.
    if (m_engine) engine::AudioMixer::Of(*m_engine).DetachDevice();
    m_renderer.reset();
    m_engine.reset();
    Deliver();
    platform::Log::SetSink(std::move(m_previousSink));
    g_alive = false;
}

void EmbeddedModule::Log(std::string_view line)
{
    // A line goes straight out only on the stepping thread and outside a callback; otherwise it
    // waits, which keeps a callback from being entered within itself. Deliver runs first so lines
    // queued earlier by other threads keep their place.
    if (std::this_thread::get_id() == m_loopThread.load() && !m_inCall) {
        Deliver();
        if (!m_onLog) return;
        m_inCall = true;
        m_onLog(line);
        m_inCall = false;
        return;
    }
    const std::lock_guard lock(m_logMutex);
    m_pendingLines.emplace_back(line);
}

void EmbeddedModule::Deliver()
{
    // Swapped out under the lock but delivered without it: a callback that causes another line
    // ends up in Log, which takes the same mutex.
    std::vector<std::string> lines;
    {
        const std::lock_guard lock(m_logMutex);
        lines.swap(m_pendingLines);
    }
    if (!m_onLog) return;
    m_inCall = true;
    for (const std::string& line : lines) m_onLog(line);
    m_inCall = false;
}

void EmbeddedModule::SendMessage(std::string object, std::string operation, std::string text)
{
    const std::lock_guard lock(m_inputMutex);
    m_pendingWork.push_back(
        [this, object = std::move(object), operation = std::move(operation), text = std::move(text)] {
            if (!m_engine->SendMessage(object, operation, text))
                platform::Log::Write("zorvane: no active " + object + " with operation " + operation);
        });
}

void EmbeddedModule::Touch(engine::TouchPhase phase, float x, float y)
{
    // With a screen height of 1280, a touch 100 pixels from the top is stored as y = 1180.
    const std::lock_guard lock(m_inputMutex);
    // The module's y points up.
    m_pendingInput.touches.push_back({0, phase, {x, static_cast<float>(m_screenHeight) - y}});
}

void EmbeddedModule::BackKey(int frames)
{
    const std::lock_guard lock(m_inputMutex);
    // Requests don't add up: with 3 steps left, asking for 10 gives 10 and asking for 2 leaves 3.
    m_backFrames = std::max(m_backFrames, std::max(frames, 1));
}

void EmbeddedModule::Scroll(float delta)
{
    const std::lock_guard lock(m_inputMutex);
    m_pendingInput.scroll += delta;
}

void EmbeddedModule::Type(std::string text)
{
    const std::lock_guard lock(m_inputMutex);
    // Shares the queue with messages, so typing and messages keep the order in which they were
    // given.
    m_pendingWork.push_back([this, text = std::move(text)] { m_pointer.Type(text); });
}

void EmbeddedModule::Backspace()
{
    const std::lock_guard lock(m_inputMutex);
    m_pendingWork.push_back([this] { m_pointer.Backspace(); });
}

EmbeddedModule::StepResult EmbeddedModule::Step(engine::InputFrame extra)
{
    // Returns before anything is taken, so queued input stays for the next step.
    if (m_inCall) return StepResult::Nested;
    m_loopThread = std::this_thread::get_id();
    engine::InputFrame input;
    std::vector<std::function<void()>> work;
    {
        // The lock covers only the swap, so a callback during the step can queue input for the
        // next one without a deadlock.
        const std::lock_guard lock(m_inputMutex);
        input = TakeFrameInput(m_pendingInput, m_backFrames);
        work.swap(m_pendingWork);
    }
    input.touches.insert(input.touches.end(), extra.touches.begin(), extra.touches.end());
    input.heldKeys.insert(extra.heldKeys.begin(), extra.heldKeys.end());
    input.scroll += extra.scroll;
    // Touches work the UI before the frame's hooks, as a finger's do on the phone.
    if (!input.touches.empty())
        m_engine->Post(
            [this, touches = input.touches] { m_pointer.Apply(*m_engine, touches, m_screenWidth, m_screenHeight); });
    for (std::function<void()>& item : work) m_engine->Post(std::move(item));
    m_engine->SetInput(std::move(input));
    m_engine->Step();
    UpdateStatus();
    Deliver();
    return StepResult::Done;
}

void EmbeddedModule::Render(std::span<uint8_t> out, int width, int height, int stride, bool premultiplied)
{
    if (m_frame.Width() != width || m_frame.Height() != height) m_frame.Resize(width, height);
    if (const engine::Camera* camera = engine::FindMainCamera(*m_engine))
        m_renderer->Render(*m_engine, *camera, m_frame);
    else m_frame.Clear({0.0f, 0.0f, 0.0f, 1.0f});
    // Goes row by row because the host's stride may exceed width * 4; the padding bytes are left
    // as they were.
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = m_frame.Row(y);
        uint8_t* to = out.data() + static_cast<size_t>(y) * stride;
        if (premultiplied) {
            std::memcpy(to, from, static_cast<size_t>(width) * 4);
            continue;
        }
        for (int x = 0; x < width; ++x, from += 4, to += 4) {
            // Undoes the multiplication by alpha, with alpha / 2 added for rounding: 64 at alpha
            // 128 gives (16320 + 64) / 128 = 128. The min holds a colour above its alpha to 255,
            // and alpha 0 gives 0 instead of dividing by zero.
            const unsigned alpha = from[3];
            for (int c = 0; c < 3; ++c)
                to[c] = alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (from[c] * 255u + alpha / 2) / alpha));
            to[3] = static_cast<uint8_t>(alpha);
        }
    }
    Deliver();
}

void EmbeddedModule::UpdateStatus()
{
    // videoPath is left alone here: the onSaved listener sets it, under the same lock.
    const std::lock_guard lock(m_statusMutex);
    m_status.frame = m_engine->FrameCount();
    m_status.seconds = m_engine->TimeSinceStart();
    m_status.screenWidth = m_screenWidth;
    m_status.screenHeight = m_screenHeight;
    m_status.recording = RecordingController::Instance && RecordingController::Instance->IsRecording();
}

ModuleStatus EmbeddedModule::Status() const
{
    const std::lock_guard lock(m_statusMutex);
    return m_status;
}

} // namespace zorvane::embed
