#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

// The fonts a start reads: fontconfig lists and matches every installed font for each new
// family, size and weight, and reading and matching over a few hundred fonts was most of the
// start page's work above a bare window's. A start reads only the faces the program ships
// with (its text families, the icon font, the emoji font); the system's fonts, for user texts
// in other scripts, join once the first page is drawn.
namespace program_fonts {

// Before the first text is measured (Qt reads fontconfig's list once, at the first font it
// needs): fontconfig's configuration is the program's own, limited to the shipped faces.
// Leaves fontconfig alone when that configuration cannot be read.
void startWithShippedFaces();

// Once the first page is drawn: the whole configuration again, and Qt's font database read
// anew from it. Does nothing unless startWithShippedFaces limited this run's fonts.
void addSystemFonts();

// Counts the changes of the font set in this run. A text shaped while the set had another
// count shapes again before it is drawn: its glyphs from a fallback font are numbered in the
// old set's fallback order.
int fontSetGeneration();

// A font as a measure depends on it: its key names the first family only, and the faces
// behind it change the measure too. Kept by the font: writing a font out as text costs more
// than most measures it is asked to find.
QString measureKey(const QFont& font);

// Measures of texts kept by a key made of the font, the text and what else they depend on:
// forgotten when the font set changes, and all at once when they grow past `most`. Widgets
// live on one thread.
template <class Measure, class Key = QString>
class Measures {
public:
    explicit Measures(qsizetype most = 4096) : most_(most) {}
    const Measure* find(const Key& key) {
        fresh();
        auto it = kept_.constFind(key);
        return it == kept_.constEnd() ? nullptr : &*it;
    }
    void keep(const Key& key, Measure m) {
        fresh();
        if (kept_.size() >= most_) kept_.clear();
        kept_.insert(key, std::move(m));
    }

private:
    void fresh() {
        if (madeWith_ == fontSetGeneration()) return;
        kept_.clear();
        madeWith_ = fontSetGeneration();
    }
    QHash<Key, Measure> kept_;
    int madeWith_ = -1;
    qsizetype most_;
};

}  // namespace program_fonts
