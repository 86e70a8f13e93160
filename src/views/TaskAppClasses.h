#pragma once

// The task apps: the launcher, the partner map and customer profile, the
// keypad and the scan button, registered by qualified class name. Called
// from platform::registerAllClasses().
void registerTaskAppClasses();
