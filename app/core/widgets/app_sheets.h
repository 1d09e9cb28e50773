#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QIcon>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class ModalOverlay;

// The platform's modal barrier (black at 54%).
inline constexpr QRgb kDefaultBarrierColor = 0x8A000000;

// The surface of a sheet: its background with the top corners rounded.
class AppSheetPanel : public QWidget {
    Q_OBJECT
public:
    AppSheetPanel(QWidget* content, const QColor& background, qreal topRadius, QWidget* parent = nullptr);
    QColor background() const { return background_; }
    qreal topRadius() const { return radius_; }
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor background_;
    qreal radius_;
};

// The builder makes the sheet's content and may close the sheet with a value through the
// overlay it is given.
using AppSheetBuilder = std::function<QWidget*(ModalOverlay* sheet)>;

// A modal bottom sheet, top corners rounded 24, as tall as its content needs. Completes with
// the value it was closed with, nothing when dismissed. Background: the given one, else the
// theme's sheet background, else the surface colour; barrier: the given one, else the platform's.
QCoro::Task<std::optional<QVariant>> showAppBottomSheet(QWidget* context, AppSheetBuilder builder,
                                                        std::optional<QColor> backgroundColor = std::nullopt,
                                                        std::optional<QColor> barrierColor = std::nullopt);
// Opens the same sheet and returns its overlay, for callers that need it directly.
ModalOverlay* openAppBottomSheet(QWidget* context, const AppSheetBuilder& builder, std::optional<QColor> backgroundColor,
                                 std::optional<QColor> barrierColor);

struct AppConfirmDialogOptions {
    QColor accentColor;
    QString cancelLabel;
    QColor confirmColor;
    QString confirmLabel;
    QString message;
    QString title;
    std::optional<int> cancelWeight;
    QIcon icon;
    std::optional<QColor> iconColor;
    std::optional<qreal> messageHeight;
    // The confirm button's key where the page names one; else "appConfirmConfirm".
    QString confirmKey;
};

// A yes-or-no question: true when confirmed, false on cancel, a tap outside or Escape.
QCoro::Task<bool> showAppConfirmDialog(QWidget* context, AppConfirmDialogOptions options);
ModalOverlay* openAppConfirmDialog(QWidget* context, const AppConfirmDialogOptions& options);
