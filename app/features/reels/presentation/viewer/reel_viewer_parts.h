#pragma once

// What the reels screens lay around the viewer: the message with its Retry, the loading
// skeleton, the top scrim and the close button.

#include <QWidget>

#include <functional>

#include <QAbstractButton>

// A centred glyph, the text and, with a retry action, "Retry".
class ReelViewerMessage : public QWidget {
    Q_OBJECT
public:
    ReelViewerMessage(QString text, std::function<void()> retry, QWidget* parent = nullptr);
    QAbstractButton* retryButton() const { return retry_; }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    bool hasRetry_;
    QAbstractButton* retry_ = nullptr;
};

// A dark page with a skeleton of the bottom meta block; takes no touches.
class ReelViewerLoading : public QWidget {
    Q_OBJECT
public:
    explicit ReelViewerLoading(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A band over the top of a page that keeps white header icons readable; no touches.
class ReelViewerTopScrim : public QWidget {
    Q_OBJECT
public:
    explicit ReelViewerTopScrim(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// 44 by 44, a white close mark, "Back".
QAbstractButton* makeReelViewerCloseButton(QWidget* parent, std::function<void()> onClose);
