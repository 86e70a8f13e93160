/*
 * Enters one pop-up, MobileM2OInputCallout, in the shared class registry, keyed by the name the
 * class declares.
 */
#include "components/EngineRelationClasses.h"

#include "components/callouts/MobileM2OInputCallout.h"
#include "platform/ClassRegistry.h"

using platform::factoryOf;

void registerEngineRelationClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {MobileM2OInputCallout::className, factoryOf<MobileM2OInputCallout>()},
    });
}
