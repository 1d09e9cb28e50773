#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

namespace di {
class ProviderContainer;
}
namespace showroom {
class PictureSource;
}

namespace merchant_home {

// A product's pictures: just-uploaded ones from their own bytes, others from the loader.
class ProductPictures : public QObject {
    Q_OBJECT
public:
    ProductPictures(di::ProviderContainer& c, QObject* parent = nullptr);
    std::optional<QImage> picture(const QString& url);
    void remember(const QString& url, const QByteArray& bytes);

Q_SIGNALS:
    void arrived();

private:
    showroom::PictureSource* source_;
    QHash<QString, QImage> local_;
};

}  // namespace merchant_home
