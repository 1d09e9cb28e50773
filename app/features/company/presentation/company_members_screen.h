#pragma once

// The company's team: members in the server's order with their roles; invite by phone with
// a role (the server answers with a code the user passes on), change a role, remove a member
// and reactivate an inactive one. The server decides what the viewer may do.

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/company/domain/company_records.h"

class QVBoxLayout;

class CompanyMemberModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void reset(std::vector<CompanyMember> members, bool actions);
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(members_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    const CompanyMember& at(int row) const { return members_[std::size_t(row)]; }
    bool actions() const { return actions_; }

private:
    std::vector<CompanyMember> members_;
    bool actions_ = false;
};

enum class CompanyMemberAction { changeRole, remove, reactivate };

// Paints a member card: name (else phone, else "—"), the role at the end, "Inactive" for an
// inactive member, then the buttons when the company is known.
class CompanyMemberDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    // The buttons of a row, in order, with where they sit.
    static std::vector<std::pair<CompanyMemberAction, QRect>> buttons(const QRect& row, const CompanyMember& m, bool actions,
                                                                       Qt::LayoutDirection direction, const QFont& font);

Q_SIGNALS:
    void actionClicked(int row, CompanyMemberAction action);
};

class CompanyMemberList : public QListView {
    Q_OBJECT
public:
    explicit CompanyMemberList(QWidget* parent = nullptr);
    CompanyMemberModel* members() const { return model_; }
    CompanyMemberDelegate* memberDelegate() const { return delegate_; }

private:
    CompanyMemberModel* model_;
    CompanyMemberDelegate* delegate_;
};

// The name a card and the removal question use.
QString companyMemberDisplayName(const CompanyMember& m);

class CompanyMembersScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompanyMembersScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    static QString roleLabel(const std::optional<QString>& wire);
    CompanyMemberList* list() const { return list_; }

    void openInviteSheet();
    void openRoleSheet(const CompanyMember& member);
    void confirmRemove(const CompanyMember& member);
    void act(std::function<QCoro::Task<>(std::shared_ptr<class CompanyRepository>)> action);

private:
    void rebuild();
    static QCoro::Task<> runAct(QPointer<CompanyMembersScreen> self, di::ProviderContainer* c,
                                std::function<QCoro::Task<>(std::shared_ptr<CompanyRepository>)> action);
    static QCoro::Task<> runRemove(QPointer<CompanyMembersScreen> self, CompanyMember member);

    di::ProviderContainer* container_;
    std::optional<QString> companyId_;
    QWidget* invite_ = nullptr;
    QVBoxLayout* messageLayout_ = nullptr;
    QWidget* message_ = nullptr;
    CompanyMemberList* list_ = nullptr;
    di::Bindings bindings_{this};
};

class QLineEdit;
class QPushButton;
class AppText;

// The invitation form, then the code view once the server answered with a code.
class CompanyInviteSheet : public QWidget {
    Q_OBJECT
public:
    CompanyInviteSheet(di::ProviderContainer& c, QString companyId, QWidget* parent = nullptr);
    void submit();
    void choose(CompanyRole role);
    CompanyRole role() const { return role_; }
    std::optional<QString> error() const { return error_; }
    std::optional<QString> token() const { return token_; }

private:
    void render();
    static QCoro::Task<> runSubmit(QPointer<CompanyInviteSheet> self, di::ProviderContainer* c, QString companyId, QString phone,
                                   CompanyRole role);
    di::ProviderContainer* container_;
    QString companyId_;
    QLineEdit* phone_;
    QVBoxLayout* body_;
    QWidget* shown_ = nullptr;
    CompanyRole role_ = CompanyRole::viewer;
    bool busy_ = false;
    std::optional<QString> error_;
    std::optional<QString> token_;
    std::optional<QString> expiresAt_;
};
