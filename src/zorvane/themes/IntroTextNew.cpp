/*
 * Fills the labels of an edit-scene intro from the lines stored in IntroController. Finding and
 * writing happen in one call, made by StartIntroTheme on each play, so there is no separate write
 * step as in IntroText.
 */
#include "zorvane/themes/IntroTextNew.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/themes/IntroController.hpp"

namespace zorvane {

void IntroTextNew::FindTextComponent()
{
    engine::GameObject* first = Owner().Find("Text");
    engine::GameObject* second = Owner().Find("Text1");
    // Without "Text" nothing is written, even if "Text1" exists.
    if (!first) return;
    const IntroController* intro = IntroController::Instance;
    if (second) {
        text1.Reset(first->GetComponent<engine::RichText>());
        text2.Reset(second->GetComponent<engine::RichText>());
        engine::Debug::Log("1 and 2");
        // In the two-line case it is all or nothing: if either label lacks its RichText, neither
        // line is written.
        if (text1 && text2 && intro) {
            text1->text = intro->text1.value_or("");
            text2->text = intro->text2.value_or("");
        }
        return;
    }
    text1.Reset(first->GetComponent<engine::RichText>());
    engine::Debug::Log("1 and only");
    if (!text1) return;
    engine::Debug::Log("mil gaya");
    // Without a controller the label keeps the text it had; with one, an unset line empties it.
    if (intro) text1->text = intro->text1.value_or("");
}

void IntroTextNew::Reflect()
{
    engine::Registry::Define<IntroTextNew>("IntroTextNew")
        .Field("text1", &IntroTextNew::text1)
        .Field("text2", &IntroTextNew::text2)
        .Op("FindTextComponent", &IntroTextNew::FindTextComponent);
}

} // namespace zorvane
