#pragma once

// The round avatar of an account: the photo when it loads, else the name's first letter in gold.

#include <QPixmap>
#include <QWidget>

#include <optional>

class ProfileAvatar : public QWidget {
    Q_OBJECT
public:
    ProfileAvatar(std::optional<QString> name, std::optional<QString> avatarUrl, int size,
                  std::optional<QString> heroTag = std::nullopt, QWidget* parent = nullptr);

    // The letter drawn without a photo: the trimmed name's first code unit, else "؟" in
    // right-to-left layouts and "?" otherwise.
    static QString initialFor(const std::optional<QString>& name, bool rightToLeft);
    QString initial() const { return initialFor(name_, layoutDirection() == Qt::RightToLeft); }
    bool hasPicture() const { return !picture_.isNull(); }
    void setPicture(const QPixmap& picture);
    // The tag the photo flies by into a viewer; none without an address.
    std::optional<QString> heroTag() const { return url_.isEmpty() ? std::nullopt : heroTag_; }
    QString avatarUrl() const { return url_; }

    QSize sizeHint() const override { return {size_, size_}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<QString> name_;
    QString url_;
    int size_;
    std::optional<QString> heroTag_;
    QPixmap picture_;
    bool asked_ = false;
};
