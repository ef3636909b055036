/*
 * Checks how a scene's JSON turns prefab files into objects: copying, overriding, resolving paths
 * and pictures, and reporting what cannot be used. The fixture writes a small asset folder, points
 * a world at it and captures the log, so a test can load a scene and then look at both the built
 * objects and the logged lines. A table of override cases runs through one parameterised test. The
 * last two tests go past the world's Load: one builds straight from a prefab file, the other loads
 * scenes by name.
 */
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/SceneReader.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "engine/ui/Widgets.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace zorvane::engine {
namespace {

class Tile : public Behaviour {
public:
    std::string label;
    Ref<GameObject> border; // inside the prefab
    Ref<GameObject> panel;  // outside it, set per instance
    Event<> onPick;
    void Pick() {}
};

// An asset folder with a scene folder, a tile prefab with its own picture and one shared picture.
class PrefabTest : public ::testing::Test {
protected:
    // assets is declared ahead of world, so the path is ready when Config reads it; swapping the
    // two members would pass an unbuilt string.
    PrefabTest() : assets(testing::TempFolder("prefab_test")), world(Config(assets))
    {
        Registry::Define<Tile>("Tile")
            .Field("label", &Tile::label)
            .Field("border", &Tile::border)
            .Field("panel", &Tile::panel)
            .Field("onPick", &Tile::onPick)
            .Op("Pick", &Tile::Pick);
        std::filesystem::create_directories(assets + "/prefabs/Tile");
        std::filesystem::create_directories(assets + "/sprites");
        std::filesystem::create_directories(assets + "/scenes");
        auto solid = [](testing::Rgba c) { return [c](int, int) { return c; }; };
        // The two files called dot.png differ in colour, red beside the prefab and blue among the
        // shared sprites, so a test can tell which one was loaded.
        testing::WritePng(assets + "/prefabs/Tile/dot.png", 2, 2, solid({255, 0, 0, 255}));
        testing::WritePng(assets + "/sprites/dot.png", 2, 2, solid({0, 0, 255, 255}));
        testing::WritePng(assets + "/sprites/frame.png", 2, 2, solid({0, 255, 0, 255}));
        // Border starts inactive and panel points at the prefab's own root; the tests compare
        // overridden instances with these defaults.
        Write("prefabs/Tile/Tile.json", R"({"name": "Tile", "position": [1, 2, 0], "components": [
            {"type": "Tile", "fields": {"label": "plain", "border": "Border", "panel": "."}}],
            "children": [
                {"name": "Border", "active": false, "components": [{"type": "Image", "fields": {"sprite": "dot.png"}}]},
                {"name": "Frame", "components": [{"type": "Image", "fields": {"sprite": "sprites/frame.png"}}]}]})");
    }
    static EngineConfig Config(const std::string& assets)
    {
        EngineConfig config;
        config.sceneDirectory = assets + "/scenes";
        // The lambda keeps its own copy of the path because it is called after this function has
        // returned.
        config.spriteLoader = [assets](std::string_view name) { return LoadSpriteAsset(assets, name); };
        return config;
    }
    void Write(const std::string& relative, const std::string& text) const
    {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a test loads it.
        std::ofstream(assets + "/" + relative) << text;
    }
    // Reads the red byte of the first pixel, which is enough for a solid picture. The image must
    // already have a sprite with a texture.
    static uint8_t Red(const Image& image) { return image.sprite->texture->rgba[0]; }

    std::string assets;
    testing::World world;
    testing::LogCapture log;
};

TEST_F(PrefabTest, InstancesAreIndependentCopiesWithTheirOverrides)
{
    // Second changes its name, position, root fields and a child's field and adds a child of its
    // own. First changes only its name, so it shows that nothing leaks from one instance to the
    // other.
    world.Load(R"({"name": "S", "objects": [
        {"name": "Panel", "children": [
            {"prefab": "prefabs/Tile/Tile.json", "name": "First"},
            {"prefab": "prefabs/Tile/Tile.json", "name": "Second", "position": [5, 6, 0],
             "overrides": {".": {"Tile": {"label": "picked", "panel": "Panel",
                                           "onPick": [{"target": "Panel/First", "component": "Tile", "operation": "Pick"}]}},
                           "Border": {"Image": {"color": "#FF000080"}}},
             "children": [{"name": "Extra"}]}]}]})");
    const GameObject& first = world.Object("Panel/First");
    const GameObject& second = world.Object("Panel/Second");
    const Tile& a = *first.GetComponent<Tile>();
    const Tile& b = *second.GetComponent<Tile>();
    EXPECT_EQ(a.label, "plain");
    EXPECT_EQ(b.label, "picked");
    // Paths inside the prefab name the instance's own objects, "." its root.
    EXPECT_EQ(a.border.Get(), first.Find("Border"));
    EXPECT_EQ(b.border.Get(), second.Find("Border"));
    EXPECT_EQ(a.panel.Get(), &first);
    // Override values are read as paths of the scene that holds the instance.
    EXPECT_EQ(b.panel.Get(), &world.Object("Panel"));
    EXPECT_EQ(b.onPick.bindings.size(), 1u);
    // The prefab's position [1, 2, 0] holds unless the instance gives its own, here [5, 6, 0].
    EXPECT_EQ(first.LocalPosition().x, 1.0f);
    EXPECT_EQ(second.LocalPosition().x, 5.0f);
    EXPECT_FALSE(first.Find("Border")->ActiveSelf());
    EXPECT_NE(second.Find("Extra"), nullptr);
    // Alpha comes from the last hex pair of #FF000080: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(second.Find("Border")->GetComponent<Image>()->color.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(first.Find("Border")->GetComponent<Image>()->color.a, 1.0f);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// An override entry sets the object's own active and transform beside its components' fields;
