/*
 * Defines the exchange logging category, silent below warnings unless logging rules enable more.
 */
#include "exchange/ExchangeLog.h"

Q_LOGGING_CATEGORY(lcExchange, "quorvel.exchange", QtWarningMsg)
