#pragma once
#ifdef __cplusplus
#include "qt_gui.h"
#include <gtest/gtest.h>
#endif
