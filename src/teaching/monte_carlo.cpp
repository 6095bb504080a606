/*
 * Plays the drawing game on a board of molecules and computes the curves the rate law predicts for
 * it. A run calls beginRun once and then step for each draw; the board, NA and the draw count stay
 * behind for the next run. CalcMCKurve and ScaleToPercent share a buffer whose element 0 holds the
 * number of points, so the scaling must follow the curve.
 */
#include "teaching/monte_carlo.h"

#include <array>
#include <cmath>

namespace teach {

namespace {

// Whole numbers with halves to the even neighbour (902.5 gives 902).
long roundEven(double v) { return std::lrint(v); }

} // namespace

BoardSize BoardOfOption(int index) {
    struct Row {
        long n0;
        double perPoint; // N0 divided by this gives the draws per chart point
        double pause;
    };
    static constexpr std::array<Row, 6> rows{{{100, 15, 0.06},
                                              {529, 12, 0.00005},
                                              {1024, 10, 1E-8},
                                              {4900, 10, 1E-8},
                                              {9025, 10, 0},
                                              {90000, 10, 0}}};
    const Row& r = rows.at(static_cast<std::size_t>(index));
    BoardSize b{};
    b.N0 = r.n0;
    b.Seite = static_cast<int>(roundEven(std::sqrt(double(r.n0))));
    // 529 / 12 = 44.08 gives 44 draws per point, and 5.5 * 529 = 2909.5 gives a t(max) of 2910.
    b.ZuegeProPunkt = roundEven(double(r.n0) / r.perPoint);
    b.tMaxZuege = roundEven(5.5 * double(r.n0));
    b.GrossesBrett = index >= 4;
    b.extraPause = r.pause;
    return b;
}

float KOfOption(int index) {
    static constexpr std::array<float, 3> k{0.5f, 1.0f, 2.0f};
    return k.at(static_cast<std::size_t>(index));
}

void CalcMCKurve(int serie, int modus, long N0, long tMaxZuege, float K, std::vector<vel::PunktXY>& buffer) {
    // A given molecule is drawn with the probability 1/N0: after t draws of the
    // first-order game N0 (1 - 1/N0)^t = N0 exp(-k t) molecules are still A.
    const double k = std::log(double(N0)) - std::log(double(N0 - 1));
    const float step = static_cast<float>(double(tMaxZuege) / 100.0);
    double kPrime = 0;
    float m = 0;
    if (modus != 1) {
        // For K = 0.5 only every second drawn A reacts.
        kPrime = K == 0.5f ? k / 2 : k;
        // m is the number of P at equilibrium: K = 2 and N0 = 100 give 66.67, so N(A) falls from
        // 100 towards 33.33.
        m = static_cast<float>(double(K) * double(N0) / (double(K) + 1));
    }
    long i = 0;
    for (float t = 0; t <= float(tMaxZuege); t += step) {
        double nA = 0;
        if (modus == 1) nA = double(N0) * std::exp(-k * t);
        else nA = double(N0) - double(m) * (1 - std::exp(-double(N0) * t * kPrime / double(m)));
        ++i;
        // The buffer grows but never shrinks, so points of a longer earlier curve may remain
        // behind i; the count in element 0 marks the end.
        if (static_cast<long>(buffer.size()) <= i) buffer.resize(static_cast<std::size_t>(i + 1));
        vel::PunktXY& p = buffer[static_cast<std::size_t>(i)];
        p.x = t;
        p.y = static_cast<float>(serie == 1 ? nA : double(N0) - nA);
        // With a step of 0, t would never advance, so one point ends the loop.
        if (step <= 0) break;
    }
    if (buffer.empty()) buffer.resize(1);
    buffer[0].x = static_cast<float>(i);
}

void ScaleToPercent(std::vector<vel::PunktXY>& buffer, long tMaxZuege, long N0) {
    if (buffer.empty()) return;
    const long n = std::lrint(buffer[0].x);
    // For N0 = 100 and t(max) = 550 the divisors are 5.5 and 1: the point (275, 50) becomes (50,
    // 50). A second call would scale again.
    const float xs = static_cast<float>(double(tMaxZuege) / 100.0);
    const float ys = static_cast<float>(double(N0) / 100.0);
    for (long i = 1; i <= n && i < static_cast<long>(buffer.size()); ++i) {
        vel::PunktXY& p = buffer[static_cast<std::size_t>(i)];
        p.x = p.x / xs;
        p.y = p.y / ys;
    }
}

double PauseAfterDraw(int modus, bool changed, float userPause, double boardPause) {
    if (modus == 1 && !changed) return 0;
    return double(userPause) + boardPause;
}

void MonteCarloGame::setBoard(long n0) {
    n0_ = n0;
    // Element 0 is a filler that lets molecule numbers index directly. resize keeps the molecules
    // present and adds new ones as A.
    Brett.resize(static_cast<std::size_t>(n0 + 1), 1);
}

void MonteCarloGame::freshGame() {
    setBoard(n0_);
    std::fill(Brett.begin(), Brett.end(), uint8_t{1});
    AnzZuege = 0;
    NA = n0_;
    PunktNr = 1;
}

void MonteCarloGame::beginRun() {
    setBoard(n0_);
    z_ = 0;
    inBatch_ = 0;
}

// The toggle z_ lets the first molecule of the slowed kind react and holds back the next; draws of
// the other kind leave it alone. Comparing K exactly works because 0.5, 1 and 2 are exact as
// floats.
MonteCarloGame::Draw MonteCarloGame::draw(int modus, float K) {
    Draw d;
    ++AnzZuege;
    std::uniform_int_distribution<long> pick(1, n0_);
    d.index = pick(rng_);
    uint8_t& m = Brett[static_cast<std::size_t>(d.index)];
    const bool isA = m == 1;
    bool convert = false;
    if (modus == 1) {
        convert = isA;
    } else if (K == 1.0f) {
        convert = true;
    } else if (K == 0.5f) {
        // every second drawn A reacts, beginning with the first
        if (isA) {
            convert = z_ == 0;
            z_ = z_ == 0 ? 1 : 0;
        } else {
            convert = true;
        }
    } else {
        // K = 2: every second drawn P reacts back
        if (isA) {
            convert = true;
        } else {
            convert = z_ == 0;
            z_ = z_ == 0 ? 1 : 0;
        }
    }
    if (convert) {
        m = isA ? 0 : 1;
        NA += isA ? -1 : 1;
        d.changed = true;
    }
    d.kind = m;
    return d;
}

MonteCarloGame::Step MonteCarloGame::step(int modus, float K, long ZuegeProPunkt, long tMaxZuege) {
    Step s;
    s.draw = draw(modus, K);
    if (++inBatch_ >= ZuegeProPunkt) {
        inBatch_ = 0;
        ++PunktNr;
        s.point = true;
        // a mode-1 game is tested for its end only after a whole batch
        if (modus == 1 && !(AnzZuege <= 10 * tMaxZuege && NA >= 1)) s.finished = true;
    }
    return s;
}

} // namespace teach
