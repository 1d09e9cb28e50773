#pragma once

#include <QStringList>

namespace host {

// The program's own arguments after its name, as UTF-8 texts; one that is not valid UTF-8
// becomes the empty text (it is still passed, in its place).
QStringList commandLineArgumentsUtf8(int argc, char** argv);

// What the application is started with: the command line, then "window=chat" and "brand=ovalo".
QStringList startArguments(const QStringList& commandLine);

}  // namespace host
