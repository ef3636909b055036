/*
 * Registers the three export behaviours by calling each one's Reflect; a further type needs its
 * own call here.
 */
#include "zorvane/export/ExportTypes.hpp"

#include "engine/core/Registry.hpp"
#include "zorvane/export/EndSplash.hpp"
#include "zorvane/export/RecordingController.hpp"
#include "zorvane/export/SavingController.hpp"

namespace zorvane {

void RegisterExportTypes()
{
    SavingController::Reflect();
    RecordingController::Reflect();
    EndSplash::Reflect();
}

} // namespace zorvane
