// Runs one fuzz target once over every file of the folders given (a missing folder is
// skipped): a corpus and the inputs that once crashed it.
//   fuzz_replay TARGET FOLDER...
#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>

#include "replay_entries.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET FOLDER...\n");
        return 2;
    }
    const FuzzEntry* entry = kFuzzEntries;
    while (entry->name && std::strcmp(entry->name, argv[1]) != 0) ++entry;
    if (!entry->name) {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 2;
    }
    int inputs = 0;
    for (int i = 2; i < argc; ++i) {
        const QDir dir(QString::fromLocal8Bit(argv[i]));
        if (!dir.exists()) continue;
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray data = file.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(name));
            entry->run(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
            ++inputs;
        }
    }
    std::printf("%s: %d inputs\n", entry->name, inputs);
    return 0;
}
