// The C entry points: each checks its arguments, turns every failure into a result code and a
// message for the calling thread, and lets no exception out.
#include "embed/EmbeddedModule.hpp"

#include "zorvane/zorvane.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

// The handle a host holds as an opaque pointer. It is the module's sole owner, so deleting the
// handle ends the module.
struct zorvane_module {
    std::unique_ptr<zorvane::embed::EmbeddedModule> module;
};

namespace {

using zorvane::embed::EmbeddedModule;

// One message per thread, so a failure on an audio thread doesn't replace the one the stepping
// thread is about to read.
thread_local std::string t_lastError;

zorvane_result Fail(zorvane_result result, std::string message)
{
    t_lastError = std::move(message);
    return result;
}

// Clears the message, so text from an earlier failure isn't read as belonging to a call that
// succeeded.
zorvane_result Succeed()
{
    t_lastError.clear();
    return ZORVANE_OK;
}

// Runs `body`, turning what it throws into a result.
template <class Body>
zorvane_result Guarded(Body&& body)
{
    // An exception must not unwind into a C caller. bad_alloc is caught before std::exception, its
    // base, or its own message would never be chosen; the last handler takes thrown values of
    // other types.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return Fail(ZORVANE_ERROR_INTERNAL, "out of memory");
    } catch (const std::exception& e) {
        return Fail(ZORVANE_ERROR_INTERNAL, std::string("internal error: ") + e.what());
    } catch (...) {
        return Fail(ZORVANE_ERROR_INTERNAL, "internal error");
    }
}

// The launch keys as a launch file would hold them, so they are checked by the same rules.
bool LaunchDocument(const zorvane_config& config, nlohmann::json& document, std::string& error)
{
    document = nlohmann::json::object();
    // A null array is fine with a count of 0: the document then stays an empty object.
    if (config.launch_key_count > 0 && !config.launch_keys) {
        error = "launch_keys is null but launch_key_count is not 0";
        return false;
    }
    for (size_t i = 0; i < config.launch_key_count; ++i) {
        const zorvane_launch_key& key = config.launch_keys[i];
        if (!key.name) {
            error = "launch key " + std::to_string(i) + " has no name";
            return false;
        }
        // Assigning to an existing json key would silently replace the first value, so a repeat is
        // refused before that can happen.
        if (document.contains(key.name)) {
            error = std::string("launch key \"") + key.name + "\" is given twice";
            return false;
        }
        // Text becomes a json string and an integer a json number, so LaunchFile::Parse sees the
        // type the host gave.
        if (key.type == ZORVANE_KEY_TEXT) {
            if (!key.text) {
                error = std::string("launch key \"") + key.name + "\" has no text";
                return false;
            }
            document[key.name] = key.text;
        } else if (key.type == ZORVANE_KEY_INT) {
            document[key.name] = key.integer;
        } else {
            error = std::string("launch key \"") + key.name + "\" has an unknown type";
            return false;
        }
    }
    return true;
}

EmbeddedModule* Live(zorvane_module* handle)
{
    return handle && handle->module ? handle->module.get() : nullptr;
}

zorvane_result NoModule()
{
    return Fail(ZORVANE_ERROR_ARGUMENT, "module is null");
}

// The shared path of calls that work on a module: refuse a null handle, run `body` under Guarded,
// then report success. `body` can fail only by throwing, so argument checks belong before this
// call.
template <class Body>
zorvane_result WithModule(zorvane_module* handle, Body&& body)
{
    EmbeddedModule* module = Live(handle);
    if (!module) return NoModule();
    return Guarded([&] {
        body(*module);
        return Succeed();
    });
}

} // namespace

