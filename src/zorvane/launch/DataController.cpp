/*
 * Carries a composition's launch data from the host into the scene and sends requests back. Awake
 * copies the intent extras into the public record; Start then passes the song to the
 * AudioController and has SetSplashData fill the profile badge. The badge shows the name's initial
 * first, and the SetSingleImage routine swaps in the picture once it has loaded. Calls to the
 * host's bridge class go through HostHandOff, which does nothing where that class is absent.
 */
#include "zorvane/launch/DataController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/GalleryImage.hpp"
#include "platform/host/HostBridge.hpp"
#include "platform/text/Graphemes.hpp"
#include "zorvane/export/EndSplash.hpp"
#include "zorvane/media/AudioController.hpp"
#include "zorvane/media/FadeImage.hpp"
#include "zorvane/media/ImageController.hpp"

namespace zorvane {

using engine::Debug;

DataController* DataController::Instance = nullptr;

namespace {

constexpr const char* kHostClass = "zorvane.AndroidBridge";

// Treats an absent text and an empty one alike, for logs and for the checks on the profile badge.
std::string Shown(const std::optional<std::string>& text)
{
    return text.value_or("");
}

// Until a picture shows, the badge is the name's initial on the theme's deep colour, never an
// empty frame.
void ShowInitial(engine::GameObject* mask, engine::Image* picture, const std::string& name,
                 const std::optional<std::string>& themeName)
{
    if (!mask) return;
    // These colours stand in when no theme name was given. Just `bottom` is used here, to tint the
    // disc behind the letter.
    SplashColours colours{engine::Color::FromBytes(0x5B, 0x2A, 0x86, 0xFF),
                          engine::Color::FromBytes(0x3A, 0x0D, 0x24, 0xFF)};
    if (themeName) (void)ThemeSplashColours(*themeName, colours);
    if (auto* disc = mask->GetComponent<engine::Image>()) disc->color = colours.bottom;
    // Hidden until SetSingleImage has a texture for it, so a slow or failed load leaves the
    // initial in view.
    if (picture) picture->SetEnabled(false);
    // SetSingleImage finds the letter by this same child name to clear it, so a rename has to
    // reach both places and the scene.
    engine::GameObject* initial = mask->Find("Initial");
    if (auto* letter = initial ? initial->GetComponent<engine::RichText>() : nullptr)
        letter->text = platform::FirstGraphemeUpper(name);
}

} // namespace

void HostHandOff(const char* method, const std::string& text)
{
    platform::HostBridge* host = engine::Engine::Current().Host();
    // A run without a host, or with one that lacks the bridge class, drops the call silently;
    // callers get no sign of it.
    if (!host || !host->HasClass(kHostClass)) return;
    Debug::Log("RingdroidSelectActivity class not null");
    host->CallStatic(kHostClass, method, text);
}

DataController::~DataController()
{
    if (Instance == this) Instance = nullptr;
}

void DataController::Awake()
{
    // The first living controller keeps the role, unlike RecordingController, where the latest
    // takes it. A second one still reads the launch parameters, but into its own record.
    if (!Instance || !Instance->IsAlive()) Instance = this;
    ReadLaunchParameters();
}

void DataController::ReadLaunchParameters()
{
    const platform::HostBridge* host = engine::Engine::Current().Host();
    const platform::ExtrasBundle* extras = host ? host->IntentExtras() : nullptr;
    if (!extras) {
        // Without extras there is nothing to read; the record keeps the scene's values.
        Debug::Log("DataController: the launch intent carries no extras");
        return;
    }
    // From here the record takes what the extras give, so a text key that is missing replaces the
    // scene's value with no value.
    imagePath = extras->getString("downloadedImage");
    audioPath = extras->getString("audioPath");
    themeType = extras->getString("themeType");
    profileName = extras->getString("profileName");
    profileImage = extras->getString("profileImage");
    // An absent theme type compares unequal to the text, so it takes the bundle branch, and
    // `themeName` keeps the scene's value.
    if (themeType == "inApp") {
        themeName = extras->getString("transitionThemeName");
    } else {
        bundle_url = extras->getString("bundleUrl");
        prefab_name = extras->getString("prefabName");
        bundle_ver = extras->getInt("bundleVer");
        Debug::Log("BUNDLE " + Shown(bundle_url) + "\n" + Shown(prefab_name) + "  " + std::to_string(bundle_ver));
    }
    height = extras->getInt("height");
    width = extras->getInt("width");
    // A missing key and an unreadable one both leave `photoCuts` at its default; just the second
    // is logged. LaunchFile::Parse refuses a file whose photoCuts fails this same parser.
    if (const std::optional<std::string> cuts = extras->getString("photoCuts")) {
        if (const std::optional<PhotoCuts> parsed = ParsePhotoCuts(*cuts)) photoCuts = *parsed;
        else
            Debug::Log("DataController: photoCuts \"" + *cuts +
                       "\" is not fixed, beats or beats:N; the fixed rhythm plays");
    }
    Debug::Log("profile " + Shown(profileName) + " " + Shown(profileImage));
    Debug::Log("image " + Shown(imagePath) + " audio " + Shown(audioPath));
}

void DataController::Start()
{
    Debug::Log("start audio " + Shown(audioPath));
    if (AudioController::Instance && AudioController::Instance->IsAlive()) {
        Debug::Log("audio controller found");
        // An absent song path arrives as an empty text.
        AudioController::Instance->GetAudioClipNew(Shown(audioPath));
    } else {
        Debug::Log("ttttNewstart dATA audio null ");
    }
    SetSplashData();
}

// Can be called again after the record changes, as each branch sets the visibility of border, mask
// and name itself. Neither name nor picture hides all three; a picture alone shows the badge
// without the name.
void DataController::SetSplashData()
{
    // An absent name counts as the empty one the host sends when there is no profile; a picture
    // given without a name still shows, alone.
    const std::string name = Shown(profileName);
    if (name.empty() && Shown(profileImage).empty()) {
        if (border) border->SetActive(false);
        if (maskImage) maskImage->SetActive(false);
        if (proText) proText->SetEnabled(false);
        return;
    }
    if (border) border->SetActive(true);
    if (maskImage) maskImage->SetActive(true);
    if (proText) proText->SetEnabled(!name.empty());
    // Must run before SetSingleImage starts: it hides the picture and writes the letter, which
    // would undo a picture already shown. A profile called "studio" gets the letter "S".
    ShowInitial(maskImage.Get(), proImage.Get(), name, themeName);
    if (!Shown(profileImage).empty()) StartRoutine(SetSingleImage(), "SetSingleImage");
    if (proText) proText->text = name;
    Debug::Log("profile name " + name);
    Debug::Log("image " + Shown(imagePath) + " audio " + Shown(audioPath));
}

// Loads the picture named in the record at the time it runs. On failure with a name, the initial
// from ShowInitial simply stays; without a name that letter is blank, so the whole badge is
// hidden.
engine::Routine DataController::SetSingleImage()
{
    const std::string path = Shown(profileImage);
    std::string error;
    auto texture = engine::LoadGalleryTexture(path, kPhotoSide, error);
    if (!texture) {
        LogTextureFailure(path, error);
        // Without a name there is nothing left to show.
        if (Shown(profileName).empty()) {
            if (border) border->SetActive(false);
            if (maskImage) maskImage->SetActive(false);
        }
        co_return;
    }
    if (proImage) {
        proImage->sprite = engine::Sprite::WholeTexture(texture, {0.5f, 0.5f}, 100.0f);
        proImage->SetEnabled(true);
    }
    // The letter is emptied once the picture is on, so it can't show through or around it.
    if (engine::GameObject* initial = maskImage ? maskImage->Find("Initial") : nullptr)
        if (auto* letter = initial->GetComponent<engine::RichText>()) letter->text.clear();
    co_await engine::NextFrame{};
}

// Reloads just the picture; whether border and mask are visible stays as SetSplashData left it.
void DataController::SetProfileImage()
{
    StartRoutine(SetSingleImage(), "SetSingleImage");
}

void DataController::OpenMusicActivity()
{
    // The host gets the video's length in seconds as text, "20" for three photos. GetVideoSeconds
    // must have run for the current photos, or the earlier value is sent.
    HostHandOff("selectAudio", std::to_string(videoSeconds));
    CloseMusicPanel();
}

void DataController::CloseMusicPanel()
{
    if (musicPanel) musicPanel->SetActive(false);
}

void DataController::OpenCloseMusicPanel()
{
    if (musicPanel) musicPanel->SetActive(!musicPanel->ActiveSelf());
}

void DataController::OpenShareActivity(const std::string& path)
{
    HostHandOff("openShareActivity", path);
}

void DataController::OpenImageActivity()
{
    const ImageController* images = ImageController::Instance;
    // The slideshow is switched off before the host's image screen is requested.
    if (images && images->imageStatus)
        if (auto* slideshow = images->imageStatus->GetComponent<FadeImage>()) slideshow->SetEnabled(false);
    HostHandOff("openImageActivity", "theme");
}

// Two to five photos get 8 seconds plus 4 for each photo: 3 photos give 8 + 12 = 20. Any other
// count, zero included, falls back to 25 and is logged.
void DataController::GetVideoSeconds()
{
    imageSize = static_cast<int32_t>(imagesArray.size());
    switch (imageSize) {
    case 2: videoSeconds = 16; break;
    case 3: videoSeconds = 20; break;
    case 4: videoSeconds = 24; break;
    case 5: videoSeconds = 28; break;
    default: videoSeconds = 25; Debug::Log("Image Size not Decided.");
    }
}

void DataController::changeMatchtoHeight()
{
    engine::CanvasScaler* scaler = themeUiCanvas ? themeUiCanvas->GetComponent<engine::CanvasScaler>() : nullptr;
    // Without a canvas or a scaler on it, the layout stays as it is.
    if (!scaler) return;
    scaler->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 1.0f;
}

// The path is taken by value because the routine outlives the call: a reference could dangle
// during the three-second wait.
engine::Routine DataController::StartShareScreenAfterTime(std::string path)
{
    co_await engine::WaitSeconds{3.0f};
    OpenShareActivity(path);
}

engine::Routine DataController::ApplicationQuite()
{
    co_await engine::WaitSeconds{2.0f};
    // The host is fetched after the wait, so no pointer to it is held across the suspension.
    if (platform::HostBridge* host = engine::Engine::Current().Host()) host->Quit();
}

void DataController::Reflect()
{
    // `photoCuts` is not registered here, so it comes from the launch extras or keeps its default.
    engine::Registry::Define<DataController>("DataController")
        .Field("imagesArray", &DataController::imagesArray)
        .Field("imagePath", &DataController::imagePath)
        .Field("themeName", &DataController::themeName)
        .Field("themeType", &DataController::themeType)
        .Field("profileName", &DataController::profileName)
        .Field("profileImage", &DataController::profileImage)
        .Field("bundle_url", &DataController::bundle_url)
        .Field("prefab_name", &DataController::prefab_name)
        .Field("bundle_ver", &DataController::bundle_ver)
        .Field("audioPath", &DataController::audioPath)
        .Field("imageSize", &DataController::imageSize)
        .Field("videoSeconds", &DataController::videoSeconds)
        .Field("height", &DataController::height)
        .Field("width", &DataController::width)
        .Field("themeUiCanvas", &DataController::themeUiCanvas)
        .Field("bottomUiCanvas", &DataController::bottomUiCanvas)
        .Field("musicPanel", &DataController::musicPanel)
        .Field("proImage", &DataController::proImage)
        .Field("proText", &DataController::proText)
        .Field("border", &DataController::border)
        .Field("maskImage", &DataController::maskImage)
        .Op("OpenMusicActivity", &DataController::OpenMusicActivity)
        .Op("CloseMusicPanel", &DataController::CloseMusicPanel)
        .Op("OpenCloseMusicPanel", &DataController::OpenCloseMusicPanel)
        .Op("OpenShareActivity", &DataController::OpenShareActivity)
        .Op("OpenImageActivity", &DataController::OpenImageActivity)
        .Op("GetVideoSeconds", &DataController::GetVideoSeconds)
        .Op("changeMatchtoHeight", &DataController::changeMatchtoHeight)
        .Op("SetSplashData", &DataController::SetSplashData)
        .Op("SetProfileImage", &DataController::SetProfileImage);
}

} // namespace zorvane
