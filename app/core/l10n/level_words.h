#pragma once

#include <QString>

// A level or tier the server names by a code ("GOLD", "STANDARD"), in words of the runtime
// language. The codes are matched exactly; any other text is given back as it came.
QString levelWords(const QString& code);
