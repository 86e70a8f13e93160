#pragma once

// A fake ERP server of one version serving the demo data set, with the
// application object, a connection record pointing at the server and a
// signed-in session (user "demo") made the application's current one.
// Like ErpFixture, with the demo company's views, records and handlers.

#include "ErpFixture.h"

namespace testsupport {

class DemoErpFixture : public ErpFixture
{
public:
    explicit DemoErpFixture(const QString& version)
        : ErpFixture(version, SignIn::Yes, DataSet::Demo)
    {
    }
};

} // namespace testsupport
