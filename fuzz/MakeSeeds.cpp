// Writes the fuzz targets' seed corpora: small valid inputs of each kind, made by the same
// libraries and fixture code the tests use, so every target starts from real structure.
#include "support/AudioFixtures.hpp"
#include "support/ImageFixtures.hpp"
#include "support/ZipFixtures.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace zorvane;
using namespace zorvane::testing;

namespace {

// Empty bytes count as a failure, so an encoder that produced nothing is reported here and does
// not leave an empty seed behind. Callers gather the result and go on to the next file.
bool Put(const fs::path& path, const Bytes& bytes)
{
    if (bytes.empty() || !WriteBytes(path.string(), bytes)) {
        std::cerr << "MakeSeeds: cannot write " << path << "\n";
        return false;
    }
    return true;
}

// Copies the characters without a terminating zero, so the seed holds exactly the text given.
bool PutText(const fs::path& path, const std::string& text)
{
    return Put(path, Bytes(text.begin(), text.end()));
}

// Writes one small picture for each format and variant: colour layouts, progressive and interlaced
// storage, alpha, and Exif blocks. The &= on bool evaluates its right side even when ok is already
// false, so one failed file does not stop the rest; && would.
bool Photos(const fs::path& dir)
{
    // The sides differ in length, so swapping width and height gives a different shape, and the
    // few pixels keep the seeds small.
    const RgbaImage image = GradientImage(12, 8), alpha = GradientImage(9, 7, true);
    bool ok = Put(dir / "plain.jpg", EncodeJpeg(image));
    ok &= Put(dir / "progressive.jpg", EncodeJpeg(image, {.quality = 80, .progressive = true}));
    ok &= Put(dir / "grey.jpg", EncodeJpeg(image, {.colour = JpegColour::Grey}));
    ok &= Put(dir / "cmyk.jpg", EncodeJpeg(image, {.colour = JpegColour::Cmyk}));
    ok &= Put(dir / "turned.jpg", EncodeJpeg(image, {.app1 = ExifBlock(6)}));
    ok &= Put(dir / "rgba.png", EncodePng(alpha));
    ok &= Put(dir / "palette.png", EncodePng(image, {.channels = PngChannels::Palette}));
    ok &= Put(dir / "interlaced16.png", EncodePng(image, {.bitDepth = 16, .interlaced = true}));
    ok &= Put(dir / "turned.png", EncodePng(image, {.exif = ExifBlock(3, true, false)}));
    ok &= Put(dir / "lossy.webp", EncodeWebp(image));
    ok &= Put(dir / "lossless-alpha.webp", EncodeWebp(alpha, {.lossless = true, .alpha = true}));
    ok &= Put(dir / "turned.webp", EncodeWebp(image, {.exif = ExifBlock(8, false, false)}));
    // HEIF encoding depends on how the library was built. A missing encoder, or one that yields no
    // value, skips this seed without failing the run.
    if (HaveHeifEncoder(HeifCodec::Hevc)) {
        if (auto heif = EncodeHeif(image)) ok &= Put(dir / "plain.heic", *heif);
    }
    return ok;
}

// Writes a mono WAV file and one stereo tone in three compressed formats. The tuples hold pointers
// to the audio, so tone and stereo have to stay alive through the loop.
bool Songs(const fs::path& dir)
{
    bool ok = true;
    const platform::PcmAudio tone = ToneAudio(8000, {440.0}, 0.25);
    const platform::PcmAudio stereo = ToneAudio(44100, {440.0, 660.0}, 0.1);
    std::string error;
    for (const auto& [name, audio, format] : {std::tuple{"mono", &tone, platform::AudioFileFormat::Wav},
                                              std::tuple{"stereo", &stereo, platform::AudioFileFormat::Mp3},
                                              std::tuple{"stereo", &stereo, platform::AudioFileFormat::Flac},
                                              std::tuple{"stereo", &stereo, platform::AudioFileFormat::OggVorbis}}) {
        // An encoder absent on this machine is not an error; the corpus just has one format fewer.
        if (!platform::AudioEncoderAvailable(format)) continue;
        // A failed write is reported and remembered, and the loop carries on with the next format.
        if (!WriteAudioFixture(dir.string(), name, *audio, format, error)) {
            std::cerr << "MakeSeeds: " << error << "\n";
            ok = false;
        }
    }
    return ok;
}

// Between them, full.json and bundle.json contain every key the launch file target asks for, the
// bundle keys being only in the second. A new key there deserves a place here, or mutation would
// have to find its name by chance.
bool LaunchFiles(const fs::path& dir)
{
    bool ok = PutText(dir / "full.json", R"({
  "audioPath": "/tmp/song.mp3?Song Name?/tmp/thumb.png",
  "downloadedImage": "/tmp/photo.jpg",
  "themeType": "inApp",
  "transitionThemeName": "Lovely Rain",
  "profileName": "Zorvane",
  "profileImage": "/tmp/profile.png",
  "height": 1280,
  "width": 720
})");
    ok &= PutText(dir / "bundle.json",
                  R"({"themeType": "bundle", "profileName": "", "bundleUrl": "http://127.0.0.1:1/t.zip",
  "prefabName": "Theme", "bundleVer": 3})");
    // Leaves out height and width, so the number lookups also start from a file that lacks them.
    ok &= PutText(dir / "minimal.json", R"({"themeType": "", "profileName": "x"})");
    return ok;
}

