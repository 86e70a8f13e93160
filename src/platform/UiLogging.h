#pragma once

#include <QLoggingCategory>

// Log category of the UI half of the platform layer (navigator, pop-ups,
// skins, class registry).
Q_DECLARE_LOGGING_CATEGORY(lcPlatformUi)
