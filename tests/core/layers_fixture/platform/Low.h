#pragma once
// A platform header that reaches up to a screen and to the application.
#include "views/High.h"
#include "Main.h"
