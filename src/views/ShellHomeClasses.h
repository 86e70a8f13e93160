#pragma once

// The home screen family: the home screen, its drawer and header panel, the
// empty-list placeholder and the drawer's skin, registered by qualified class
// name, and the theme's entry for the drawer. Called from
// platform::registerAllClasses().
void registerShellHomeClasses();
