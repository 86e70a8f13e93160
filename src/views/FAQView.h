#pragma once

#include "views/HtmlPageView.h"

// The FAQ page: the build's FAQ text (":/html/faq.html"). Its action bar is
// hidden from the moment it is made.
class FAQView : public HtmlPageView
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.views::FAQView";
    static constexpr const char* resource = ":/html/faq.html";

    explicit FAQView(QWidget* parent = nullptr);
    ~FAQView() override;
};
