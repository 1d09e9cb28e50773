#pragma once

// Comments on a reel: the writer, one comment or reply (replies are one level deep), a page
// of them, and the two failures of the comments calls. Read tolerantly: each field tries its
// alias keys in order and passes over values of the wrong type.

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/core/contracts/contract_read.h"
#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"

struct ReelCommentAuthor {
    QString id;
    QString displayName;
    std::optional<QString> avatarUrl;

    static ReelCommentAuthor fromJson(const json::Object& map);
    json::Object toJson() const;
    bool operator==(const ReelCommentAuthor&) const = default;
};

struct ReelComment {
    QString id;
    std::optional<QString> parentId;
    ReelCommentAuthor author;
    QString text;
    std::optional<QDateTime> createdAt;
    qint64 likeCount = 0;
    bool likedByMe = false;
    qint64 replyCount = 0;
    bool isMine = false;
    bool pending = false;  // local only: waiting for the server
    bool isPinned = false;

    // Throws ReelCommentFormatError for a record without a usable id.
    static ReelComment fromJson(const json::Object& map);
    json::Object toJson() const;
    bool operator==(const ReelComment&) const = default;
};

class ReelCommentFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Comment records spell their keys several ways; an unrepresentable number or instant fails
// the record.
[[noreturn]] void refuseReelCommentValue(const char* what);
using CommentRead = AliasRead<&refuseReelCommentValue>;

struct ReelCommentsPage {
    std::vector<ReelComment> comments;
    bool hasMore = false;
    std::optional<QString> nextCursor;
    std::optional<qint64> total;

    // Unreadable items are skipped.
    static ReelCommentsPage fromJson(const json::Value& body);
};

// A failure of the comments calls, holding one code.
class ReelCommentsFailure : public std::exception, public CodedError {
public:
    ReelCommentsFailure(const char* type, QString code)
        : code_(std::move(code)), what_((QString::fromLatin1(type) + QLatin1Char('(') + code_ + QLatin1Char(')')).toStdString()) {}
    QString code() const override { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

// Reading lists: "comments_unavailable", "comments_network_error", "malformed_comments".
class ReelCommentsException : public ReelCommentsFailure {
public:
    explicit ReelCommentsException(QString code) : ReelCommentsFailure("ReelCommentsException", std::move(code)) {}
};

// Writes: "comment_unavailable", "comment_write_failed", "comment_rejected".
class ReelCommentWriteException : public ReelCommentsFailure {
public:
    explicit ReelCommentWriteException(QString code) : ReelCommentsFailure("ReelCommentWriteException", std::move(code)) {}
};
