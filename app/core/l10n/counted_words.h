#pragma once

#include <QString>

// A number with its noun in the runtime language. Arabic takes the noun's form from the
// number: 1 يوم، يومان (the dual without its digit)، 3 to 10 أيام، 11 to 99 يومًا، 100 and more يوم (0 is plural);
// English 1 day, otherwise days. Digits are ASCII in both languages.
enum class CountedNoun { day, hour, minute, week, month };

QString countedWords(qint64 n, CountedNoun noun);
QString countedWords(qint64 n, CountedNoun noun, bool english);
