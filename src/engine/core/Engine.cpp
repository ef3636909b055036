/*
 * Runs the frame loop and owns what it drives: scenes, the behaviour list, tickers, tweens,
 * handlers and work posted by other threads. Step fixes the order of a frame: posted work, scene
 * changes, start handlers and Start hooks come first, then the per-frame hooks, then destruction
 * and the end handlers. Loads, unloads and destruction asked for during a frame are queued and
 * applied at set points of Step, so objects are not freed under a running loop. Behaviours and
 * tickers that leave during a pass are nulled in place and squeezed out later, which keeps the
 * loop indices valid.
 */
#include "engine/core/Engine.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Guard.hpp"
#include "engine/core/Lifecycle.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/SceneReader.hpp"
#include "engine/tween/TweenManager.hpp"
#include "platform/json/JsonFile.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace zorvane::engine {
namespace {

// The engine that Current() returns; null while no engine exists.
Engine* g_current = nullptr;

// Lists a parent before its children. Dead objects are kept, unlike in ForEachIn, because
// destruction walks trees that are already marked.
void CollectTree(GameObject& object, std::vector<GameObject*>& out)
{
    out.push_back(&object);
    for (const auto& child : object.Children()) CollectTree(*child, out);
}

// Visits parents first and skips a destroyed object with its whole subtree. The child list is
// walked in place, so fn must not add or remove children.
void ForEachIn(GameObject& object, const std::function<void(GameObject&)>& fn)
{
    if (!object.IsAlive()) return;
    fn(object);
    for (const auto& child : object.Children()) ForEachIn(*child, fn);
}

} // namespace

// The asset folder falls back to the parent of m_sceneDirectory, not of config.sceneDirectory,
// which has been moved from by then; this relies on m_sceneDirectory being declared first. With
// scenes in "data/scenes" and no asset folder given, assets start at "data". An art scale of zero
// or less becomes 1.
Engine::Engine(EngineConfig config)
    : m_clock(config.clock ? std::move(config.clock) : std::make_unique<FixedClock>(30)),
      m_host(config.host),
      m_sceneDirectory(std::move(config.sceneDirectory)),
      m_assetDirectory(!config.assetDirectory.empty() ? std::move(config.assetDirectory)
                                                      : std::filesystem::path(m_sceneDirectory).parent_path().string()),
      m_spriteLoader(std::move(config.spriteLoader)),
      m_artScale(config.artScale > 0.0f ? config.artScale : 1.0f),
      m_tweens(std::make_unique<TweenManager>()),
      m_previous(g_current)
{
    g_current = this;
    Random::Seed(config.seed);
    m_deltaTime = m_clock->NominalDelta();
}

// The scenes are freed while this engine is still current and the tween manager still exists, so
// destructors that reach for either find them. Only then does the engine that was current before
// take over again.
Engine::~Engine()
{
    m_tweens->KillAll();
    m_scenes.clear();
    m_tweens.reset();
    if (g_current == this) g_current = m_previous;
}

// Needs a living engine, since the pointer is dereferenced unchecked; TryCurrent gives null
// instead.
Engine& Engine::Current()
{
    return *g_current;
}

Engine* Engine::TryCurrent()
{
    return g_current;
}

