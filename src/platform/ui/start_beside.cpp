#include "platform/ui/start_beside.h"

#include "platform/thread_start.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QString>

#ifdef VELORAN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

namespace plat {

namespace {

std::mutex underWayMutex;
StartBeside* underWay = nullptr; // the start whose thread takes work handed over

} // namespace

StartBeside::StartBeside() {
    try {
        thread_ = startThread([this] { run(); });
    } catch (const std::system_error&) {
        return; // Qt does all of it itself when first needed
    }
    std::lock_guard<std::mutex> lock(underWayMutex);
    underWay = this;
}

StartBeside::~StartBeside() { join(); }

void StartBeside::run() {
#ifdef VELORAN_HAVE_FONTCONFIG
    FcInit();
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return step_ != Step::BeforeTheApplication; });
    if (step_ == Step::Ending) return;
    const bool bus = bus_;
    lock.unlock();
    if (bus) QDBusConnection::sessionBus(); // Qt keeps it for the bridge
    // An image read without a format given asks every image-format plugin
    // (the menu bar's first icon does): they are loaded here.
    QImageReader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png")).format();
    QFontDatabase::families();
    for (;;) {
        lock.lock();
        changed_.wait(lock, [this] { return joining_ || !handedOver_.empty(); });
        if (handedOver_.empty()) return;
        const std::function<void()> work = std::move(handedOver_.front());
        handedOver_.pop_front();
        lock.unlock();
        work();
    }
}

bool StartBeside::handOver(std::function<void()> work) {
    std::lock_guard<std::mutex> lockUnderWay(underWayMutex);
    if (!underWay) return false;
    std::lock_guard<std::mutex> lock(underWay->mutex_);
    underWay->handedOver_.push_back(std::move(work));
    underWay->changed_.notify_all();
    return true;
}

void StartBeside::applicationMade() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (step_ != Step::BeforeTheApplication) return;
    step_ = Step::ApplicationMade;
    bus_ = connectsToTheDesktopBus(QGuiApplication::platformName().toStdString());
    changed_.notify_all();
}

void StartBeside::join() {
    {
        std::lock_guard<std::mutex> lock(underWayMutex);
        if (underWay == this) underWay = nullptr;
    }
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (step_ == Step::BeforeTheApplication) step_ = Step::Ending;
        joining_ = true; // what was handed over is still done
        changed_.notify_all();
    }
    thread_.join();
}

bool StartBeside::connectsToTheDesktopBus(std::string_view platform) {
    return platform == "xcb" || platform.substr(0, 7) == "wayland";
}

} // namespace plat
