/*
 * Runs the table function of each subsystem, the platform's first, behind a flag that lets the
 * list run once per process. A class whose table is not called here stays out of the registry, so
 * a lookup by its name would find nothing.
 */
#include "ClassTables.h"

#include "components/EngineFormClasses.h"
#include "components/EngineViewClasses.h"
#include "components/EngineRelationClasses.h"
#include "components/EngineWidgetClasses.h"
#include "views/ShellLoginClasses.h"
#include "views/ShellHomeClasses.h"
#include "views/RecordFormClasses.h"
#include "views/ReportInfoClasses.h"
#include "icons/IconClasses.h"
#include "views/ChartClasses.h"
#include "views/TaskAppClasses.h"
#include "views/DashboardChartClasses.h"
#include "views/PurchaseAppClasses.h"
#include "views/charts/BalanceChartClasses.h"
#include "skins/SkinClasses.h"
#include "views/apps/inventory/InventoryClasses.h"
#include "views/apps/warehouse/WarehouseClasses.h"
#include "platform/PlatformClasses.h"

namespace platform {

void registerAllClasses()
{
    static bool done = false;
    if (done)
        return;
    // Set before the tables run, so a table function that led back here would return at once
    // instead of starting the list again.
    done = true;

    // One call per subsystem table; append new table functions here.
    registerPlatformClasses();
    registerEngineWidgetClasses();
    registerEngineViewClasses();
    registerShellLoginClasses();
    registerShellHomeClasses();
    registerReportInfoClasses();
    registerEngineFormClasses();
    registerEngineRelationClasses();
    registerIconClasses();
    registerChartClasses();
    registerRecordFormClasses();
    registerTaskAppClasses();
    registerDashboardChartClasses();
    registerPurchaseAppClasses();
    registerBalanceChartClasses();
    registerSkinClasses();
    registerInventoryClasses();
    registerWarehouseClasses();
}

} // namespace platform
