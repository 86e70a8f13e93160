#pragma once

// The form builder's classes: form buttons and their skin, notebook page
// panels and the form dialog, registered by class name, and the theme's
// entries for them. Called from platform::registerAllClasses().
void registerEngineFormClasses();
