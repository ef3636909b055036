/*
 * Turns scene and prefab JSON into trees of game objects. A Reader handles one file: Build makes
 * an object, ReadContent fills it and recurses into its children, and a node that names a prefab
 * is handed to a nested Reader for that file. The readers of one read point to the same
 * SharedRead, so the object count, the picture budget and the first crossed bound span all its
 * files. Work that fields defer runs in ResolveAll, which has to follow the building. Ordinary
 * mistakes are logged and skipped, while a crossed bound makes the entry points return null with
 * an error.
 */
#include "engine/core/SceneReader.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "platform/json/JsonFile.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace zorvane::engine {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A scene is read at depth 0 and a prefab in it at depth 1, so 16 prefabs can sit inside one
// another and a 17th is refused.
constexpr int kMaxPrefabDepth = 16; // a prefab that names itself would otherwise never end

// How deep the objects of one file nest below `base` levels, past `limit`: the first depth over it,
// or 0. A walk with its own stack, so no file can nest deep enough to overflow ours.
int DepthOver(const json& root, int base, int limit)
{
    // With base 62 and limit 64 the root is at 63 and its child at 64, both allowed; a grandchild
    // gives 65, which is returned.
    std::vector<std::pair<const json*, int>> pending{{&root, base + 1}};
    while (!pending.empty()) {
        // Copied by value, because the pop and the later emplace_back would leave a reference into
        // the vector dangling.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > limit) return depth;
        if (!node->is_object()) continue;
        const auto children = node->find("children");
        if (children == node->end() || !children->is_array()) continue;
        for (const json& child : *children) pending.emplace_back(&child, depth + 1);
    }
    return 0;
}

bool InsideFolder(const std::string& relative)
{
    // Path parts are compared whole, so "a..b/c.json" passes while "themes/../x.json" is refused.
    // The test looks at the text alone, not at the disk. Refusing the empty path is also how
    // BuildInstance rejects a "prefab" that is not a string.
    if (relative.empty() || relative.front() == '/') return false;
    for (const auto& part : fs::path(relative))
        if (part == "..") return false;
    return true;
}

// The keys an override may set on the object itself, besides its components' fields.
bool IsObjectKey(const std::string& key)
{
    // Has to match the keys ReadActive and ReadTransform handle: one left out here would be looked
    // up by ApplyOverrides as a component type and logged as missing.
    return key == "active" || key == "position" || key == "scale" || key == "rotation";
}

// What one read shares across the prefabs it expands: the object count against its bound, the first
// bound crossed (which refuses the whole read), and each prefab file parsed once.
struct SharedRead {
    int objects = 0;
    std::set<std::string> sprites; // of prefab folders, each counted once with the size it is drawn at
    std::uint64_t spritePixels = 0;
    bool saidTooDeep = false;
    // Doubles as the stop flag: once it is set, Stopped is true and Build returns null for
    // whatever is left.
    std::string limitError;
    std::map<std::string, std::shared_ptr<const json>> prefabs;
    // Out-of-range numbers refuse the read too (a bundle's check), instead of keeping the default.
    bool strictNumbers = false;
    // Filled in a strict read alone. Unlike limitError it does not stop the building;
    // BuildPrefabFile turns it into a refusal afterwards.
    std::string numberError;
};

// Filled by position in braces wherever a Reader is made, so the order of the fields matters:
// depth and level are both int and would swap without a compile error.
struct ReaderSetup {
    std::string origin;
    std::string rootDirectory;   // where prefab paths start
    std::string prefabDirectory; // set while reading a prefab: its sprites and its root for paths
    int depth = 0;               // prefabs this one is nested in
    int level = 0;               // objects this file's roots are nested in, prefab boundaries included
    // Not owned. It points at a local of Read or BuildPrefabFile, which outlives the readers using
    // it.
    SharedRead* shared = nullptr;
};

// Also the context passed to field readers, so lookups, sprites and errors go through the reader
// of the file that holds the value.
class Reader final : public SceneContext {
public:
    explicit Reader(ReaderSetup setup) : m_setup(std::move(setup)) {}

