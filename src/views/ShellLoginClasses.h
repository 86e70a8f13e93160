#pragma once

// The sign-in and settings screens, registered by qualified class name.
// Called from platform::registerAllClasses().
void registerShellLoginClasses();
