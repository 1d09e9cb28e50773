/*
 * Fills a combo box with places and reports the user's pick as an optional code, keeping each
 * item's code and its key under separate data roles.
 */
#include "app/features/reels/presentation/sheets/reel_place_picker.h"

#include "app/core/l10n/runtime_localizations.h"

ReelPlacePicker::ReelPlacePicker(const QString& label, QWidget* parent) : QComboBox(parent) {
    setToolTip(label);
    setAccessibleName(label);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // As tall as the sheet's buttons: a field's own height leaves Arabic names cramped.
    setMinimumHeight(44);
    // `activated` fires on a user's pick and not on setCurrentIndex, so refilling the list in
    // setPlaces does not call changed_.
    connect(this, &QComboBox::activated, this, [this](int i) {
        const QVariant code = itemData(i);
        if (changed_) changed_(code.isValid() ? std::optional<QString>(code.toString()) : std::nullopt);
    });
}

void ReelPlacePicker::setPlaces(const std::vector<ReelPlace>& places, const std::optional<QString>& value) {
    clear();
    addItem(tr2(QStringLiteral("لم تحدّد"), QStringLiteral("Not set")));
    // The key goes to keyRole and the default role stays unset, so itemData(0) is invalid and the
    // handler above reports no code.
    setItemData(0, QStringLiteral("reelPlace_none"), keyRole);
    int selected = 0;
    for (const ReelPlace& p : places) {
        addItem(RuntimeLocalizations::isEnglish() ? p.nameEn : p.nameAr, p.code);
        setItemData(count() - 1, QStringLiteral("reelPlace_") + p.code, keyRole);
        // An unknown or absent value leaves index 0 selected; a match on the second place selects
        // index 2.
        if (value && *value == p.code) selected = count() - 1;
    }
    setCurrentIndex(selected);
}
