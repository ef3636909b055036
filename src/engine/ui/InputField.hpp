#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

#include <string>

namespace zorvane::engine {

class InputField final : public Component {
public:
    static void Reflect();
    // The limit refuses typed input past it; it never shortens the text already there.
    void SetCharacterLimit(int limit) { m_characterLimit = limit; }
    [[nodiscard]] int CharacterLimit() const { return m_characterLimit; }
    [[nodiscard]] const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    // Typed text (UTF-8) is appended in whole grapheme clusters while the text holds at most the
    // limit of them; what was there is never shortened.
    void Type(const std::string& typed);

    Event<std::string> onValueChanged;

private:
    std::string m_text;
    int m_characterLimit = 0; // 0: no limit
};

} // namespace zorvane::engine