void Engine::Step()
{
    // The first Step is frame 0, so after three calls FrameCount() is 2.
    if (m_stepped) ++m_frame;
    m_stepped = true;
    const double now = m_clock->TimeOfFrame(m_frame);
    // Must come before m_time is overwritten: on a clock that is not fixed, frames at 1.00 s and
    // 1.05 s give a delta of 0.05. Frame 0 has no earlier frame to measure from and takes the
    // nominal delta.
    m_deltaTime = (m_frame == 0 || m_clock->IsFixed()) ? m_clock->NominalDelta() : static_cast<float>(now - m_time);
    m_time = now;

    // Posted work runs ahead of the scene changes, so a load or unload it asks for takes effect in
    // this same frame.
    DrainPosted();
    ApplySceneChanges();
    // Copied so that a handler may add others while the loop runs; those are first called next
    // frame.
    const auto starters = m_frameStartHandlers;
    for (const auto& [id, handler] : starters) Guard("frame start handler", handler);
    RunStarts();
    // Input is taken once: if SetInput is not called again, the next frame sees an empty
    // InputFrame. Start hooks run before this line and still see the previous frame's input.
    m_input = std::exchange(m_pendingInput, {});

    // Behaviours registered from here on lie past count and are left out of this frame's passes.
    // Nothing shrinks the list before CompactBehaviours, so the indices hold even when a hook
    // frees a behaviour.
    const size_t count = m_behaviours.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = m_behaviours[i]; b && b->m_started && b->IsActiveAndEnabled())
            Lifecycle::Call(*b, "Update", &Behaviour::Update);
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = m_behaviours[i]; b && b->HasRoutines()) b->ResumeRoutines();
    m_tweens->Update(m_deltaTime);
    // Tickers added during the pass start next frame; removed ones are nulled, not erased.
    const size_t tickerCount = m_tickers.size();
    for (size_t i = 0; i < tickerCount; ++i)
        if (Ticker* t = m_tickers[i]) Guard("ticker", [&] { t->Tick(m_deltaTime); });
    std::erase(m_tickers, nullptr);
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = m_behaviours[i]; b && b->m_started && b->IsActiveAndEnabled())
            Lifecycle::Call(*b, "LateUpdate", &Behaviour::LateUpdate);

    RunDestroys();
    // Follows the destroys so that the slots they null are squeezed out in the same frame.
    CompactBehaviours();
    // A copy again: a handler removed by an earlier one during this loop still runs this frame.
    const auto handlers = m_frameEndHandlers;
    for (const auto& [id, handler] : handlers) Guard("frame end handler", handler);
}

void Engine::RunFrames(int count)
{
    for (int i = 0; i < count; ++i) Step();
}

void Engine::RunStarts()
{
    // The size is read anew on each turn, so a behaviour created by a Start hook can be started in
    // the same pass.
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        Behaviour* b = m_behaviours[i];
        if (!b || b->m_started || !b->Awoken() || !b->IsActiveAndEnabled()) continue;
        // Set before the call, so Start is attempted once even if the hook does not finish.
        b->m_started = true;
        Lifecycle::Call(*b, "Start", &Behaviour::Start);
    }
}

void Engine::DrainPosted()
{
    // The lock covers only the swap. Work that itself calls Post would otherwise deadlock on the
    // mutex; what it posts waits for the next frame.
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(m_postMutex);
        work.swap(m_posted);
    }
    for (auto& w : work) Guard("posted work", w);
}

void Engine::Post(std::function<void()> work)
{
    std::lock_guard lock(m_postMutex);
    m_posted.push_back(std::move(work));
}

// Start and end handlers draw ids from one counter, so an id is unique across both maps, and each
// map runs its handlers in the order they were added.
int Engine::AddFrameEndHandler(std::function<void()> handler)
{
    m_frameEndHandlers[++m_nextHandlerId] = std::move(handler);
    return m_nextHandlerId;
}

void Engine::RemoveFrameEndHandler(int id)
{
    m_frameEndHandlers.erase(id);
}

int Engine::AddFrameStartHandler(std::function<void()> handler)
{
    m_frameStartHandlers[++m_nextHandlerId] = std::move(handler);
    return m_nextHandlerId;
}

// Scenes

Scene& Engine::CreateScene(std::string name)
{
    return AddScene(std::make_unique<Scene>(std::move(name)));
}

Scene& Engine::AddScene(std::unique_ptr<Scene> scene)
{
    m_scenes.push_back(std::move(scene));
    return *m_scenes.back();
}

void Engine::Wake(Scene& scene)
{
    // Set before activation, so objects that hooks add to this scene through AddObject are
    // activated too.
    scene.live = true;
    // Hooks may add roots and so change the scene's own list. The roots are activated in one call,
    // which lets every Awake of the scene run before the first OnEnable.
    std::vector<GameObject*> roots;
    for (const auto& r : scene.Roots()) roots.push_back(r.get());
    Lifecycle::Activate(roots);
}

namespace {

// "EditScene" lives in edit.json: a file whose stem is the scene's name, with or without its
// "Scene" suffix, in any letter case, is read first.
bool NamesScene(const std::filesystem::path& file, std::string_view name)
{
    auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string stem = lower(file.stem().string());
    std::string wanted = lower(name);
    if (stem == wanted) return true;
    // Name "EditScene" becomes "edit" and matches Edit.json. The name "Scene" alone is left empty
    // here, so it matches only a file with the stem "scene".
    if (wanted.ends_with("scene")) wanted.resize(wanted.size() - 5);
    return !wanted.empty() && stem == wanted;
}

} // namespace

