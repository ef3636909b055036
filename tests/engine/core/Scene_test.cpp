/*
 * Loads small JSON scenes and checks the objects, field values, references and event bindings that
 * come out of them. The fixture registers one component type whose operations append a line to a
 * list, so a test can read back which calls were made, in which order and with which argument.
 * Problems inside a readable scene are looked for in a captured log, so the capture is created
 * before the load; a file that cannot be read as a scene gives a null result and an error string
 * instead. The later tests go on to messages from the host, listeners, additive loading and
 * reparenting.
 */
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Widgets.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zorvane::engine {
namespace {

// A component with one field of every kind a scene can set, and operations of each argument kind.
class Probe : public Behaviour {
public:
    int count = 0;
    float speed = 1.5f;
    bool flag = false;
    std::string label;
    // Starts with a value so that a JSON null can be seen to clear it.
    std::optional<std::string> maybe = "unset";
    Vec3 offset;
    Color tint;
    Quat turn;
    std::vector<std::string> names;
    Ref<GameObject> other;
    Ref<Image> picture;
    Event<> onPoke;

    // Operations append here in the order they run; tests compare the whole list, so an extra or
    // missing call fails as well.
    std::vector<std::string> calls;
    void Poke() { calls.push_back("Poke"); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    void Set(float value) { calls.push_back("Set " + FormatFloat(value)); }
    // A null target is written as "null" instead of being dereferenced.
    void Aim(GameObject* target) { calls.push_back(std::string("Aim ") + (target ? target->name : "null")); }
};

// Ties the names used in scene files to the members. The member's type decides which JSON values a
// field takes, and the parameter type decides which argument an operation gets.
void DefineProbe()
{
    Registry::Define<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("maybe", &Probe::maybe)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("turn", &Probe::turn)
        .Field("names", &Probe::names)
        .Field("other", &Probe::other)
        .Field("picture", &Probe::picture)
        .Field("onPoke", &Probe::onPoke)
        .Op("Poke", &Probe::Poke)
        .Op("Say", &Probe::Say)
        .Op("Set", &Probe::Set)
        .Op("Aim", &Probe::Aim);
}

class SceneTest : public ::testing::Test {
protected:
    // Registration is not tied to the fixture's own world: a test that builds a second world
    // relies on this call too.
    SceneTest() { DefineProbe(); }
    testing::World world;
};

TEST_F(SceneTest, SetsFieldsOfEveryKindAndResolvesReferencesByPath)
{
    // P refers to Q/Inner, which comes later in the file, so references can only be resolved once
    // the objects of the whole file exist.
    world.Load(R"({"name": "S", "objects": [
        {"name": "P", "position": [1, 2, 3], "rotation": {"z": 90}, "scale": [2, 2, 1],
         "components": [{"type": "Probe", "fields": {
            "count": 7, "speed": 0.25, "flag": true, "label": "hi", "maybe": null,
            "offset": [0, -45, 0], "tint": "#FFD025FF", "turn": [0, 0, 0, 1], "names": ["a", "", "b"],
            "other": "Q/Inner", "picture": {"ref": "Q/Inner"}}}]},
        {"name": "Q", "children": [{"name": "Inner", "components": [{"type": "Image"}]}]}]})");
    const Probe& p = *world.Object("P").GetComponent<Probe>();
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 0.25f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.label, "hi");
    EXPECT_FALSE(p.maybe.has_value());
    EXPECT_EQ(p.offset, (Vec3{0, -45, 0}));
    // The hex pairs FF, D0, 25 and FF are 255, 208, 37 and 255, in the order red, green, blue,
    // alpha.
    EXPECT_EQ(p.tint, Color::FromBytes(255, 208, 37, 255));
    EXPECT_EQ(p.names, (std::vector<std::string>{"a", "", "b"}));
    // One path serves both references: a reference to an object yields the object itself, and a
    // reference to a component type yields that component on it. The path may be a plain string or
    // sit under "ref".
    EXPECT_EQ(p.other.Get(), &world.Object("Q/Inner"));
    EXPECT_EQ(p.picture.Get(), world.Object("Q/Inner").GetComponent<Image>());
    const GameObject& o = world.Object("P");
    EXPECT_EQ(o.LocalPosition(), (Vec3{1, 2, 3}));
    // A turn of 90 degrees about z has the quaternion z part sin(45°), about 0.7071.
    EXPECT_NEAR(o.LocalRotation().z, std::sqrt(0.5f), 1e-6f);
}

