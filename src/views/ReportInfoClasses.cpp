#include "views/ReportInfoClasses.h"

#include "icons/light/printer88.h"
#include "platform/ClassRegistry.h"
#include "views/PrintView.h"

using platform::factoryOf;

void registerReportInfoClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {PrintView::className, factoryOf<PrintView>()},
        {icons::light::printer88::className, factoryOf<icons::light::printer88>()},
    });
}
