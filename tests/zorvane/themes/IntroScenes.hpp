#pragma once

#include "engine/ui/Widgets.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace zorvane::testing {

// Small stand-ins for the edit scene and the intro scene, with the objects the intro
// behaviours reach, in the scene file format.
namespace intro_scenes {

inline nlohmann::json Label(const std::string& name, const std::string& text = "")
{
    return {{"name", name}, {"components", {{{"type", "RichText"}, {"fields", {{"text", text}}}}}}};
}

// An intro object with an animation that runs two seconds and a text holder at `holder` with
// the given labels (none: no text holder).
inline nlohmann::json Intro(const std::string& name, const nlohmann::json& labels)
{
    nlohmann::json animator = {
        {"type", "Animator"},
        {"fields",
         {{"controller",
           {{"states",
             {{{"name", "Play"},
               {"clip",
                {{"length", 2},
                 {"curves", {{{"path", ""}, {"property", "position.x"}, {"keys", {{0, 0}, {2, 100}}}}}}}}}}}}}}}};
    nlohmann::json intro = {{"name", name}, {"active", false}, {"components", {animator}}};
    if (!labels.empty())
        intro["children"] = {{{"name", "Holder"}, {"components", {{{"type", "IntroTextNew"}}}}, {"children", labels}}};
    return intro;
}

// The edit screen: its two panels and the five intros; classic and confetti have two lines,
// neon heart and feather one.
inline nlohmann::json EditScene()
{
    using nlohmann::json;
    const json two = {Label("Text", "old 1"), Label("Text1", "old 2")};
    const json one = {Label("Text", "old 1")};
    json controller = {{"type", "IntroController"},
                       {"fields",
                        {{"bottomUiPanel", "BottomUI"},
                         {"themeUiPanel", "ThemeUI"},
                         {"classicTheme", "Intros/Classic"},
                         {"neonHeartTheme", "Intros/Neon"},
                         {"travelTheme", "Intros/Travel"},
                         {"confettiTheme", "Intros/Confetti"},
                         {"featherTheme", "Intros/Feather"},
                         {"classicText", "Intros/Classic/Holder"},
                         {"neonHeartText", "Intros/Neon/Holder"},
                         {"confettiText", "Intros/Confetti/Holder"},
                         {"featherText", "Intros/Feather/Holder"}}}};
    return {{"name", "EditScene"},
            {"objects",
             {{{"name", "IntroController"}, {"components", {controller}}},
              {{"name", "SavingController"}, {"components", {{{"type", "SavingController"}}}}},
              {{"name", "BottomUI"}},
              {{"name", "ThemeUI"}},
              {{"name", "Intros"},
               {"children",
                {Intro("Classic", two), Intro("Neon", one), Intro("Travel", json::array()), Intro("Confetti", two),
                 Intro("Feather", one)}}}}}};
}

// A preview as the intro scene holds it: IntroName on it, and under "BG"/"TextAround" an
// IntroText with the given labels. Without labels the preview has no "BG" at all.
inline nlohmann::json Preview(const std::string& name, const nlohmann::json& labels)
{
    nlohmann::json preview = {{"name", name}, {"active", false}, {"components", {{{"type", "IntroName"}}}}};
    if (!labels.is_null())
        preview["children"] = {
            {{"name", "BG"},
             {"children",
              {{{"name", "TextAround"}, {"components", {{{"type", "IntroText"}}}}, {"children", labels}}}}}};
    return preview;
}

inline nlohmann::json Option(const std::string& name)
{
    return {{"name", name},
            {"children",
             {{{"name", "Border"}},
              {{"name", "Dot"}},
              {{"name", "Label"}, {"components", {{{"type", "RichText"}}, {{"type", "ChangeTextColor"}}}}}}}};
}

inline nlohmann::json InputRow(const std::string& name, nlohmann::json position)
{
    return {{"name", name},
            {"position", std::move(position)},
            {"children",
             {{{"name", "Input"}, {"components", {{{"type", "InputField"}}, {{"type", "InputFieldTextLimit"}}}}}}}};
}

// The intro scene: previews named as the intros are, the option panel, the text dialog.
inline nlohmann::json IntroScene()
{
    using nlohmann::json;
    const json two = {Label("Text"), Label("Text1")};
    const json one = {Label("Text")};
    json select = {{"type", "IntoSceneIntroController"}, {"fields", json::object()}};
    const char* keys[] = {"classic", "neonHeart", "travel", "confetti", "feather"};
    const char* names[] = {"ClassicTheme", "NeonHeartTheme", "TravelTheme", "ConfettiTheme", "FeatherTheme"};
    for (int i = 0; i < 5; ++i) select["fields"][std::string(keys[i]) + "Theme"] = std::string("Previews/") + names[i];
    const char* options[] = {"none", "classic", "neonHeart", "travel", "confetti", "feather"};
    json optionObjects = json::array();
    for (const char* option : options) {
        const std::string base = std::string("Options/") + option;
        select["fields"][std::string(option) + "Border"] = base + "/Border";
        select["fields"][std::string(option) + "Dot"] = base + "/Dot";
        select["fields"][std::string(option) + "Text"] = base + "/Label";
        optionObjects.push_back(Option(option));
    }
    json dialog = {{"type", "EditTextController"},
                   {"fields",
                    {{"EditTextpanel", "Dialog"},
                     {"inputField1", "Dialog/Rows/Row1/Input"},
                     {"inputField2", "Dialog/Rows/Row2/Input"},
                     {"text1", "Dialog/Rows/Row1"},
                     {"text2", "Dialog/Rows/Row2"}}}};
    return {{"name", "IntroScene"},
            {"objects",
             {{{"name", "Controllers"},
               {"components",
                {select,
                 dialog,
                 {{"type", "TextPanelController"}, {"fields", {{"inputField", "Dialog/Rows/Row1/Input"}}}}}}},
              {{"name", "Previews"},
               {"children",
                {Preview("ClassicTheme", two), Preview("NeonHeartTheme", one), Preview("TravelTheme", nullptr),
                 Preview("ConfettiTheme", two), Preview("FeatherTheme", json::array({Label("Text1")}))}}},
              {{"name", "Options"}, {"children", optionObjects}},
              {{"name", "Dialog"},
               {"active", false},
               {"children",
                {{{"name", "Rows"}, {"children", {InputRow("Row1", {0, 30, 0}), InputRow("Row2", {0, -90, 0})}}}}}}}}};
}

} // namespace intro_scenes

// A world holding both scenes; loading fails the test on any reader complaint.
class IntroWorld : public World {
public:
    using World::World;

    engine::Scene& LoadScene(const nlohmann::json& scene)
    {
        const LogCapture quiet;
        engine::Scene& loaded = Load(scene.dump());
        for (const std::string& line : quiet.lines) ADD_FAILURE() << "while loading: " << line;
        return loaded;
    }
    engine::Scene& LoadBoth()
    {
        LoadScene(intro_scenes::EditScene());
        return LoadScene(intro_scenes::IntroScene());
    }
    template <class T>
    T& Get(const std::string& path)
    {
        T* found = Object(path).GetComponent<T>();
        if (!found) throw std::runtime_error("no such component on " + path);
        return *found;
    }
    std::string LabelText(const std::string& path) { return Get<engine::RichText>(path).text; }
};

} // namespace zorvane::testing
