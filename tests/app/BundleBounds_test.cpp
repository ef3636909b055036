/*
 * Builds small zip bundles that ask for far too much work and checks that `bundle check` turns
 * each one down with an exact reason. The helpers generate prefab JSON, PNGs and SVGs whose cost
 * grows with their arguments, and the table at the end pairs each with the expected message. For
 * each row the one test body zips a manifest, the prefab and the pictures, runs the command on the
 * archive and compares exit code, error text and output. Several rows keep every item within its
 * own limit and go over only in the sum.
 */
#include "support/Fixtures.hpp"
#include "support/ImageFixtures.hpp"
#include "support/RunCommand.hpp"
#include "support/ZipFixtures.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace zorvane::app {
namespace {

using testing::ZipEntry;

// Gives depth + 1 objects, the innermost one empty: Nested(2) is {"children": [{"children":
// [{}]}]}.
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

// All the children are named S and carry the same fields, so a total is count times one system's
// value: 3 systems of 40000 particles make 120000, and 20 emitting 10000 make 200000.
std::string Systems(int count, const std::string& fields)
{
    std::string list;
    for (int i = 0; i < count; ++i)
        list += std::string(i ? ", " : "") + R"({"name": "S", "components": [{"type": "ParticleSystem", "fields": )" +
                fields + "}]}";
    return R"({"name": "X", "children": [)" + list + "]}";
}

// The filter covers the whole picture, and the expected messages count its cost as side x side x
// octaves: 8192 x 8192 x 1 = 67108864 and 1024 x 1024 x 100 = 104857600.
std::string Turbulence(int side, int octaves)
{
    const std::string s = std::to_string(side);
    // The last piece needs the svg delimiter because its text contains )" after url(#f, which
    // would end a plain raw string early.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + s + R"(" height=")" + s +
           R"("><filter id="f"><feTurbulence baseFrequency="0.05" numOctaves=")" + std::to_string(octaves) +
           R"svg("/></filter><rect width="100%" height="100%" filter="url(#f)"/></svg>)svg";
}

// Copies by iterator range, so zero bytes inside the PNG are kept and do not end the string.
std::string Text(const testing::Bytes& bytes)
{
    return {bytes.begin(), bytes.end()};
}

struct BundleCase {
    // Also used as the gtest name suffix and the zip's file name, so it must be unique in the
    // table and made only of characters gtest allows in a test name.
    const char* name;
    std::string prefab;             // X/X.json
    std::vector<ZipEntry> pictures; // beside it
    std::string reason;             // after "refused: "
    // gtest finds this through argument-dependent lookup and prints the name for a failing case,
    // not a dump of the struct.
    friend void PrintTo(const BundleCase& c, std::ostream* os) { *os << c.name; }
};

class BundleBounds : public ::testing::TestWithParam<BundleCase> {};

