/*
 * Pins down the order in which the engine calls behaviour hooks as objects are loaded, activated,
 * disabled and destroyed. Scenes come from JSON, their Recorder components append tagged entries
 * to one global list, and the tests compare that list after a state change or a frame. Where a
 * test clears the list between steps, the next expected list holds just the calls made since. Two
 * further tests cover a throwing hook and lookup by name.
 */
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane::engine {
namespace {

// Global because the engine creates the recorders itself; one list for all of them also shows the
// order between objects.
std::vector<std::string> g_calls;

// Records every hook as "name:Hook".
class Recorder : public Behaviour {
public:
    // Filled from the scene's JSON before Awake runs, otherwise the first entry would be ":Awake".
    std::string tag;
    void Awake() override { g_calls.push_back(tag + ":Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ":OnEnable"); }
    void Start() override { g_calls.push_back(tag + ":Start"); }
    void Update() override { g_calls.push_back(tag + ":Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ":LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ":OnDestroy"); }
};

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest()
    {
        Registry::Define<Recorder>("Recorder").Field("tag", &Recorder::tag);
        Registry::Define<Thrower>("Thrower");
        // The list outlives a test, so entries from the one before must go.
        g_calls.clear();
    }
    testing::World world;
};

constexpr const char* kTwoObjects = R"({"name": "S", "objects": [
    {"name": "A", "components": [{"type": "Recorder", "fields": {"tag": "a"}}]},
    {"name": "B", "components": [{"type": "Recorder", "fields": {"tag": "b"}}],
     "children": [{"name": "C", "active": false, "components": [{"type": "Recorder", "fields": {"tag": "c"}}]}]}
]})";

TEST_F(LifecycleTest, WakesEveryBehaviourBeforeAnyIsEnabledOrStarted)
{
    world.Load(kTwoObjects);
    world.Frames(1);
    // c is absent: its object starts inactive, so it gets no hook, not even Awake. The hooks run
    // phase by phase across the objects, not object by object.
    const std::vector<std::string> expected{"a:Awake", "b:Awake",  "a:OnEnable", "b:OnEnable",   "a:Start",
                                            "b:Start", "a:Update", "b:Update",   "a:LateUpdate", "b:LateUpdate"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated)
{
    world.Load(kTwoObjects);
    world.Frames(1);
    g_calls.clear();
    world.Object("B/C").SetActive(true);
    // Awake and OnEnable run inside SetActive itself, while Start waits for the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    g_calls.clear();
    world.Frames(1);
    EXPECT_EQ(g_calls.front(), "c:Start");
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivatingEnablesWithoutNewAwake)
{
    world.Load(kTwoObjects);
    // C is activated first, so that Awake and Start are over for all three before the list is
    // cleared.
    world.Object("B/C").SetActive(true);
    world.Frames(1);
    g_calls.clear();
    world.Object("B").SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:OnDisable", "c:OnDisable"}));
    g_calls.clear();
    world.Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Update", "a:LateUpdate"}));
    g_calls.clear();
    // C kept its own active flag while its parent was off, so switching B on brings it back too.
    world.Object("B").SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:OnEnable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsWokenButNotStartedUntilEnabled)
{
    world.Load(R"({"name": "S", "objects": [{"name": "A",
        "components": [{"type": "Recorder", "enabled": false, "fields": {"tag": "a"}}]}]})");
    world.Frames(2);
    // Awake needs only an active object, OnEnable and Start need the behaviour's own flag as well.
    // The second frame shows that Awake is not repeated.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Awake"}));
    world.Object("A").GetComponent<Recorder>()->SetEnabled(true);
    world.Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedObjectReadsAsGoneAtOnceAndLeavesAtFrameEnd)
{
    world.Load(kTwoObjects);
    world.Frames(1);
    GameObject& b = world.Object("B");
    Ref<GameObject> ref(&b);
    Ref<Recorder> component(b.GetComponent<Recorder>());
    g_calls.clear();
    world.engine.Destroy(&b);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(component);
    // The reference tests false yet still reports that it was assigned, so the two checks answer
    // different questions.
    EXPECT_TRUE(ref.IsAssigned());
    EXPECT_EQ(world.engine.FindActive("B"), nullptr);
    EXPECT_TRUE(g_calls.empty()) << "hooks run at the end of the frame";
    world.Frames(1);
    // b misses its updates in the frame that removes it, and c, which never woke, gets neither
    // OnDisable nor OnDestroy.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Update", "a:LateUpdate", "b:OnDisable", "b:OnDestroy"}));
    EXPECT_EQ(world.engine.Scenes().front()->Roots().size(), 1u);
}

TEST_F(LifecycleTest, AThrowingHookIsLoggedAndOthersStillRun)
{
    testing::LogCapture log;
    world.Load(R"({"name": "S", "objects": [
        {"name": "T", "components": [{"type": "Thrower"}]},
        {"name": "A", "components": [{"type": "Recorder", "fields": {"tag": "a"}}]}]})");
    world.Frames(1);
    EXPECT_TRUE(log.Contains("Engine: Thrower.Update on 'T' threw: boom"));
    // The thrower's object comes first in the scene, so an update of a shows that the frame went
    // on past the throw.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a:Update"), g_calls.end());
}

TEST_F(LifecycleTest, FindsActiveObjectsByNameAcrossScenes)
{
    world.Load(kTwoObjects);
    world.Load(R"({"name": "Other", "objects": [{"name": "D"}]})");
    EXPECT_EQ(world.engine.FindActive("D"), &world.Object("D"));
    EXPECT_EQ(world.engine.FindActive("C"), nullptr) << "C is inactive";
    EXPECT_EQ(world.Object("B").Find("C"), &world.Object("B/C")) << "direct child lookup ignores active flags";
}

} // namespace
} // namespace zorvane::engine
