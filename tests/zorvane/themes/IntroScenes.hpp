/*
 * Supplies the scene data and the world that the intro tests share. EditScene() and IntroScene()
 * each return a new JSON value, which a test may edit before loading; IntroWorld turns it into
 * text, loads it through the engine and offers typed access to components by object path. Tests
 * depend on the names, paths, child order and clip length given here, so changing them affects
 * expectations elsewhere. IntroWorld inherits World's constructors, which lets a test pass options
 * such as a scene directory.
 */
#pragma once

#include "engine/ui/Widgets.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace zorvane::testing {

// Small stand-ins for the edit scene and the intro scene, with the objects the intro
// behaviours reach, in the scene file format (written out, so every compiler reads them alike).
namespace intro_scenes {

// The edit screen: its two panels and the five intros, each with an animation that runs two
// seconds; classic and confetti have two lines, neon heart and feather one, travel none.
inline nlohmann::json EditScene()
{
    // The order of objects matters to tests that edit the JSON by index: "Intros" is objects[4],
    // Classic its first child and Neon its second, each with the Animator as first component. All
    // five intros start inactive, so an active one has been played. Labels begin as "old 1" and
    // "old 2" to tell a written empty string from an untouched label. Each clip moves position.x
    // from 0 to 100 in two seconds, so one second in, the normalized time is about 0.5, above the
    // 0.4 the tests ask for. Travel has no "Holder" and accordingly no text field in
    // IntroController.
    return nlohmann::json::parse(R"json({
  "name": "EditScene",
  "objects": [
    {
      "components": [
        {
          "fields": {
            "bottomUiPanel": "BottomUI",
            "classicText": "Intros/Classic/Holder",
            "classicTheme": "Intros/Classic",
            "confettiText": "Intros/Confetti/Holder",
            "confettiTheme": "Intros/Confetti",
            "featherText": "Intros/Feather/Holder",
            "featherTheme": "Intros/Feather",
            "neonHeartText": "Intros/Neon/Holder",
            "neonHeartTheme": "Intros/Neon",
            "themeUiPanel": "ThemeUI",
            "travelTheme": "Intros/Travel"
          },
          "type": "IntroController"
        }
      ],
      "name": "IntroController"
    },
    {"components": [{"type": "SavingController"}], "name": "SavingController"},
    {"name": "BottomUI"},
    {"name": "ThemeUI"},
    {
      "children": [
        {
          "active": false,
          "children": [
            {
              "children": [
                {"components": [{"fields": {"text": "old 1"}, "type": "RichText"}], "name": "Text"},
                {"components": [{"fields": {"text": "old 2"}, "type": "RichText"}], "name": "Text1"}
              ],
              "components": [{"type": "IntroTextNew"}],
              "name": "Holder"
            }
          ],
          "components": [
            {
              "fields": {
                "controller": {
                  "states": [
                    {
                      "clip": {"curves": [{"keys": [[0, 0], [2, 100]], "path": "", "property": "position.x"}], "length": 2},
                      "name": "Play"
                    }
                  ]
                }
              },
              "type": "Animator"
            }
          ],
          "name": "Classic"
        },
        {
          "active": false,
          "children": [
            {
              "children": [{"components": [{"fields": {"text": "old 1"}, "type": "RichText"}], "name": "Text"}],
              "components": [{"type": "IntroTextNew"}],
              "name": "Holder"
            }
          ],
          "components": [
            {
              "fields": {
                "controller": {
                  "states": [
                    {
                      "clip": {"curves": [{"keys": [[0, 0], [2, 100]], "path": "", "property": "position.x"}], "length": 2},
                      "name": "Play"
                    }
                  ]
                }
              },
              "type": "Animator"
            }
          ],
          "name": "Neon"
        },
        {
          "active": false,
          "components": [
            {
              "fields": {
                "controller": {
                  "states": [
                    {
                      "clip": {"curves": [{"keys": [[0, 0], [2, 100]], "path": "", "property": "position.x"}], "length": 2},
                      "name": "Play"
                    }
                  ]
                }
              },
              "type": "Animator"
            }
          ],
          "name": "Travel"
        },
        {
          "active": false,
          "children": [
            {
              "children": [
                {"components": [{"fields": {"text": "old 1"}, "type": "RichText"}], "name": "Text"},
                {"components": [{"fields": {"text": "old 2"}, "type": "RichText"}], "name": "Text1"}
              ],
              "components": [{"type": "IntroTextNew"}],
              "name": "Holder"
            }
          ],
          "components": [
            {
              "fields": {
                "controller": {
                  "states": [
                    {
                      "clip": {"curves": [{"keys": [[0, 0], [2, 100]], "path": "", "property": "position.x"}], "length": 2},
                      "name": "Play"
                    }
                  ]
                }
              },
              "type": "Animator"
            }
          ],
          "name": "Confetti"
        },
        {
          "active": false,
          "children": [
            {
              "children": [{"components": [{"fields": {"text": "old 1"}, "type": "RichText"}], "name": "Text"}],
              "components": [{"type": "IntroTextNew"}],
              "name": "Holder"
            }
          ],
          "components": [
            {
              "fields": {
                "controller": {
                  "states": [
                    {
                      "clip": {"curves": [{"keys": [[0, 0], [2, 100]], "path": "", "property": "position.x"}], "length": 2},
                      "name": "Play"
                    }
                  ]
                }
              },
              "type": "Animator"
            }
          ],
          "name": "Feather"
        }
      ],
      "name": "Intros"
    }
  ]
})json");
}

