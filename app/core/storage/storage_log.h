#pragma once

#include <QLoggingCategory>

// Protected store messages. Never log a stored value (tokens, user data) here.
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
