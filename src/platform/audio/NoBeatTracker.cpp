#include "platform/audio/BeatTracker.hpp"

namespace zorvane::platform {
namespace {

// A build without a beat-tracking library: every song is judged not sure, so the slideshow
// keeps the fixed rhythm and says why.
class NoBeatTracker final : public BeatTracker {
public:
    bool Begin(int, std::string& error) override
    {
        error = "this build has no beat tracker";
        return false;
    }
    void Feed(std::span<const float>) override {}
    BeatAnalysis Finish() override
    {
        BeatAnalysis analysis;
        analysis.doubt = "this build has no beat tracker";
        return analysis;
    }
};

} // namespace

std::unique_ptr<BeatTracker> MakeBeatTracker()
{
    return std::make_unique<NoBeatTracker>();
}

} // namespace zorvane::platform
