#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A telephone handset, 24 by 24 (dark variant).
class telephone105 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.telephone105";
    static constexpr const char* resource = ":/icons/dark/telephone105.svg";

    explicit telephone105(QWidget* parent = nullptr);
};

} // namespace icons::dark
