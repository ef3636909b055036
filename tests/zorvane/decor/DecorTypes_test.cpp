/*
 * Compares a hand-written table of type, field and operation names with what the engine registry
 * holds. For each row it looks up the type, creates an instance to prove that it is a Behaviour,
 * then looks up every listed name. The strings are the scene format's spelling, so odd ones such
 * as DiskRoation must stay exactly as they are.
 */
#include "zorvane/decor/DecorWorld.hpp"

#include "engine/core/Registry.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zorvane::testing {
namespace {

// A field the registry lacks is silently unsettable from a scene, so every one is listed.
TEST(DecorTypes, DeclaresEveryTypeWithItsSceneFieldsAndOperations)
{
    struct Declared {
        std::string type;
        std::vector<std::string> fields;
        std::vector<std::string> operations;
    };
    const std::vector<std::string> pendulum = {"angle", "speed", "qStart", "qEnd"};
    const Declared declared[] = {
        {"DiskRoation", {}, {}},
        {"RotateImage", {"speed"}, {}},
        {"RotateImageReverse", {"speed"}, {}},
        {"PendulumLeft", pendulum, {}},
        {"PendulumRight", pendulum, {}},
        {"BackForthMove", {"pos1", "pos2", "speed", "isReverse", "valueofX", "valueofY", "valueofZ"}, {}},
        {"Blink", {"number"}, {}},
        {"ZoomInZoomOut", {"_currentScale", "_deltaTime", "_dx", "_upScale"}, {}},
        {"ZoomInZoomOutColor", {"addImage", "particles", "effects", "intoSlide", "text"}, {}},
        {"cameraZoomController", {"cam", "targetZoom", "zoomFactor", "zoomLerpSpeed"}, {}},
        {"ChangeTextColor",
         {"textChild", "textLabel", "textChildName"},
         {"ChangeColorToYellow", "ChangeColorToWhite", "ChangeColor"}},
    };
    // Constructed for its side effect: its constructor registers the decoration types, which has
    // to happen before the first Find.
    const DecorWorld world;
    for (const Declared& d : declared) {
        SCOPED_TRACE(d.type);
        const engine::TypeInfo* info = engine::Registry::Find(d.type);
        // Fatal, since the lines below dereference info and call its create function.
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->create);
        EXPECT_NE(dynamic_cast<engine::Behaviour*>(info->create().get()), nullptr);
        // Non-fatal checks with the name attached, so one run reports every missing field of a
        // type.
        for (const std::string& field : d.fields) EXPECT_NE(info->FindField(field), nullptr) << field;
        for (const std::string& operation : d.operations)
            EXPECT_NE(info->FindOperation(operation), nullptr) << operation;
    }
}

} // namespace
} // namespace zorvane::testing
