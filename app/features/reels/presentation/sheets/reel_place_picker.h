#pragma once

#include <QComboBox>

#include <functional>
#include <optional>
#include <vector>

#include "app/features/reels/domain/zenvar_records.h"

// The one place drop-down of Zenvar (the interests sheet, the upload form): "Not set" first,
// then each place by its name in the app's language. Each item carries its key
// ("reelPlace_none", "reelPlace_" + code) in `keyRole`.
class ReelPlacePicker : public QComboBox {
    Q_OBJECT
public:
    static constexpr int keyRole = Qt::UserRole + 1;
    explicit ReelPlacePicker(const QString& label, QWidget* parent = nullptr);
    // Shows `value` only when one of the places has that code, else "Not set".
    void setPlaces(const std::vector<ReelPlace>& places, const std::optional<QString>& value);
    // Called with the chosen code (none for "Not set") when the user picks an item.
    void onChanged(std::function<void(std::optional<QString>)> changed) { changed_ = std::move(changed); }
    QString keyAt(int index) const { return itemData(index, keyRole).toString(); }

private:
    std::function<void(std::optional<QString>)> changed_;
};