// The first two files cover different kinds of entry: message, record and call in one; tap, type,
// key, touch and scroll in the other. Two entries share the time 0.5, so equal times are tried as
// well.
bool SessionFiles(const fs::path& dir)
{
    bool ok = PutText(dir / "demo.json", R"([
  {"at": 0.5, "message": {"object": "ImageController", "operation": "GetImagesFromAndroid", "text": "/tmp/a.png?/tmp/b.png"}},
  {"at": 0.5, "record": 22},
  {"at": 6, "call": "EffectsController.StartGoldFx"}
])");
    ok &= PutText(dir / "input.json", R"([
  {"at": 1, "tap": "BottomUI/EffectsButton"},
  {"at": 1.5, "type": "BottomUI/Caption/InputField", "text": "Hello"},
  {"at": 2, "key": "back", "frames": 3},
  {"at": 2.5, "touch": {"x": 100, "y": 200, "phase": "began"}},
  {"at": 3, "scroll": -1.5}
])");
    // The shortest session, a list with no entries. It is still two bytes long, so Put accepts it.
    ok &= PutText(dir / "empty.json", "[]");
    return ok;
}

// Shaped inputs (ShapedInput.hpp): the marker, then choices in the order ShapedPrefab makes them:
// field count, each field and its number, the position, the text length, fan-out, self-references,
// depth; a bundle's pictures follow: count, SVG or PNG, width, height, octaves.
const std::vector<std::pair<const char*, Bytes>> kShapedPrefabs{
    {"shaped-deep", {0, 0, 0, 0, 0, 0, 10}},
    {"shaped-self-ten", {0, 0, 0, 0, 0, 10, 0}},
    {"shaped-fan-out", {0, 0, 0, 0, 8, 0, 0}},
    {"shaped-max-particles", {0, 1, 0, 10, 0, 0, 0, 0, 0}},
    {"shaped-emission", {0, 2, 1, 17, 11, 1, 0, 0, 0, 0, 0}},
    {"shaped-long-text", {0, 0, 0, 6, 0, 0, 0}},
};

