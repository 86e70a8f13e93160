#pragma once
// A core header that reaches the application object.
#include "Main.h"
