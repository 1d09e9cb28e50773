#pragma once

// Folder pictures: the fixed set, the icon and picture key of a folder, the picture sheet,
// the new-folder sheet, and choosing a target folder by its path.

#include <QIcon>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/features/vault/domain/vault_records.h"

class QAbstractButton;
class QLineEdit;
class QHBoxLayout;

struct VaultFolderPicture {
    QString key;
    QString glyph;  // the icon's name in the program's icon set
    QString arabic;
    QString english;
    QIcon icon() const;
    QString label(bool arabic) const { return arabic ? this->arabic : english; }
};

// The 33 pictures, in the order the grid shows them.
const std::vector<VaultFolderPicture>& vaultFolderPictures();
// The plain folder's glyph, and the key that stands for no picture.
QString vaultPlainFolderGlyph();
inline constexpr const char* kVaultNoPicture = "none";

// A named icon of the set in one colour (the accent gold unless given).
QIcon vaultGlyphIcon(const QString& glyph, const QColor& color = QColor());

// The folder's glyph: its own picture ("none": the plain folder), else its kind's default.
QString vaultFolderGlyphOf(const VaultFolder& folder);
QIcon vaultFolderIconOf(const VaultFolder& folder);
QString vaultFolderGlyphByKind(const std::optional<QString>& kind);
// The key the picture sheet marks: the folder's own key (also "none" and unknown keys),
// else its kind's default, else none.
std::optional<QString> vaultFolderPictureKey(const VaultFolder& folder);
// The picture a folder name suggests, or none.
std::optional<QString> vaultSuggestPicture(const QString& name);

// Every folder in tree order, with its path from the top joined by " › ".
using VaultFolderChoiceList = std::vector<std::pair<VaultFolder, QString>>;
VaultFolderChoiceList vaultFolderChoices(const VaultTree& tree);

// The grid of pictures: "No picture" first, then the set; reports the tapped cell's key.
class VaultPictureGrid : public QWidget {
    Q_OBJECT
public:
    VaultPictureGrid(std::optional<QString> selected, std::function<void(const QString&)> onPick, bool arabic,
                     QWidget* parent = nullptr);
    void setSelected(std::optional<QString> key);
    const std::optional<QString>& selected() const { return selected_; }
    QAbstractButton* cell(const QString& key) const;

private:
    void restyle();
    std::optional<QString> selected_;
    std::function<void(const QString&)> onPick_;
    std::vector<std::pair<QString, QAbstractButton*>> cells_;
};

// The new-folder sheet's content. It answers once through `onAnswer`.
class VaultNewFolderSheet : public QWidget {
    Q_OBJECT
public:
    using Answer = std::pair<QString, std::optional<QString>>;
    VaultNewFolderSheet(bool arabic, std::function<void(Answer)> onAnswer, QWidget* parent = nullptr);
    QLineEdit* nameField() const { return name_; }
    VaultPictureGrid* grid() const { return grid_; }
    const std::optional<QString>& picture() const { return picture_; }
    void tapPicture(const QString& key);
    void save();

private:
    void nameChanged(const QString& text);
    bool arabic_;
    std::function<void(Answer)> onAnswer_;
    QLineEdit* name_;
    VaultPictureGrid* grid_;
    std::optional<QString> picture_;
    bool pickedByHand_ = false;
};

// "Change picture": the tapped key ("none" included), none when closed.
QCoro::Task<std::optional<QString>> pickVaultFolderPicture(QWidget* context, bool arabic, std::optional<QString> current);
// "New folder": (name, picture key or none), none when closed.
QCoro::Task<std::optional<std::pair<QString, std::optional<QString>>>> askNewVaultFolder(QWidget* context, bool arabic);

// A row of folder chips that scrolls sideways; tapping the chosen chip again clears the choice.
class VaultFolderChoice : public QScrollArea {
    Q_OBJECT
public:
    VaultFolderChoice(VaultFolderChoiceList choices, std::optional<QString> selected,
                      std::function<void(std::optional<QString>)> onChanged, bool enabled, QWidget* parent = nullptr);
    // New choices (the folders arrived): a different count brings the chosen chip into view again.
    void setChoices(VaultFolderChoiceList choices);
    void setSelected(std::optional<QString> id);
    void setChoiceEnabled(bool enabled);
    bool revealed() const { return revealed_; }
    QAbstractButton* chip(const QString& folderId) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void reveal();
    VaultFolderChoiceList choices_;
    std::optional<QString> selected_;
    std::function<void(std::optional<QString>)> onChanged_;
    bool enabled_;
    bool revealed_ = false;
    QWidget* row_;
    QHBoxLayout* rowLayout_;
    QPointer<QAbstractButton> selectedChip_;
};
