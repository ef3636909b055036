#pragma once

namespace zorvane {

// The spectrum level and the seven syncers.
void RegisterSyncerTypes();

} // namespace zorvane
