#pragma once

#include <QString>

// A number with its noun in the runtime language. Arabic takes the noun's form from the
// number: 1 يوم، يومان (the dual without its digit)، 3 to 10 أيام، 11 to 99 يومًا، 100 and more يوم (0 is plural);
// English 1 day, otherwise days. Digits are ASCII in both languages.
enum class CountedNoun { day, hour, minute, week, month };

QString countedWords(qint64 n, CountedNoun noun);
QString countedWords(qint64 n, CountedNoun noun, bool english);
// The same after a preposition ("خلال", "منذ"): the Arabic dual takes its genitive form,
// "خلال يومين", never "خلال يومان"; every other count reads as above.
QString countedWordsAfterPreposition(qint64 n, CountedNoun noun, bool english);

// The forms of any other counted phrase, in the order above (Arabic), then English one and many.
struct CountedForms {
    const char16_t* one;
    const char16_t* two;
    const char16_t* few;   // 3 to 10
    const char16_t* many;  // 11 to 99
    const char16_t* hundred;
    const char* englishOne;
    const char* englishMany;
};
QString countedWords(qint64 n, const CountedForms& forms);
QString countedWords(qint64 n, const CountedForms& forms, bool english);
