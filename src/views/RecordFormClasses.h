#pragma once

// The record form and its toolbar drawer with the drawer's skin, registered
// by qualified class name, and the theme's entry for the drawer. Called from
// platform::registerAllClasses().
void registerRecordFormClasses();
