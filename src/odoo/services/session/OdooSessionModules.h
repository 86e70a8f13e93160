#pragma once

#include "odoo/services/session/OdooSession.h"

// The server's installed modules ("/web/session/modules"); the outcome is
// read through oeResult / oeError alone.
class OdooSessionModules : public OdooSession
{
    Q_OBJECT

public:
    using OdooSession::OdooSession;

    Q_INVOKABLE void getModules();
};
