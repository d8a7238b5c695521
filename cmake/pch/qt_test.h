#pragma once
#ifdef __cplusplus
#include "qt_core.h"
#include <gtest/gtest.h>
#endif