bool SceneFiles(const fs::path& dir)
{
    bool shaped = true;
    // The bytes choose entries by position from the lists in ShapedInput.cpp, so reordering a list
    // there changes what these seeds build. The final 10 of shaped-deep, for example, stands for a
    // depth of 10000.
    for (const auto& [name, bytes] : kShapedPrefabs) shaped &= Put(dir / name, bytes);
    // A scene with nested children, an inactive object, a sprite, a button whose click names
    // another object by path, and a particle emitter.
    bool ok = PutText(dir / "objects.json", R"({"name": "S", "objects": [
  {"name": "Main Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fields": {"isMain": true, "orthographicSize": 6.4, "backgroundColor": "#101018FF"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "sortingOrder": 2}}],
   "children": [
     {"name": "Photo", "active": false, "scale": [1, 1, 1],
      "components": [{"type": "Image", "fields": {"size": [720, 1280], "preserveAspect": true, "sprite": "sprites/panel_dark.svg"}},
                     {"type": "Button", "enabled": true, "fields": {"onClick": [{"target": "Canvas/Photo", "type": "GameObject", "operation": "SetActive", "argument": true}]}}]},
     {"name": "Emitter", "components": [{"type": "ParticleSystem", "fields": {"emissionRate": 10, "shape": "Circle"}}]}
   ]}
]})");
    // One prefab instance with a new name, position and overrides, and one with an added child, so
    // both ways of changing an instance are covered.
    ok &= PutText(dir / "prefabs.json", R"({"name": "P", "objects": [
  {"prefab": "prefabs/CategoryTab/CategoryTab.json", "name": "Tab", "position": [1, 2, 0],
   "overrides": {".": {"Image": {"size": [80, 40]}}}},
  {"prefab": "prefabs/ThemeOption/ThemeOption.json", "children": [{"name": "Extra"}]}
]})");
    return ok && shaped;
}

// The sample bundle, the same with its picture stored uncompressed, and one holding a nested
// prefab instance, so mutations start inside the zip, the manifest and the prefab format.
bool ThemeBundles(const fs::path& dir)
{
    std::vector<ZipEntry> entries = SampleBundleEntries();
    bool ok = Put(dir / "sample.zip", MakeZip(entries));
    // Changes the list in place, so sample.zip has to be made before this loop.
    for (ZipEntry& entry : entries) entry.store = true;
    ok &= Put(dir / "stored.zip", MakeZip(entries));
    // The manifest lists only Outer; Inner is reached through the prefab reference inside it, with
    // an override on the way.
    ok &= Put(dir / "nested.zip",
              MakeZip({{"bundle.json", R"({"format": 1, "objects": {"Outer": "Outer/Outer.json"}})"},
                       {"Outer/Outer.json", R"({"name": "Outer", "children": [{"prefab": "Inner/Inner.json",
                           "overrides": {".": {"active": true}}}]})"},
                       {"Inner/Inner.json", R"({"name": "Inner", "components": [{"type": "Image"}]})"}}));
    for (const auto& [name, bytes] : kShapedPrefabs) ok &= Put(dir / name, bytes);
    // The first seven bytes are the marker and a plain prefab. Then 6 gives 200 pictures, 0 makes
    // them PNG, and 3 and 3 declare 4096x4096 for each.
    ok &= Put(dir / "shaped-pngs", {0, 0, 0, 0, 0, 0, 0, 6, 0, 3, 3, 0});
    // One SVG picture, 8192 on both sides, with a single octave of turbulence.
    ok &= Put(dir / "shaped-turbulence", {0, 0, 0, 0, 0, 0, 0, 1, 1, 6, 6, 0});
    // The reverse case: a modest 720x720 picture whose filter asks for 100000 octaves.
    ok &= Put(dir / "shaped-octaves", {0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 5});
    return ok;
}

} // namespace

// Exits with 2 for wrong usage, 1 when a folder or seed could not be written and 0 when the whole
// run succeeded.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: zorvane_fuzz_seeds OUTPUT_FOLDER\n";
        return 2;
    }
    const fs::path root = argv[1];
    bool ok = true;
    // One folder a fuzz target, named as the target.
    for (const auto& [name, write] : {std::pair{"PhotoLoader", &Photos}, std::pair{"SongDecoder", &Songs},
                                      std::pair{"LaunchFile", &LaunchFiles}, std::pair{"SessionFile", &SessionFiles},
                                      std::pair{"SceneFile", &SceneFiles}, std::pair{"ThemeBundle", &ThemeBundles}}) {
        std::error_code error;
        fs::create_directories(root / name, error);
        // If the folder could not be made, its writer is skipped, but the remaining targets are
        // still attempted.
        ok &= !error && write(root / name);
    }
    return ok ? 0 : 1;
}
