#include "platform/ui/start_beside.h"

#include "platform/thread_start.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QString>

#ifdef VELORAN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <functional>
#include <memory>
#include <system_error>
#include <utility>

namespace plat {

namespace {

/** Tells its owner when the thread's work is gone: run to its end, or
 *  dropped by a thread the system failed after starting it. */
class WorkGone {
public:
    explicit WorkGone(std::function<void()> tell) : tell_(std::move(tell)) {}
    ~WorkGone() { tell_(); }
    WorkGone(const WorkGone&) = delete;
    WorkGone& operator=(const WorkGone&) = delete;

private:
    std::function<void()> tell_;
};

} // namespace

StartBeside::StartBeside() {
    auto gone = std::make_shared<WorkGone>([this] {
        std::lock_guard<std::mutex> lock(mutex_);
        step_ = Step::Ending;
        changed_.notify_all();
    });
    try {
        thread_ = startThread([this, gone = std::move(gone)] { run(); });
    } catch (const std::system_error&) {
        // Qt does all of it itself when first needed
    }
}

StartBeside::~StartBeside() { join(); }

void StartBeside::run() {
#ifdef VELORAN_HAVE_FONTCONFIG
    FcInit();
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    if (step_ == Step::ReadingFonts) step_ = Step::FontsRead;
    changed_.notify_all();
    changed_.wait(lock, [this] { return step_ == Step::ApplicationMade || step_ == Step::Ending; });
    if (step_ == Step::Ending) return;
    lock.unlock();
    // An image read without a format given asks every image-format plugin
    // (the menu bar's first icon does): they are loaded here.
    QImageReader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png")).format();
    QFontDatabase::families();
}

void StartBeside::applicationMade() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable() || step_ == Step::Ending) return;
    changed_.wait(lock, [this] { return step_ != Step::ReadingFonts; });
    if (step_ == Step::Ending) return;
    step_ = Step::ApplicationMade;
    changed_.notify_all();
}

void StartBeside::join() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (step_ != Step::ApplicationMade) step_ = Step::Ending;
        changed_.notify_all();
    }
    thread_.join();
}

} // namespace plat
