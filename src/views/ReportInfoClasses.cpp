/*
 * Puts four screens and the printer icon into the class registry as one table of names and
 * factories, so the icon is created by name in the same way as a screen.
 */
#include "views/ReportInfoClasses.h"

#include "icons/light/printer88.h"
#include "platform/ClassRegistry.h"
#include "views/AboutView.h"
#include "views/FAQView.h"
#include "views/PrintView.h"
#include "views/PrivacyPolicyView.h"

using platform::factoryOf;

void registerReportInfoClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {PrintView::className, factoryOf<PrintView>()},
        {AboutView::className, factoryOf<AboutView>()},
        {FAQView::className, factoryOf<FAQView>()},
        {PrivacyPolicyView::className, factoryOf<PrivacyPolicyView>()},
        {icons::light::printer88::className, factoryOf<icons::light::printer88>()},
    });
}