extern "C" {

const char* zorvane_version(void)
{
    return ZORVANE_VERSION;
}

// The pointer leads into this thread's own string and holds until a later call on the same thread
// sets or clears the message. After a success it is an empty string, not null.
const char* zorvane_last_error(void)
{
    return t_lastError.c_str();
}

zorvane_result zorvane_create(const zorvane_config* config, zorvane_module** out)
{
    // `*out` is written only once a module exists, so a failed create leaves the caller's pointer
    // as it was.
    if (!config || !out) return Fail(ZORVANE_ERROR_ARGUMENT, "config and out must not be null");
    if (!config->asset_folder || !config->output_folder)
        return Fail(ZORVANE_ERROR_ARGUMENT, "asset_folder and output_folder must be given");
    if (config->clock != ZORVANE_CLOCK_FIXED && config->clock != ZORVANE_CLOCK_REALTIME)
        return Fail(ZORVANE_ERROR_ARGUMENT, "clock must be ZORVANE_CLOCK_FIXED or ZORVANE_CLOCK_REALTIME");
    // 0 passes as well and stands for the default of 30, filled in below.
    if (config->fps < 0 || config->fps > 240) return Fail(ZORVANE_ERROR_ARGUMENT, "fps must be between 1 and 240");
    return Guarded([&] {
        nlohmann::json document;
        std::string error;
        if (!LaunchDocument(*config, document, error)) return Fail(ZORVANE_ERROR_LAUNCH, error);
        std::optional<zorvane::LaunchFile> launch = zorvane::LaunchFile::Parse(document, "keys", error);
        if (!launch) return Fail(ZORVANE_ERROR_LAUNCH, error);
        std::error_code ec;
        // The error_code overload answers false for a path it can't examine instead of throwing,
        // so that case ends as an argument error and not an internal one.
        if (!std::filesystem::is_directory(config->output_folder, ec))
            return Fail(ZORVANE_ERROR_ARGUMENT,
                        std::string("output_folder ") + config->output_folder + " is not a folder");

        zorvane::embed::ModuleConfig moduleConfig;
        moduleConfig.launch = std::move(*launch);
        moduleConfig.assetFolder = config->asset_folder;
        moduleConfig.outputFolder = config->output_folder;
        moduleConfig.realTime = config->clock == ZORVANE_CLOCK_REALTIME;
        moduleConfig.fps = config->fps > 0 ? config->fps : 30;
        moduleConfig.seed = config->seed;
        // A string_view need not end in a zero, so each part is copied to a std::string for the C
        // callback. The copies die when the callback returns; a host that keeps the text must copy
        // it.
        if (config->on_handoff)
            moduleConfig.onHandOff = [fn = config->on_handoff, user = config->user](
                                         std::string_view className, std::string_view method, std::string_view text) {
                fn(user, std::string(className).c_str(), std::string(method).c_str(), std::string(text).c_str());
            };
        // fn and user are captured by value, because the host's config need not outlive this call
        // while lines keep coming.
        if (config->on_log)
            moduleConfig.onLog = [fn = config->on_log, user = config->user](std::string_view line) {
                fn(user, std::string(line).c_str());
            };
        else moduleConfig.onLog = [](std::string_view) {}; // a host that asks for no lines gets none
        auto module = EmbeddedModule::Create(std::move(moduleConfig), error);
        // Create reports failure only as text, so the first word picks the code: the message for a
        // second live module starts with "another". Rewording it there would turn BUSY into START.
        if (!module) return Fail(error.starts_with("another") ? ZORVANE_ERROR_BUSY : ZORVANE_ERROR_START, error);
        *out = std::make_unique<zorvane_module>(zorvane_module{std::move(module)}).release(); // the host owns it now
        return Succeed();
    });
}

zorvane_result zorvane_destroy(zorvane_module* handle)
{
    if (!handle) return Succeed();
    // Going on would free the module while its own code is still on the stack below the callback.
    if (Live(handle) && Live(handle)->InCallback())
        return Fail(ZORVANE_ERROR_NESTED, "zorvane_destroy was called from inside a callback");
    return Guarded([&] {
        // Takes the handle back from the host and deletes it, which runs EmbeddedModule's
        // destructor.
        std::unique_ptr<zorvane_module>{handle}.reset();
        return Succeed();
    });
}

zorvane_result zorvane_send_message(zorvane_module* handle, const char* object, const char* operation, const char* text)
{
    if (!object || !operation) return Fail(ZORVANE_ERROR_ARGUMENT, "object and operation must not be null");
    // This only queues the message. A wrong object or operation name still returns OK here and
    // shows up as a log line once a step runs it.
    return WithModule(handle, [&](EmbeddedModule& m) { m.SendMessage(object, operation, text ? text : ""); });
}

zorvane_result zorvane_touch(zorvane_module* handle, zorvane_touch_phase phase, float x, float y)
{
    using zorvane::engine::TouchPhase;
    // A C enum can carry other integers, and the value serves as an index into `phases` below,
    // whose order must match the constants.
    if (phase != ZORVANE_TOUCH_BEGAN && phase != ZORVANE_TOUCH_MOVED && phase != ZORVANE_TOUCH_ENDED)
        return Fail(ZORVANE_ERROR_ARGUMENT, "phase must be began, moved or ended");
    if (!std::isfinite(x) || !std::isfinite(y)) return Fail(ZORVANE_ERROR_ARGUMENT, "x and y must be finite");
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    return WithModule(handle, [&](EmbeddedModule& m) { m.Touch(phases[phase], x, y); });
}

zorvane_result zorvane_back_key(zorvane_module* handle, int frames)
{
    // At 30 fps the longest hold, 600 steps, is 20 seconds.
    if (frames < 1 || frames > 600) return Fail(ZORVANE_ERROR_ARGUMENT, "frames must be between 1 and 600");
    return WithModule(handle, [&](EmbeddedModule& m) { m.BackKey(frames); });
}

zorvane_result zorvane_scroll(zorvane_module* handle, float delta)
{
    // Deltas are summed until the next step, so a single NaN would spoil the whole sum.
    if (!std::isfinite(delta)) return Fail(ZORVANE_ERROR_ARGUMENT, "delta must be finite");
    return WithModule(handle, [&](EmbeddedModule& m) { m.Scroll(delta); });
}

zorvane_result zorvane_type_text(zorvane_module* handle, const char* text)
{
    if (!text) return Fail(ZORVANE_ERROR_ARGUMENT, "text must not be null");
    return WithModule(handle, [&](EmbeddedModule& m) { m.Type(text); });
}

zorvane_result zorvane_backspace(zorvane_module* handle)
{
    return WithModule(handle, [](EmbeddedModule& m) { m.Backspace(); });
}

zorvane_result zorvane_step(zorvane_module* handle)
{
    // Doesn't go through WithModule, because Step has an outcome of its own, Nested, that must
    // reach the host as an error.
    EmbeddedModule* module = Live(handle);
    if (!module) return NoModule();
    return Guarded([&] {
        if (module->Step() == EmbeddedModule::StepResult::Nested)
            return Fail(ZORVANE_ERROR_NESTED, "zorvane_step was called from inside a callback");
        return Succeed();
    });
}

zorvane_result zorvane_render(zorvane_module* handle, uint8_t* rgba, int width, int height, int stride,
                              int premultiplied)
{
    if (!rgba) return Fail(ZORVANE_ERROR_ARGUMENT, "rgba must not be null");
    // The size is checked before width * 4 is formed: at most 8192 * 4 = 32768, so that product
    // can't overflow.
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        return Fail(ZORVANE_ERROR_ARGUMENT, "width and height must be between 1 and 8192");
    if (stride < width * 4) return Fail(ZORVANE_ERROR_ARGUMENT, "stride must be at least width * 4");
    // The last row needs no padding after its pixels: width 2, height 3 and stride 12 give 12 * 2
    // + 2 * 4 = 32 bytes, not 36.
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height - 1) + static_cast<size_t>(width) * 4;
    return WithModule(handle, [&](EmbeddedModule& m) {
        m.Render({rgba, bytes}, width, height, stride, premultiplied != 0);
    });
}

