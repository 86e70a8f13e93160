#include "odoo/services/session/OdooSession.h"
