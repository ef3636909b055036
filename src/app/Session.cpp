/*
 * Turns a JSON array of timed entries into SessionEntry values and plays them into an engine frame
 * by frame. ReadSession loads the document and hands it to ParseSession, which checks each element
 * with ParseEntry and gives up at the first bad one. SessionPlayer walks the list with m_next,
 * which only moves forward, so an entry is used once. Key, touch and scroll entries join the
 * frame's input at once; the other kinds are posted to the engine and carried out later by Run,
 * which reports an entry it cannot apply and leaves the rest to go on.
 */
#include "app/Session.hpp"

#include "platform/json/JsonFile.hpp"

#include "app/Limits.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Widgets.hpp"

#include <cstdio>
#include <fstream>

namespace zorvane::app {
namespace {

using nlohmann::json;

// False both for a missing key and for a value that is not a string, with `out` left untouched.
// The contains test has to come first, because operator[] on a const json is undefined for a
// missing key.
bool ReadText(const json& j, const char* key, std::string& out)
{
    if (!j.contains(key) || !j[key].is_string()) return false;
    out = j[key].get<std::string>();
    return true;
}

std::optional<engine::TouchPhase> PhaseOf(const std::string& phase)
{
    if (phase == "began") return engine::TouchPhase::Began;
    if (phase == "moved") return engine::TouchPhase::Moved;
    if (phase == "ended") return engine::TouchPhase::Ended;
    return std::nullopt;
}

// Reads j[key] as a number in [low, high]; returns what is wrong, or an empty text.
std::string ReadNumber(const json& j, const char* key, double low, double high, double& out)
{
    // Integers and floating-point values both pass. `out` is set before the range is checked, so
    // callers must look at the returned text before they use it.
    if (!j.contains(key) || !j[key].is_number()) return "\"" + std::string(key) + "\" must be a number";
    out = j[key].get<double>();
    const std::string problem = RangeProblem(out, low, high);
    return problem.empty() ? problem : "\"" + std::string(key) + "\" " + problem;
}

// The limit is the same on both sides of zero, so negative positions and scrolls are accepted. A
// caller tells success by the empty text, not by `out`, which is written either way.
std::string ReadPointerValue(const json& j, const char* key, float& out)
{
    double value = 0.0;
    std::string problem = ReadNumber(j, key, -kMaxPointerValue, kMaxPointerValue, value);
    out = static_cast<float>(value);
    return problem;
}

// Fills `entry` from one JSON entry; returns what is wrong, or an empty text.
std::string ParseEntry(const json& j, SessionEntry& entry)
{
    if (!j.is_object()) return "must be an object";
    // One message covers a missing, non-numeric or negative time; the upper limit is left to
    // ReadNumber below.
    if (!j.contains("at") || !j["at"].is_number() || j["at"].get<double>() < 0) return "needs \"at\": seconds >= 0";
    if (std::string problem = ReadNumber(j, "at", 0.0, kMaxEngineSeconds, entry.at); !problem.empty()) return problem;
    // Read before the kind is known, because a "type" entry further down requires it and a call
    // passes it on as its argument.
    if (j.contains("text")) {
        if (!j["text"].is_string()) return "\"text\" must be a text";
        entry.text = j["text"].get<std::string>();
        if (std::string problem = TextLengthProblem(*entry.text, kMaxDrawnTextChars); !problem.empty())
            return "\"text\" " + problem;
    }
    // The order of this chain decides when an entry holds several of these keys: with both
    // "message" and "tap" it becomes a Message and the tap is ignored.
    if (j.contains("message")) {
        const json& m = j["message"];
        entry.kind = SessionEntry::Kind::Message;
        if (!m.is_object() || !ReadText(m, "object", entry.object) || !ReadText(m, "operation", entry.operation))
            return "\"message\" needs \"object\" and \"operation\" texts";
        // A text inside the message replaces one given beside it, and its limit counts bytes.
        if (m.contains("text")) {
            if (!m["text"].is_string()) return "\"message.text\" must be a text";
            entry.text = m["text"].get<std::string>();
            if (entry.text->size() > kMaxPathBytes)
                return "\"message.text\" is " + std::to_string(entry.text->size()) + " bytes long, over the limit of " +
                       std::to_string(kMaxPathBytes);
        }
    } else if (j.contains("call")) {
        entry.kind = SessionEntry::Kind::Call;
        std::string call;
        // Only the dot is checked here; whether the type and the operation exist is found out in
        // Run, against the live engine.
        if (!ReadText(j, "call", call) || call.find('.') == std::string::npos)
            return "\"call\" must be \"Type.Operation\"";
        // Splits at the first dot, so "Panel.Open.Now" gives the object "Panel" and the operation
        // "Open.Now".
        entry.object = call.substr(0, call.find('.'));
        entry.operation = call.substr(call.find('.') + 1);
    } else if (j.contains("tap")) {
        entry.kind = SessionEntry::Kind::Tap;
        if (!ReadText(j, "tap", entry.object)) return "\"tap\" must be an object path";
    } else if (j.contains("type")) {
        entry.kind = SessionEntry::Kind::Type;
        if (!ReadText(j, "type", entry.object)) return "\"type\" must be the path of an input field";
        // Only a missing text is refused; an empty one passes. Run dereferences the text of a Type
        // entry and relies on this check.
        if (!entry.text) return "\"type\" needs the \"text\" to type";
    } else if (j.contains("key")) {
        entry.kind = SessionEntry::Kind::Key;
        if (j["key"] != "back") return "\"key\" must be \"back\"";
        // One frame when the key is left out. A value written as 2.0 is refused too, since JSON
        // parsing stores it as floating point.
        const json frames = j.value("frames", json(1));
        // Checked as a whole number first: 1e20 or 4294967297 must not become some int.
        if (!frames.is_number_integer() || (frames.is_number_unsigned() && frames.get<uint64_t>() > kMaxKeyFrames) ||
            frames.get<int64_t>() < 1 || frames.get<int64_t>() > kMaxKeyFrames)
            return "\"frames\" must be a whole number from 1 to " + std::to_string(kMaxKeyFrames);
        entry.frames = frames.get<int>();
    } else if (j.contains("touch")) {
        entry.kind = SessionEntry::Kind::Touch;
        const json& t = j["touch"];
        std::string phase;
        // The phase is tried here so that PhaseOf can be dereferenced below without another test.
        if (!t.is_object() || !ReadText(t, "phase", phase) || !PhaseOf(phase) || !t.contains("x") ||
            !t["x"].is_number() || !t.contains("y") || !t["y"].is_number())
            return "\"touch\" needs \"phase\" (began, moved, ended), \"x\" and \"y\"";
        engine::Vec2 at;
        if (std::string problem = ReadPointerValue(t, "x", at.x); !problem.empty()) return "touch " + problem;
        if (std::string problem = ReadPointerValue(t, "y", at.y); !problem.empty()) return "touch " + problem;
        // The first member is 0 for each touch entry, so a began, moved and ended sequence shares
        // it.
        entry.touch = {0, *PhaseOf(phase), at};
    } else if (j.contains("scroll")) {
        entry.kind = SessionEntry::Kind::Scroll;
        if (std::string problem = ReadPointerValue(j, "scroll", entry.scroll); !problem.empty()) return problem;
    } else {
        return "needs one of \"message\", \"call\", \"tap\", \"type\", \"key\", \"touch\", \"scroll\"";
    }
    return {};
}

// `index` is the zero-based place in the session, the same numbering ParseSession uses in its
// errors.
void Report(const std::function<void(const std::string&)>& onProblem, size_t index, const std::string& what)
{
    const std::string problem = "session entry " + std::to_string(index) + ": " + what + "; skipped";
    if (onProblem) onProblem(problem);
    else std::fprintf(stderr, "zorvane: %s\n", problem.c_str());
}

} // namespace

std::optional<std::vector<SessionEntry>> ReadSession(const std::string& path, std::string& error)
{
    const std::optional<json> document = platform::ReadJsonFile(path, error);
    if (!document) {
        error = "session file " + error;
        return std::nullopt;
    }
    return ParseSession(*document, path, error);
}

std::optional<std::vector<SessionEntry>> ParseSession(const json& document, const std::string& origin,
                                                      std::string& error)
{
    // An empty array is valid and gives a session with no entries.
    if (!document.is_array()) {
        error = "session file " + origin + ": expected a JSON array of entries";
        return std::nullopt;
    }
    std::vector<SessionEntry> entries;
    for (size_t i = 0; i < document.size(); ++i) {
        SessionEntry entry;
        std::string problem = ParseEntry(document[i], entry);
        // Equal times are allowed and keep their file order: 1.0 then 1.0 passes, 1.0 then 0.5
        // does not. DueInput needs this order, as it stops at the first entry that is not due yet.
        if (problem.empty() && !entries.empty() && entry.at < entries.back().at)
            problem = "is earlier than the one before";
        if (!problem.empty()) {
            error = "session file " + origin + ": entry " + std::to_string(i) + " " + problem;
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The touches are copied out before the frame is moved into the engine; they include those that
// came in with `input`.
std::vector<engine::Touch> SessionPlayer::BeforeFrame(engine::Engine& engine, double frameTime,
                                                      engine::InputFrame input)
{
    engine::InputFrame frame = DueInput(engine, frameTime, std::move(input));
    std::vector<engine::Touch> touches = frame.touches;
    engine.SetInput(std::move(frame));
    return touches;
}

engine::InputFrame SessionPlayer::DueInput(engine::Engine& engine, double frameTime, engine::InputFrame input)
{
    // Takes all entries that are due, so a late frame catches up on several at once. The small
    // margin absorbs rounding in frameTime: an entry at 0.3 still plays in a frame computed as
    // 0.2999999999.
    while (m_next < m_entries.size() && m_entries[m_next].at <= frameTime + 1e-9) {
        const SessionEntry& e = m_entries[m_next];
        switch (e.kind) {
        // Overlapping presses do not add up: with 3 frames left, an entry of 5 makes it 5, and an
        // entry of 2 leaves it at 3.
        case SessionEntry::Kind::Key: m_backFramesLeft = std::max(m_backFramesLeft, e.frames); break;
        case SessionEntry::Kind::Touch: input.touches.push_back(e.touch); break;
        case SessionEntry::Kind::Scroll: input.scroll += e.scroll; break;
        // The index is captured by value because m_next moves on right after this. The player and
        // the engine are captured by pointer and reference, so both must still exist when the
        // posted work runs.
        default: engine.Post([this, &engine, index = m_next] { Run(engine, index); });
        }
        ++m_next;
    }
    // The frame in which the entry falls due counts as the first: with frames at 2, Escape is held
    // in this frame and the next.
    if (m_backFramesLeft > 0) {
        input.heldKeys.insert(engine::Key::Escape);
        --m_backFramesLeft;
    }
    return input;
}

// Looks its target up when the posted work runs, not when the entry is read, so it meets the scene
// as it is by then.
void SessionPlayer::Run(engine::Engine& engine, size_t index)
{
    const SessionEntry& e = m_entries[index];
    const engine::Argument argument = e.text ? engine::Argument::Text(*e.text) : engine::Argument{};
    if (e.kind == SessionEntry::Kind::Message) {
        engine::GameObject* target = engine.FindActive(e.object);
        if (!target) return Report(onProblem, index, "no active object named '" + e.object + "'");
        // A message hands over a text in each case, an empty one when the entry has none, whereas
        // a call without a text passes a default Argument.
        if (!engine::Registry::InvokeOnObject(*target, e.operation, engine::Argument::Text(e.text.value_or(""))))
            Report(onProblem, index, "'" + e.object + "' has no operation '" + e.operation + "'");
    } else if (e.kind == SessionEntry::Kind::Call) {
        engine::Component* component = engine.FindComponent(e.object);
        if (!component) return Report(onProblem, index, "no live " + e.object);
        // Looked up before the call so that a wrong name is reported; the result of Invoke is not
        // examined.
        if (!component->Type()->FindOperation(e.operation))
            return Report(onProblem, index, e.object + " has no operation '" + e.operation + "'");
        engine::Registry::Invoke(*component, e.operation, argument);
    } else if (e.kind == SessionEntry::Kind::Tap || e.kind == SessionEntry::Kind::Type) {
        engine::GameObject* target = nullptr;
        // The first scene holding the path wins, and scenes being unloaded are passed over.
        for (const auto& scene : engine.Scenes())
            if (!target && !scene->unloading) target = scene->Find(e.object);
        const bool tap = e.kind == SessionEntry::Kind::Tap;
        engine::Button* button = target ? target->GetComponent<engine::Button>() : nullptr;
        engine::InputField* field = target ? target->GetComponent<engine::InputField>() : nullptr;
        if (tap ? !button : !field)
            return Report(onProblem, index,
                          std::string(tap ? "no button" : "no input field") + " at '" + e.object + "'");
        // A person could not reach a hidden control, so it is refused even though it exists.
        if (!target->ActiveInHierarchy())
            return Report(onProblem, index,
                          std::string(tap ? "the button" : "the input field") + " at '" + e.object + "' is not shown");
        if (tap) {
            button->Click();
            return;
        }
        // As a person would: select what is there, then type over it.
        field->SetText("");
        field->Type(*e.text);
    }
}

} // namespace zorvane::app
