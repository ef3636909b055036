#include "engine/ui/InputField.hpp"

#include "engine/core/Registry.hpp"
#include "platform/text/Graphemes.hpp"

namespace zorvane::engine {

void InputField::Type(const std::string& typed)
{
    const std::string before = platform::ValidUtf8(m_text);
    const std::string text = before + platform::ValidUtf8(typed);
    if (m_characterLimit <= 0) {
        m_text = text;
    } else {
        // Whole clusters only, counted in the text as it would read with the typing: a sign that
        // joins the last character kept adds nothing to the count, one cut off is dropped whole.
        const std::vector<size_t> boundaries = platform::GraphemeBoundaries(text);
        const auto limit = static_cast<size_t>(m_characterLimit);
        size_t end = before.size();
        for (size_t i = 1; i < boundaries.size() && i <= limit; ++i)
            if (boundaries[i] > end) end = boundaries[i];
        m_text = text.substr(0, end);
    }
    onValueChanged.Invoke(m_text);
}

void InputField::Reflect()
{
    Registry::Define<InputField>("InputField").Field("onValueChanged", &InputField::onValueChanged);
}

} // namespace zorvane::engine
