/*
 * Defines the advice category with warnings as its default threshold, so info entries appear only
 * once a logging rule enables them.
 */
#include "advice/AdviceLog.h"

Q_LOGGING_CATEGORY(lcAdvice, "quorvel.advice", QtWarningMsg)