    GameObject* FindObject(std::string_view path) override
    {
        // Inside a prefab the root's own name is not part of a path: "." is the root itself, and
        // other paths are searched from it.
        if (!m_setup.prefabDirectory.empty()) {
            if (roots.empty()) return nullptr;
            return path == "." ? roots.front() : roots.front()->Find(path);
        }
        // "EditUI/MusicPanel" splits into the root "EditUI" and the rest "MusicPanel"; without a
        // slash the whole path is the root's name. Roots may share a name: one that lacks the rest
        // is passed over and the next is tried.
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (GameObject* root : roots) {
            if (root->name != rootName) continue;
            if (slash == std::string_view::npos) return root;
            if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
        }
        return nullptr;
    }
    void Defer(std::function<void()> resolve) override { m_deferred.push_back(std::move(resolve)); }
    void Error(const std::string& message) override { Debug::Log("Scene " + m_setup.origin + ": " + message); }
    void OutOfRange(const std::string& message) override
    {
        Error(message + "; the default is kept");
        if (m_setup.shared->strictNumbers && m_setup.shared->numberError.empty())
            m_setup.shared->numberError = m_setup.origin + ": " + message;
    }
    // Past a bound the whole read is refused; only the first is logged.
    void Limit(const std::string& message)
    {
        if (!m_setup.shared->limitError.empty()) return;
        m_setup.shared->limitError = m_setup.origin + ": " + message;
        Error(message);
    }
    [[nodiscard]] bool Stopped() const { return !m_setup.shared->limitError.empty(); }
    // Objects nested deeper than the bound, counted from this file's roots; checked before building.
    bool CheckDepth(const json& document)
    {
        // The level makes a prefab count from where its instance stands. Prefabs named in this
        // document are not opened here; BuildInstance runs this check on each one it loads.
        if (DepthOver(document, m_setup.level, SceneReader::kMaxObjectDepth) == 0) return true;
        Limit("objects nested more than " + std::to_string(SceneReader::kMaxObjectDepth) + " deep");
        return false;
    }
    SpritePtr LoadSprite(std::string_view name) override;

    // Called once the file's objects are built, so deferred work can find an object that comes
    // later in the file.
    void ResolveAll()
    {
        // Resolvers may defer more (none do today); run until the list is empty.
        for (size_t i = 0; i < m_deferred.size(); ++i) m_deferred[i]();
        m_deferred.clear();
    }

    // Null means the node is left out, because of a logged mistake or a stopped read. An empty
    // parent path marks a root of the file.
    std::unique_ptr<GameObject> Build(const json& node, const std::string& where, int level = 0);

    // Plain pointers for FindObject. The unique_ptr that Build returns owns the object, and moving
    // it on to a scene or parent does not change the address.
    std::vector<GameObject*> roots;

private:
    void ReadActive(const json& node, GameObject& object, const std::string& where);
    void ReadTransform(const json& node, GameObject& object, const std::string& where);
    void ReadComponent(const json& node, GameObject& object, const std::string& where);
    void ReadFields(const json& fields, Component& component, const TypeInfo& type, const std::string& where);
    void ReadContent(const json& node, GameObject& object, const std::string& where, int level);
    std::unique_ptr<GameObject> BuildInstance(const json& node, const std::string& parentPath, int level);
    std::shared_ptr<const json> ReadPrefab(const fs::path& file, std::string& error);
    bool NumbersInRange(const json& value, const std::string& where);
    void ApplyOverrides(const json& overrides, GameObject& root, const std::string& where);

    ReaderSetup m_setup;
    std::vector<std::function<void()>> m_deferred;
};

