#pragma once
#include "odoo/Core.h"
#include "Main.h"
