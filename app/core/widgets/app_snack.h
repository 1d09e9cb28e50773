#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

class AppText;
class QTimer;

// The application's message bar: primary text on the elevated surface, hairline border,
// radius 14, flat, no action.
class AppSnackBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMs = 2000;
    explicit AppSnackBar(const QString& message, QWidget* parent = nullptr);
    QString message() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // A row under the text with the bar's action (none for an empty label) and a close button;
    // each closes the bar.
    void addAction(const QString& label, std::function<void()> action, std::function<void()> close);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AppText* text_;
    QWidget* actions_ = nullptr;
};

QWidget* buildAppSnack(const QString& message);

// The one message bar of a window: a new message takes the place of the one showing,
// which leaves with a short fade; each bar shows for 2 s, 16 from the window's edges.
class AppSnackHost : public QObject {
    Q_OBJECT
public:
    static AppSnackHost* of(QWidget* context);
    void show(const QString& message);
    // A bar a feature built (a toned one), shown in the same place for `durationMs`.
    void show(AppSnackBar* bar, int durationMs);
    // A bar that stays until dismissed (its close button or its action), carrying its action.
    void showPersistent(const QString& message, const QString& actionLabel, std::function<void()> action);
    void dismissCurrent();
    // Sign-out: every window's bar goes, so the next user never sees the last one's words.
    static void dismissEverywhere();
    // The bar showing now (not one that is leaving), or null.
    AppSnackBar* current() const { return current_; }

Q_SIGNALS:
    // Each message as it comes up, so an observer need not catch it within its 2 s.
    void shown(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AppSnackHost(QWidget* window);
    void place();
    QPointer<QWidget> context_;
    void leave(AppSnackBar* bar);

    QWidget* window_;
    QPointer<AppSnackBar> current_;
    QTimer* timer_;
};

void showAppSnack(QWidget* context, const QString& message);
void showComingSoonNotice(QWidget* context);