// a bad value is logged and the prefab's value kept.
struct ObjectKeyCase {
    // Also used as the test's name suffix, so it must be unique and hold only characters gtest
    // accepts there.
    std::string name;
    // Just the JSON value of the "overrides" key; the test splices it into a scene.
    std::string overrides;
    std::string logged; // empty: nothing
    // Gets the instance's root. It runs for bad values too, to show that the prefab's own value
    // stayed.
    std::function<void(const GameObject& tile)> check;
};

// gtest finds this through argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const ObjectKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

const ObjectKeyCase kObjectKeyCases[] = {
    {"ActiveWithAField", R"({"Border": {"active": true, "Image": {"color": "#FF000080"}}})", "",
     [](const GameObject& tile) {
         EXPECT_TRUE(tile.Find("Border")->ActiveSelf());
         EXPECT_FLOAT_EQ(tile.Find("Border")->GetComponent<Image>()->color.a, 128.0f / 255.0f);
     }},
    {"RootInactive", R"({".": {"active": false}})", "",
     [](const GameObject& tile) { EXPECT_FALSE(tile.ActiveSelf()); }},
    {"Transform", R"({"Frame": {"position": [3, 4, 0], "scale": [2, 2, 1], "rotation": {"z": 90}}})", "",
     [](const GameObject& tile) {
         const GameObject& frame = *tile.Find("Frame");
         EXPECT_EQ(frame.LocalPosition().y, 4.0f);
         EXPECT_EQ(frame.LocalScale().x, 2.0f);
         // A turn of 90 degrees about z gives a quaternion whose z is the sine of half the angle:
         // sin 45 degrees = sqrt(0.5), about 0.7071.
         EXPECT_NEAR(frame.LocalRotation().z, std::sqrt(0.5f), 1e-6f);
     }},
    {"ActiveNotBoolean", R"({"Border": {"active": "yes"}})",
     "Scene test: Tile/Border: \"active\" must be true or false",
     [](const GameObject& tile) { EXPECT_FALSE(tile.Find("Border")->ActiveSelf()); }},
    {"PositionNotAVector", R"({"Frame": {"position": [1], "Image": {"color": "#00FF00FF"}}})",
     "Scene test: Tile/Frame: position must be [x, y, z]",
     [](const GameObject& tile) {
         // The one-element array is dropped as a whole: x stays 0 and does not become 1.
         EXPECT_EQ(tile.Find("Frame")->LocalPosition().x, 0.0f);
         EXPECT_FLOAT_EQ(tile.Find("Frame")->GetComponent<Image>()->color.r, 0.0f) << "the field still applies";
     }},
};

// PrefabTest is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PrefabObjectKeys : public PrefabTest, public ::testing::WithParamInterface<ObjectKeyCase> {};

TEST_P(PrefabObjectKeys, SetTheObjectOrLogTheBadValue)
{
    world.Load(R"({"name": "S", "objects": [{"prefab": "prefabs/Tile/Tile.json", "overrides": )" +
               GetParam().overrides + "}]}");
    // The instance sets no name of its own, so it is found under the prefab's name, Tile.
    GetParam().check(world.Object("Tile"));
    if (GetParam().logged.empty()) EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    else EXPECT_EQ(log.lines, std::vector<std::string>{GetParam().logged});
}

INSTANTIATE_TEST_SUITE_P(Overrides, PrefabObjectKeys, ::testing::ValuesIn(kObjectKeyCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(PrefabTest, PicturesBesideThePrefabComeBeforeTheAssetFolders)
{
    world.Load(R"({"name": "S", "objects": [{"prefab": "prefabs/Tile/Tile.json"},
        {"name": "Plain", "components": [{"type": "Image", "fields": {"sprite": "sprites/dot.png"}}]}]})");
    // Border asks for plain "dot.png", which is found next to Tile.json.
    EXPECT_EQ(Red(*world.Object("Tile/Border").GetComponent<Image>()), 255) << "the prefab's own dot";
    EXPECT_EQ(Red(*world.Object("Plain").GetComponent<Image>()), 0) << "the asset folder's dot";
    // No such file lies beside the prefab, so the path is resolved from the asset folder.
    EXPECT_NE(world.Object("Tile/Frame").GetComponent<Image>()->sprite, nullptr) << "shared picture";
}

