#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

// What a person would see wrong on a rendered page, read from the texts each widget paints
// and from the picture itself. Each finding is one line "check<TAB>widget" where the widget
// is its class and its text with digits folded to "#", so a finding reads the same every run.
//   cut       text needing more room than its widget (or its list row) gives it
//   outside   a widget reaching outside its window, or content wider than its scroll area
//   overlap   two widgets' visible texts drawn over each other
//   code      an ALL_CAPS_CODE, a snake_case word, an ISO timestamp, HTML markup or a file path
//   language  Arabic letters in an English page, Latin words in an Arabic page
//   digits    Arabic-Indic digits in an English page (Arabic wording may write its own numbers so)
//   bidi      money drawn wrong in an Arabic page: a signed figure outside an isolate, an Arabic word
//             in one left-to-right isolate with a number, a label forced left to right that puts
//             its figure before its Arabic currency word, an amount bare inside an Arabic sentence
//   contrast  text under 4.5:1 against the colour behind it, an icon of the icon font under 3:1
//   sideways  a scroll area showing its sideways bar: its content is wider than the window or sheet
//   heading   a title whose column holds nothing shown after it
//   empty     a card that shows nothing, a titled panel with an empty body, a list with no rows
//             and no words saying so
//   token     a label that is only a raw key ("mkW3x8") or a capital code ("CAI-NASR")
// The tool itself adds "duplicate" (a second scene under one name), "unsteady" (a picture
// unlike the last render of its scene) and "glyph" (glyph_checks.h).
QStringList checkLook(QWidget* page, const QImage& picture, bool arabic);

// Latin words an Arabic page may show: names of the product, of partners and payment
// networks, and codes the product shows as they are.
void allowLatinWords(const QStringList& words);
