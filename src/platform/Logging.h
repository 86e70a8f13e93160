#pragma once

#include <QLoggingCategory>

// One logging category per area of the application. Only warnings and above
// are shown by default; debug and info output is switched on per area with
// QT_LOGGING_RULES, e.g. QT_LOGGING_RULES="odoo.net.debug=true".
//
// Never log a password, a cookie or a request body, in any category.
Q_DECLARE_LOGGING_CATEGORY(lcApp)      // "odoo.app": application object, start-up
Q_DECLARE_LOGGING_CATEGORY(lcNet)      // "odoo.net": JSON-RPC transport and services
Q_DECLARE_LOGGING_CATEGORY(lcStore)    // "odoo.store": key-value store, credential store
Q_DECLARE_LOGGING_CATEGORY(lcUi)       // "odoo.ui": screens, pop-ups, skins
Q_DECLARE_LOGGING_CATEGORY(lcPlatform) // "odoo.platform": device facts, push, share
Q_DECLARE_LOGGING_CATEGORY(lcCharts)   // "odoo.charts": charts and analytics
Q_DECLARE_LOGGING_CATEGORY(lcApps)     // "odoo.apps": task apps
