// The demo data set with its handlers. Kept apart so that only the users of
// loadDemo() need DemoHandlers.cpp.
#include "DemoHandlers.h"
#include "FakeOdooServer.h"

#ifndef ODOO_DEMO_DATA_DIR
#error "ODOO_DEMO_DATA_DIR must name the demo data set folder"
#endif

bool FakeOdooServer::loadDemo(QString* error)
{
    if (!loadDataSet(QStringLiteral(ODOO_DEMO_DATA_DIR), error))
        return false;
    installDemoHandlers(*this);
    return true;
}
