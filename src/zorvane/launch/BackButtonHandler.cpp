/*
 * Polls the back key each frame and answers after a short delay: with the edit screen in front it
 * opens the exit dialog, otherwise it asks EditTextController to go back to editing. The dialog's
 * operations are separate from the key path, and leaving for the host's main activity happens only
 * through BackButtonPressed or OpenMainActivity.
 */
#include "zorvane/launch/BackButtonHandler.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Registry.hpp"
#include "platform/host/HostBridge.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/themes/EditTextController.hpp"
#include "zorvane/themes/IntroController.hpp"

namespace zorvane {
namespace {

// Shared by both routines, so either answer comes equally late.
constexpr float kBackDelaySeconds = 0.35f;

// The back key counts on the phone and in the editor on Windows; the desktop host says it is
// the phone, since it stands in for one.
bool BackKeyCounts()
{
    const platform::HostBridge* host = engine::Engine::Current().Host();
    // Without a host the platform is unknown, and the key is ignored.
    if (!host) return false;
    const platform::HostPlatform platform = host->Platform();
    return platform == platform::HostPlatform::Android || platform == platform::HostPlatform::WindowsEditor;
}

} // namespace

void BackButtonHandler::LateUpdate()
{
    // Held, not pressed: every frame the key is down starts one more routine.
    if (!BackKeyCounts() || !engine::Input::GetKey(engine::Key::Escape)) return;
    // The screen is judged when the key is seen, not after the delay, so a change within the 0.35
    // seconds does not switch the answer. With no intro controller the return routine is chosen.
    const IntroController* intro = IntroController::Instance;
    if (intro && intro->EditScreenInFront()) StartRoutine(OpenDialogAfterDelay(), "dialog");
    else StartRoutine(ReturnToEditAfterDelay(), "return");
}

engine::Routine BackButtonHandler::OpenDialogAfterDelay()
{
    co_await engine::WaitSeconds{kBackDelaySeconds};
    DialogOpen();
}

engine::Routine BackButtonHandler::ReturnToEditAfterDelay()
{
    co_await engine::WaitSeconds{kBackDelaySeconds};
    if (EditTextController::Instance) EditTextController::Instance->GoToEditWithoutChoosing();
    else engine::Debug::Log("BackButtonHandler: no intro scene to leave");
}

void BackButtonHandler::DialogOpen()
{
    if (exitDialogpanel) exitDialogpanel->SetActive(true);
    else engine::Debug::Log("BackButtonHandler: no exitDialogpanel");
}

void BackButtonHandler::DialogClose()
{
    if (exitDialogpanel) exitDialogpanel->SetActive(false);
    else engine::Debug::Log("BackButtonHandler: no exitDialogpanel");
}

void BackButtonHandler::BackButtonPressed()
{
    OpenMainActivity();
}

// HostHandOff drops the request quietly if there is no host or the host lacks the bridge class.
void BackButtonHandler::OpenMainActivity()
{
    HostHandOff("openMainActivity", "BackButton");
}

void BackButtonHandler::Reflect()
{
    engine::Registry::Define<BackButtonHandler>("BackButtonHandler")
        .Field("exitDialogpanel", &BackButtonHandler::exitDialogpanel)
        .Op("DialogOpen", &BackButtonHandler::DialogOpen)
        .Op("DialogClose", &BackButtonHandler::DialogClose)
        .Op("BackButtonPressed", &BackButtonHandler::BackButtonPressed)
        .Op("OpenMainActivity", &BackButtonHandler::OpenMainActivity);
}

} // namespace zorvane
