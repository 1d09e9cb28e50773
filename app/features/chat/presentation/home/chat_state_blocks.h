#pragma once

// The centred blocks the chat lists show in place of content: nothing to show (or not
// available), and a failed load with its retry.

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

class ChatEmptyState : public QWidget {
    Q_OBJECT
public:
    // `glyph` is the block's icon, drawn in the muted text colour.
    ChatEmptyState(const QString& title, const QString& subtitle, const QString& glyph, QWidget* parent = nullptr);
    QString title() const;
    bool hasSubtitle() const;

private:
    QLabel* glyph_;
    QLabel* title_;
    QLabel* subtitle_ = nullptr;
};

class ChatErrorState : public QWidget {
    Q_OBJECT
public:
    ChatErrorState(const QString& message, std::function<void()> retry, QWidget* parent = nullptr);
    QPushButton* retryButton() const { return retry_; }

private:
    QLabel* glyph_;
    QLabel* message_;
    QPushButton* retry_;
};

// Glyphs the chat blocks use in place of icons.
namespace chat_glyph {
// Names of the program's icon set.
inline const QString forum = QStringLiteral("forum");
inline const QString cloudOff = QStringLiteral("cloud_off");
inline const QString handshake = QStringLiteral("handshake");
inline const QString archive = QStringLiteral("archive");
inline const QString searchOff = QStringLiteral("search_off");
inline const QString verified = QStringLiteral("verified");
}  // namespace chat_glyph
