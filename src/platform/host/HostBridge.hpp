#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane::platform {

// The starting activity's extras bundle, with the bundle's own answers for absent keys.
class ExtrasBundle {
public:
    virtual ~ExtrasBundle() = default;
    [[nodiscard]] virtual std::optional<std::string> getString(std::string_view key) const = 0; // absent: no value
    [[nodiscard]] virtual int32_t getInt(std::string_view key) const = 0;                       // absent: 0
};

enum class HostPlatform { Android, WindowsEditor, Other };

// What the module sees of the host application. An Android build implements it over JNI
// (current activity, getIntent().getExtras(), static calls on the host class); the desktop
// host implements it over a launch file and prints the hand-offs.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    // The extras of the intent that started the activity, or null when it carries none.
    [[nodiscard]] virtual const ExtrasBundle* IntentExtras() const = 0;
    // A handle on a host class; false when it cannot be made.
    [[nodiscard]] virtual bool HasClass(std::string_view className) const = 0;
    // Calls a static method of a host class with the current activity and one text.
    virtual void CallStatic(std::string_view className, std::string_view method, std::string_view text) = 0;
    [[nodiscard]] virtual HostPlatform Platform() const = 0;
    virtual void Quit() = 0;
    // Where finished videos go: the phone's shared download folder on a device, the current
    // working directory elsewhere. The module does not create it.
    [[nodiscard]] virtual std::string RecordingFolder() const
    {
        return Platform() == HostPlatform::Android ? "/storage/emulated/0/Download/Zorvane" : WorkingFolder();
    }
    // The video encoder recordings use, by name (platform::VideoEncoderNames()); empty: the
    // build's default. A phone host picks what the device has.
    [[nodiscard]] virtual std::string RecordingEncoder() const { return {}; }
    [[nodiscard]] static std::string WorkingFolder()
    {
        std::error_code ec;
        const std::filesystem::path here = std::filesystem::current_path(ec);
        return ec ? std::string(".") : here.string();
    }
};

} // namespace zorvane::platform
