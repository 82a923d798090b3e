#pragma once
// The program's headers and the test frameworks, for the test programs.
#include "pch.h"
#include <QtTest/QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
