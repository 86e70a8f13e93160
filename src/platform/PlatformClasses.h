#pragma once

namespace platform {

// The platform's own table: its default skins, the placeholder first screen.
void registerPlatformClasses();

} // namespace platform