SpritePtr Reader::LoadSprite(std::string_view name)
{
    SpritePtr sprite;
    if (!m_setup.prefabDirectory.empty()) {
        // "rain.svg@64x32" is checked on disk as "rain.svg"; without an '@', rfind gives npos and
        // the name is used whole. The error_code form of is_regular_file reports a failed lookup
        // as false instead of throwing, so the search goes on to the engine.
        const std::string file(name.substr(0, name.rfind('@')));
        std::error_code ec;
        if (InsideFolder(file) && fs::is_regular_file(fs::path(m_setup.prefabDirectory) / file, ec))
            sprite = LoadSpriteAsset(m_setup.prefabDirectory, name,
                                     Engine::TryCurrent() ? Engine::TryCurrent()->ArtScale() : 1.0f);
        // "x.svg@WxH" draws the picture at any size: a prefab's pictures are budgeted as drawn.
        if (sprite && sprite->texture &&
            m_setup.shared->sprites.insert(m_setup.prefabDirectory + "/" + std::string(name)).second) {
            // A folder and full name are charged once, so using a sprite again costs nothing,
            // while "x.svg@64x64" and "x.svg@128x128" are charged separately. Both sides are
            // widened before multiplying so that the product does not overflow int, and a negative
            // size counts as 0.
            m_setup.shared->spritePixels += static_cast<std::uint64_t>(std::max(sprite->texture->width, 0)) *
                                            static_cast<std::uint64_t>(std::max(sprite->texture->height, 0));
            // Exactly 64,000,000 pixels, such as 8000 by 8000, still passes. Limit just marks the
            // read; the sprite is still returned, and building ends at the next Stopped check.
            if (m_setup.shared->spritePixels > SceneReader::kMaxSpritePixels)
                Limit("its pictures, at the sizes its sprites draw them, are more than " +
                      std::to_string(SceneReader::kMaxSpritePixels) + " pixels together");
        }
    }
    if (!sprite) {
        // Reached for a scene's own sprites and for those not found in the prefab's folder. They
        // are not charged to the pixel budget.
        const Engine* engine = Engine::TryCurrent();
        sprite = engine ? engine->LoadSprite(name) : nullptr;
    }
    if (!sprite) Error("no sprite '" + std::string(name) + "'");
    return sprite;
}

void Reader::ReadActive(const json& node, GameObject& object, const std::string& where)
{
    // The contains test has to come first, here and in the methods below: operator[] on a const
    // json is undefined for a missing key.
    if (!node.contains("active")) return;
    if (node["active"].is_boolean()) object.SetActive(node["active"].get<bool>());
    else Error(where + ": \"active\" must be true or false");
}

bool Reader::NumbersInRange(const json& value, const std::string& where)
{
    const std::string problem = NumberRangeProblem(value, kDefaultNumberRange);
    if (problem.empty()) return true;
    OutOfRange(where + " " + problem);
    return false;
}

void Reader::ReadTransform(const json& node, GameObject& object, const std::string& where)
{
    Vec3 v;
    // All three are checked before one is applied, so a number out of range in "scale" leaves
    // position and rotation untouched too. A wrong type, further down, costs just its own key.
    for (const char* key : {"position", "scale", "rotation"})
        if (node.contains(key) && !NumbersInRange(node[key], where + ": \"" + key + "\"")) return;
    if (node.contains("position")) {
        if (ReadFloats(node["position"], &v.x, 3)) object.SetLocalPosition(v);
        else Error(where + ": position must be [x, y, z]");
    }
    if (node.contains("scale")) {
        if (ReadFloats(node["scale"], &v.x, 3)) object.SetLocalScale(v);
        else Error(where + ": scale must be [x, y, z]");
    }
    if (node.contains("rotation")) {
        Quat q;
        if (FieldCodec<Quat>::Read(node["rotation"], q, *this)) object.SetLocalRotation(q.Normalized());
        else Error(where + ": rotation must be [x, y, z, w], {\"z\": degrees} or {\"euler\": [x, y, z]}");
    }
}

void Reader::ReadFields(const json& fields, Component& component, const TypeInfo& type, const std::string& where)
{
    if (!fields.is_object()) {
        Error(where + ": \"fields\" must be an object");
        return;
    }
    for (const auto& [key, value] : fields.items()) {
        // The range is tested before the field's reader is called, so an out-of-range value does
        // not reach the component. A bad field is skipped and the loop goes on.
        const FieldInfo* field = type.FindField(key);
        if (!field) Error(where + ": unknown field '" + key + "'");
        else if (const std::string problem = NumberRangeProblem(value, field->range); !problem.empty())
            OutOfRange(where + ": field '" + key + "' " + problem);
        else if (!field->read(component, value, *this))
            Error(where + ": field '" + key + "' has a value of the wrong type");
    }
}

