#pragma once

#include "engine/ui/Widgets.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace zorvane::testing {

// Small stand-ins for the edit scene and the intro scene, with the objects the intro
// behaviours reach, in the scene file format. Built member by member, never from brace lists,
// so every compiler reads them alike.
namespace intro_scenes {

using nlohmann::json;

inline json Fields(std::initializer_list<std::pair<std::string, json>> values)
{
    json fields = json::object();
    for (const auto& [key, value] : values) fields[key] = value;
    return fields;
}

inline json Component(const std::string& type, json fields = json::object())
{
    json component = json::object();
    component["type"] = type;
    if (!fields.empty()) component["fields"] = std::move(fields);
    return component;
}

inline json Node(const std::string& name, json components = json::array(), json children = json::array())
{
    json node = json::object();
    node["name"] = name;
    if (!components.empty()) node["components"] = std::move(components);
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

inline json Inactive(json node)
{
    node["active"] = false;
    return node;
}

// Labels of one line each, with the text they start with.
inline json Labels(const std::vector<std::string>& names, const std::vector<std::string>& texts)
{
    json labels = json::array();
    for (size_t i = 0; i < names.size(); ++i)
        labels.push_back(Node(names[i], json::array({Component("RichText", Fields({{"text", texts[i]}}))})));
    return labels;
}

struct Intro {
    std::string key;                       // the option's key: "classic"
    std::string name;                      // the preview's name in the intro scene: "ClassicTheme"
    std::string editName;                  // its object in the edit scene: "Classic"
    std::vector<std::string> editLines;    // the edit scene's labels under its text holder
    std::vector<std::string> previewLines; // the intro scene's labels under BG/TextAround
};

// Classic and confetti have two lines, neon heart and feather one, travel none.
inline const std::vector<Intro>& Intros()
{
    static const std::vector<Intro> intros = {
        {"classic", "ClassicTheme", "Classic", {"Text", "Text1"}, {"Text", "Text1"}},
        {"neonHeart", "NeonHeartTheme", "Neon", {"Text"}, {"Text"}},
        {"travel", "TravelTheme", "Travel", {}, {}},
        {"confetti", "ConfettiTheme", "Confetti", {"Text", "Text1"}, {"Text", "Text1"}},
        {"feather", "FeatherTheme", "Feather", {"Text"}, {"Text1"}},
    };
    return intros;
}

// An animation of two seconds, played from the start.
inline json TwoSecondAnimator()
{
    return Component("Animator", json::parse(R"({"controller": {"states": [{"name": "Play", "clip": {"length": 2,
        "curves": [{"path": "", "property": "position.x", "keys": [[0, 0], [2, 100]]}]}}]}})"));
}

// The edit screen: its two panels and the five intros, each with an animation that runs two
// seconds and, but for travel, a text holder whose labels say "old 1" and "old 2".
inline json EditScene()
{
    json controller = Fields({{"bottomUiPanel", "BottomUI"}, {"themeUiPanel", "ThemeUI"}});
    json intros = json::array();
    for (const Intro& intro : Intros()) {
        const std::string path = "Intros/" + intro.editName;
        controller[intro.key + "Theme"] = path;
        json holder = json::array();
        if (!intro.editLines.empty()) {
            controller[intro.key + "Text"] = path + "/Holder";
            holder.push_back(
                Node("Holder", json::array({Component("IntroTextNew")}), Labels(intro.editLines, {"old 1", "old 2"})));
        }
        intros.push_back(Inactive(Node(intro.editName, json::array({TwoSecondAnimator()}), holder)));
    }
    json scene = json::object();
    scene["name"] = "EditScene";
    scene["objects"] = json::array({Node("IntroController", json::array({Component("IntroController", controller)})),
                                    Node("SavingController", json::array({Component("SavingController")})),
                                    Node("BottomUI"), Node("ThemeUI"), Node("Intros", json::array(), intros)});
    return scene;
}

