#pragma once

// The chat settings hub: the chat look chooser, then the chat store, privacy, blocked users
// and temporary ids.

#include <QAbstractButton>
#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/core/theme/app_palette.h"

// One look of the chooser: a swatch and the label; only an unselected one reacts to a tap.
class ChatLookChoice : public QAbstractButton {
    Q_OBJECT
public:
    ChatLookChoice(AppThemeMode mode, const QString& label, QWidget* parent = nullptr);
    void setSelectedLook(bool selected);
    bool selectedLook() const { return selected_; }
    AppThemeMode mode() const { return mode_; }
    QSize sizeHint() const override { return QSize(140, 56); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AppThemeMode mode_;
    bool selected_ = false;
};

// "Chat background" with the light and dark choices side by side, light first.
class ChatLookSettingsTile : public QWidget {
    Q_OBJECT
public:
    explicit ChatLookSettingsTile(di::ProviderContainer& container, QWidget* parent = nullptr);
    ChatLookChoice* choice(AppThemeMode mode) const;

private:
    ChatLookChoice* light_;
    ChatLookChoice* dark_;
    di::Bindings bindings_{this};
};

QWidget* buildChatSettingsScreen(di::ProviderContainer& container);