// The "name" inside the document decides, compared exactly; the file name only sets the reading
// order. Other files that do not parse are passed over. A missing folder lists no files and ends
// as "not found".
Scene* Engine::LoadScene(std::string_view name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(m_sceneDirectory, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::stable_partition(files.begin(), files.end(), [&](const fs::path& f) { return NamesScene(f, name); });
    for (const fs::path& file : files) {
        std::string error;
        const std::optional<nlohmann::json> doc = platform::ReadJsonFile(file.string(), error);
        if (!doc) {
            // A file named after the scene that does not parse is the scene, malformed.
            if (NamesScene(file, name)) {
                Debug::Log("Scene '" + std::string(name) + "': malformed: " + error);
                return nullptr;
            }
            continue;
        }
        if (!doc->is_object() || !(*doc).contains("name") || (*doc)["name"] != name) continue;
        auto scene = SceneReader::Read(*doc, file.string(), error);
        if (!scene) {
            Debug::Log(error);
            return nullptr;
        }
        Scene& loaded = AddScene(std::move(scene));
        Wake(loaded);
        return &loaded;
    }
    Debug::Log("Scene '" + std::string(name) + "': not found in " + m_sceneDirectory);
    return nullptr;
}

void Engine::LoadSceneAdditive(std::string name)
{
    m_pendingLoads.push_back(std::move(name));
}

// A name that is not loaded gives an operation that is already done. Otherwise the flag hides the
// scene's objects from ForEachObject and the searches built on it at once, while the objects stay
// until ApplySceneChanges.
std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(std::string_view name)
{
    auto operation = std::make_shared<AsyncOperation>();
    Scene* scene = FindScene(name);
    if (!scene || scene->unloading) {
        operation->done = true;
        return operation;
    }
    scene->unloading = true;
    m_pendingUnloads.emplace_back(std::string(name), operation);
    return operation;
}

Scene* Engine::FindScene(std::string_view name) const
{
    for (const auto& s : m_scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void Engine::ApplySceneChanges()
{
    // Unloads requested by hooks during this loop land in the fresh list and wait a frame.
    auto unloads = std::exchange(m_pendingUnloads, {});
    for (auto& [name, operation] : unloads) {
        auto it = std::find_if(m_scenes.begin(), m_scenes.end(),
                               [&name = name](const auto& s) { return s->Name() == name && s->unloading; });
        if (it != m_scenes.end()) {
            // Finishing a root detaches it from the scene, so walk a copy of the list.
            std::vector<GameObject*> roots;
            for (const auto& root : (*it)->Roots()) roots.push_back(root.get());
            for (GameObject* root : roots) {
                if (!root->IsAlive()) continue;
                root->MarkDestroyedTree();
                FinishDestroy(*root);
            }
            m_scenes.erase(it);
        }
        operation->done = true;
    }
    // Loads come after unloads, so a scene can be unloaded and loaded again by name in one frame.
    // Loads queued by OnDestroy hooks above are included; those queued by hooks of the scenes
    // loaded here wait.
    for (const std::string& name : std::exchange(m_pendingLoads, {})) LoadScene(name);
}

GameObject* Engine::FindActive(std::string_view name) const
{
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.name == name && o.ActiveInHierarchy()) found = &o;
    });
    return found;
}

