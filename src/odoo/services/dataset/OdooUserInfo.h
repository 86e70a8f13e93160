#pragma once

#include "odoo/services/dataset/OdooDatasetGet.h"

// The signed-in user's own res.users record.
class OdooUserInfo : public OdooDatasetGet
{
    Q_OBJECT

public:
    using OdooDatasetGet::OdooDatasetGet;

    // Reads every field of res.users for the uid of the session.
    Q_INVOKABLE void getUserInfo();
};
