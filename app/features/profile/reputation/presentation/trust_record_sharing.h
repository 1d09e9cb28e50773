#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/profile/reputation/data/public_trust_record.h"

namespace di {
class ProviderContainer;
}

// The record as a light card with a QR code of its link, readable when shared or printed.
class TrustRecordCard : public QWidget {
    Q_OBJECT
public:
    TrustRecordCard(const PublicTrustRecordDto& record, QString link, QWidget* parent = nullptr);
    // The card drawn at three pixels per point.
    QImage picture();

protected:
    void paintEvent(QPaintEvent*) override;
};

// The card's name line and its buyers' rating figure.
QString trustRecordCardName(const PublicTrustRecordDto& record);
QString trustRecordRatingFigure(const PublicTrustRecordDto& record);
// A QR code of `text` as square modules in the card's ink on white; null when it cannot be made.
QImage trustRecordQr(const QString& text, int pixels);
// One A4 portrait page (595.28 x 841.89 points, 32 points of margin) with the picture
// centred and scaled to fit.
QByteArray trustRecordPdf(const QImage& picture);

// The owner's share sheet: the card, and the link, picture, print and copy actions.
class ShareTrustRecordSheet : public QWidget {
    Q_OBJECT
public:
    ShareTrustRecordSheet(di::ProviderContainer& container, QString publicAccountId, QWidget* parent = nullptr);
    bool busy() const { return busy_; }
    bool hasCard() const { return card_ != nullptr; }
    QCoro::Task<void> shareLink();
    QCoro::Task<void> shareImage();
    QCoro::Task<void> print();
    void copyLink();

private:
    enum class Action { link, image, print };
    QCoro::Task<void> run(Action action);
    QCoro::Task<void> perform(Action action);
    // The picture handed to the last share, kept until the next one.
    static QString& lastSharedTrustPicture();
    void showRecord(const di::AsyncValue<std::optional<PublicTrustRecordDto>>& v);
    void refreshButtons();
    QString shareText() const;

    di::ProviderContainer& container_;
    QString publicAccountId_;
    bool busy_ = false;
    bool hasRecord_ = false;
    TrustRecordCard* card_ = nullptr;
    QWidget* recordArea_ = nullptr;
    class GoldCtaButton* imageButton_ = nullptr;
    class QPushButton* linkButton_ = nullptr;
    class QPushButton* printButton_ = nullptr;
    di::Bindings bindings_{this};
};

// Opens the share sheet over `context`; completes when it closes.
QCoro::Task<void> showShareTrustRecordSheet(QWidget* context, di::ProviderContainer& container, QString publicAccountId);

// Shows its page unchanged and, once it is first on screen, opens the share sheet for the
// signed-in account's record (the destination of a notification about a grown record).
// When the profile cannot be had, nothing is shown and nothing is said.
class TrustShareLauncher : public QWidget {
    Q_OBJECT
public:
    explicit TrustShareLauncher(QWidget* child, QWidget* parent = nullptr);
    bool launched() const { return launched_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> launch();
    bool launched_ = false;
};
