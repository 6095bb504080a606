// libFuzzer target of the chart-file reader (the chart layer, offscreen): any
// bytes as a chart file must be read or refused with a message, never crash.
// A chart that was read is saved; loading that file into a fresh chart and
// saving again must give the same bytes.
#include "platform/ui/chart2d.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir* folder = nullptr;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    return f.readAll();
}

} // namespace

// The font library keeps what it loads once for the whole run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    folder = new QTemporaryDir;
    plat::Chart2D warm;  // loads the fonts before the first input
    warm.saveFile(folder->filePath("warm.vch"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QString input = folder->filePath("input.vch");
    const QString once = folder->filePath("once.vch");
    const QString twice = folder->filePath("twice.vch");
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    plat::Chart2D first;
    QString error;
    if (!first.loadFile(input, &error)) {
        if (error.isEmpty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (!first.saveFile(once)) std::abort();
    plat::Chart2D second;
    if (!second.loadFile(once, &error)) std::abort();  // the program cannot read what it wrote
    if (!second.saveFile(twice)) std::abort();
    if (bytesOf(once) != bytesOf(twice)) std::abort();
    return 0;
}
