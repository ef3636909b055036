#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Sprite.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::platform {
class HostBridge;
}

namespace zorvane::engine {

class TweenManager;

// Something advanced once a frame after the routines: animators, particle systems.
class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void Tick(float deltaTime) = 0;
};

struct AsyncOperation {
    bool done = false;
    [[nodiscard]] bool IsDone() const { return done; }
};

struct EngineConfig {
    std::unique_ptr<Clock> clock; // fixed 30 fps when null
    uint64_t seed = 1;
    platform::HostBridge* host = nullptr; // not owned
    std::string sceneDirectory;           // where LoadScene finds "<dir>/*.json"
    std::string assetDirectory;           // where prefab paths start; empty: the scene folder's parent
    std::function<SpritePtr(std::string_view)> spriteLoader; // sprite assets named in scenes
    // Vector art is rasterised at this many texels per unit of its named size: the output's
    // pixels per layout unit, so a larger video draws its art sharp rather than scaled up.
    float artScale = 1.0f;
};

// The frame loop and everything it owns. One engine is current at a time; behaviours reach
// it through the static accessors (Time, Input, Random) and Engine::Current().
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame.
    void Step();
    void RunFrames(int count);

    // Scenes. LoadScene loads at once (the host's first scene); LoadSceneAdditive takes
    // effect at the start of the next frame; unloading finishes at the start of the next.
    Scene* LoadScene(std::string_view name);
    Scene& CreateScene(std::string name);
    Scene& AddScene(std::unique_ptr<Scene> scene);
    void LoadSceneAdditive(std::string name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    [[nodiscard]] Scene* FindScene(std::string_view name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& Scenes() const { return m_scenes; }
    // Wakes a scene built in code (tests) as a loaded scene is woken.
    void Wake(Scene& scene);

    // An object that is active in the hierarchy, by name, across loaded scenes.
    [[nodiscard]] GameObject* FindActive(std::string_view name) const;
    [[nodiscard]] Component* FindComponent(std::string_view typeName) const;
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const
    {
        T* found = nullptr;
        ForEachObject([&](GameObject& o) {
            if (!found && o.ActiveInHierarchy()) found = o.GetComponent<T>();
        });
        return found;
    }
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;

    // The host's message facility: an operation with one text, by object name.
    bool SendMessage(std::string_view objectName, std::string_view operation, const std::string& text);

    // Destroyed things stop counting as live at once and go away at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Puts a prefab copy into the scene under a parent (or as a root of the first scene).
    GameObject& AddObject(std::unique_ptr<GameObject> object, GameObject* parent = nullptr);

    // Work handed back from other threads, run at the start of the next frame.
    void Post(std::function<void()> work);
    // Runs once scene changes are applied, before any hook of the frame: the audio mixer
    // renders the frame's samples here, so behaviours see this frame's play positions.
    int AddFrameStartHandler(std::function<void()> handler);
    // Runs after the frame's objects are destroyed: rendering and recording hook in here.
    int AddFrameEndHandler(std::function<void()> handler);
    void RemoveFrameEndHandler(int id);

    void SetInput(InputFrame input) { m_pendingInput = std::move(input); }
    [[nodiscard]] const InputFrame& CurrentInput() const { return m_input; }

    [[nodiscard]] TweenManager& Tweens() { return *m_tweens; }
    [[nodiscard]] platform::HostBridge* Host() const { return m_host; }
    [[nodiscard]] Clock& GetClock() { return *m_clock; }
    [[nodiscard]] SpritePtr LoadSprite(std::string_view name) const;
    [[nodiscard]] float ArtScale() const { return m_artScale; }
    [[nodiscard]] const std::string& AssetDirectory() const { return m_assetDirectory; }

    [[nodiscard]] float DeltaTime() const { return m_deltaTime; }
    [[nodiscard]] double TimeSinceStart() const { return m_time; }
    [[nodiscard]] int64_t FrameCount() const { return m_frame; }

    // Engine internals: the behaviour list in creation order, tickers.
    void RegisterBehaviour(Behaviour& behaviour);
    void UnregisterBehaviour(Behaviour& behaviour);
    void AddTicker(Ticker& ticker);
    void RemoveTicker(Ticker& ticker);

private:
    void ApplySceneChanges();
    void RunStarts();
    void RunDestroys();
    void FinishDestroy(GameObject& object);
    void FinishDestroy(Component& component);
    void CompactBehaviours();
    void DrainPosted();

    std::unique_ptr<Clock> m_clock;
    platform::HostBridge* m_host;
    std::string m_sceneDirectory;
    std::string m_assetDirectory;
    std::function<SpritePtr(std::string_view)> m_spriteLoader;
    float m_artScale = 1.0f;
    std::unique_ptr<TweenManager> m_tweens;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::vector<std::string> m_pendingLoads;
    std::vector<std::pair<std::string, std::shared_ptr<AsyncOperation>>> m_pendingUnloads;
    std::vector<Behaviour*> m_behaviours;
    std::vector<Ticker*> m_tickers;
    std::vector<std::shared_ptr<Object::Cell>> m_destroyCells;
    bool m_behavioursDirty = false;
    std::map<int, std::function<void()>> m_frameEndHandlers;
    std::map<int, std::function<void()>> m_frameStartHandlers;
    int m_nextHandlerId = 0;
    std::mutex m_postMutex;
    std::vector<std::function<void()>> m_posted;
    InputFrame m_input;
    InputFrame m_pendingInput;
    float m_deltaTime = 0.0f;
    double m_time = 0.0;
    int64_t m_frame = 0;
    bool m_stepped = false;
    Engine* m_previous = nullptr;
};

} // namespace zorvane::engine
