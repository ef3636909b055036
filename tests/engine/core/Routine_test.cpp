/*
 * Runs coroutine routines on a small component and checks the frame numbers they record. The
 * fixture registers the component, loads a one-object scene and runs one frame, so a test body
 * begins with frame 0 as the current frame. A test then starts a routine, advances the world by
 * whole frames and compares the recorded list, or asks the handle or the owner whether the routine
 * is still running.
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

// A behaviour whose routines note the frame at each step.
class Stepper : public Behaviour {
public:
    std::vector<int64_t> frames;

    Routine Waits(float seconds)
    {
        frames.push_back(Time::FrameCount());
        co_await WaitSeconds{seconds};
        frames.push_back(Time::FrameCount());
    }
    Routine Ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            frames.push_back(Time::FrameCount());
            co_await NextFrame{};
        }
    }
    Routine WaitsFor(RoutineHandle other)
    {
        co_await other;
        frames.push_back(Time::FrameCount());
    }
    Routine Fails()
    {
        co_await NextFrame{};
        throw std::runtime_error("broken step");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest()
    {
        // The type must be registered before the scene that names it is loaded.
        Registry::Define<Stepper>("Stepper");
        world.Load(R"({"name": "S", "objects": [{"name": "O", "components": [{"type": "Stepper"}]}]})");
        stepper = world.Object("O").GetComponent<Stepper>();
        world.Frames(1); // frame 0
    }
    testing::World world;
    Stepper* stepper = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenResumesAfterTheDelay)
{
    RoutineHandle h = stepper->StartRoutine(stepper->Waits(1.0f), "Waits");
    EXPECT_EQ(stepper->frames, (std::vector<int64_t>{0}));
    // At 30 frames a second, frame 29 starts at about 0.97 s, just short of the delay.
    world.Frames(29);
    EXPECT_FALSE(h.IsDone());
    world.Frames(1); // frame 30 starts at exactly 1 s
    EXPECT_EQ(stepper->frames, (std::vector<int64_t>{0, 30}));
    EXPECT_TRUE(h.IsDone());
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame)
{
    stepper->StartRoutine(stepper->Ticks(3));
    world.Frames(5);
    EXPECT_EQ(stepper->frames, (std::vector<int64_t>{0, 1, 2}));
    // The third wait resumes in frame 3, where the loop ends without recording, so the count is
    // back to zero by then.
    EXPECT_EQ(stepper->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, StopsByNameAndEndsWhenOwnerIsDisabledOrDestroyed)
{
    stepper->StartRoutine(stepper->Ticks(100), "A");
    stepper->StartRoutine(stepper->Ticks(100), "B");
    stepper->StopRoutine("A");
    EXPECT_EQ(stepper->RunningRoutineCount(), 1);
    stepper->SetEnabled(false);
    EXPECT_EQ(stepper->RunningRoutineCount(), 0);
    // Enabled again because a disabled behaviour refuses to start routines; destruction then has a
    // live routine to end.
    stepper->SetEnabled(true);
    RoutineHandle h = stepper->StartRoutine(stepper->Ticks(100));
    world.engine.Destroy(&world.Object("O"));
    world.Frames(1);
    EXPECT_TRUE(h.IsDone());
}

TEST_F(RoutineTest, ARoutineCanWaitForAnother)
{
    RoutineHandle first = stepper->StartRoutine(stepper->Waits(0.5f));
    stepper->StartRoutine(stepper->WaitsFor(first));
    world.Frames(20);
    // Half a second is 15 frames: the 0 and the first 15 come from the waited-for routine, the
    // second 15 from the waiter.
    EXPECT_EQ(stepper->frames, (std::vector<int64_t>{0, 15, 15})) << "the waiter resumes in the frame the other ends";
}

TEST_F(RoutineTest, AThrowingStepEndsTheRoutineWithALogLine)
{
    testing::LogCapture log;
    RoutineHandle h = stepper->StartRoutine(stepper->Fails());
    world.Frames(2);
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(log.Contains("Engine: routine on 'O' threw: broken step"));
}

TEST_F(RoutineTest, CannotStartOnADisabledBehaviour)
{
    stepper->SetEnabled(false);
    RoutineHandle h = stepper->StartRoutine(stepper->Ticks(3));
    // The handle comes back already finished, and not even the part before the first wait has run.
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(stepper->frames.empty());
}

} // namespace
} // namespace zorvane::engine
