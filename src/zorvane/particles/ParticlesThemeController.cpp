/*
 * Switches between the in-app particle themes, each addressed by its row in kThemeCatalogue. An
 * opener, called as a method or invoked by name through the registry, ends in Open, which unloads
 * a downloaded theme, activates one theme and its border, has that theme look up its caption label
 * and hands it to ParticleTextController as the caption target. CloseAllThemes goes the same way
 * with no row and clears the target. The scene fills the theme and border slots through the
 * readers set up in Reflect.
 */
#include "zorvane/particles/ParticlesThemeController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/AssetLoader.hpp"
#include "zorvane/particles/ParticleText.hpp"
#include "zorvane/particles/ParticleTextController.hpp"

namespace zorvane {

using PTC = ParticlesThemeController;

namespace {

// An unset reference is skipped without a log line, so a row whose theme or border the scene
// leaves out does not stop the others from switching.
void SetActive(const PTC::ObjectRef& object, bool active)
{
    if (object) object->SetActive(active);
}

// A run on a downloaded theme removes that theme before an in-app one is opened or all are closed.
void UnloadDownloadedTheme()
{
    // Only a run known to be in-app returns early. With no DataController, or with the theme type
    // unset, the unload is still requested.
    const DataController* data = DataController::Instance;
    if (data && data->themeType == "inApp") return;
    engine::Debug::Log("Unload in Particle Theme");
    if (AssetLoader::Instance) AssetLoader::Instance->UnloadDownloadedBundle();
}

} // namespace

ParticlesThemeController* ParticlesThemeController::Instance = nullptr;

// A later instance may have replaced this one in Awake, so the pointer is cleared only while it
// still refers to this object.
ParticlesThemeController::~ParticlesThemeController()
{
    if (Instance == this) Instance = nullptr;
}

// A theme and its border share one index, so both lists take the same test: 3 leaves only the Eid
// theme and border on, and -1 matches no index and turns everything off.
void ParticlesThemeController::ShowOnly(int theme)
{
    for (int i = 0; i < static_cast<int>(themes.size()); ++i) SetActive(themes[static_cast<size_t>(i)], i == theme);
    for (int i = 0; i < static_cast<int>(borders.size()); ++i) SetActive(borders[static_cast<size_t>(i)], i == theme);
}

// The row must lie in 0..16, as the array accesses do not check it; -1 is for ShowOnly alone.
void ParticlesThemeController::Open(int theme)
{
    UnloadDownloadedTheme();
    ShowOnly(theme);
    // Null when the scene left this row unset. The log line below is then written and the caption
    // target is emptied rather than left on the previous theme.
    engine::GameObject* object = themes[static_cast<size_t>(theme)].Get();
    if (ParticleText* text = object ? object->GetComponent<ParticleText>() : nullptr) text->FindTextComponent();
    else
        engine::Debug::Log("ParticlesThemeController: " +
                           std::string(kThemeCatalogue[static_cast<size_t>(theme)].field) + " has no ParticleText");
    if (ParticleTextController::Instance) ParticleTextController::Instance->tempSelectedTheme.Reset(object);
}

// The row numbers in these openers are written by hand and must follow the order of
// kThemeCatalogue. The registered operations of the same names take their row from the catalogue
// itself, so a reordering would shift these methods only.
void ParticlesThemeController::OpenLoveRain()
{
    Open(0);
}
void ParticlesThemeController::OpenLoveCouple()
{
    Open(1);
}
void ParticlesThemeController::OpenFestivalJanmashtami()
{
    Open(2);
}
void ParticlesThemeController::OpenFestivalEid()
{
    Open(3);
}
void ParticlesThemeController::OpenreligiousMahadev()
{
    Open(4);
}
void ParticlesThemeController::OpenreligiousEsu()
{
    Open(5);
}
void ParticlesThemeController::OpenBirthdayStarBaloon()
{
    Open(6);
}
void ParticlesThemeController::OpenBirthdayNeon()
{
    Open(7);
}
void ParticlesThemeController::OpenBirthdayRibbon()
{
    Open(8);
}
void ParticlesThemeController::OpenBirthdayCandy()
{
    Open(9);
}
void ParticlesThemeController::OpenBorderDot()
{
    Open(10);
}
void ParticlesThemeController::OpenBorderHeart()
{
    Open(11);
}
void ParticlesThemeController::OpenPlacesTajmahal()
{
    Open(12);
}
void ParticlesThemeController::OpenPlacesEiffel()
{
    Open(13);
}
void ParticlesThemeController::OpenCelebrationBaby()
{
    Open(14);
}
void ParticlesThemeController::OpenCelebrationBabyBaloon()
{
    Open(15);
}
void ParticlesThemeController::OpenFashionGirl()
{
    Open(16);
}

void ParticlesThemeController::CloseAllThemes()
{
    UnloadDownloadedTheme();
    ShowOnly(-1);
    if (ParticleTextController::Instance) ParticleTextController::Instance->tempSelectedTheme.Reset();
}

// Hides the panel alone; the open theme, its border and the caption target stay as they are.
void ParticlesThemeController::ClosePanel()
{
    SetActive(particlePanel, false);
}

// Has nothing to apply, because an opener takes effect as soon as it is called.
void ParticlesThemeController::DoneClick()
{
    SetActive(particlePanel, false);
}

void ParticlesThemeController::Reflect()
{
    auto type = engine::Registry::Define<PTC>("ParticlesThemeController");
    type.Field("particleText", &PTC::particleText);
    // The reader runs after this loop has ended, so it captures its row by value. Row 0 reads
    // "loveRain" into themes[0], and the next loop reads "loveRainBorder" into borders[0].
    for (size_t i = 0; i < kThemeCatalogue.size(); ++i)
        type.Reads(std::string(kThemeCatalogue[i].field).c_str(),
                   [i](PTC& p, const nlohmann::json& j, engine::SceneContext& ctx) {
                       return engine::FieldCodec<ObjectRef>::Read(j, p.themes[i], ctx);
                   });
    for (size_t i = 0; i < kThemeCatalogue.size(); ++i)
        type.Reads((std::string(kThemeCatalogue[i].field) + "Border").c_str(),
                   [i](PTC& p, const nlohmann::json& j, engine::SceneContext& ctx) {
                       return engine::FieldCodec<ObjectRef>::Read(j, p.borders[i], ctx);
                   });
    // The openers, by the catalogue's names; each opens its own row.
    for (size_t i = 0; i < kThemeCatalogue.size(); ++i)
        type.Op(std::string(kThemeCatalogue[i].opener).c_str(), [i](PTC& p) { p.Open(static_cast<int>(i)); });
    type.Field("particlePanel", &PTC::particlePanel)
        .Op("CloseAllThemes", &PTC::CloseAllThemes)
        .Op("ClosePanel", &PTC::ClosePanel)
        .Op("DoneClick", &PTC::DoneClick);
}

} // namespace zorvane
