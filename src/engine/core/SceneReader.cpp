#include "engine/core/SceneReader.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"

#include <filesystem>
#include <fstream>

namespace zorvane::engine {
namespace {

using nlohmann::json;

class Reader final : public SceneContext {
public:
    explicit Reader(std::string origin) : m_origin(std::move(origin)) {}

    GameObject* FindObject(std::string_view path) override
    {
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
    void Error(const std::string& message) override { Debug::Log("Scene " + m_origin + ": " + message); }
    SpritePtr LoadSprite(std::string_view name) override
    {
        const Engine* engine = Engine::TryCurrent();
        SpritePtr sprite = engine ? engine->LoadSprite(name) : nullptr;
        if (!sprite) Error("no sprite '" + std::string(name) + "'");
        return sprite;
    }

    void ResolveAll()
    {
        // Resolvers may defer more (none do today); run until the list is empty.
        for (size_t i = 0; i < m_deferred.size(); ++i) m_deferred[i]();
        m_deferred.clear();
    }

    std::unique_ptr<GameObject> Build(const json& node, const std::string& where);

    std::vector<GameObject*> roots;

private:
    void ReadTransform(const json& node, GameObject& object, const std::string& where);
    void ReadComponent(const json& node, GameObject& object, const std::string& where);

    std::string m_origin;
    std::vector<std::function<void()>> m_deferred;
};

void Reader::ReadTransform(const json& node, GameObject& object, const std::string& where)
{
    Vec3 v;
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

void Reader::ReadComponent(const json& node, GameObject& object, const std::string& where)
{
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
        Error(where + ": a component needs a \"type\"");
        return;
    }
    const std::string typeName = node["type"].get<std::string>();
    const TypeInfo* type = Registry::Find(typeName);
    if (!type || !type->create) {
        Error(where + ": unknown component type '" + typeName + "'");
        return;
    }
    std::unique_ptr<Component> created = type->create();
    created->Bind(object, type);
    Component& component = object.Attach(std::move(created));
    if (node.contains("fields")) {
        const json& fields = node["fields"];
        if (!fields.is_object()) Error(where + "/" + typeName + ": \"fields\" must be an object");
        else
            for (const auto& [key, value] : fields.items()) {
                const FieldInfo* field = type->FindField(key);
                if (!field) Error(where + "/" + typeName + ": unknown field '" + key + "'");
                else if (!field->read(component, value, *this))
                    Error(where + "/" + typeName + ": field '" + key + "' has a value of the wrong type");
            }
    }
    if (node.contains("enabled") && node["enabled"].is_boolean()) component.SetEnabled(node["enabled"].get<bool>());
}

std::unique_ptr<GameObject> Reader::Build(const json& node, const std::string& parentPath)
{
    if (!node.is_object()) {
        Error(parentPath + ": an object must be a JSON object");
        return nullptr;
    }
    auto object = std::make_unique<GameObject>(node.value("name", std::string("GameObject")));
    const std::string where = parentPath.empty() ? object->name : parentPath + "/" + object->name;
    if (node.contains("active") && node["active"].is_boolean()) object->SetActive(node["active"].get<bool>());
    ReadTransform(node, *object, where);
    if (parentPath.empty()) roots.push_back(object.get());
    if (node.contains("components")) {
        if (!node["components"].is_array()) Error(where + ": \"components\" must be an array");
        else
            for (const auto& c : node["components"]) ReadComponent(c, *object, where);
    }
    if (node.contains("children")) {
        if (!node["children"].is_array()) Error(where + ": \"children\" must be an array");
        else
            for (const auto& c : node["children"])
                if (auto child = Build(c, where)) object->AddChild(std::move(child));
    }
    return object;
}

} // namespace

std::unique_ptr<Scene> SceneReader::ReadFile(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "Scene file " + path + ": cannot be opened";
        return nullptr;
    }
    json document = json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        error = "Scene file " + path + ": not valid JSON";
        return nullptr;
    }
    auto scene = Read(document, path, error);
    return scene;
}

std::unique_ptr<Scene> SceneReader::Read(const json& document, const std::string& origin, std::string& error)
{
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        error = "Scene " + origin + ": expected {\"name\": ..., \"objects\": [...]}";
        return nullptr;
    }
    std::string name = document.value("name", std::filesystem::path(origin).stem().string());
    auto scene = std::make_unique<Scene>(std::move(name));
    Reader reader(origin);
    for (const auto& node : document["objects"])
        if (auto object = reader.Build(node, "")) scene->AddRoot(std::move(object));
    reader.ResolveAll();
    return scene;
}

std::unique_ptr<GameObject> SceneReader::Instantiate(const json& object, const std::string& origin)
{
    Reader reader(origin);
    auto root = reader.Build(object, "");
    reader.ResolveAll();
    return root;
}

} // namespace zorvane::engine
