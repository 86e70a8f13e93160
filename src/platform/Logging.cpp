/*
 * Defines the logging categories; each starts at QtWarningMsg, so debug and info messages stay
 * silent until a rule enables them.
 */
#include "platform/Logging.h"

Q_LOGGING_CATEGORY(lcApp, "odoo.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcNet, "odoo.net", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStore, "odoo.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUi, "odoo.ui", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPlatform, "odoo.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCharts, "odoo.charts", QtWarningMsg)
Q_LOGGING_CATEGORY(lcApps, "odoo.apps", QtWarningMsg)
