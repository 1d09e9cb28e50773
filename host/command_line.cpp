/*
 * Decodes the arguments after the program name and appends two fixed ones to a given list.
 */
#include "host/command_line.h"

#include <QStringDecoder>

#include <cstring>

namespace host {

QStringList commandLineArgumentsUtf8(int argc, char** argv) {
    QStringList out;
    for (int i = 1; i < argc; ++i) {
        // A new decoder for each argument, so an error in one does not mark the next as invalid.
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decode(QByteArrayView(argv[i], qsizetype(std::strlen(argv[i]))));
        out << (decode.hasError() ? QString() : text);
    }
    return out;
}

QStringList startArguments(const QStringList& commandLine) {
    return commandLine + QStringList{QStringLiteral("window=chat"), QStringLiteral("brand=ovalo")};
}

}  // namespace host