void Reader::ReadComponent(const json& node, GameObject& object, const std::string& where)
{
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
        Error(where + ": a component needs a \"type\"");
        return;
    }
    const std::string typeName = node["type"].get<std::string>();
    const TypeInfo* type = Registry::Find(typeName);
    // A registered type that has no creator is reported like an unknown one.
    if (!type || !type->create) {
        Error(where + ": unknown component type '" + typeName + "'");
        return;
    }
    // Bound to its object and type before Attach takes ownership; after the move the component is
    // reached through the reference. Fields are read before "enabled", so SetEnabled acts on a
    // component that already has its values.
    std::unique_ptr<Component> created = type->create();
    created->Bind(object, type);
    Component& component = object.Attach(std::move(created));
    if (node.contains("fields")) ReadFields(node["fields"], component, *type, where + "/" + typeName);
    if (node.contains("enabled")) {
        if (node["enabled"].is_boolean()) component.SetEnabled(node["enabled"].get<bool>());
        else Error(where + "/" + typeName + ": \"enabled\" must be true or false");
    }
}

// Serves plain objects and prefab instances. On an instance it works over the finished prefab
// root: keys that are present replace what the prefab set, absent ones leave it, and components
// and children are added to the prefab's own.
void Reader::ReadContent(const json& node, GameObject& object, const std::string& where, int level)
{
    ReadActive(node, object, where);
    ReadTransform(node, object, where);
    if (node.contains("components")) {
        if (!node["components"].is_array()) Error(where + ": \"components\" must be an array");
        else
            for (const auto& c : node["components"]) ReadComponent(c, object, where);
    }
    if (node.contains("children")) {
        if (!node["children"].is_array()) Error(where + ": \"children\" must be an array");
        else
            for (const auto& c : node["children"]) {
                if (Stopped()) break;
                if (auto child = Build(c, where, level + 1)) object.AddChild(std::move(child));
            }
    }
}

// The level counts from 0 at this file's root and the setup's level adds what lies outside, so
// sums from 0 to 63 pass: the same 64 levels DepthOver allows.
std::unique_ptr<GameObject> Reader::Build(const json& node, const std::string& parentPath, int level)
{
    if (Stopped()) return nullptr;
    if (!node.is_object()) {
        Error(parentPath + ": an object must be a JSON object");
        return nullptr;
    }
    // Depth was checked before the file was built; this guards in-memory trees as well.
    if (m_setup.level + level >= SceneReader::kMaxObjectDepth) {
        Limit("objects nested more than " + std::to_string(SceneReader::kMaxObjectDepth) + " deep");
        return nullptr;
    }
    // Counted before the test, so object 10000 passes and 10001 is refused. Instances are counted
    // here too, before their file is opened.
    if (++m_setup.shared->objects > SceneReader::kMaxObjects) {
        Limit("more than " + std::to_string(SceneReader::kMaxObjects) + " objects, prefabs expanded");
        return nullptr;
    }
    if (node.contains("prefab")) return BuildInstance(node, parentPath, level);
    std::string name = "GameObject";
    if (node.contains("name")) {
        if (node["name"].is_string()) name = node["name"].get<std::string>();
        else Error(parentPath + ": \"name\" must be a string");
    }
    auto object = std::make_unique<GameObject>(std::move(name));
    const std::string where = parentPath.empty() ? object->name : parentPath + "/" + object->name;
    // Listed before its content is read, so a lookup made meanwhile can already find this root.
    if (parentPath.empty()) roots.push_back(object.get());
    ReadContent(node, *object, where, level);
    return object;
}

