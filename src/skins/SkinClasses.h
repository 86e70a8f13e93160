#pragma once

// The look and theme's skins and the toolbar buttons: registered by
// qualified class name, and the theme's entries that pair them with their
// controls. Called from platform::registerAllClasses().
void registerSkinClasses();
