#pragma once

// The pieces the account sheets share: a labelled one-line field and the sheet's texts.

#include <QString>
#include <QWidget>

class AppNameLineEdit;
class AppText;
class QVBoxLayout;

// A filled one-line field with its label above and an optional hint line below.
class AccountSheetField : public QWidget {
    Q_OBJECT
public:
    AccountSheetField(const QString& key, const QString& label, const QString& hint, int maxLength, bool leftToRight,
                      QWidget* parent = nullptr);
    AppNameLineEdit* editor() const { return editor_; }
    QString text() const;
    void setText(const QString& text);

private:
    AppNameLineEdit* editor_;
};

AppText* accountSheetTitle(const QString& text, QWidget* parent);

namespace di {
class ProviderContainer;
}
class QPushButton;
// A flat 36-pixel icon button with its label as tool tip and accessible name.
QPushButton* accountIconButton(const QString& key, const QString& icon, const QColor& color, const QString& label, QWidget* parent);
// The title bar of an account page: a back arrow when the router can go back, the title and
// an optional trailing control.
QWidget* accountPageBar(di::ProviderContainer& container, const QString& backKey, const QString& title, qreal titleSize,
                        QWidget* trailing, QWidget* parent);
AppText* accountSheetBody(const QString& text, QWidget* parent);
inline constexpr QRgb kAccountSheetBackground = 0xFF1D1A24;