std::shared_ptr<const json> Reader::ReadPrefab(const fs::path& file, std::string& error)
{
    // operator[] adds an empty entry at once. A failed read has to erase it again; the next
    // instance of that file then tries anew and gets its own error text.
    auto& cached = m_setup.shared->prefabs[file.string()];
    if (!cached) {
        std::optional<json> document = platform::ReadJsonFile(file.string(), error);
        if (!document) {
            m_setup.shared->prefabs.erase(file.string());
            return nullptr;
        }
        cached = std::make_shared<const json>(std::move(*document));
    }
    return cached;
}

// Builds the prefab through a reader of its own, then lays the instance's name, keys, components
// and children over the result, and the overrides last.
std::unique_ptr<GameObject> Reader::BuildInstance(const json& node, const std::string& parentPath, int level)
{
    const json& prefab = node["prefab"];
    const std::string relative = prefab.is_string() ? prefab.get<std::string>() : std::string();
    const std::string label = parentPath + (parentPath.empty() ? "" : ": ") + "prefab '" + relative + "'";
    if (!InsideFolder(relative)) {
        Error(label + ": must be a path inside the asset folder");
        return nullptr;
    }
    if (m_setup.depth >= kMaxPrefabDepth) {
        // Said once a read: a prefab that lists itself meets this bound at every leaf.
        if (!std::exchange(m_setup.shared->saidTooDeep, true)) Error(label + ": prefabs nested too deep");
        return nullptr;
    }
    const fs::path file = fs::path(m_setup.rootDirectory) / relative;
    std::string error;
    const std::shared_ptr<const json> document = ReadPrefab(file, error);
    if (!document) {
        Error(label + ": " + error);
        return nullptr;
    }
    // The prefab's root takes the instance's place, so it starts at the instance's level: an
    // instance at level 3 gives a root at level 3. Paths of nested prefabs keep the same root
    // folder, while sprites are looked up beside this file.
    Reader inner({file.string(), m_setup.rootDirectory, file.parent_path().string(), m_setup.depth + 1,
                  m_setup.level + level, m_setup.shared});
    if (!inner.CheckDepth(*document)) return nullptr;
    // The instance itself was counted; the prefab's root stands for it.
    --m_setup.shared->objects;
    // With 5 objects counted before it, the instance made 6, the step back gives 5, and the
    // prefab's root makes 6 again.
    std::unique_ptr<GameObject> object = inner.Build(*document, "");
    if (!object || Stopped()) return nullptr;
    // Run here because the inner reader ends with this call, and before the instance adds
    // anything, so the prefab's references meet the prefab's own content. What overrides defer
    // goes on this reader's list and runs later.
    inner.ResolveAll();

    if (node.contains("name")) {
        if (node["name"].is_string()) object->name = node["name"].get<std::string>();
        else Error(label + ": \"name\" must be a string");
    }
    const std::string where = parentPath.empty() ? object->name : parentPath + "/" + object->name;
    if (parentPath.empty()) roots.push_back(object.get());
    ReadContent(node, *object, where, level);
    // After ReadContent, so overrides can also reach the children and components the instance
    // adds, and they win over its own keys.
    if (node.contains("overrides")) ApplyOverrides(node["overrides"], *object, where);
    return object;
}

void Reader::ApplyOverrides(const json& overrides, GameObject& root, const std::string& where)
{
    if (!overrides.is_object()) {
        Error(where + ": \"overrides\" must be an object of paths");
        return;
    }
    for (const auto& [path, types] : overrides.items()) {
        GameObject* target = path == "." ? &root : root.Find(path);
        const std::string at = where + (path == "." ? "" : "/" + path);
        if (!target) {
            Error(where + ": override of '" + path + "', which the prefab does not have");
            continue;
        }
        if (!types.is_object()) {
            Error(at + ": an override must be an object of component types and object keys");
            continue;
        }
        // Keys of the object itself, as an object in a scene writes them; the rest name components.
        ReadActive(types, *target, at);
        ReadTransform(types, *target, at);
        for (const auto& [typeName, fields] : types.items()) {
            // In {"position": [0, 1, 0], "T": {...}} the position was applied above and is passed
            // over here, while T is looked up as a component. An override changes components that
            // exist; it does not add them.
            if (IsObjectKey(typeName)) continue;
            Component* component = target->GetComponent(typeName);
            if (!component || !component->Type()) Error(at + ": no component '" + typeName + "' to override");
            else ReadFields(fields, *component, *component->Type(), at + "/" + typeName);
        }
    }
}

