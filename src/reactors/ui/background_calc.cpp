/*
 * Runs one calculation at a time in a worker thread and reports its ending to the caller. start()
 * builds on run(): the job, with its workspace copy, is shared by both closures and so outlives
 * the call.
 */
#include "reactors/ui/background_calc.h"

BackgroundCalc::BackgroundCalc(vel::Hourglass& hourglass) : hourglass_(hourglass) {}

BackgroundCalc::~BackgroundCalc() = default;

void BackgroundCalc::run(Work work, Given given) {
    if (work_.running()) return;
    busy_.emplace(hourglass_);
    work_.start(std::move(work), [this, given = std::move(given)](const Ending& ending) {
        // The busy scope ends before `given` runs, and finished() follows only after the results
        // are shown.
        busy_.reset();
        given(ending);
        emit finished();
    });
    if (quickLimit.count() > 0) work_.finishWithin(quickLimit);
}

void BackgroundCalc::start(const vel::Workspace& ws, Calc calc, Done done) {
    // The copy first: when it fails, nothing has changed yet.
    auto job = std::make_shared<Job>();
    job->ws = ws;
    run([job, calc = std::move(calc)] { job->outcome = calc(job->ws, job->msgs); },
        [job, done = std::move(done)](const Ending& e) {
            if (!e.error.empty()) {
                job->outcome = vel::CalcOutcome::Failed;
                job->error = e.started ? e.error : "Die Berechnung konnte nicht gestartet werden: " + e.error;
            }
            done(*job);
        });
}
