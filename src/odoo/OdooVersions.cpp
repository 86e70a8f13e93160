#include "odoo/OdooVersions.h"

using V = OdooVersions::Version;

// ---- Call paths

bool OdooVersions::sendsSessionContext(Version version)
{
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::omitsNullResult(Version version)
{
    return version == V::V80;
}

bool OdooVersions::hasModelOnChange(Version version)
{
    return version == V::V80;
}

// ---- Charts and dashboards

// ---- Stock: pickings, moves, inventories

// ---- Purchase, products and customers
