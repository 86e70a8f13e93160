#pragma once

// Every icon and logo class, registered by its qualified class name
// ("co.velmarik.icons.dark.clear5", "assets.odoo_logo_rgb"). Called from
// platform::registerAllClasses().
void registerIconClasses();
