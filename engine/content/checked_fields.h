#pragma once
// Moved to engine/core/field_checks.h (components check their fields without the content library).
#include "engine/core/field_checks.h"
