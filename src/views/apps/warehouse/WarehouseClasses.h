#pragma once

// The warehouse picking screens, registered by qualified class name. Called
// from platform::registerAllClasses().
void registerWarehouseClasses();
