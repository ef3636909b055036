/*
 * Checks that an exception thrown by code the engine calls is logged with the place it came from
 * and does not stop the frame. Each ThrowSite plants one throwing callback in a world; the shared
 * test body then runs a frame, compares the logged line and looks for the frame end handler's
 * mark. A last test calls Guard directly for its return value and its use of the place function.
 */
#include "engine/core/Event.hpp"
#include "engine/core/Guard.hpp"
#include "engine/core/Registry.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace zorvane::engine {
namespace {

class Faulty : public Behaviour {
public:
    void Explode() { throw std::runtime_error("kaboom"); }
};

class FaultyTicker : public Ticker {
public:
    void Tick(float) override { throw std::logic_error("bad tick"); }
};

// Every place the engine runs our code reports a throw in the same shape, naming the place,
// and the frame carries on.
struct ThrowSite {
    std::string name;
    // Runs after the scene is loaded and before the frame, so it only queues or registers work;
    // the throw itself comes during Frames.
    std::function<void(testing::World&)> arrange;
    std::string line;
};

class GuardSites : public ::testing::TestWithParam<ThrowSite> {};

TEST_P(GuardSites, LogWhereTheyThrewAndTheFrameGoesOn)
{
    // Registered before Load, which has to find the type named in the scene's JSON.
    Registry::Define<Faulty>("Faulty").Op("Explode", &Faulty::Explode);
    testing::World world;
    world.Load(R"({"name": "S", "objects": [{"name": "F", "components": [{"type": "Faulty"}]}]})");
    testing::LogCapture log;
    bool frameEnded = false;
    world.engine.AddFrameEndHandler([&] { frameEnded = true; });
    GetParam().arrange(world);
    world.Frames(1);
    EXPECT_EQ(log.Only({GetParam().line}), std::vector<std::string>{GetParam().line});
    EXPECT_TRUE(frameEnded);
}

// The engine still uses this object after arrange has returned, so it cannot be a local of that
// lambda.
FaultyTicker g_ticker;

INSTANTIATE_TEST_SUITE_P(
    Sites, GuardSites,
    ::testing::Values(
        ThrowSite{
            "Operation",
            [](testing::World& w) { w.engine.Post([&w] { Registry::InvokeOnObject(w.Object("F"), "Explode", {}); }); },
            "Engine: Faulty.Explode threw: kaboom"},
        ThrowSite{"EventListener",
                  [](testing::World& w) {
                      w.engine.Post([] {
                          Event<> event;
                          event.AddListener([] { throw std::runtime_error("deaf"); });
                          event.Invoke();
                      });
                  },
                  "Engine: event listener threw: deaf"},
        ThrowSite{"Ticker",
                  [](testing::World& w) {
                      w.engine.AddTicker(g_ticker);
                      // The ticker is withdrawn when the frame ends, so it throws in one frame and
                      // is not left registered.
                      w.engine.AddFrameEndHandler([&w] { w.engine.RemoveTicker(g_ticker); });
                  },
                  "Engine: ticker threw: bad tick"},
        ThrowSite{"PostedWorkThrowingANonException", [](testing::World& w) { w.engine.Post([] { throw 7; }); },
                  "Engine: posted work threw: unknown exception"},
        ThrowSite{"FrameStartHandler",
                  [](testing::World& w) { w.engine.AddFrameStartHandler([] { throw std::runtime_error("early"); }); },
                  "Engine: frame start handler threw: early"}),
    [](const ::testing::TestParamInfo<ThrowSite>& info) { return info.param.name; });

TEST(Guard, ReportsWhetherTheCallReturned)
{
    testing::LogCapture log;
    int built = 0;
    const auto where = [&] {
        ++built;
        return std::string("spot");
    };
    EXPECT_TRUE(Guard(where, [] {}));
    EXPECT_EQ(built, 0) << "the place is only spelled out for a throw";
    // The exception stops inside Guard: the caller sees false, and the log line joins the text of
    // where with that of the exception.
    EXPECT_FALSE(Guard(where, [] { throw std::runtime_error("x"); }));
    EXPECT_EQ(log.lines, std::vector<std::string>{"Engine: spot threw: x"});
}

} // namespace
} // namespace zorvane::engine
