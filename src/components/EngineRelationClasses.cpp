/*
 * Registers the relation and image inputs, and the relation input's pop-up, as pairs of name and
 * factory. Unlike classes that bring a skin along, these add nothing to the theme.
 */
#include "components/EngineRelationClasses.h"

#include "components/MobileImageInput.h"
#include "components/MobileM2OInput.h"
#include "components/MobileSimpleM2OInput.h"
#include "components/callouts/MobileM2OInputCallout.h"
#include "platform/ClassRegistry.h"

using platform::factoryOf;

void registerEngineRelationClasses()
{
    // Each key is the class's own constant, so renaming a class's className changes its key here
    // without an edit.
    platform::ClassRegistry::instance().registerTable({
        {MobileM2OInput::className, factoryOf<MobileM2OInput>()},
        {MobileSimpleM2OInput::className, factoryOf<MobileSimpleM2OInput>()},
        {MobileImageInput::className, factoryOf<MobileImageInput>()},
        {MobileM2OInputCallout::className, factoryOf<MobileM2OInputCallout>()},
    });
}
