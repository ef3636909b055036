/*
 * Turns a short run of choices into scene prefabs and pictures whose numbers, depth and declared
 * sizes sit at or beyond their limits, and measures how much is logged meanwhile. ShapedPrefab
 * draws first and ShapedPictures goes on from the same Choices, so the order of draws is in effect
 * the input format: moving one changes what existing seeds mean. The prefab is finished as text
 * because its nesting can be too deep for a json value. LogCost stands apart and counts log bytes
 * for as long as it lives.
 */
#include "ShapedInput.hpp"

#include "platform/log/Log.hpp"

#include <png.h>

#include <nlohmann/json.hpp>

namespace zorvane::fuzz {
namespace {

using nlohmann::json;

// Each range's edges and just past them, and values no range allows.
const std::vector<double> kNumbers{0,       -1,     1,        0.5,          100000,        100001,       1e6,
                                   1e6 + 1, -1e6,   -1e6 - 1, 2147483647.0, -2147483648.0, 4294967296.0, 9.2e18,
                                   1e300,   -1e300, 1e-300,   1e9};
const std::vector<const char*> kParticleFields{"maxParticles",  "emissionRate",     "duration",      "simulationSpeed",
                                               "startSizeMax",  "startLifetimeMax", "startSpeedMax", "shapeAngle",
                                               "speedModifier", "sortingOrder",     "bursts",        "gravity"};
// Seeds refer to entries by position, so inserting a value ahead of others changes what they pick.
// This holds for the other lists too.
const std::vector<int> kDepths{0, 1, 2, 8, 62, 63, 64, 65, 200, 5000, 10000, 100000};
const std::vector<int> kFanOuts{0, 1, 2, 3, 10, 100, 9999, 10001, 20000};
const std::vector<size_t> kTextLengths{0, 10, 500, 501, 4096, 4097, 100000};
const std::vector<int> kSides{1, 64, 720, 4096, 4097, 8000, 8192, 16384, 100000};
const std::vector<int> kOctaves{1, 2, 4, 10, 100, 100000};
const std::vector<int> kPictureCounts{0, 1, 2, 4, 5, 9, 200};

// Gives a number the shape its field expects: a burst is a pair inside a list, and gravity a
// vector with only its middle part set.
json FieldValue(const std::string& field, double number)
{
    if (field == "bursts") return json::array({json::array({0.0, number})});
    if (field == "gravity") return json::array({0.0, number, 0.0});
    // The range is tested before the cast, since converting a double too large for int64_t is
    // undefined. So 1e6 becomes the integer 1000000, 0.5 fails the round trip and stays a decimal,
    // and 1e300 never reaches the cast.
    if (field == "maxParticles" || field == "sortingOrder") {
        // Integers as written in a file: past 64 bits they are decimals, as the parser gives them.
        if (number >= -9.2e18 && number <= 9.2e18 && number == static_cast<double>(static_cast<int64_t>(number)))
            return static_cast<int64_t>(number);
    }
    return number;
}

// Gives a PNG that claims the size but carries no pixels, so 100000x100000 costs no more memory
// than 1x1.
std::string PngDeclaring(int width, int height)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then frees both structs. A
    // failed creation takes the same branch without calling setjmp on a null pointer.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return bytes;
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t size) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), size);
        },
        nullptr);
    // Lifts libpng's own limits on width and height, so the writer does not refuse a size meant to
    // test the reader.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info); // the header only: what a budget must read before any decoding
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace

std::string ShapedPrefab(Choices& choices, const std::string& selfPath)
{
    json fields = json::object();
    // Zero to three fields. Picking the same name twice overwrites the first number, so fewer may
    // remain.
    for (int i = choices.Byte() % 4; i > 0; --i) {
        // The name is drawn in a statement of its own, which fixes its place ahead of the number.
        const std::string field = choices.Pick(kParticleFields);
        fields[field] = FieldValue(field, choices.Pick(kNumbers));
    }
    json root = {{"name", "R"},
                 {"position", json::array({choices.Pick(kNumbers), 0, 0})},
                 {"components", json::array({{{"type", "ParticleSystem"}, {"fields", fields}},
                                             {{"type", "RichText"},
                                              {"fields", {{"text", std::string(choices.Pick(kTextLengths), 'w')}}}}})},
                 {"children", json::array()}};
    const int fanOut = choices.Pick(kFanOuts);
    for (int i = 0; i < fanOut; ++i) root["children"].push_back({{"name", "C"}});
    // Up to 12 children that name this same prefab, so following the references would multiply
    // objects without end unless the reader stops.
    for (int i = choices.Byte() % 13; i > 0; --i) root["children"].push_back({{"prefab", selfPath}});
    // The chain is spliced in as text: building a json value that deep here would recurse.
    root["children"].push_back("CHAIN");
    const int depth = choices.Pick(kDepths);
    std::string chain;
    // A depth of 2 gives N holding N holding an empty object; a depth of 0 leaves only the empty
    // object.
    for (int i = 0; i < depth; ++i) chain += R"({"name": "N", "children": [)";
    chain += "{}";
    for (int i = 0; i < depth; ++i) chain += "]}";
    std::string text = root.dump();
    // The 7 characters include the quotes, so the placeholder string is replaced by an object.
    text.replace(text.find("\"CHAIN\""), 7, chain);
    return text;
}

std::vector<std::pair<std::string, std::string>> ShapedPictures(Choices& choices, const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> pictures;
    const int count = choices.Pick(kPictureCounts);
    const bool svg = choices.Byte() % 2 == 1;
    // Octaves are drawn for PNG pictures too, which keeps the byte layout the same for both kinds.
    const int width = choices.Pick(kSides), height = choices.Pick(kSides), octaves = choices.Pick(kOctaves);
    for (int i = 0; i < count; ++i) {
        // Folder is joined as it stands, so it must bring its own separator. Counting from 1000
        // keeps the names equally long, p1000 to p1199 for 200 pictures.
        const std::string name = folder + "p" + std::to_string(1000 + i);
        if (!svg) {
            pictures.emplace_back(name + ".png", PngDeclaring(width, height));
            continue;
        }
        pictures.emplace_back(name + ".svg",
                              R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(width) +
                                  R"(" height=")" + std::to_string(height) +
                                  R"("><filter id="f"><feTurbulence baseFrequency="0.05" numOctaves=")" +
                                  std::to_string(octaves) +
                                  R"svg("/></filter><rect width="100%" height="100%" filter="url(#f)"/></svg>)svg");
    }
    return pictures;
}

LogCost::LogCost()
{
    // The sink keeps a pointer to this object, which therefore must stay in place while it counts.
    // The extra one stands for each line's end.
    platform::Log::SetSink([this](std::string_view line) { m_bytes += line.size() + 1; });
}

LogCost::~LogCost()
{
    // Clears the sink and does not bring back an earlier one, so two of these must not overlap.
    platform::Log::SetSink(nullptr);
}

} // namespace zorvane::fuzz