TEST_F(SceneTest, ProblemsInsideAFileAreLoggedAndTheRestLoads)
{
    testing::LogCapture log;
    world.Load(R"({"name": "S", "objects": [
        {"name": "P", "components": [
            {"type": "Nope"},
            {"type": "Probe", "fields": {"count": "seven", "bogus": 1, "other": "Missing", "speed": 3}}]}]})");
    EXPECT_TRUE(log.Contains("Scene test: P: unknown component type 'Nope'"));
    EXPECT_TRUE(log.Contains("Scene test: P/Probe: field 'count' has a value of the wrong type"));
    EXPECT_TRUE(log.Contains("Scene test: P/Probe: unknown field 'bogus'"));
    EXPECT_TRUE(log.Contains("Scene test: no object at path 'Missing'"));
    const Probe& p = *world.Object("P").GetComponent<Probe>();
    EXPECT_EQ(p.count, 0) << "a bad value keeps the constructor's";
    // The 3 is an integer in JSON, yet a float field accepts it, and the bad fields beside it do
    // not stop it from being set.
    EXPECT_FLOAT_EQ(p.speed, 3.0f);
}

// A flag that is not a JSON boolean is refused like any other bad value; the default stays.
TEST_F(SceneTest, ActiveAndEnabledMustBeBooleans)
{
    // Each entry is raw JSON text pasted into the scene, so the first one is the quoted string
    // "false", not the boolean.
    for (const char* value : {R"("false")", "0", "null"}) {
        SCOPED_TRACE(value);
        testing::LogCapture log;
        // A new world and log for each value keep one pass from satisfying the checks of the next.
        testing::World local;
        local.Load(std::string(R"({"name": "S", "objects": [{"name": "P", "active": )") + value +
                   R"(, "components": [{"type": "Probe", "enabled": )" + value + "}]}]}");
        EXPECT_TRUE(log.Contains("Scene test: P: \"active\" must be true or false"));
        EXPECT_TRUE(log.Contains("Scene test: P/Probe: \"enabled\" must be true or false"));
        EXPECT_TRUE(local.Object("P").ActiveSelf());
        EXPECT_TRUE(local.Object("P").GetComponent<Probe>()->Enabled());
    }
}

TEST_F(SceneTest, MalformedFilesAreErrorsNamingTheFile)
{
    const std::string dir = testing::TempFolder("scene_test");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(dir + "/bad.json") << "{ not json";
    std::ofstream(dir + "/shape.json") << R"({"objects": 3})";
    std::string error;
    EXPECT_EQ(SceneReader::ReadFile(dir + "/bad.json", error), nullptr);
    EXPECT_EQ(error.rfind("Scene file " + dir + "/bad.json:1:4: syntax error", 0), 0u) << error;
    // This file is valid JSON of the wrong shape, so it gets past the parser and fails on
    // structure.
    EXPECT_EQ(SceneReader::ReadFile(dir + "/shape.json", error), nullptr);
    EXPECT_NE(error.find("expected {\"name\""), std::string::npos);
    EXPECT_EQ(SceneReader::ReadFile(dir + "/absent.json", error), nullptr);
    EXPECT_EQ(error, "Scene file " + dir + "/absent.json: cannot be opened: No such file or directory");
}

TEST_F(SceneTest, BindingsCallOperationsWithTheirArgumentOrTheEventsOwn)
{
    // The bindings cover no argument, a text, an object and a bool. The one without a "component"
    // calls an operation of the object itself, and the slider's binding gives no argument, so it
    // receives the event's value.
    world.Load(R"({"name": "S", "objects": [
        {"name": "P", "components": [{"type": "Probe"}]},
        {"name": "B", "components": [
            {"type": "Button", "fields": {"onClick": [
                {"target": "P", "component": "Probe", "operation": "Poke"},
                {"target": "P", "component": "Probe", "operation": "Say", "text": "hello"},
                {"target": "P", "component": "Probe", "operation": "Aim", "object": "B"},
                {"target": "B", "operation": "SetActive", "bool": false}]}},
            {"type": "Slider", "fields": {"maxValue": 10, "onValueChanged": [
                {"target": "P", "component": "Probe", "operation": "Set"}]}}]}]})");
    world.Object("B").GetComponent<Button>()->Click();
    // The value 12 is limited to maxValue before the event fires, hence "Set 10". B was switched
    // off by its own click just before, and the slider still reports the change.
    world.Object("B").GetComponent<Slider>()->SetValue(12.0f);
    const Probe& p = *world.Object("P").GetComponent<Probe>();
    EXPECT_EQ(p.calls, (std::vector<std::string>{"Poke", "Say hello", "Aim B", "Set 10"}));
    EXPECT_FALSE(world.Object("B").ActiveSelf());
}

