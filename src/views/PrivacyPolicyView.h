#pragma once

#include "views/HtmlPageView.h"

// The privacy policy page: the build's privacy text (":/html/privacy.html").
// It hides its action bar in its own creation step, after the base's, so on
// iOS it keeps the top padding under the status bar.
class PrivacyPolicyView : public HtmlPageView
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.views::PrivacyPolicyView";
    static constexpr const char* resource = ":/html/privacy.html";

    explicit PrivacyPolicyView(QWidget* parent = nullptr);
    ~PrivacyPolicyView() override;

protected:
    void onCreationComplete() override;
};
