#include "zorvane/export/SavingController.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane {

SavingController* SavingController::Instance = nullptr;

SavingController::~SavingController()
{
    if (Instance == this) Instance = nullptr;
}

void SavingController::Awake()
{
    Instance = this;
}

void SavingController::StartFadeInFadeOut()
{
}

void SavingController::Reflect()
{
    engine::Registry::Define<SavingController>("SavingController")
        .Field("saveStart", &SavingController::saveStart)
        .Op("StartFadeInFadeOut", &SavingController::StartFadeInFadeOut);
}

} // namespace zorvane
