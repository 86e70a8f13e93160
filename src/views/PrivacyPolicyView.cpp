/*
 * Gives the base class the bundled privacy page and hides the action bar once creation is
 * complete.
 */
#include "views/PrivacyPolicyView.h"

PrivacyPolicyView::PrivacyPolicyView(QWidget* parent)
    : HtmlPageView(QString::fromLatin1(resource), parent)
{
}

PrivacyPolicyView::~PrivacyPolicyView() = default;

void PrivacyPolicyView::onCreationComplete()
{
    HtmlPageView::onCreationComplete();
    setActionBarVisible(false);
}