// The intro scene: previews named as the intros are (IntroName on each, an IntroText with its
// labels under "BG"/"TextAround"; travel has none), the option panel, the text dialog.
inline json IntroScene()
{
    json chooser = json::object();
    json previews = json::array();
    json options = json::array();
    const auto addOption = [&](const std::string& key) {
        for (const char* part : {"Border", "Dot"}) chooser[key + part] = "Options/" + key + "/" + part;
        chooser[key + "Text"] = "Options/" + key + "/Label";
        options.push_back(
            Node(key, json::array(),
                 json::array({Node("Border"), Node("Dot"),
                              Node("Label", json::array({Component("RichText"), Component("ChangeTextColor")}))})));
    };
    addOption("none");
    for (const Intro& intro : Intros()) {
        addOption(intro.key);
        chooser[intro.key + "Theme"] = "Previews/" + intro.name;
        json background = json::array();
        if (!intro.previewLines.empty())
            background.push_back(Node("BG", json::array(),
                                      json::array({Node("TextAround", json::array({Component("IntroText")}),
                                                        Labels(intro.previewLines, {"", ""}))})));
        previews.push_back(Inactive(Node(intro.name, json::array({Component("IntroName")}), background)));
    }
    const json editText = Fields({{"EditTextpanel", "Dialog"},
                                  {"inputField1", "Dialog/Rows/Row1/Input"},
                                  {"inputField2", "Dialog/Rows/Row2/Input"},
                                  {"text1", "Dialog/Rows/Row1"},
                                  {"text2", "Dialog/Rows/Row2"}});
    const auto row = [](const std::string& name, int y) {
        json node = Node(
            name, json::array(),
            json::array({Node("Input", json::array({Component("InputField"), Component("InputFieldTextLimit")}))}));
        node["position"] = json::array({0, y, 0});
        return node;
    };
    json scene = json::object();
    scene["name"] = "IntroScene";
    scene["objects"] = json::array(
        {Node("Controllers",
              json::array({Component("IntoSceneIntroController", chooser), Component("EditTextController", editText),
                           Component("TextPanelController", Fields({{"inputField", "Dialog/Rows/Row1/Input"}}))})),
         Node("Previews", json::array(), previews), Node("Options", json::array(), options),
         Inactive(Node("Dialog", json::array(),
                       json::array({Node("Rows", json::array(), json::array({row("Row1", 30), row("Row2", -90)}))})))});
    return scene;
}

} // namespace intro_scenes

// A world holding both scenes; loading fails the test on any reader complaint.
class IntroWorld : public World {
public:
    using World::World;

    // Loads a scene from its JSON value and returns the scene the engine made of it. Each line
    // logged in the meantime becomes a test failure, so a misspelled component type or a path that
    // cannot be resolved is reported where it happens, provided the reader logs it, and not later
    // as a puzzling wrong expectation. It also means that a behaviour which logs while its scene
    // is loading would fail the tests that use that scene.
    engine::Scene& LoadScene(const nlohmann::json& scene)
    {
        // Has to exist before Load runs, or the lines logged by it would be missed; it goes out of
        // scope on return, so what a test does afterwards is not checked this way.
        const LogCapture quiet;
        // Goes through text rather than handing over the JSON value, so edits made by a test pass
        // through the same reader as a scene file.
        engine::Scene& loaded = Load(scene.dump());
        // ADD_FAILURE marks the test as failed without stopping it, so all the complaints about
        // one scene are listed together and the caller still receives a scene to work with.
        for (const std::string& line : quiet.lines) ADD_FAILURE() << "while loading: " << line;
        return loaded;
    }
    // Loads the edit scene first and the intro scene on top, the same order as when the intro
    // scene is opened from the edit screen, and returns the intro scene. The top-level names of
    // the two scenes do not overlap ("Intros" and "Previews", "IntroController" and
    // "Controllers"), so a path leads to one object although both scenes are loaded.
    engine::Scene& LoadBoth()
    {
        LoadScene(intro_scenes::EditScene());
        return LoadScene(intro_scenes::IntroScene());
    }
    template <class T>
    T& Get(const std::string& path)
    {
        // Works for inactive objects too: tests read the dialog's inputs after it has closed and
        // the labels of options whatever their state. The reference points into the loaded scene
        // and must not be kept beyond it.
        T* found = Object(path).GetComponent<T>();
        // An exception ends only the current test, as GoogleTest reports it as a failure by
        // default and moves on to the next, and the message names the path; dereferencing a null
        // pointer could bring down the whole test program.
        if (!found) throw std::runtime_error("no such component on " + path);
        return *found;
    }
    // Returns a copy, so a value taken before an action can be compared with the label afterwards.
    // A path to an object without a RichText throws, as in Get, and so is not mistaken for an
    // empty label.
    std::string LabelText(const std::string& path) { return Get<engine::RichText>(path).text; }
};

} // namespace zorvane::testing
