#pragma once

// Helpers for writing the rows of the route table compactly.

#include "app/core/router/route_table.h"

namespace route_rows {

inline constexpr auto notProd = RouteGroup::nonProduction;

// A route whose page takes nothing from the location.
AppRoute row(int number, const char* path, const char* name, const char* page,
             RouteGroup group = RouteGroup::always);
AppRoute row(int number, const char* path, const char* name, const char* page, QList<ArgRule> args,
             RouteGroup group = RouteGroup::always);

// The path parameter as text (empty when absent).
ArgRule pathArg(const char* name);
// The query parameter as text, or nothing when absent.
ArgRule queryArg(const char* name);
// True only when the query parameter equals `value` exactly.
ArgRule flagArg(const char* name, const char* query, const char* value);

AppRoute& extra(AppRoute& r, const char* type);
AppRoute& wrapped(AppRoute& r, QStringList wrappers);

void addStartAccountMoneyDealsRows(std::vector<AppRoute>& out);
void addChatRows(std::vector<AppRoute>& out);
void addReelsActivationRows(std::vector<AppRoute>& out);
void addWorkspaceRows(std::vector<AppRoute>& out);

}  // namespace route_rows
