/*
 * Appends typed UTF-8 to the field's text within its character limit, then reports the new text.
 */
#include "engine/ui/InputField.hpp"

#include "engine/core/Registry.hpp"

#include <algorithm>

namespace zorvane::engine {
namespace {

// Skips continuation bytes (10xxxxxx), so the two bytes C3 A9 count as one character.
size_t CodePointCount(const std::string& text)
{
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

void InputField::Type(const std::string& typed)
{
    for (size_t i = 0; i < typed.size();) {
        size_t length = 1;
        while (i + length < typed.size() && (static_cast<unsigned char>(typed[i + length]) & 0xC0) == 0x80) ++length;
        // Checked before each whole code point, so the limit never cuts one in half.
        if (m_characterLimit > 0 && CodePointCount(m_text) >= static_cast<size_t>(m_characterLimit)) break;
        m_text.append(typed, i, length);
        i += length;
    }
    // One event per call, however many characters were typed.
    onValueChanged.Invoke(m_text);
}

void InputField::Reflect()
{
    Registry::Define<InputField>("InputField").Field("onValueChanged", &InputField::onValueChanged);
}

} // namespace zorvane::engine
