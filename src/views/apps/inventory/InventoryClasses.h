#pragma once

// The physical inventory screens, registered by qualified class name.
// Called from platform::registerAllClasses().
void registerInventoryClasses();
