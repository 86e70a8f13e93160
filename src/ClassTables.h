#pragma once

namespace platform {

// Fills the class registry and the theme from every subsystem's table.
// Called once by the application at start; later calls do nothing.
void registerAllClasses();

} // namespace platform
