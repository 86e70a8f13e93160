/*
 * Defines the log category that the header declares, under its filter name.
 */
#include "platform/UiLogging.h"

Q_LOGGING_CATEGORY(lcPlatformUi, "odoo.platform.ui")
