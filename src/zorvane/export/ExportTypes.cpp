#include "zorvane/export/ExportTypes.hpp"

#include "engine/core/Registry.hpp"
#include "zorvane/export/SavingController.hpp"

namespace zorvane {

void RegisterExportTypes()
{
    SavingController::Reflect();
}

} // namespace zorvane
