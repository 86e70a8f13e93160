#pragma once

#include "platform/View.h"

namespace platform {

// The first screen of the application until the application object shows
// its own; registered as "co.velmarik.views::PlaceholderView".
class PlaceholderView : public View
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.views::PlaceholderView";

    explicit PlaceholderView(QWidget* parent = nullptr);
};

} // namespace platform
