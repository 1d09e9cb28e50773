#pragma once

#include <QString>
#include <QStringList>

// Unicode isolates for pieces of one direction placed inside text of the other: ids, phone
// numbers, amounts and times read left to right inside Arabic, and a user-given name keeps
// its own direction inside an English sentence. Without them the bidi algorithm moves
// neutral characters ("#", "+", ":", "'s") to the wrong side ("A-2031#", "20+", "48:20").
namespace bidi {

// Always left to right (LRI ... PDI): ids, phone numbers, amounts, times, codes.
QString ltr(const QString& text);
// Pieces drawn left to right in the given order, whatever their scripts, joined by a space:
// ("+", "جنيه", "1,500.00"). One isolate around an Arabic word and a number would not do:
// inside it the number still joins the word's run and is drawn on its far side.
QString ltrPieces(const QStringList& pieces);
// Always right to left (RLI ... PDI).
QString rtl(const QString& text);
// Its own direction, from its first strong letter (FSI ... PDI): names and other text a
// user typed, whose language is not known.
QString isolate(const QString& text);
// User-given text shown on its own (a name in a title): it keeps its own direction but
// sits on the interface's reading side, as Qt's labels align plain text by the text's own
// first letter (an English name went left on an Arabic page).
QString onReadingSide(const QString& text, Qt::LayoutDirection interface);

// Two figures around a word ("0 من 35", "5 of 7"), read in the direction of the line's language:
// in Arabic the first figure stands at the right, where the reading starts, whatever the
// direction of the label or paragraph around it; each figure is its own left-to-right run
// ("1,500.00", "-3" stay whole). Two figures around a sign ("62 / 100") are one unit that reads
// from the left in either language, as a date does. A left-to-right line gets them as they are.
QString figuresAround(const QString& first, const QString& between, const QString& second, Qt::LayoutDirection reading);

// The text without isolates and direction marks, for copying and comparing.
QString plain(QString text);
// The direction a paragraph of `text` takes by its first strong letter; `fallback` when it
// has none (digits and symbols only).
Qt::LayoutDirection directionOf(const QString& text, Qt::LayoutDirection fallback);

}  // namespace bidi
