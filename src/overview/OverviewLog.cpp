/*
 * Defines the overview's logging category; info messages stay off by default.
 */
#include "overview/OverviewLog.h"

Q_LOGGING_CATEGORY(lcOverview, "quorvel.overview", QtWarningMsg)