// Matches derived types too and, unlike FindActive, also looks on inactive objects. An
// unregistered type name gives null.
Component* Engine::FindComponent(std::string_view typeName) const
{
    const TypeInfo* type = Registry::Find(typeName);
    Component* found = nullptr;
    if (!type) return nullptr;
    ForEachObject([&](GameObject& o) {
        if (found) return;
        for (const auto& c : o.Components())
            if (c->IsAlive() && c->Type() && c->Type()->IsA(*type)) {
                found = c.get();
                return;
            }
    });
    return found;
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const
{
    for (const auto& scene : m_scenes) {
        if (scene->unloading) continue;
        for (const auto& root : scene->Roots()) ForEachIn(*root, fn);
    }
}

bool Engine::SendMessage(std::string_view objectName, std::string_view operation, const std::string& text)
{
    GameObject* target = FindActive(objectName);
    if (!target) {
        Debug::Log("SendMessage: no active object named '" + std::string(objectName) + "'");
        return false;
    }
    if (!Registry::InvokeOnObject(*target, operation, Argument::Text(text))) {
        Debug::Log("SendMessage: '" + std::string(objectName) + "' has no operation '" + std::string(operation) + "'");
        return false;
    }
    return true;
}

GameObject& Engine::AddObject(std::unique_ptr<GameObject> object, GameObject* parent)
{
    GameObject* added = nullptr;
    if (parent) added = &parent->AddChild(std::move(object));
    else {
        // The new scene has no roots to wake, so it is simply marked live.
        if (m_scenes.empty()) CreateScene("Untitled").live = true;
        added = &m_scenes.front()->AddRoot(std::move(object));
    }
    const Scene* scene = added->GetScene();
    // In a scene that is not live yet the object stays dormant until Wake activates it with the
    // rest.
    if (scene && scene->live && added->ActiveInHierarchy()) Lifecycle::Activate(*added);
    return *added;
}

// Destruction

void Engine::Destroy(GameObject* object)
{
    if (!object || !object->IsAlive()) return;
    object->MarkDestroyedTree();
    // The cell is shared and outlives the object, so RunDestroys can tell whether the target was
    // freed in the meantime. Marking the tree first makes a second Destroy of it or of a child do
    // nothing.
    m_destroyCells.push_back(object->LifeCell());
}

void Engine::Destroy(Component* component)
{
    if (!component || !component->IsAlive()) return;
    component->MarkDestroyedComponent();
    m_destroyCells.push_back(component->LifeCell());
}

void Engine::RunDestroys()
{
    // OnDestroy hooks may destroy more; keep going until nothing is queued.
    while (!m_destroyCells.empty()) {
        // Hooks push into a fresh list, leaving the one being walked intact.
        auto cells = std::exchange(m_destroyCells, {});
        for (const auto& cell : cells) {
            Object* target = cell->target;
            if (!target) continue; // already freed with a destroyed parent
            if (auto* object = dynamic_cast<GameObject*>(target)) FinishDestroy(*object);
            else if (auto* component = dynamic_cast<Component*>(target)) FinishDestroy(*component);
        }
    }
}

void Engine::FinishDestroy(GameObject& object)
{
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    // Two passes, so every behaviour in the tree is disabled before the first OnDestroy runs. A
    // behaviour that was never woken gets no OnDestroy.
    for (GameObject* o : tree)
        for (const auto& c : o->Components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Lifecycle::CallDisable(*b);
    for (GameObject* o : tree)
        for (const auto& c : o->Components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->Awoken())
                Lifecycle::Call(*b, "OnDestroy", &Behaviour::OnDestroy);
    if (GameObject* parent = object.Parent()) {
        // The scene is cleared first because the object may be gone once its parent has removed
        // it.
        object.SetScene(nullptr);
        parent->RemoveChild(object);
    } else if (Scene* scene = object.GetScene()) {
        scene->DetachRoot(object);
    }
}

void Engine::FinishDestroy(Component& component)
{
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        Lifecycle::CallDisable(*b);
        if (b->Awoken()) Lifecycle::Call(*b, "OnDestroy", &Behaviour::OnDestroy);
    }
    component.Owner().RemoveDestroyed();
}

// Internals

void Engine::RegisterBehaviour(Behaviour& behaviour)
{
    behaviour.m_engineSlot = m_behaviours.size();
    m_behaviours.push_back(&behaviour);
}

void Engine::UnregisterBehaviour(Behaviour& behaviour)
{
    // The slot check makes this harmless for a behaviour that was never registered, whose slot is
    // still the out-of-range default.
    if (behaviour.m_engineSlot < m_behaviours.size() && m_behaviours[behaviour.m_engineSlot] == &behaviour) {
        m_behaviours[behaviour.m_engineSlot] = nullptr;
        m_behavioursDirty = true;
    }
}

void Engine::CompactBehaviours()
{
    if (!m_behavioursDirty) return;
    m_behavioursDirty = false;
    std::erase(m_behaviours, nullptr);
    // Slots must follow the shift: with the middle of three gone, slot 2 becomes 1. Creation order
    // is kept.
    for (size_t i = 0; i < m_behaviours.size(); ++i) m_behaviours[i]->m_engineSlot = i;
}

void Engine::AddTicker(Ticker& ticker)
{
    m_tickers.push_back(&ticker);
}

void Engine::RemoveTicker(Ticker& ticker)
{
    // Nulls the entry instead of erasing it, so a ticker can be removed from within the ticker
    // pass.
    std::replace(m_tickers.begin(), m_tickers.end(), &ticker, static_cast<Ticker*>(nullptr));
}

SpritePtr Engine::LoadSprite(std::string_view name) const
{
    return m_spriteLoader ? m_spriteLoader(name) : nullptr;
}

} // namespace zorvane::engine
