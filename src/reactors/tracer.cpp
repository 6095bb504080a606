/*
 * Simulates a dose of dye moving through a chain of tanks, as fractions of the dose. A run begins
 * with dose(), repeats step() until finished() holds and then reads outletSeries(); the free
 * functions serve colour, input and pace.
 */
#include "reactors/tracer.h"

#include "platform/numtext.h"

#include <algorithm>
#include <cmath>

namespace vel {

namespace {
constexpr float kExchange = 1.0f / 100;
constexpr float kEnd = 0.01f;
}

TracerFlow::TracerFlow(int tanks) : n_(std::clamp(tanks, 1, kMaxTracerTanks)), c_(static_cast<std::size_t>(n_) + 1, 0.0f) {}

void TracerFlow::dose() {
    std::fill(c_.begin(), c_.end(), 0.0f);
    c_[1] = 1.0f;
    ausgang_.clear();
}

void TracerFlow::step() {
    float in = 0;
    for (int i = 1; i <= n_; ++i) {
        float& c = c_[static_cast<std::size_t>(i)];
        // `in` comes from the previous tank after its exchange, so dye crosses several tanks in
        // one step: after a dose, tank 1 holds 0.99 and tank 2 already 0.0099.
        c = c + in - kExchange * c;
        in = kExchange * c;
    }
    ausgang_.push_back(c_[static_cast<std::size_t>(n_)]);
}

// Tank N alone cannot decide this: it is still empty right after the dose when N > 1.
bool TracerFlow::finished() const { return c_[1] < kEnd && c_[static_cast<std::size_t>(n_)] < kEnd; }

std::vector<float> TracerFlow::outletSeries() const {
    std::vector<float> s;
    s.reserve(ausgang_.size() + 1);
    s.push_back(static_cast<float>(ausgang_.size()));
    s.insert(s.end(), ausgang_.begin(), ausgang_.end());
    return s;
}

int tracerGreen(float c) { return static_cast<int>(std::nearbyint((1.0 - c) * 255)); }

int tracerTanksFromText(const std::string& text) {
    if (text.find_first_not_of(' ') == std::string::npos) return 0;
    const double v = num::val(text);
    if (!std::isfinite(v)) return -1;
    const double n = std::nearbyint(v);
    return n >= 1 && n <= kMaxTracerTanks ? static_cast<int>(n) : -1;
}

int tracerStepMs(int sliderValue) {
    static constexpr int kPause[] = {100, 6, 4, 2, 1, 0};
    return kPause[std::clamp(sliderValue, 0, 5)];
}

} // namespace vel
