#pragma once

#include "app/core/widgets/laid_out_button.h"

class AppText;

// One payment method of the deal settings: its name, bold when chosen; under it the fee line
// (amber for a gateway's cut, muted grey for a method outside the app), when it has one; at
// the end a gold check circle when chosen, an empty circle when not. One checkable button: a
// press or Space switches it, and a reader hears its name and fee line as a check box.
class DealMethodTile : public LaidOutButton {
    Q_OBJECT
public:
    enum class Fee { none, gateway, outside };
    DealMethodTile(const QString& name, const QString& feeLine, Fee fee, QWidget* parent = nullptr);

    AppText* nameText() const { return name_; }
    AppText* feeText() const { return feeLine_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showChoice();
    AppText* name_;
    AppText* feeLine_ = nullptr;
    Fee fee_;
};