zorvane_result zorvane_audio_format(zorvane_module* handle, int* sample_rate, int* channels)
{
    if (!sample_rate || !channels) return Fail(ZORVANE_ERROR_ARGUMENT, "sample_rate and channels must not be null");
    return WithModule(handle, [&](EmbeddedModule& m) {
        const zorvane::platform::AudioFormat format = m.Audio().Format();
        *sample_rate = format.sampleRate;
        *channels = format.channels;
    });
}

zorvane_result zorvane_pull_audio(zorvane_module* handle, float* samples, size_t frames, size_t* real_frames)
{
    if (!samples && frames > 0) return Fail(ZORVANE_ERROR_ARGUMENT, "samples must not be null");
    return WithModule(handle, [&](EmbeddedModule& m) {
        // A frame is one sample for each channel, so 512 frames of stereo fill 1024 floats.
        const auto channels = static_cast<size_t>(m.Audio().Format().channels);
        const size_t real = m.Audio().Pull({samples, frames * channels});
        if (real_frames) *real_frames = real;
    });
}

zorvane_result zorvane_get_status(zorvane_module* handle, zorvane_status* status)
{
    if (!status) return Fail(ZORVANE_ERROR_ARGUMENT, "status must not be null");
    return WithModule(handle, [&](EmbeddedModule& m) {
        const zorvane::embed::ModuleStatus s = m.Status();
        *status = zorvane_status{};
        status->frame = s.frame;
        status->seconds = s.seconds;
        status->screen_width = s.screenWidth;
        status->screen_height = s.screenHeight;
        status->recording = s.recording ? 1 : 0;
        status->video_written = s.videoPath.empty() ? 0 : 1;
        // string::copy adds no terminator. The struct was zeroed above and the count leaves out
        // the last byte, so the path still ends in a zero; one too long for the array is cut.
        s.videoPath.copy(status->video_path, sizeof status->video_path - 1);
    });
}

} // extern "C"
