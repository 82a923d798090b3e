#pragma once
// The layers' headers and the widgets, for the app, the subsystems and the program.
#include "pch_core.h"
#include <QtWidgets/QWidget>