// Without an engine this is empty, and prefab paths are then relative to the working directory.
std::string DefaultRootDirectory()
{
    const Engine* engine = Engine::TryCurrent();
    return engine ? engine->AssetDirectory() : std::string();
}

} // namespace

std::unique_ptr<Scene> SceneReader::ReadFile(const std::string& path, std::string& error)
{
    const std::optional<json> document = platform::ReadJsonFile(path, error);
    if (!document) {
        error = "Scene file " + error;
        return nullptr;
    }
    return Read(*document, path, error);
}

std::unique_ptr<Scene> SceneReader::Read(const json& document, const std::string& origin, std::string& error,
                                         const std::string& rootDirectory)
{
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        error = "Scene " + origin + ": expected {\"name\": ..., \"objects\": [...]}";
        return nullptr;
    }
    // Without a "name" the file's stem is used: "scenes/Edit.json" gives "Edit". The conditional
    // makes a temporary json, which the const reference keeps alive until the function returns.
    const json& name = document.contains("name") ? document["name"] : json(fs::path(origin).stem().string());
    if (!name.is_string()) {
        error = "Scene " + origin + ": \"name\" must be a string";
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name.get<std::string>());
    SharedRead shared;
    // The empty prefab folder is what marks a scene: FindObject then searches all the roots, and
    // LoadSprite goes straight to the engine.
    Reader reader({origin, rootDirectory.empty() ? DefaultRootDirectory() : rootDirectory, {}, 0, 0, &shared});
    for (const auto& node : document["objects"]) {
        if (!reader.CheckDepth(node)) break;
        if (auto object = reader.Build(node, "")) scene->AddRoot(std::move(object));
    }
    // Checked before resolving, so a partly built scene is dropped without running its deferred
    // work.
    if (!shared.limitError.empty()) {
        error = "Scene " + shared.limitError;
        return nullptr;
    }
    // Waits for the last root, so that the first object can refer to it.
    reader.ResolveAll();
    return scene;
}

namespace {

std::unique_ptr<GameObject> BuildPrefabFile(const std::string& path, std::string& error,
                                            const std::string& rootDirectory, bool strict)
{
    const std::optional<json> document = platform::ReadJsonFile(path, error);
    if (!document) return nullptr;
    const std::string folder = fs::path(path).parent_path().string();
    if (!document->is_object()) {
        error = path + ": a prefab must be one JSON object";
        return nullptr;
    }
    SharedRead shared;
    shared.strictNumbers = strict;
    // The file's folder is given as the prefab folder even at depth 0, so references start at its
    // root object and sprites are looked up beside it.
    Reader reader({path, rootDirectory.empty() ? folder : rootDirectory, folder, 0, 0, &shared});
    std::unique_ptr<GameObject> root = reader.CheckDepth(*document) ? reader.Build(*document, "") : nullptr;
    // Tested before the root, since a crossed bound can leave that null too and its message says
    // more. With both set, the bound is the one reported.
    if (!shared.limitError.empty() || !shared.numberError.empty()) {
        error = shared.limitError.empty() ? shared.numberError : shared.limitError;
        return nullptr;
    }
    // Reached when Build has logged the cause, for example a top object that is itself an instance
    // of a prefab that cannot be read.
    if (!root) {
        error = path + ": not a prefab";
        return nullptr;
    }
    reader.ResolveAll();
    return root;
}

} // namespace

std::unique_ptr<GameObject> SceneReader::InstantiateFile(const std::string& path, std::string& error,
                                                         const std::string& rootDirectory)
{
    return BuildPrefabFile(path, error, rootDirectory, false);
}

std::unique_ptr<GameObject> SceneReader::CheckPrefabFile(const std::string& path, std::string& error,
                                                         const std::string& rootDirectory)
{
    return BuildPrefabFile(path, error, rootDirectory, true);
}

} // namespace zorvane::engine
