#include "fuzz/reader_driver.h"

#include <QApplication>

namespace fuzzing {

namespace {

constexpr int kMaxDepth = 24;
constexpr int kMaxValues = 256;

void visit(const json::Value& v, Readers readers, int depth, int& left) {
    if (depth > kMaxDepth || left-- <= 0) return;
    static const json::Object empty;
    readers(v, v.isObject() ? v.toObject() : empty);
    if (v.isArray()) {
        for (const json::Value& e : v.toArray()) visit(e, readers, depth + 1, left);
    } else if (v.isObject()) {
        for (const auto& [key, member] : v.toObject()) visit(member, readers, depth + 1, left);
    }
}

}  // namespace

int runReaders(const uint8_t* data, size_t size, Readers readers) {
    const json::ParseResult r = json::parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!r.ok()) return 0;
    int left = kMaxValues;
    visit(r.value, readers, 0, left);
    return 0;
}

}  // namespace fuzzing

// libFuzzer's own main calls this once: some readers build widgets from what they read (a
// chat excerpt), which needs an application object, on a screen of no window system.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}