// Each of these hung, crashed or took gigabytes in a run; `bundle check` now refuses them, as the
// loader would, saying why.
TEST_P(BundleBounds, AreRefusedByBundleCheckWithTheReason)
{
    // The manifest maps object X to X/X.json, which is why the expected reasons speak of the
    // prefab of "X" and why picture paths start with X/.
    std::vector<ZipEntry> entries{{"bundle.json", R"({"format": 1, "objects": {"X": "X/X.json"}})"},
                                  {"X/X.json", GetParam().prefab, 0, true}};
    entries.insert(entries.end(), GetParam().pictures.begin(), GetParam().pictures.end());
    const std::string zip = testing::TempFolder("bundle_bounds") + "/" + GetParam().name + ".zip";
    const auto bytes = testing::MakeZip(entries);
    // The temporary stream closes at the end of this statement, so the archive is complete before
    // the command reads it.
    std::ofstream(zip, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const testing::CommandResult result = testing::RunZorvane({"bundle", "check", zip});
    EXPECT_EQ(result.exitCode, 1) << result.out;
    // Compared whole, not searched, so any extra line on standard error fails the case too.
    EXPECT_EQ(result.err, "zorvane: " + zip + ": refused: " + GetParam().reason + "\n");
    EXPECT_EQ(result.out, "");
}

// "X/p0003.png": the names sort as they are numbered, as the pictures are checked.
std::string Numbered(const std::string& start, int i, const std::string& extension)
{
    // Four digits keep name order equal to number order up to 9999; p10000 would sort before
    // p1001. The longest int needs 11 characters and a terminator, so the buffer is large enough.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", i);
    return start + digits + extension;
}

// At side 4000 each picture counts 16000000 pixels. Four reach the budget of 64000000 exactly and
// the fifth, p0004, goes over it, so the error names that one.
std::vector<ZipEntry> Pngs(int count, int side)
{
    const std::string png = Text(testing::PngDeclaringSize(side, side));
    std::vector<ZipEntry> pictures;
    for (int i = 0; i < count; ++i) pictures.push_back({Numbered("X/p", i, ".png"), png});
    return pictures;
}

// At side 1000 with 4 octaves each picture costs 4000000 passes, under the single limit of
// 16000000. Eight make exactly 32000000, so the ninth, s0008, is the one reported.
std::vector<ZipEntry> Svgs(int count, int side, int octaves)
{
    std::vector<ZipEntry> pictures;
    for (int i = 0; i < count; ++i) pictures.push_back({Numbered("X/s", i, ".svg"), Turbulence(side, octaves)});
    return pictures;
}

// The 8000-pixel PNG holds exactly 64000000 pixels, which is not more than the shared budget, so
// only the limit per side can refuse it. The Int32 row has a single system and fails on the
// field's own range, before any total matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, BundleBounds,
    ::testing::Values(
        BundleCase{
            "NestedTenThousand", Nested(10000), {}, "the prefab of \"X\": X/X.json: objects nested more than 64 deep"},
        BundleCase{"ListsItselfTenTimes",
                   R"({"children": [)" +
                       [] {
                           // The prefab lists itself ten times, so a short text grows tenfold per
                           // level: 1 + 10 + 100 + 1000 + 10000 = 11111 objects only four levels
                           // down. The expected reason is the object count, not the nesting depth.
                           std::string list;
                           for (int i = 0; i < 10; ++i)
                               list += std::string(i ? ", " : "") + R"({"prefab": "X/X.json"})";
                           return list;
                       }() +
                       "]}",
                   {},
                   "the prefab of \"X\": X/X.json: more than 10000 objects, prefabs expanded"},
        BundleCase{"MaxParticlesInt32",
                   Systems(1, R"({"maxParticles": 2147483647})"),
                   {},
                   "the prefab of \"X\": X/X.json: X/S/ParticleSystem: field 'maxParticles' is 2147483647, outside 0 "
                   "to 100000"},
        BundleCase{"ParticlesTogether",
                   Systems(3, R"({"maxParticles": 40000})"),
                   {},
                   "the prefab of \"X\": its particle systems keep up to 120000 particles, over the budget of 100000"},
        BundleCase{"EmissionTogether",
                   Systems(20, R"({"emissionRate": 10000})"),
                   {},
                   "the prefab of \"X\": its particle systems emit 200000 particles a second, over the budget of "
                   "100000"},
        BundleCase{"PngsInflatingTogether", "{}", Pngs(4000, 4000),
                   "its pictures decode to more than 64000000 pixels together, over the budget (at X/p0004.png)"},
        BundleCase{
            "SvgDrawnLargeUnderManyNames",
            [] {
                // Each sprite asks for the same 8x8 file at a different height, so no two sizes
                // are equal. The first four alone come to 4000 x (4000 + 4001 + 4002 + 4003) =
                // 64024000 pixels, already over the budget.
                std::string list;
                for (int i = 0; i < 40; ++i)
                    list += std::string(i ? ", " : "") +
                            R"({"components": [{"type": "Image", "fields": {"sprite": "dot.svg@4000x)" +
                            std::to_string(4000 + i) + R"("}}]})";
                return R"({"children": [)" + list + "]}";
            }(),
            {{"X/dot.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)"}},
            "the prefab of \"X\": X/X.json: its pictures, at the sizes its sprites draw them, are more than "
            "64000000 pixels together"},
        BundleCase{"PngTooLarge", "{}", Pngs(1, 8000),
                   "the picture X/p0000.png is 8000x8000, over the limit of 4096 pixels a side"},
        BundleCase{"TurbulenceOverALargeArea", "{}", Svgs(1, 8192, 1),
                   "the picture X/s0000.svg does not decode: SVG: its filters at 8192x8192 would cost 67108864 pixel "
                   "passes, over the limit of 16000000"},
        BundleCase{"TurbulenceOctaves", "{}", Svgs(1, 1024, 100),
                   "the picture X/s0000.svg does not decode: SVG: its filters at 1024x1024 would cost 104857600 pixel "
                   "passes, over the limit of 16000000"},
        BundleCase{"TurbulenceTogether", "{}", Svgs(200, 1000, 4),
                   "its SVG filters would cost more than 32000000 pixel passes together, over the budget (at "
                   "X/s0008.svg)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorvane::app