TEST_F(PrefabTest, BadInstancesAreLoggedAndSkipped)
{
    Write("prefabs/Tile/Broken.json", "{\"name\": ");
    // The prefab names itself as a child, so building it would not end without a limit on nesting.
    Write("prefabs/Tile/Loop.json", R"({"name": "Loop", "children": [{"prefab": "prefabs/Tile/Loop.json"}]})");
    // One scene holds all the bad entries, so the checks also show that none of them stops the
    // ones after it.
    world.Load(R"({"name": "S", "objects": [
        {"prefab": "prefabs/Tile/Absent.json"},
        {"prefab": "prefabs/Tile/Broken.json"},
        {"prefab": "../outside.json"},
        {"prefab": "prefabs/Tile/Loop.json"},
        {"prefab": "prefabs/Tile/Tile.json", "overrides": {"Nothing": {"Image": {}}, "Frame": {"Tile": {}}}},
        {"name": "Still", "active": "yes"}]})");
    // Matches only the start of a line, for messages that go on with details the test does not pin
    // down.
    auto logged = [&](const std::string& start) {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&](const std::string& l) { return l.starts_with(start); });
    };
    EXPECT_TRUE(logged("Scene test: prefab 'prefabs/Tile/Absent.json': " + assets +
                       "/prefabs/Tile/Absent.json: cannot be opened"));
    EXPECT_TRUE(logged("Scene test: prefab 'prefabs/Tile/Broken.json': " + assets + "/prefabs/Tile/Broken.json:1:"));
    EXPECT_TRUE(log.Contains("Scene test: prefab '../outside.json': must be a path inside the asset folder"));
    // The nested instance sits in Loop.json, so the message names that file as the scene and not
    // "test".
    EXPECT_TRUE(log.Contains(
        "Scene " + assets + "/prefabs/Tile/Loop.json: Loop: prefab 'prefabs/Tile/Loop.json': prefabs nested too deep"));
    EXPECT_TRUE(log.Contains("Scene test: Tile: override of 'Nothing', which the prefab does not have"));
    EXPECT_TRUE(log.Contains("Scene test: Tile/Frame: no component 'Tile' to override"));
    EXPECT_TRUE(log.Contains("Scene test: Still: \"active\" must be true or false"));
    // The unusable value is dropped and the object stays active, as it would be without the key.
    EXPECT_TRUE(world.Object("Still").ActiveSelf());
    // A wrong override costs only itself; the instance is still built with its components.
    EXPECT_NE(world.Object("Tile").GetComponent<Tile>(), nullptr);
}

TEST_F(PrefabTest, APrefabFileBuildsOnItsOwn)
{
    std::string error;
    // Failure shows as a null result, with the path and the reason in error.
    EXPECT_EQ(SceneReader::InstantiateFile(assets + "/prefabs/Tile/None.json", error), nullptr);
    EXPECT_EQ(error, assets + "/prefabs/Tile/None.json: cannot be opened: No such file or directory");
    auto tile = SceneReader::InstantiateFile(assets + "/prefabs/Tile/Tile.json", error);
    ASSERT_NE(tile, nullptr) << error;
    // The prefab's own paths and pictures resolve without a scene around it.
    EXPECT_EQ(tile->GetComponent<Tile>()->border.Get(), tile->Find("Border"));
    EXPECT_EQ(Red(*tile->Find("Border")->GetComponent<Image>()), 255);
}

TEST_F(PrefabTest, LoadSceneTellsAMalformedSceneFromAMissingOne)
{
    Write("scenes/edit.json", "{\"name\": \"EditScene\", \"objects\": [}");
    Write("scenes/other.json", R"({"name": "OtherScene", "objects": [{"prefab": "prefabs/Tile/Tile.json"}]})");
    EXPECT_EQ(world.engine.LoadScene("EditScene"), nullptr);
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [&](const std::string& l) {
        return l.starts_with("Scene 'EditScene': malformed: " + assets + "/scenes/edit.json:1:");
    }));
    EXPECT_EQ(world.engine.LoadScene("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Scene 'Missing': not found in " + assets + "/scenes"));
    // Loading still works after the two failures, and a scene loaded by name builds its prefabs as
    // well.
    ASSERT_NE(world.engine.LoadScene("OtherScene"), nullptr);
    EXPECT_NE(world.Object("Tile").GetComponent<Tile>(), nullptr);
}

} // namespace
} // namespace zorvane::engine
