#pragma once

#include "platform/raster/PremulImage.hpp"
#include "platform/raster/TextRenderer.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace zorvane::platform {

// Rendered text by everything that shapes it (text, markup or not, families, pixel size,
// colour, box). An entry not asked for during `keepFrames` frames is dropped at EndFrame.
class TextCache {
public:
    explicit TextCache(int keepFrames = 90) : m_keepFrames(keepFrames) {}

    // Null for empty text, or when it cannot be rendered (logged once for those inputs).
    [[nodiscard]] std::shared_ptr<const PremulImage> Get(const std::string& text, bool isMarkup,
                                                         const TextStyle& style);
    void EndFrame();

    [[nodiscard]] size_t Size() const { return m_entries.size(); }
    [[nodiscard]] int64_t RenderCount() const { return m_renderCount; } // images rendered so far

private:
    struct Entry {
        std::shared_ptr<const PremulImage> image;
        int64_t lastUsed = 0;
    };
    TextRenderer m_renderer;
    std::unordered_map<std::string, Entry> m_entries;
    int m_keepFrames;
    int64_t m_frame = 0;
    int64_t m_renderCount = 0;
};

} // namespace zorvane::platform
