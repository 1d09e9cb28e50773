#pragma once

#include <QString>

namespace host {
// The folder beside the program that holds the application library and its files ("data").
QString dataFolder();
}  // namespace host
