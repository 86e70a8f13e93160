#pragma once

// The form engine's relation and picture widgets and their pop-ups,
// registered by qualified class name. Called from
// platform::registerAllClasses().
void registerEngineRelationClasses();
