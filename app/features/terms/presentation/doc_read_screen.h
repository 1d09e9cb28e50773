#pragma once

#include <QPointer>
#include <QWidget>

#include "app/features/terms/data/terms_repository.h"

class AppText;
class QStackedWidget;
namespace di {
class ProviderContainer;
}

// One account document to read, fetched once when the page opens.
class DocReadScreen : public QWidget {
    Q_OBJECT
public:
    DocReadScreen(QString doc, QString title, QString emptyText, QWidget* parent = nullptr);

    // "You accepted on " and the local date as year/month/day without leading zeros.
    static QString acceptedLine(const QDateTime& at);

private:
    static QCoro::Task<> load(QPointer<DocReadScreen> self, std::shared_ptr<TermsRepository> repository, QString lang,
                              QString doc);
    void showResult(const std::optional<AccountTermsDto>& terms);

    QString doc_;
    QString emptyText_;
    QStackedWidget* stack_;
};
