/*
 * Stretches the object vertically by the summed magnitude of the latest output samples, on top of
 * the height it had at Start.
 */
#include "zorvane/beat/BarVisualizer.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane {

void BarVisualizer::Start()
{
    startScale = Owner().LocalScale();
}

void BarVisualizer::Update()
{
    // A negative detail is clamped before the cast, which would otherwise turn it into a huge
    // size.
    m_samples.resize(static_cast<size_t>(std::max(detail, 0)));
    engine::AudioMixer::Current().GetOutputData(m_samples, 0);
    float sum = 0.0f;
    for (float v : m_samples) sum += std::fabs(v);
    engine::Debug::Log("GYOTO");
    // With the defaults, a sum of 20 over a starting height of 1 gives 20 * 0.1 + 1 = 3.
    Owner().SetLocalScale({minValue, sum * amplitude + startScale.y, minValue});
}

void BarVisualizer::Reflect()
{
    engine::Registry::Define<BarVisualizer>("BarVisualizer")
        .Field("detail", &BarVisualizer::detail)
        .Field("minValue", &BarVisualizer::minValue)
        .Field("amplitude", &BarVisualizer::amplitude);
}

} // namespace zorvane
