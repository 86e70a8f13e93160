#pragma once

// The record lists, search pop-ups and view loaders of the form and list
// engine: their skins and icons, registered by class name, and the theme's
// entries for them. Called from platform::registerAllClasses().
void registerEngineViewClasses();