TEST_F(SceneTest, HostMessagesReachOperationsByObjectName)
{
    testing::LogCapture log;
    world.Load(R"({"name": "S", "objects": [{"name": "P", "components": [{"type": "Probe"}]}]})");
    EXPECT_TRUE(world.engine.SendMessage("P", "Say", "from host"));
    // An operation without a parameter is still called; the text is dropped.
    EXPECT_TRUE(world.engine.SendMessage("P", "Poke", "ignored"));
    EXPECT_FALSE(world.engine.SendMessage("P", "Set", "1.0")) << "a float operation takes no text";
    EXPECT_FALSE(world.engine.SendMessage("Nobody", "Poke", ""));
    EXPECT_FALSE(world.engine.SendMessage("P", "Missing", ""));
    // The refused messages left no entry behind.
    EXPECT_EQ(world.Object("P").GetComponent<Probe>()->calls, (std::vector<std::string>{"Say from host", "Poke"}));
    EXPECT_TRUE(log.Contains("SendMessage: no active object named 'Nobody'"));
}

TEST_F(SceneTest, EventsRunBindingsThenListenersAndSurviveRemovalDuringInvoke)
{
    world.Load(R"({"name": "S", "objects": [{"name": "P", "components": [{"type": "Probe",
        "fields": {"onPoke": [{"target": "P", "component": "Probe", "operation": "Poke"}]}}]}]})");
    Probe& p = *world.Object("P").GetComponent<Probe>();
    int second = 0;
    int first = 0;
    // The listener captures its own id by reference and reads it only when invoked, after
    // AddListener has returned and the id is stored. That is why the variable is declared before
    // the lambda.
    first = p.onPoke.AddListener([&] {
        p.calls.push_back("listener");
        p.onPoke.RemoveListener(first);
    });
    p.onPoke.AddListener([&] { ++second; });
    p.onPoke.Invoke();
    p.onPoke.Invoke();
    // The first Invoke gives "Poke" and "listener", the second only "Poke". The other listener
    // counts 2, so removing its predecessor in mid-call did not make it miss a turn.
    EXPECT_EQ(p.calls, (std::vector<std::string>{"Poke", "listener", "Poke"}));
    EXPECT_EQ(second, 2);
}

TEST_F(SceneTest, AdditiveLoadTakesEffectNextFrameAndUnloadFinishesAfter)
{
    const std::string dir = testing::TempFolder("scene_dir");
    std::ofstream(dir + "/intro.json") << R"({"name": "IntroScene", "objects": [{"name": "Preview"}]})";
    testing::World w(testing::WithSceneDirectory(dir));
    w.engine.LoadSceneAdditive("IntroScene");
    // The load is only queued here; the scene appears when the next frame runs. It is found by the
    // "name" inside the file, which differs from the file name.
    EXPECT_EQ(w.engine.FindScene("IntroScene"), nullptr);
    w.Frames(1);
    ASSERT_NE(w.engine.FindActive("Preview"), nullptr);
    auto unload = w.engine.UnloadSceneAsync("IntroScene");
    EXPECT_FALSE(unload->IsDone());
    EXPECT_EQ(w.engine.FindActive("Preview"), nullptr) << "an unloading scene is no longer searched";
    w.Frames(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(w.engine.FindScene("IntroScene"), nullptr);
}

TEST_F(SceneTest, ReparentingKeepsLocalTransformUnlessAskedOtherwise)
{
    world.Load(R"({"name": "S", "objects": [
        {"name": "Parent", "position": [10, 0, 0], "scale": [2, 2, 2]},
        {"name": "Child", "position": [1, 1, 0]}]})");
    GameObject& child = world.Object("Child");
    child.SetParent(&world.Object("Parent"));
    EXPECT_EQ(child.LocalPosition(), (Vec3{1, 1, 0}));
    // The parent's scale applies to the child's offset before its position is added: 10 + 2·1 = 12
    // and 0 + 2·1 = 2.
    EXPECT_EQ(child.Position(), (Vec3{12, 2, 0}));
    EXPECT_EQ(world.Object("Parent").Find("Child"), &child);
    // The second argument keeps the world position. Without it the child would fall back to its
    // local (1, 1, 0).
    child.SetParent(nullptr, true);
    EXPECT_EQ(child.Position(), (Vec3{12, 2, 0}));
}

} // namespace
} // namespace zorvane::engine
