/*
 * Checks the limits a scene or prefab file must keep: nesting depth, object count, field ranges,
 * text length and the particle total. The fixture writes small JSON files into a temporary asset
 * folder, reads them through SceneReader and compares the error and the captured log with the
 * exact wording expected. Two kinds of outcome are kept apart. Breaking a structural bound refuses
 * the whole file, while a value out of range is logged and replaced by its default when
 * instantiating, yet refused by CheckPrefabFile. The particle total is a separate question, asked
 * of a tree that is already built.
 */
#include "engine/core/SceneReader.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zorvane::engine {
namespace {

// An object whose children nest `depth` levels below it, down to `leaf`.
std::string Nested(int depth, const std::string& leaf = R"({"name": "Leaf"})")
{
    // Opens all the levels, puts the leaf in the innermost and closes them in turn. Nested(2) is
    // an N holding an N holding the leaf, so the text has depth + 1 levels of objects.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += leaf;
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

class SceneBoundsTest : public ::testing::Test {
protected:
    SceneBoundsTest()
        : assets(testing::TempFolder("scene_bounds")),
          world(testing::WithSceneDirectory(assets + "/scenes"))
    {}
    std::string Write(const std::string& relative, const std::string& text) const
    {
        const std::string path = assets + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // reader opens the file.
        std::ofstream(path) << text;
        return path;
    }

    // The order matters: world is built from assets, and members are initialised in the order they
    // are declared. The log comes last, so it captures nothing from the building of the world.
    std::string assets;
    testing::World world;
    testing::LogCapture log;
};

struct BoundCase {
    const char* name;
    std::string prefab;     // the file p/P.json
    std::string refusedEnd; // how the refusal ends; empty: it builds
    // Makes gtest print the name instead of the prefab text, which runs to many thousands of
    // characters in some cases.
    friend void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }
};

class PrefabBounds : public SceneBoundsTest, public ::testing::WithParamInterface<BoundCase> {};

// Deep nesting used to overflow the stack and fan-out to run without end; each read is refused
// whole, naming the file, at once.
TEST_P(PrefabBounds, AreRefusedWholeNamingTheFile)
{
    // The file sits at p/P.json under assets, the root also passed to the reader, so a prefab that
    // lists "p/P.json" finds itself.
    const std::string path = Write("p/P.json", GetParam().prefab);
    std::string error;
    const auto built = SceneReader::InstantiateFile(path, error, assets);
    if (GetParam().refusedEnd.empty()) {
        EXPECT_NE(built, nullptr) << error;
        return;
    }
    EXPECT_EQ(built, nullptr);
    EXPECT_TRUE(error.starts_with(path + ": ")) << error;
    EXPECT_TRUE(error.ends_with(GetParam().refusedEnd)) << error;
    // One line says it and nothing is logged per skipped object (a self-listing prefab meets the
    // bound of nested instances at every leaf on the way: said once too).
    EXPECT_TRUE(log.Contains("Scene " + error)) << log.lines.back();
    EXPECT_LE(log.lines.size(), 2u);
}

// Ten references to the file that contains them. Each level multiplies the last, 10, 100, 1000,
// 10000, so the fourth alone would pass the object bound. It is defined before the suite below
// because that uses it while the file's globals are being initialised.
const std::string kTen = [] {
    std::string list;
    for (int i = 0; i < 10; ++i) list += std::string(i ? ", " : "") + R"({"prefab": "p/P.json"})";
    return list;
}();

// The first two cases sit on either side of the edge: Nested(63) is 64 levels counting the leaf
// and builds, and Nested(64) is one level more and is refused.
INSTANTIATE_TEST_SUITE_P(Cases, PrefabBounds,
                         ::testing::Values(BoundCase{"Nested63", Nested(63), ""},
                                           BoundCase{"Nested64", Nested(64), "objects nested more than 64 deep"},
                                           BoundCase{"Nested10000", Nested(10000), "objects nested more than 64 deep"},
                                           BoundCase{"ListsItselfTenTimes",
                                                     R"({"name": "P", "children": [)" + kTen + "]}",
                                                     "more than 10000 objects, prefabs expanded"},
                                           BoundCase{"FlatTwentyThousand",
                                                     [] {
                                                         std::string list = R"({"name": "P", "children": [{})";
                                                         // One child is already in the list, so starting at 1
                                                         // makes exactly 20000. They are all on one level, so
                                                         // only the object count can refuse them.
                                                         for (int i = 1; i < 20000; ++i) list += ", {}";
                                                         return list + "]}";
                                                     }(),
                                                     "more than 10000 objects, prefabs expanded"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A prefab instance nested so its tree passes the bound refuses the scene that holds it.
TEST_F(SceneBoundsTest, AScenePastTheBoundIsRefusedAsAWhole)
{
    // Neither file breaks the bound alone: the prefab has 41 levels and the scene 31. The 30
    // levels above the instance and the 41 inside it make 71, so depth has to be counted across
    // the prefab's edge.
    Write("p/Deep.json", Nested(40));
    const nlohmann::json scene =
        nlohmann::json::parse(R"({"name": "S", "objects": [)" + Nested(30, R"({"prefab": "p/Deep.json"})") + "]}");
    std::string error;
    EXPECT_EQ(SceneReader::Read(scene, "s.json", error, assets), nullptr);
    // The error names the prefab in which the bound was passed, not the scene that was being read.
    EXPECT_EQ(error, "Scene " + assets + "/p/Deep.json: objects nested more than 64 deep");
}

struct RangeCase {
    const char* name;
    std::string fields; // of a ParticleSystem
    std::string line;   // logged for it
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class FieldRanges : public SceneBoundsTest, public ::testing::WithParamInterface<RangeCase> {};

// Out of range: logged, the default kept, the rest of the object read; a bundle's check refuses it.
TEST_P(FieldRanges, KeepTheDefaultAndRefuseTheBundle)
{
    // The valid duration stands before the field under test, so the check on it shows that one bad
    // value does not cost the object its other fields.
    const std::string path =
        Write("p/P.json", R"({"name": "P", "components": [{"type": "ParticleSystem", "fields": {"duration": 2, )" +
                              GetParam().fields + "}}]}");
    std::string error;
    const auto built = SceneReader::InstantiateFile(path, error, assets);
    ASSERT_NE(built, nullptr) << error;
    const ParticleSystem& system = *built->GetComponent<ParticleSystem>();
    // Comparing with a fresh system keeps the default values out of the test. All three fields are
    // compared in every case, so a case also shows that its bad value did not disturb the other
    // two.
    const ParticleSystem defaults;
    EXPECT_EQ(system.maxParticles, defaults.maxParticles);
    EXPECT_EQ(system.emissionRate, defaults.emissionRate);
    EXPECT_EQ(system.gravity, defaults.gravity);
    EXPECT_EQ(system.duration, 2.0f) << "the other fields are read";
    EXPECT_TRUE(log.Contains("Scene " + path + ": P/ParticleSystem: " + GetParam().line + "; the default is kept"))
        << log.lines.front();

    // The same file goes through the strict path: no object comes back, and the error has the same
    // wording without the note about the default.
    EXPECT_EQ(SceneReader::CheckPrefabFile(path, error, assets), nullptr);
    EXPECT_EQ(error, path + ": P/ParticleSystem: " + GetParam().line);
}

// The values are well formed and only too large, too small or too long. 2147483647 still fits a
// 32-bit integer, and -1e300 is far beyond a float but is reported unchanged, so it is checked
// before being narrowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldRanges,
    ::testing::Values(RangeCase{"MaxParticlesInt32", R"("maxParticles": 2147483647)",
                                "field 'maxParticles' is 2147483647, outside 0 to 100000"},
                      RangeCase{"NegativeMaxParticles", R"("maxParticles": -1)",
                                "field 'maxParticles' is -1, outside 0 to 100000"},
                      RangeCase{"EmissionBillion", R"("emissionRate": 1e9)",
                                "field 'emissionRate' is 1000000000.0, outside -1000000 to 100000"},
                      RangeCase{"HugeGravity", R"("gravity": [0, -1e300, 0])",
                                "field 'gravity' is -1e+300, outside -1000000 to 1000000"},
                      RangeCase{"LongText", R"("sprite": ")" + std::string(5000, 'a') + "\"",
                                "field 'sprite' holds a text of 5000 bytes, over the limit of 4096"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneBoundsTest, TransformNumbersOutOfRangeKeepTheDefault)
{
    world.Load(R"({"name": "S", "objects": [{"name": "A", "position": [1e300, 0, 0], "scale": [2, 2, 2]}]})");
    EXPECT_TRUE(
        log.Contains("Scene test: A: \"position\" is 1e+300, outside -1000000 to 1000000; the default is kept"));
    EXPECT_EQ(world.Object("A").LocalPosition(), Vec3());
}

TEST_F(SceneBoundsTest, ParticleSystemsTogetherHaveABudget)
{
    // Each system's 40000 is within the field's own limit of 100000. Only the sum, 3 * 40000 =
    // 120000, goes over the budget.
    std::string systems;
    for (int i = 0; i < 3; ++i)
        systems += std::string(i ? ", " : "") +
                   R"({"name": "S", "components": [{"type": "ParticleSystem", "fields": {"maxParticles": 40000}}]})";
    const std::string path = Write("p/P.json", R"({"name": "P", "children": [)" + systems + "]}");
    std::string error;
    // The strict check accepts this file, so a caller that cares about the total has to ask
    // ParticleBudgetProblem as well.
    const auto built = SceneReader::CheckPrefabFile(path, error, assets);
    ASSERT_NE(built, nullptr) << error;
    EXPECT_EQ(ParticleBudgetProblem(*built),
              "its particle systems keep up to 120000 particles, over the budget of 100000");
    // Asked of one child, the count covers that child's 40000 alone, which is within the budget,
    // so no problem is reported.
    EXPECT_EQ(ParticleBudgetProblem(*built->Children().front()), "");
}

} // namespace
} // namespace zorvane::engine