// The intro scene: previews named as the intros are (IntroName on each, an IntroText with its
// labels under "BG"/"TextAround"; travel has none), the option panel, the text dialog.
inline nlohmann::json IntroScene()
{
    // The label names under "TextAround" decide the dialog's layout: Classic and Confetti have
    // "Text" and "Text1", NeonHeart only "Text", Feather only "Text1", which leaves the dialog as
    // it is. Row1 and Row2 start at y = 30 and y = -90, so the 0 and -45 that tests expect for
    // Row1 are both real moves. EditTextController refers to each row and to its input separately,
    // and TextPanelController shares Row1's input with it. The dialog and the previews start
    // inactive; borders and dots start active, so a choice has to switch the others off.
    return nlohmann::json::parse(R"json({
  "name": "IntroScene",
  "objects": [
    {
      "components": [
        {
          "fields": {
            "classicBorder": "Options/classic/Border",
            "classicDot": "Options/classic/Dot",
            "classicText": "Options/classic/Label",
            "classicTheme": "Previews/ClassicTheme",
            "confettiBorder": "Options/confetti/Border",
            "confettiDot": "Options/confetti/Dot",
            "confettiText": "Options/confetti/Label",
            "confettiTheme": "Previews/ConfettiTheme",
            "featherBorder": "Options/feather/Border",
            "featherDot": "Options/feather/Dot",
            "featherText": "Options/feather/Label",
            "featherTheme": "Previews/FeatherTheme",
            "neonHeartBorder": "Options/neonHeart/Border",
            "neonHeartDot": "Options/neonHeart/Dot",
            "neonHeartText": "Options/neonHeart/Label",
            "neonHeartTheme": "Previews/NeonHeartTheme",
            "noneBorder": "Options/none/Border",
            "noneDot": "Options/none/Dot",
            "noneText": "Options/none/Label",
            "travelBorder": "Options/travel/Border",
            "travelDot": "Options/travel/Dot",
            "travelText": "Options/travel/Label",
            "travelTheme": "Previews/TravelTheme"
          },
          "type": "IntoSceneIntroController"
        },
        {
          "fields": {
            "EditTextpanel": "Dialog",
            "inputField1": "Dialog/Rows/Row1/Input",
            "inputField2": "Dialog/Rows/Row2/Input",
            "text1": "Dialog/Rows/Row1",
            "text2": "Dialog/Rows/Row2"
          },
          "type": "EditTextController"
        },
        {"fields": {"inputField": "Dialog/Rows/Row1/Input"}, "type": "TextPanelController"}
      ],
      "name": "Controllers"
    },
    {
      "children": [
        {
          "active": false,
          "children": [
            {
              "children": [
                {
                  "children": [
                    {"components": [{"fields": {"text": ""}, "type": "RichText"}], "name": "Text"},
                    {"components": [{"fields": {"text": ""}, "type": "RichText"}], "name": "Text1"}
                  ],
                  "components": [{"type": "IntroText"}],
                  "name": "TextAround"
                }
              ],
              "name": "BG"
            }
          ],
          "components": [{"type": "IntroName"}],
          "name": "ClassicTheme"
        },
        {
          "active": false,
          "children": [
            {
              "children": [
                {
                  "children": [{"components": [{"fields": {"text": ""}, "type": "RichText"}], "name": "Text"}],
                  "components": [{"type": "IntroText"}],
                  "name": "TextAround"
                }
              ],
              "name": "BG"
            }
          ],
          "components": [{"type": "IntroName"}],
          "name": "NeonHeartTheme"
        },
        {"active": false, "components": [{"type": "IntroName"}], "name": "TravelTheme"},
        {
          "active": false,
          "children": [
            {
              "children": [
                {
                  "children": [
                    {"components": [{"fields": {"text": ""}, "type": "RichText"}], "name": "Text"},
                    {"components": [{"fields": {"text": ""}, "type": "RichText"}], "name": "Text1"}
                  ],
                  "components": [{"type": "IntroText"}],
                  "name": "TextAround"
                }
              ],
              "name": "BG"
            }
          ],
          "components": [{"type": "IntroName"}],
          "name": "ConfettiTheme"
        },
        {
          "active": false,
          "children": [
            {
              "children": [
                {
                  "children": [{"components": [{"fields": {"text": ""}, "type": "RichText"}], "name": "Text1"}],
                  "components": [{"type": "IntroText"}],
                  "name": "TextAround"
                }
              ],
              "name": "BG"
            }
          ],
          "components": [{"type": "IntroName"}],
          "name": "FeatherTheme"
        }
      ],
      "name": "Previews"
    },
    {
      "children": [
        {
          "children": [
            {"name": "Border"},
            {"name": "Dot"},
            {"components": [{"type": "RichText"}, {"type": "ChangeTextColor"}], "name": "Label"}
          ],
          "name": "none"
        },
        {
          "children": [
            {"name": "Border"},
            {"name": "Dot"},
            {"components": [{"type": "RichText"}, {"type": "ChangeTextColor"}], "name": "Label"}
          ],
          "name": "classic"
        },
        {
          "children": [
            {"name": "Border"},
            {"name": "Dot"},
            {"components": [{"type": "RichText"}, {"type": "ChangeTextColor"}], "name": "Label"}
          ],
          "name": "neonHeart"
        },
        {
          "children": [
            {"name": "Border"},
            {"name": "Dot"},
            {"components": [{"type": "RichText"}, {"type": "ChangeTextColor"}], "name": "Label"}
          ],
          "name": "travel"
        },
        {
          "children": [
            {"name": "Border"},
            {"name": "Dot"},
            {"components": [{"type": "RichText"}, {"type": "ChangeTextColor"}], "name": "Label"}
          ],
          "name": "confetti"
        },
        {
          "children": [
            {"name": "Border"},
            {"name": "Dot"},
            {"components": [{"type": "RichText"}, {"type": "ChangeTextColor"}], "name": "Label"}
          ],
          "name": "feather"
        }
      ],
      "name": "Options"
    },
    {
      "active": false,
      "children": [
        {
          "children": [
            {
              "children": [{"components": [{"type": "InputField"}, {"type": "InputFieldTextLimit"}], "name": "Input"}],
              "name": "Row1",
              "position": [0, 30, 0]
            },
            {
              "children": [{"components": [{"type": "InputField"}, {"type": "InputFieldTextLimit"}], "name": "Input"}],
              "name": "Row2",
              "position": [0, -90, 0]
            }
          ],
          "name": "Rows"
        }
      ],
      "name": "Dialog"
    }
  ]
})json");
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
