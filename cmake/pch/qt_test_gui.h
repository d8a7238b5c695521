#pragma once
#ifdef __cplusplus
#include "qt_gui.h"
#include <gtest/gtest.h>
#include <QtTest/QTest>
#endif
