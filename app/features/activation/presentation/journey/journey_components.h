#pragma once

// The building blocks of every journey step screen (the free line, the activation screen,
// the identity journey). Each is built from its description; a screen rebuilds them when its
// state or the language changes.

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <vector>

#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_text.h"

class QVBoxLayout;

// A wrapped text in one of the shared styles, as tall as its lines at the width it gets.
class JourneyLabel : public QLabel {
    Q_OBJECT
public:
    JourneyLabel(const QString& text, const AppTextStyle& style, QWidget* parent = nullptr);
    // Kept for the texts' callers: a wrapped label shows every line.
    void setMaxLines(int) {}
};

// A vertical scroll area whose column is stretched to the full width and centred within
// the available height less 80, so short steps sit in the middle and long ones scroll.
class JourneyScaffold : public QScrollArea {
    Q_OBJECT
public:
    explicit JourneyScaffold(const std::vector<QWidget*>& children, QWidget* parent = nullptr);
    QWidget* column() const { return column_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* column_;
};

// The step's card: an icon badge of 56 in the accent, a large title and a muted body.
class JourneyHeroCard : public AppCard {
    Q_OBJECT
public:
    JourneyHeroCard(const QString& icon, const QString& title, const QString& body, const QColor& accent, QWidget* parent = nullptr);
    // The brand's gold, and the success green of the line-ready card.
    static QColor goldAccent();
    static QColor successAccent();
    QString title() const { return title_; }
    QString body() const { return body_; }

private:
    QString title_;
    QString body_;
};

// A small bold hint in light gold, centred.
class JourneyProgressHint : public AppText {
    Q_OBJECT
public:
    explicit JourneyProgressHint(const QString& text, QWidget* parent = nullptr);
};

// A phone number in a gold-tinted chip, always left to right.
class JourneyNumberChip : public QWidget {
    Q_OBJECT
public:
    explicit JourneyNumberChip(const QString& number, QWidget* parent = nullptr);
    QString number() const { return number_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString number_;
};

// A full-width gold button; without an action it is disabled (dark fill, grey label).
class JourneyPrimaryButton : public QAbstractButton {
    Q_OBJECT
public:
    JourneyPrimaryButton(const QString& label, std::function<void()> action = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void()> action_;
};

// A plain text button with a muted label.
class JourneySecondaryButton : public AppLinkButton {
    Q_OBJECT
public:
    JourneySecondaryButton(const QString& label, std::function<void()> action, QWidget* parent = nullptr);
};

// A centred muted message with 16 around it: errors and empty lists.
class JourneyStepNotice : public QWidget {
    Q_OBJECT
public:
    explicit JourneyStepNotice(const QString& message, QWidget* parent = nullptr);
    QString message() const { return message_; }

private:
    QString message_;
};

// A card with a small grey label over its value.
class JourneyInfoRow : public AppCard {
    Q_OBJECT
public:
    JourneyInfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);
};

// A small turning arc in gold, centred in its own row.
class JourneySpinner : public AppSpinner {
    Q_OBJECT
public:
    explicit JourneySpinner(QWidget* parent = nullptr);
};
