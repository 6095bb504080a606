#pragma once
// The tracer experiment: a dose of dye in tank 1 of a cascade of N equal
// tanks (1..6) is washed from tank to tank, 1 % of each tank's content per
// step, until tank 1 and tank N both hold less than 1 % of the dose. The
// outlet series is what the chart draws afterwards.
#include <cstdint>
#include <string>
#include <vector>

namespace vel {

inline constexpr int kMaxTracerTanks = 6;

class TracerFlow {
public:
    /** N tanks, all empty. */
    explicit TracerFlow(int tanks);

    int tanks() const { return n_; }
    /** Tracer in tank i (1..N) relative to the dose. */
    float tank(int i) const { return c_[static_cast<std::size_t>(i)]; }
    /** The dose into tank 1, the other tanks empty, the series emptied. */
    void dose();
    /** One exchange: each tank in order passes 1 % of its content, after its
     *  own exchange, to the next; the outlet of tank N is recorded. */
    void step();
    /** True once tank 1 and tank N both hold less than 1 % of the dose. */
    bool finished() const;
    /** Steps made since the dose. */
    int steps() const { return static_cast<int>(ausgang_.size()); }
    /** The series in the workspace's form: element 0 the step count, then
     *  the content of tank N after each step. */
    std::vector<float> outletSeries() const;

private:
    int n_;
    std::vector<float> c_;        // 0..N, element 0 unused
    std::vector<float> ausgang_;  // content of tank N after each step
};

/** Colour of a tank holding c of the dose: RGB(255, g, g) with
 *  g = (1 - c) * 255 rounded (white for 0, red for 1); returns g. */
int tracerGreen(float c);

/** The number of tanks typed into the window: 1..6 (halves to even), 0 for an
 *  empty box, -1 for anything else. */
int tracerTanksFromText(const std::string& text);

/** The pause between two flow steps in milliseconds for a position of the
 *  speed slider (0 slowest .. 5 fastest). Each position has its own pace:
 *  the two slowest lie a factor of 10^1.2 apart (100 and 6 ms),
 *  the faster ones, where that factor falls below a millisecond, go down a
 *  step each (4, 2, 1, 0 ms). */
int tracerStepMs(int sliderValue);

} // namespace vel
