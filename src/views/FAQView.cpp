/*
 * Shows a bundled HTML page through HtmlPageView, without an action bar.
 */
#include "views/FAQView.h"

FAQView::FAQView(QWidget* parent)
    : HtmlPageView(QString::fromLatin1(resource), parent)
{
    setActionBarVisible(false);
}

FAQView::~FAQView() = default;
