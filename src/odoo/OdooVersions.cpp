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

bool OdooVersions::callsThroughCallKw(Version version)
{
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::wantsPlainContexts(Version version)
{
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::takesContextObjectsOnly(Version version)
{
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::givesActionContextAsText(Version version)
{
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::answersBareResults(Version version)
{
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::sendsSessionIdParam(Version version)
{
    return version != V::V80;
}

bool OdooVersions::hasMenuRoutes(Version version)
{
    return version != V::V80;
}

bool OdooVersions::hasSearchViewRoute(Version version)
{
    return version == V::V61;
}

bool OdooVersions::servesViewTrees(Version version)
{
    return version == V::V61;
}

bool OdooVersions::buttonsCarryModifiers(Version version)
{
    return version == V::V70 || version == V::V80;
}

// ---- Charts and dashboards

// ---- Stock: pickings, moves, inventories

// ---- Purchase, products and customers
