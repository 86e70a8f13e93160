#pragma once

// The form and list engine's screens base, buttons, field widgets, pop-ups
// and their skins: registered by qualified class name, and the theme's
// entries for them. Called from platform::registerAllClasses().
void registerEngineWidgetClasses();
