#pragma once

#include "odoo/services/OdooService.h"

// The base of the session services; adds nothing to the transport.
class OdooSession : public OdooService
{
    Q_OBJECT

public:
    using OdooService::OdooService;
};
