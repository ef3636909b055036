/*
 * Maps screen points to widgets and touches to widget actions by rebuilding the transforms that
 * canvases are drawn with. HitTestUi goes through the screen canvases in drawing order and walks
 * each subtree; a later hit replaces an earlier one, which leaves the topmost. UiPointer::Apply
 * runs that test for each touch and remembers the pressed button, dragged slider and focused field
 * between calls, and typing then acts on that field. Incoming points count y from the bottom but
 * the transforms count it from the top, so HitTestUi and Apply both flip it by the screen height.
 */
#include "engine/render/UiPointer.hpp"

#include "engine/render/Matrix34.hpp"
#include "engine/render/RenderCamera.hpp"
#include "engine/render/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane::engine {
namespace {

bool Live(const Component* c)
{
    return c && c->IsAlive() && c->Enabled();
}

// A widget's rectangle in its own units, when it has one that catches the pointer.
bool CatchSize(const GameObject& object, Vec2& size)
{
    if (const auto* image = object.GetComponent<Image>(); Live(image)) size = image->size;
    else if (const auto* text = object.GetComponent<RichText>(); Live(text)) size = text->size;
    else if (const auto* label = object.GetComponent<Label>(); Live(label)) size = label->size;
    else return false;
    return true;
}

struct Walker {
    Vec2 pixel; // frame pixels, y down
    UiHit hit;
    std::vector<std::pair<GameObject*, platform::Affine>> path; // the objects above, with their toPixels

    // The object is tested before its children because they draw over it. Its own active state is
    // not checked here: ScreenCanvases has done so for the canvas, and the loop does so for each
    // child before descending.
    void Walk(GameObject& object, const Matrix34& toPixels)
    {
        path.emplace_back(&object, toPixels.ToAffine());
        Vec2 size;
        if (CatchSize(object, size) && Inside(path.back().second, size)) Take(object);
        for (const auto& child : object.Children())
            if (child->IsAlive() && child->ActiveSelf()) Walk(*child, toPixels * Matrix34::Local(*child));
        path.pop_back();
    }

    [[nodiscard]] bool Inside(const platform::Affine& toPixels, Vec2 size) const
    {
        Vec2 local;
        toPixels.Inverse().Apply(pixel.x, pixel.y, local.x, local.y);
        // The rectangle is centred on the origin, so a width of 200 catches x from -100 to 100,
        // edges included.
        return std::abs(local.x) <= size.x / 2 && std::abs(local.y) <= size.y / 2;
    }

    // The last widget drawn under the point wins; what it belongs to is found going up.
    void Take(GameObject& object)
    {
        // Clearing everything lets a plain panel drop the button found behind it.
        hit = UiHit{};
        hit.object = &object;
        // The path ends with the object itself, so the search starts there. It stops after the
        // first object that yields a control, though that object may yield more than one kind.
        for (auto it = path.rbegin(); it != path.rend() && !(hit.button || hit.field || hit.slider); ++it) {
            GameObject& o = *it->first;
            if (auto* b = o.GetComponent<Button>(); Live(b)) hit.button = b;
            if (auto* f = o.GetComponent<InputField>(); Live(f)) hit.field = f;
            if (auto* s = o.GetComponent<Slider>(); Live(s)) {
                hit.slider = s;
                // A slider with no rectangle of its own gets a zero size, which makes Apply leave
                // its value alone.
                if (!CatchSize(o, hit.sliderSize)) hit.sliderSize = {};
                hit.pixelsToSlider = it->second.Inverse();
            }
        }
    }
};

struct ScreenCanvas {
    int order;
    bool overlay;
    GameObject* object;
};

std::vector<ScreenCanvas> ScreenCanvases(const Engine& engine)
{
    std::vector<ScreenCanvas> out;
    std::vector<GameObject*> stack;
    for (const auto& scene : engine.Scenes()) {
        if (!scene->live || scene->unloading) continue;
        // Roots and children are pushed in reverse so that they pop in hierarchy order, which the
        // stable sort then keeps for ties.
        for (auto it = scene->Roots().rbegin(); it != scene->Roots().rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            GameObject* object = stack.back();
            stack.pop_back();
            if (!object->IsAlive() || !object->ActiveSelf()) continue;
            if (const auto* canvas = object->GetComponent<Canvas>(); Live(canvas)) {
                if (canvas->renderMode != RenderMode::WorldSpace)
                    out.push_back({canvas->sortingOrder, canvas->renderMode == RenderMode::ScreenSpaceOverlay, object});
                // The search does not go below a live canvas; a canvas nested in a screen canvas
                // is walked as part of the outer one.
                continue;
            }
            for (auto it = object->Children().rbegin(); it != object->Children().rend(); ++it)
                stack.push_back(it->get());
        }
    }
    // Drawing order: camera canvases by sorting order, then overlays by theirs; ties keep hierarchy order.
    std::stable_sort(out.begin(), out.end(), [](const ScreenCanvas& a, const ScreenCanvas& b) {
        return a.overlay != b.overlay ? !a.overlay : a.order < b.order;
    });
    return out;
}

} // namespace

namespace {

// The canvas's root transform on the screen, as the renderer places it.
std::optional<platform::Affine> CanvasRoot(const GameObject& canvas, const platform::IntRect& vp)
{
    const auto* scaler = canvas.GetComponent<CanvasScaler>();
    const auto w = static_cast<float>(vp.x1 - vp.x0), h = static_cast<float>(vp.y1 - vp.y0);
    const float scale = Live(scaler) ? scaler->ScaleFactor(w, h) : 1.0f;
    // Written this way round, the test also turns away NaN.
    if (!(scale > 0.0f)) return std::nullopt;
    // The negative y scale turns y-up canvas units into y-down pixels. With a 1920x1080 viewport
    // at the origin and scale 2, canvas point (100, 50) lands on pixel (1160, 440).
    return platform::Affine::Translation(vp.x0 + w / 2, vp.y0 + h / 2) * platform::Affine::Scaling(scale, -scale);
}

} // namespace

std::optional<ScreenRect> ScreenRectOf(const Camera& camera, int width, int height, const GameObject& object)
{
    if (!object.ActiveInHierarchy()) return std::nullopt;
    std::vector<const GameObject*> path;
    for (const GameObject* o = &object; o; o = o->Parent()) path.push_back(o);
    const GameObject* canvas = nullptr;
    // There is no early exit, so the outermost screen-space canvas on the path wins.
    for (const GameObject* o : path)
        if (const auto* c = o->GetComponent<Canvas>(); Live(c) && c->renderMode != RenderMode::WorldSpace) canvas = o;
    Vec2 size;
    if (!canvas || !CatchSize(object, size)) return std::nullopt;
    const std::optional<platform::Affine> root = CanvasRoot(*canvas, ViewportPixels(camera, width, height));
    if (!root) return std::nullopt;
    Matrix34 toPixels = Matrix34::FromAffine(*root);
    // The path runs from the object upward, so stepping back from the canvas composes parents
    // before children. The canvas's own local transform is left out, as in HitTestUi.
    auto at = std::find(path.begin(), path.end(), canvas);
    while (at != path.begin()) toPixels = toPixels * Matrix34::Local(**--at);
    const platform::Affine a = toPixels.ToAffine();
    ScreenRect rect;
    a.Apply(0, 0, rect.centre.x, rect.centre.y);
    // This is the upright box around the transformed rectangle: 100x40 turned by 90 degrees at
    // scale 1 gives 40x100.
    rect.size = {std::abs(a.a) * size.x + std::abs(a.c) * size.y, std::abs(a.b) * size.x + std::abs(a.d) * size.y};
    return rect;
}

UiHit HitTestUi(const Engine& engine, const Camera& camera, int width, int height, Vec2 pixel)
{
    const platform::IntRect vp = ViewportPixels(camera, width, height);
    Walker walker;
    walker.pixel = {pixel.x, static_cast<float>(height) - pixel.y};
    for (const ScreenCanvas& canvas : ScreenCanvases(engine)) {
        if (const std::optional<platform::Affine> root = CanvasRoot(*canvas.object, vp))
            walker.Walk(*canvas.object, Matrix34::FromAffine(*root));
    }
    return walker.hit;
}

void UiPointer::Apply(const Engine& engine, const std::vector<Touch>& touches, int width, int height)
{
    const Camera* camera = FindMainCamera(engine);
    if (!camera) return;
    for (const Touch& touch : touches) {
        const UiHit hit = HitTestUi(engine, *camera, width, height, touch.position);
        // Only a new press changes the targets, and one that lands elsewhere clears them, focus
        // included. The slider's size and transform are kept from this moment, so a drag still
        // works once the finger has left the slider.
        if (touch.phase == TouchPhase::Began) {
            m_pressed.Reset(hit.button);
            m_dragging.Reset(hit.slider);
            m_focus.Reset(hit.field);
            m_sliderSize = hit.sliderSize;
            m_pixelsToSlider = hit.pixelsToSlider;
        }
        if (Slider* slider = m_dragging.Get(); slider && touch.phase != TouchPhase::Ended && m_sliderSize.x > 0) {
            Vec2 local;
            m_pixelsToSlider.Apply(touch.position.x, static_cast<float>(height) - touch.position.y, local.x, local.y);
            // Local x is 0 at the slider's centre, hence the half. With width 200, x = 50 gives t
            // = 0.75, which is 7.5 on a range of 0 to 10; beyond the ends the value stays at the
            // limit.
            const float t = std::clamp(local.x / m_sliderSize.x + 0.5f, 0.0f, 1.0f);
            slider->SetValue(slider->minValue + t * (slider->maxValue - slider->minValue));
        }
        if (touch.phase == TouchPhase::Ended) {
            // The click needs the release to hit the button that was pressed, so sliding off it
            // cancels. Focus is not reset below, so typing goes on after the finger lifts.
            if (Button* button = m_pressed.Get(); button && button == hit.button) button->Click();
            m_pressed.Reset();
            m_dragging.Reset();
        }
    }
}

void UiPointer::Type(const std::string& text)
{
    if (InputField* field = m_focus.Get()) field->Type(text);
}

void UiPointer::Backspace()
{
    InputField* field = m_focus.Get();
    if (!field || field->Text().empty()) return;
    std::string text = field->Text();
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a two-byte
    // character such as C3 A9 goes as a whole.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
    field->SetText(text);
    field->onValueChanged.Invoke(field->Text());
}

} // namespace zorvane::engine
