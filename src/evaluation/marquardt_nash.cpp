#include "evaluation/marquardt_nash.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "evaluation/kinked_model.h"
#include "evaluation/packed_cholesky.h"
#include "platform/numtext.h"
#include "platform/run_error.h"

namespace vel {

namespace {

constexpr double kLambdaStart = 1e-4;
constexpr double kPhi = 1.0;
constexpr double kIncrease = 10.0;
constexpr double kDecrease = 0.4;
constexpr double kEps = 3e-16;
constexpr double kTestOffset = 10.0;       // convergence test: p + 10 = X + 10
constexpr double kProbeStep = 1.7320508e-7; // 10·sqrt(eps)
constexpr double kNoError = -9999.0;
constexpr double kWithinADecade = 9.0;      // a standard error this many times a rate constant: ten times it lies within the scatter
constexpr double kStationaryStep = 1e-3;    // undamped step of a minimum, relative to the parameter
constexpr double kAboveRounding = 100.0;     // a column of J must change the residuals by this many roundings
constexpr double kOutsideRounding = 10.0;    // and its part outside the others' span by this many: the differences
                                             // it is taken from carry up to two, its standard error then a fifth
constexpr double kSeparable = 1e-4;         // the sine of the angle by which a column of J stands out of the
                                            // others' span beyond any doubt: forward differences hold it to a few 1e-6
constexpr double kResolved = 10.0;          // below, the smallest singular value of the column-scaled J must be
                                            // this many times the error of its columns
// and its square this much of 1, for (JᵀJ)⁻¹ from the factor in long double to keep its digits (as 1e-12 keeps
// those of a double's)
constexpr double kLeastEigenvalue = 1e-12 * (static_cast<double>(std::numeric_limits<long double>::epsilon()) /
                                             std::numeric_limits<double>::epsilon()) *
                                    (static_cast<double>(std::numeric_limits<long double>::epsilon()) /
                                     std::numeric_limits<double>::epsilon());
constexpr double kExactSlopes = 1e3 * std::numeric_limits<double>::epsilon(); // the relative rounding of exact slopes
constexpr double kAboveNoise = 3.0;         // and, for an integrated course, this many times its columns' noise:
                                            // the noise then moves it, and the standard errors, by a third at most

// Going on until the last shown digits hold
constexpr int kSearchRounds = 8;        // kinked-model steps, each followed by a search along each parameter
constexpr double kFirstRadius = 1e-3;   // first trust region, relative to the parameters
constexpr double kLastRadius = 1.0 / 16; // the last, in units of the last shown digit
constexpr double kCloserRegion = 1e-3;   // the region after one whose model minimum lowers nothing
constexpr double kRoundingOfS = 1e-14;  // S lower by less than this·√(m·S) is rounding
constexpr double kRoundingsOfS = 2e3;   // or by less than this·√(S·Σδ²), δ the residuals' rounding
constexpr double kFloorRoundings = 2.0;   // S along a level floor of kinks: within this·√(S·Σδ²) of itself
constexpr double kFlatS = 1e-12;         // S differs where by more than this part
constexpr std::array<double, 5> kTogether{1.5, 2.0, 4.0, 10.0, 100.0}; // factors of the rate constants raised together
constexpr double kFloorNoise = 1e-3;     // S no higher than the last along them, but for this part of its fall
constexpr double kSeventhDigit = 1e-7;   // a unit of the seventh digit, relative to the value
constexpr double kSameFloor = 1e-2;      // a search back at a descent's floor: within this part of the descent's rise
constexpr int kScaledJacobians = 40;     // Jacobians of the scaled steps that go on from the iteration
constexpr double kNarrowValley = 1e-4;   // below, the smallest eigenvalue of the unit-diagonal JᵀJ makes a long narrow valley
constexpr int kSearchShares = 8;        // shares of the search's evaluations its legs after the first may
                                        // take together, in the run from the fit's start
constexpr int kValleyLegs = 12;          // legs of the search down a valley's floor
constexpr int kFloorJacobians = 4;       // scaled steps of the other parameters at each point of it
constexpr int kFloorReserve = 150;       // evaluations a parameter it leaves to the search after it
constexpr double kBeyondTypedDigits = 1e11; // S below this many times the residuals' rounding: deviations of
                                            // a few 1e-10 of the measured values, beyond their typed digits
constexpr double kLargestLogStep = 5.0;  // a scaled step changes no parameter by more than e^5
constexpr double kLargestDamping = 1e8;  // beyond, a scaled step is too short to lower S
constexpr double kLargestRelativeDamping = 1e30; // of a column beside the strongest, so that nothing overflows
constexpr double kAccelerationProbe = 0.1; // the part of a scaled step at which the residuals' bend is taken
constexpr double kLargestBend = 0.75;    // the acceleration's share of the step beyond which it is not used
constexpr int kCrawlJacobians = 8;       // the iteration crawls where over this many Jacobians
constexpr double kCrawlFall = 0.5;       // S fell by less than this part
constexpr double kCrawlSpeedUp = 4.0;    // and its fall over the last half of them was at most this times the first half's
constexpr int kLatticeReach = 3;        // units of the last shown digits within which every combination of shown values is tried
constexpr int kFarReach = 32;           // and beyond, up to this many, those S's quadratic puts below it
constexpr std::size_t kFarCandidates = 3; // the nearest of those, and as many of the lowest, tried by S itself
constexpr std::size_t kFloorCandidates = 24; // lattice points along a valley's floor tried by S itself
constexpr double kFloorFirstReach = 8;         // units of the lead along the floor its second difference is first taken over,
constexpr double kFloorReach = 1e5;            // and at most
constexpr std::size_t kRemembered = 128; // points the search remembers with their S
constexpr int kStartsPerBox = 64;        // points of the low-discrepancy set in each box of starts
constexpr std::size_t kStartsFitted = 8; // the lowest of them in S, each the start of a fit

/** Whether steps crawl: S at each Jacobian in turn; they crawl where over
 *  the last kCrawlJacobians S fell by less than kCrawlFall, and its fall
 *  is not speeding up (the first damped steps of a fit grow from step to
 *  step, and lower S by little before they do). */
class CrawlWatch {
public:
    bool crawls(double S) {
        const auto slot = static_cast<std::size_t>(count_ % kCrawlJacobians);
        const auto half = static_cast<std::size_t>((count_ + kCrawlJacobians / 2) % kCrawlJacobians);
        const bool crawling = count_ >= kCrawlJacobians && S > (1.0 - kCrawlFall) * earlier_[slot] &&
                              earlier_[half] - S <= kCrawlSpeedUp * (earlier_[slot] - earlier_[half]);
        earlier_[slot] = S;
        ++count_;
        return crawling;
    }

private:
    std::array<double, kCrawlJacobians> earlier_{}; // S at the last Jacobians
    int count_ = 0;
};

/** Boxes of a trial fit go nowhere. */
class QuietMessages : public plat::Messages {
public:
    int msgBox(const std::string&, int, const std::string&) override { return plat::AnsOk; }
    void beep() override {}
};

/** 10^e, exactly as the literal "1e<e>" reads for |e| <= 22: 10^k is exact
 *  in a double up to k = 22, and one division rounds its reciprocal once,
 *  as the literal is rounded. Beyond (no parameter's digits or range reach
 *  there) within an ulp. */
double powerOfTen(int e) {
    const int k = e < 0 ? -e : e;
    if (k > 22) return std::pow(10.0, e);
    double v = 1;
    for (int i = 0; i < k; ++i) v *= 10;
    return e < 0 ? 1 / v : v;
}

// The convergence test compares in double precision; volatile keeps a wider
// register from deciding it.
bool sameAfterOffset(double a, double b) {
    volatile double x = a + kTestOffset;
    volatile double y = b + kTestOffset;
    return x == y;
}

/** One unit of the last of the seven significant digits a parameter shows. */
double lastShownDigit(double v) {
    const double a = std::fabs(v);
    if (!(a > 0.0) || !std::isfinite(a)) return std::numeric_limits<double>::min();
    // log10 may round across a power of ten: the exponent is put right by the powers themselves
    int e = static_cast<int>(std::floor(std::log10(a)));
    if (powerOfTen(e + 1) <= a) ++e;
    else if (powerOfTen(e) > a) --e;
    return powerOfTen(e - 6);
}

/** The value a parameter's box shows for v: its Single to seven digits, as
 *  the fitting window writes it, read back. */
double shownValue(double v) { return num::val(num::singleText(static_cast<float>(v))); }

/** The next value a box can show after v (a shown value) upwards (dir 1) or
 *  downwards (-1): v moved by one unit of the last shown digit of the values
 *  between (below a power of ten, of the decade below), or of `least` where
 *  that is larger, or by more where two Singles show alike. v itself where
 *  none differs. */
double nextShownValue(double v, int dir, double least = 0.0) {
    const double unit = std::max(least, lastShownDigit(dir > 0 ? v : std::nextafter(v, 0.0)));
    for (int units = 1; units <= 4; ++units) {
        const double w = shownValue(v + dir * units * unit);
        if (w != v) return w;
    }
    return v;
}

/** The value a box can show `units` units of the last shown digit away
 *  from v (a shown value), upwards (dir 1) or downwards (-1): for one unit
 *  nextShownValue. */
double shownValueAway(double v, int dir, double units) {
    if (!(units > 1)) return nextShownValue(v, dir);
    const double w = shownValue(v + dir * units * lastShownDigit(dir > 0 ? v : std::nextafter(v, 0.0)));
    return (w - v) * dir > 0 ? w : nextShownValue(v, dir);
}

} // namespace

double FitProblem::sumOfSquares(FitVector& p) {
    double s = 0.0;
    const int m = pointCount();
    for (int i = 1; i <= m; ++i) {
        const double r = residual(i, p);
        s = fin(s + r * r);
    }
    return s;
}

void FitProblem::residuals(FitVector& p, std::vector<double>& r) {
    const int m = pointCount();
    r.assign(static_cast<std::size_t>(m) + 1, 0.0);
    for (int i = 1; i <= m; ++i) r[static_cast<std::size_t>(i)] = residual(i, p);
}

double FitProblem::derivatives(int n, int i, FitVector& p, FitVector& D) {
    double r = 0.0;
    for (int j = 1; j <= n; ++j) {
        r = residual(i, p);
        const double h = derivativeStep(p[j]);
        const double saved = p[j];
        p[j] = saved + h;
        const double rh = residual(i, p);
        D[j] = fin((rh - r) / h);
        p[j] = saved;
    }
    return r;
}

void FitProblem::residualTerms(FitVector& p, std::vector<double>& terms, std::vector<int>& point) {
    terms.clear();
    point.clear();
    const int m = pointCount();
    for (int i = 1; i <= m; ++i) {
        terms.push_back(residual(i, p));
        point.push_back(i);
    }
}

int FitProblem::errorRows(int n, FitVector& p, const RowSink& row) {
    derivativeRows(n, p, row);
    return activePointCount();
}

void FitProblem::derivativeRows(int n, FitVector& p, const RowSink& row) {
    FitVector D{};
    const int m = pointCount();
    for (int i = 1; i <= m; ++i) {
        const double r = derivatives(n, i, p, D);
        row(r, D);
    }
}

FitSettings FitSettings::forMode(int auswModus, const std::array<int16_t, 4>& parFixiert) {
    FitSettings s;
    s.fixed = parFixiert;
    // the order and the activation energy enter exponents: they move as they are
    if (auswModus == 2 || auswModus > 5) s.logScale[2] = false;
    if (auswModus > 5) {
        s.upper[1] = 1e18;
        s.jacobianLimit = 250;
        s.evaluationsPerParameter = 200;
    }
    return s;
}

namespace {

/** The unit eigenvector of the symmetric k×k matrix M (k <= 3) that belongs
 *  to its smallest (or `largest`) eigenvalue, by Jacobi's rotations; M is
 *  left diagonal, the eigenvalues on its diagonal. */
template <class T>
std::array<T, 3> extremeEigenvector(T (&M)[3][3], int k, bool largest) {
    T V[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int sweep = 0; sweep < 50; ++sweep) {
        T off = 0;
        for (int a = 0; a < k; ++a)
            for (int b = a + 1; b < k; ++b) off += M[a][b] * M[a][b];
        if (!(off > T(1e-300))) break;
        for (int a = 0; a < k; ++a)
            for (int b = a + 1; b < k; ++b) {
                if (M[a][b] == 0) continue;
                const T theta = (M[b][b] - M[a][a]) / (2 * M[a][b]);
                const T t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const T c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int r = 0; r < k; ++r) { // columns a, b
                    const T ma = M[r][a], mb = M[r][b];
                    M[r][a] = c * ma - s * mb;
                    M[r][b] = s * ma + c * mb;
                }
                for (int r = 0; r < k; ++r) { // rows a, b
                    const T ma = M[a][r], mb = M[b][r];
                    M[a][r] = c * ma - s * mb;
                    M[b][r] = s * ma + c * mb;
                }
                for (int r = 0; r < k; ++r) {
                    const T va = V[r][a], vb = V[r][b];
                    V[r][a] = c * va - s * vb;
                    V[r][b] = s * va + c * vb;
                }
            }
    }
    int chosen = 0;
    for (int a = 1; a < k; ++a)
        if (largest ? M[a][a] > M[chosen][chosen] : M[a][a] < M[chosen][chosen]) chosen = a;
    std::array<T, 3> z{};
    for (int a = 0; a < k; ++a) z[static_cast<std::size_t>(a)] = V[a][chosen];
    return z;
}

/** The triangular factor R (JᵀJ = RᵀR) of up to three columns of a
 *  Jacobian, built a block of rows at a time by Householder reflections in
 *  long double. Where the data fix one combination of the parameters far
 *  better than another, the columns differ by less than the rounding of JᵀJ
 *  in double (its least eigenvalue, the columns scaled to unit length, below
 *  1e-16): the factor keeps the part that sets them apart, and (JᵀJ)⁻¹ its
 *  digits. */
class LongFactor {
public:
    explicit LongFactor(int k = 0) : k_(k) {}
    /** Rows of the Jacobian, their columns 0..k-1 taken. The entries are
     *  doubles, below 2^1024, and the factor's below the columns' lengths,
     *  √m·2^1024, their squares below m·2^2048, far inside the long
     *  double's range (2^16384); the least square, of 2^-1074, is 2^-2148,
     *  far above its least normal number (2^-16382). The sums of squares
     *  need no scaling. Each column's reflection of [R; block] maps its
     *  part from the diagonal down onto the diagonal, with the sign that
     *  adds (no cancellation), and the row is turned to keep the diagonal
     *  positive. */
    void add(std::span<const std::array<double, 3>> rows) {
        long double X[kBlock][3];
        for (std::size_t start = 0; start < rows.size(); start += kBlock) {
            const std::size_t b = std::min(kBlock, rows.size() - start);
            for (std::size_t i = 0; i < b; ++i)
                for (std::size_t a = 0; a < static_cast<std::size_t>(k_); ++a) X[i][a] = rows[start + i][a];
            for (int a = 0; a < k_; ++a) reflect(X, b, a);
        }
    }
    int size() const { return k_; }
    /** A column within the span of those before it (or not finite). */
    bool singular() const {
        for (int a = 0; a < k_; ++a)
            if (!(std::fabs(R_[a][a]) > 0) || !std::isfinite(R_[a][a])) return true;
        return false;
    }
    /** The length squared of column a, and of its part outside the span of the columns before it. */
    long double lengthSquared(int a) const {
        long double sum = 0;
        for (int b = 0; b <= a; ++b) sum += R_[b][a] * R_[b][a];
        return sum;
    }
    long double outsideSquared(int a) const { return R_[a][a] * R_[a][a]; }
    /** R⁻¹ (upper triangular). */
    void inverse(long double (&W)[3][3]) const {
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) W[a][b] = 0;
        for (int b = 0; b < k_; ++b) {
            W[b][b] = 1 / R_[b][b];
            for (int a = b - 1; a >= 0; --a) {
                long double sum = 0;
                for (int c = a + 1; c <= b; ++c) sum += R_[a][c] * W[c][b];
                W[a][b] = -sum / R_[a][a];
            }
        }
    }
    /** The diagonal element a of (JᵀJ)⁻¹ = R⁻¹R⁻ᵀ. */
    long double inverseDiagonal(int a) const {
        long double W[3][3];
        inverse(W);
        long double sum = 0;
        for (int c = 0; c < k_; ++c) sum += W[a][c] * W[a][c];
        return sum;
    }
    /** The least eigenvalue of JᵀJ with its columns scaled to unit length
     *  (the reciprocal of the largest of its inverse, which R⁻¹ gives to its
     *  digits), and its unit eigenvector in v. */
    long double leastScaled(std::array<long double, 3>& v) const {
        v = {};
        if (k_ == 0 || singular()) return 0;
        long double W[3][3];
        inverse(W);
        long double M[3][3] = {}; // D R⁻¹ R⁻ᵀ D, D the columns' lengths
        for (int a = 0; a < k_; ++a)
            for (int b = 0; b < k_; ++b) {
                long double sum = 0;
                for (int c = 0; c < k_; ++c) sum += W[a][c] * W[b][c];
                M[a][b] = std::sqrt(lengthSquared(a) * lengthSquared(b)) * sum;
            }
        v = extremeEigenvector(M, k_, true);
        long double largest = M[0][0];
        for (int a = 1; a < k_; ++a) largest = std::max(largest, M[a][a]);
        return largest > 0 ? 1 / largest : 0;
    }

private:
    /** Column a's reflection of [R; X] applied to columns a.. (X's rows 0..b-1). */
    static constexpr std::size_t kBlock = 128; // rows that stay in the nearest cache

    void reflect(long double (&X)[kBlock][3], std::size_t b, int a) {
        const auto ua = static_cast<std::size_t>(a);
        long double below = 0; // the column's part below the diagonal, squared
        for (std::size_t i = 0; i < b; ++i) below += X[i][ua] * X[i][ua];
        if (below == 0) return;
        const long double alpha = R_[a][a];
        const long double norm = std::sqrt(alpha * alpha + below);
        const long double v0 = alpha + norm; // alpha >= 0
        for (int c = a + 1; c < k_; ++c) {
            const auto uc = static_cast<std::size_t>(c);
            long double w = v0 * R_[a][c];
            for (std::size_t i = 0; i < b; ++i) w += X[i][ua] * X[i][uc];
            const long double g = w / (norm * v0);
            R_[a][c] = g * v0 - R_[a][c];
            for (std::size_t i = 0; i < b; ++i) X[i][uc] -= g * X[i][ua];
        }
        R_[a][a] = norm;
    }

    int k_;
    long double R_[3][3] = {};
};

/** One fit: the bounds table, counters and matrices of the iteration, which
 *  runs once as the method has it; where it converged (or a limit ended it),
 *  the search goes on from there until the last shown digits hold. */
class NashFit {
public:
    enum class End { Converged, Limit, Crawling };

    NashFit(int n, FitProblem& problem, const FitSettings& settings, FitRun& run, int legShares)
        : n_(n), nn2_(n * (n + 1) / 2), problem_(problem), settings_(settings), run_(run),
          lower_(settings.lower), upper_(settings.upper), state_(run.state), evals_(&run.evaluations),
          evalLimit_(settings.evaluationsPerParameter * n),
          searchPool_(legShares * settings.searchEvaluationsPerParameter * n) {}

    /** Step 2: p into its bounds, with the states; returns the number of
     *  parameters not masked. */
    int applyBounds(FitVector& p) {
        for (int i = 1; i <= 3; ++i) state_[i] = settings_.fixed[i] != 0 ? kParMasked : kParFree;
        int nMasked = n_;
        for (int i = 1; i <= n_; ++i) {
            if (state_[i] != kParMasked) {
                state_[i] = kParFree;
                --nMasked;
                if (p[i] < lower_[i]) {
                    p[i] = lower_[i];
                    state_[i] = kParAtLower;
                }
                if (p[i] > upper_[i]) {
                    p[i] = upper_[i];
                    state_[i] = kParAtUpper;
                }
            }
            X_[i] = p[i];
        }
        nFree_ = n_ - nMasked;
        return nFree_;
    }

    double evaluate(FitVector& q) {
        ++*evals_;
        return fin(problem_.sumOfSquares(q));
    }
    bool overLimit() const { return *evals_ > evalLimit_; }

    /** Steps 4 to 16 from p with S = S(p): Jacobians and damped steps until no
     *  fitted parameter moves (Converged: X and S0 the point and its S, c and v
     *  its JᵀJ and Jᵀr), or until a limit (Limit: p and S as the method leaves
     *  them, lastAccepted() the last point it accepted). */
    End iterate(FitVector& p, double& S, int& jacobians) {
        double lambda = kLambdaStart;
        accepted_ = p;
        acceptedS_ = S;
        CrawlWatch watch;
        for (;;) { // one Jacobian per pass
            lambda *= kDecrease;
            S0_ = S;
            // Along a narrow curved valley the damped steps shrink to a
            // sliver of the way and S falls by a fraction per Jacobian:
            // the scaled steps of the search go down it from here.
            if (watch.crawls(S)) return End::Crawling;
            normalEquations(p);
            ++jacobians;
            if (jacobians > settings_.jacobianLimit) return End::Limit;
            std::copy(a_.begin(), a_.begin() + nn2_ + 1, c_.begin());
            X_ = p;

            // A held parameter is released when the step would take it inward.
            for (int i = 1; i <= n_; ++i) {
                if (state_[i] < 0) {
                    if ((state_[i] + 1.5) * v_[i] > 0.0)
                        state_[i] = kParFree;
                    else
                        v_[i] = 0.0;
                }
            }
            // Where the undamped step stays within a fraction of the last shown
            // digits, the steps that follow move nothing the boxes show: the
            // search on the shown values takes over from here.
            if (undampedStepWithinDigits(p)) {
                iterationConverged_ = true;
                return End::Converged;
            }
            FitVector rejected{}; // the last trial point with this Jacobian that lowered nothing
            bool anyRejected = false;

            for (bool accepted = false; !accepted;) { // damped steps with this Jacobian
                for (int j = 1; j <= n_; ++j) {
                    const int q = j * (j + 1) / 2;
                    a_[q] = fin(c_[q] * (1.0 + lambda) + lambda * kPhi);
                    for (int k = 1; k < j; ++k) a_[packedIndex(j, k)] = c_[packedIndex(j, k)];
                    delta_[j] = -v_[j];
                }
                bool reject = CholeskyDecompPacked(n_, a_, state_);
                if (!reject) {
                    CholeskyBackSolve(n_, state_, a_, delta_);
                    double g = 0.0;
                    for (int i = 1; i <= n_; ++i) {
                        if (state_[i] != kParFree) delta_[i] = 0.0;
                        g += delta_[i] * v_[i];
                    }
                    reject = g > 0.0;
                }
                if (!reject) {
                    // Shorten the step so that no parameter crosses a bound.
                    double s = 1.0;
                    for (int i = 1; i <= n_; ++i) {
                        if (delta_[i] == 0.0) continue;
                        const double t = delta_[i] > 0.0 ? (upper_[i] - X_[i]) / delta_[i]
                                                         : (lower_[i] - X_[i]) / delta_[i];
                        s = std::min(s, t);
                    }
                    int count = 0;
                    for (int i = 1; i <= n_; ++i) {
                        if (state_[i] == kParMasked) continue;
                        p[i] = X_[i] + s * delta_[i];
                        if (sameAfterOffset(p[i], X_[i])) {
                            p[i] = X_[i];
                            ++count;
                        }
                    }
                    if (count == nFree_) {
                        iterationConverged_ = true;
                        return End::Converged;
                    }
                    // a longer step cut back to the same bound reaches the same point again
                    const bool again = anyRejected && p == rejected;
                    if (!again) S = evaluate(p);
                    if (overLimit()) return End::Limit;
                    if (!again && S < S0_) {
                        ++run_.steps;
                        accepted_ = p;
                        acceptedS_ = S;
                        for (int i = 1; i <= n_; ++i) {
                            if (state_[i] <= 0) continue;
                            if (p[i] - lower_[i] <= (std::fabs(lower_[i]) + kEps) * kEps) state_[i] = kParAtLower;
                            if (upper_[i] - p[i] <= (std::fabs(upper_[i]) + kEps) * kEps) state_[i] = kParAtUpper;
                        }
                        accepted = true;
                        continue;
                    }
                    rejected = p;
                    anyRejected = true;
                }
                lambda = fin(lambda * kIncrease);
                if (!(lambda > 0.0)) lambda = kEps;
            }
        }
    }

    /** The last point the iteration accepted (or its start), with its S. */
    const FitVector& lastAccepted(double& S) const {
        S = acceptedS_;
        return accepted_;
    }

    /** The undamped step from p (c and v of its Jacobian) moves no free
     *  parameter by more than a sixteenth of its last shown digit. */
    bool undampedStepWithinDigits(const FitVector& p) {
        std::copy(c_.begin(), c_.begin() + nn2_ + 1, a_.begin());
        if (CholeskyDecompPacked(n_, a_, state_)) return false;
        for (int i = 1; i <= n_; ++i) delta_[i] = -v_[i];
        CholeskyBackSolve(n_, state_, a_, delta_);
        bool anyFree = false;
        for (int i = 1; i <= n_; ++i) {
            if (state_[i] != kParFree) continue;
            anyFree = true;
            if (!(std::fabs(delta_[i]) <= kLastRadius * lastShownDigit(p[i]))) return false;
        }
        return anyFree;
    }

    /** Step 17: standard errors from the undamped JᵀJ of the last Jacobian;
     *  only the points that enter S count as observations. Then whether the
     *  undamped step from X is negligible (stationary()). */
    void standardErrors(FitVector& se) {
        for (int i = 1; i <= n_; ++i) se[i] = kNoError;
        std::copy(c_.begin(), c_.begin() + nn2_ + 1, a_.begin());
        const int active = problem_.activePointCount();
        const bool singular = CholeskyDecompPacked(n_, a_, state_);
        if (active > nFree_ && !singular && aboveRounding(X_) && standsOut()) {
            const double sigma2 = S0_ / (active - nFree_);
            for (int w = 1; w <= n_; ++w) {
                std::fill(delta_.begin(), delta_.end(), 0.0);
                delta_[w] = 1.0;
                CholeskyBackSolve(n_, state_, a_, delta_);
                const double arg = fin(std::fabs(sigma2) * delta_[w]);
                if (arg < 0.0) raise(RunErrorCode::InvalidCall);
                se[w] = std::sqrt(arg);
            }
        }
        // A start that the iteration left as it was is a result only when it
        // is a minimum: the undamped step from there must be negligible. Where
        // the damping alone kept the step short, or no step can be solved for,
        // the model does not respond to the parameters there.
        stationary_ = !singular;
        withinDigits_ = !singular;
        if (stationary_) {
            for (int i = 1; i <= n_; ++i) delta_[i] = -v_[i];
            CholeskyBackSolve(n_, state_, a_, delta_);
            for (int i = 1; i <= n_; ++i) {
                if (state_[i] != kParFree) continue;
                if (!(std::fabs(delta_[i]) <= kStationaryStep * std::max(std::fabs(X_[i]), lower_[i])))
                    stationary_ = false;
                if (!(std::fabs(delta_[i]) <= kLastRadius * lastShownDigit(X_[i]))) withinDigits_ = false;
            }
        }
    }
    bool stationary() const { return stationary_; }

    /** The standard errors of the fitted parameters at p, of the values the
     *  fit ends with: from the problem's error rows there, σ² their sum of
     *  squares over the observations less the fitted parameters. */
    void errorsAt(FitVector& p, FitVector& se) {
        for (int i = 1; i <= n_; ++i) se[i] = kNoError;
        // the columns they come from, and their noise, from the problem's most accurate courses
        struct Accurate {
            FitProblem& problem;
            explicit Accurate(FitProblem& f) : problem(f) { problem.accurateColumns(true); }
            ~Accurate() { problem.accurateColumns(false); }
            Accurate(const Accurate&) = delete;
            Accurate& operator=(const Accurate&) = delete;
        } accurate(problem_);
        double sum = 0.0;
        const int observations = errorColumnsAt(p, sum);
        X_ = p;
        std::copy(c_.begin(), c_.begin() + nn2_ + 1, a_.begin());
        if (observations <= nFree_ || errorFactor_.singular() || !aboveRounding(p)) return;
        std::array<double, 3> errors{}, along{};
        double deviationsApart = 0.0;
        if (!columnErrors(p, errors, along, deviationsApart) || aColumnIsNoise(errors)) return;
        if (!toldApart(along, deviationsApart)) return;
        FitVector inverse{}; // the diagonal of (JᵀJ)⁻¹, from the factor in long double
        FitVector alone{};   // the reciprocal of JᵀJ's: each parameter with the others held
        std::array<int, 3> idx{};
        const int k = indicesOf(idx, true);
        for (int a = 0; a < k; ++a) {
            inverse[idx[static_cast<std::size_t>(a)]] = static_cast<double>(errorFactor_.inverseDiagonal(a));
            alone[idx[static_cast<std::size_t>(a)]] = static_cast<double>(1 / errorFactor_.lengthSquared(a));
        }
        if (!aboveIntegrationError(p, inverse)) return;
        const double sigma2 = sum / (observations - nFree_);
        for (int w = 1; w <= n_; ++w) {
            const double arg = fin(sigma2 * inverse[w]);
            if (arg < 0.0) raise(RunErrorCode::InvalidCall);
            se[w] = std::sqrt(arg);
        }
        // a rate constant that the data, with the others fitted along,
        // cannot tell from ten times itself (S rises over that move, 9 times
        // the constant, by less than the scatter's variance σ²: a standard
        // error above 9 times its value), although they fix it within a
        // decade with the others held, is one the data do not tell apart
        // from the others (far along the valley of a settled pair, whatever
        // the columns' last digits say); one the scatter alone leaves as
        // open keeps its standard error
        for (int w = 1; w <= n_; ++w) {
            const double decade = kWithinADecade * std::fabs(p[w]);
            if (state_[w] == kParFree && settings_.logScale[w] && se[w] > decade && std::sqrt(sigma2 * alone[w]) <= decade) {
                for (int i = 1; i <= n_; ++i) se[i] = kNoError;
                return;
            }
        }
    }

    /** The problem's error rows at p: JᵀJ into c_, the sum of squares of
     *  the residuals into sum, their free columns into errorColumns_; their count. */
    int errorColumnsAt(FitVector& p, double& sum) {
        std::fill(c_.begin(), c_.end(), 0.0);
        std::array<int, 3> idx{};
        errorFactor_ = LongFactor(indicesOf(idx, true));
        errorColumns_.clear();
        const auto rows = [&](std::span<const double> r, std::span<const FitVector> D) {
            const std::size_t from = errorColumns_.size();
            errorColumns_.resize(from + r.size());
            std::array<double, 3>* columns = errorColumns_.data() + from;
            double s = sum; // in a register, in the same order
            for (std::size_t i = 0; i < r.size(); ++i) {
                s = fin(s + r[i] * r[i]);
                addRow(c_, D[i]);
                freeColumns(idx, D[i], columns[i]);
            }
            sum = s;
        };
        const auto row = [&](double r, const FitVector& D) { rows(std::span(&r, 1), std::span(&D, 1)); };
        const int observations = problem_.errorRows(n_, p, FitRowsTaker{row, rows});
        errorFactor_.add(errorColumns_);
        return observations;
    }

    /** A column of an integrated course not well above its own error (the
     *  integrator's noise where the course no longer depends on the
     *  parameter) says nothing of it: a standard error from it would be a
     *  number without meaning (a closed form's column is exact, though the
     *  step of an order taken as a Single roughens it). */
    bool aColumnIsNoise(const std::array<double, 3>& errors) const {
        std::array<int, 3> idx{};
        const int k = indicesOf(idx, true);
        for (int a = 0; a < k && problem_.integrated(); ++a)
            if (!(errors[static_cast<std::size_t>(a)] * kResolved * kResolved < 1.0)) return true;
        return false;
    }

    /** The entries of D of the columns idx (the free fitted ones) into x, each in place. */
    static void freeColumns(const std::array<int, 3>& idx, const FitVector& D, std::array<double, 3>& x) {
        for (std::size_t a = 0; a < 3; ++a) x[a] = idx[a] > 0 ? D[idx[a]] : 0.0;
    }

    /** D·Dᵀ added to the packed JᵀJ. */
    void addRow(PackedMatrix& jtj, const FitVector& D) const {
        for (int k = 1; k <= n_; ++k)
            for (int l = 1; l <= k; ++l) jtj[packedIndex(k, l)] = fin(jtj[packedIndex(k, l)] + D[l] * D[k]);
    }

    /** Whether at p the course no longer determines the fitted parameters:
     *  JᵀJ is singular to its rounding (only their ratio still tells, say,
     *  where every reaction has run to its end before the first measured
     *  point), or a column moves the residuals by no more than their
     *  rounding, or, of an integrated course, than the integrator's noise.
     *  S stays flat along such a direction however far it goes. */
    bool undeterminedAt(FitVector& p) {
        double sum = 0.0;
        std::array<double, 3> errors{};
        double deviationsApart = 0.0;
        try {
            errorColumnsAt(p, sum);
            PackedMatrix factor = c_;
            if (CholeskyDecompPacked(n_, factor, state_) || !aboveRounding(p)) return true;
            std::array<double, 3> along{};
            return problem_.integrated() && columnErrors(p, errors, along, deviationsApart) && aColumnIsNoise(errors);
        } catch (const RunError&) {
            return false;
        }
    }

    /** Step 18: a probe on both sides of each fitted parameter. The iteration
     *  has converged: running out of evaluations here only ends the probing.
     *  p becomes X as the probes left it; returns its S. */
    double probe(FitVector& p) {
        // within the last shown digits of the minimum, the search on the shown
        // values that follows decides them
        if (withinDigits_) {
            p = X_;
            return S0_;
        }
        double endS = S0_;
        bool probing = true;
        for (int k = 1; k <= n_ && probing; ++k) {
            if (state_[k] == kParMasked) continue;
            const double h = kProbeStep * (std::fabs(X_[k]) + kProbeStep);
            for (double sign : {-1.0, 1.0}) {
                p[k] = X_[k] + sign * h;
                const bool inside = sign < 0 ? p[k] >= lower_[k] : p[k] <= upper_[k];
                if (!inside) continue;
                const double S = evaluate(p);
                if (overLimit()) {
                    probing = false;
                    break;
                }
                if (S < S0_) {
                    X_[k] = p[k];
                    endS = S;
                }
            }
            p[k] = X_[k];
        }
        return endS;
    }

    /** Goes on from p (S = S(p)) until no change of a fitted parameter by one
     *  unit of its last shown digit lowers S: steps on the model that keeps the
     *  kinks of S, then a search along each parameter, until neither moves p.
     *  Then p is taken to the values the boxes show, and from there to the
     *  next shown value of a parameter while that lowers S: the result is a
     *  point of shown values that no change of one of them by one unit of its
     *  last digit lowers, where S (and so the RMS shown) and the standard
     *  errors are those of the values shown, from the error rows at p. The
     *  rounds go in legs (searchLeg); where one ran out of its rounds or its
     *  share of evaluations while still going down, another goes on
     *  (anotherLeg). False when the legs ended first; p and S are then the
     *  lowest point found and se are not computed. */
    bool continueToMinimum(FitVector& p, double& S, FitVector& se) {
        evals_ = &run_.searchEvaluations;
        evalLimit_ = settings_.searchEvaluationsPerParameter * n_;
        // The damping of the iteration adds the same to every diagonal element
        // of JᵀJ, whatever the parameters' scales: where one moves the model far
        // more than another (A beside EA), it takes no step, or creeps along a
        // valley of correlated parameters. Scaled steps go on to the minimum.
        // (Where the iteration converged and its undamped step stays within
        // the last shown digits, it stands at the minimum already.)
        if (!(iterationConverged_ && withinDigits_) && scaledSteps(p, S)) ++run_.steps;
        if (!(iterationConverged_ && withinDigits_) && downTheValleyFloor(p, S)) {
            ++run_.steps;
            if (scaledSteps(p, S)) ++run_.steps;
        }
        double legS = S; // where the first leg began, then where the last ended
        bool atMinimum = searchLeg(p, S, true);
        while (!atMinimum) {
            const int from = *evals_;
            const FitVector end = p;
            const double endS = S;
            if (!anotherLeg(p, S, legS)) break;
            legS = endS;
            atMinimum = searchLeg(p, S, false);
            searchPool_ -= *evals_ - from;
            if (!atMinimum && !(S < endS)) { // no lower than the last leg's end: none goes on from there
                p = end;
                S = endS;
                break;
            }
        }
        if (!atMinimum) {
            for (int i = 1; i <= n_; ++i) se[i] = kNoError;
            return false;
        }
        errorsAt(p, se);
        return true;
    }

    /** Down a long curved valley (k and an order whose Single makes S a
     *  staircase, or the rate constants of a reversible pair) every round
     *  of the search lowers S by a sliver, and the rounds or the share of
     *  evaluations run out on the way. Where a leg of the search ended so,
     *  clearly and beyond the model values' noise below legS (where the
     *  first began, or the last before it ended: the shown values a leg
     *  starts from may stand higher, and it may only come back down), another
     *  goes on from the values shown where it ended (p and S become them),
     *  with a fresh share as far as the run's pool still holds, which is
     *  charged with what each leg used. False where none goes on. */
    bool anotherLeg(FitVector& p, double& S, double legS) {
        if (searchPool_ <= 0 || !clearlyLower(S, legS)) return false;
        evalLimit_ = *evals_ + std::min(settings_.searchEvaluationsPerParameter * n_, searchPool_);
        if (!(legS - S > noiseOfS(p))) return false;
        FitVector q = p;
        for (int j = 1; j <= n_; ++j)
            if (state_[j] != kParMasked) q[j] = std::clamp(shownValue(p[j]), lower_[j], upper_[j]);
        const double Sq = q == p ? S : trial(q);
        if (!std::isfinite(Sq)) return false;
        p = q;
        S = Sq;
        return true;
    }

    /** One leg of the search from p (S = S(p)): up to kSearchRounds rounds,
     *  until no change of a fitted parameter by one unit of its last shown
     *  digit lowers S or the evaluations run out. True at such a minimum; p
     *  and S are the lowest point found. `firstLeg`: the leg that follows the
     *  iteration, whose converged step may already end within the digits. */
    bool searchLeg(FitVector& p, double& S, bool firstLeg) {
        bool atMinimum = false;
        FitVector lastRounded{}; // the shown values the last round began its descent from
        FitVector lastDescended{}; // and those it ended at
        double lastDescendedS = 0.0, lastFloor = 0.0; // S there, and S where the search stood before it
        bool lastEnded = false; // that descent ended without handing back
        std::vector<std::pair<FitVector, double>> descents; // every end of a descent, with its S
        for (int round = 0; round < kSearchRounds && !atMinimum && !overLimit(); ++round) {
            FitVector q = p;
            double Sq = S;
            const bool stepped = kinkedSteps(q, Sq);
            if (clearlyLower(Sq, S)) { // also a move within the last shown digit
                p = q;
                S = Sq;
                ++run_.steps;
            }
            // a smooth S whose undamped step ends within the last shown digits
            // needs no search along the parameters before the digits' own
            const bool settled = firstLeg && round == 0 && iterationConverged_ && withinDigits_ && !problem_.hasKinks();
            if (!stepped) {
                if (!settled && alongTheValley(p, S, q, Sq)) {
                    p = q;
                    S = Sq;
                    ++run_.steps;
                    if (scaledSteps(p, S)) ++run_.steps;
                    // the steps crawl along the valley (its floor a kink of S, say): down its floor
                    if (downTheValleyFloor(p, S, true)) ++run_.steps;
                } else if (!settled && alongEachParameter(p, S, q, Sq)) {
                    p = q;
                    S = Sq;
                    ++run_.steps;
                    // the search crawls along a curved valley: scaled steps
                    // from where it went, with a fresh Jacobian, go down it
                    if (scaledSteps(p, S)) ++run_.steps;
                } else if (!overLimit()) {
                    // p holds to its shown digits: now the digits themselves
                    q = p;
                    for (int j = 1; j <= n_; ++j)
                        if (state_[j] != kParMasked) q[j] = std::clamp(shownValue(p[j]), lower_[j], upper_[j]);
                    Sq = q == p ? S : trial(q);
                    const FitVector rounded = q;
                    const double floor = S;
                    descentFloor_ = S;
                    handedBack_ = false;
                    // the same shown values from a search that stands no
                    // higher descend as they did: to where the last descent ended.
                    // So does a search back at the floor the last descent
                    // began from, but for a sliver of what that descent rose
                    // above it: along a flat valley its end lies far from the
                    // floor (the rounding of a well-fixed parameter moves the
                    // shown values' lowest point far along it), each search
                    // comes back to the floor elsewhere by the model's noise,
                    // and a descent from its digits goes the same long way.
                    const bool backAtFloor = std::fabs(S - lastFloor) <= kSameFloor * (lastDescendedS - lastFloor);
                    const bool again = lastEnded && ((rounded == lastRounded && !(S > lastFloor)) || backAtFloor);
                    if (again) {
                        q = lastDescended;
                        Sq = lastDescendedS;
                    }
                    descentNoise_ = again ? 0.0 : noiseOfS(q);
                    descentNoiseS_ = Sq;
                    const bool descended = again || descendOnShownCombinations(q, Sq);
                    descentNoise_ = 0.0;
                    descentFloor_ = -std::numeric_limits<double>::infinity();
                    if (!(Sq < S) && !descended) break; // out of evaluations, and p is still the lowest
                    p = q;
                    S = Sq;
                    // Where the digits moved far, the search had not reached the
                    // minimum: it goes on from there; where it comes back to the
                    // same digits, they lie beside a sharp kink of S, or along a
                    // narrow valley, and the shown values reach the lowest point
                    // they can (from other digits, the same).
                    atMinimum = descended && !handedBack_ && (!movesShownDigits(rounded, p, 2) || rounded == lastRounded || p == lastDescended);
                    // Along a flat valley the search and the descents may also
                    // take turns between ends whose S differ by rounding alone,
                    // where the last shown digits make up for each other: where
                    // a descent ends no lower than an earlier one did, going on
                    // found nothing, and the lowest end is the result (no
                    // change of one unit lowers S at any of them).
                    if (descended && !handedBack_ && !atMinimum) {
                        for (const auto& [end, endS] : descents) atMinimum = atMinimum || !clearlyLower(S, endS);
                        if (atMinimum)
                            for (const auto& [end, endS] : descents)
                                if (endS < S) {
                                    p = end;
                                    S = endS;
                                }
                    }
                    // Where S has kinks the descent may end on a floor: along it
                    // to its lowest RMS. Where S falls off it by more than its
                    // rounding and the model's noise (no floor: the model did
                    // not depend on the parameters there, or S fell by less
                    // than that noise a unit), the descent goes on from there,
                    // and where it comes below where the search stood, the
                    // search goes on.
                    while (atMinimum && problem_.hasKinks() && alongALevelFloor(p, S)) {
                        descentFloor_ = floor;
                        descentNoise_ = noiseOfS(p);
                        descentNoiseS_ = S;
                        atMinimum = descendOnShownCombinations(p, S) && !handedBack_;
                        descentNoise_ = 0.0;
                        descentFloor_ = -std::numeric_limits<double>::infinity();
                    }
                    // a walk cut short ended where no neighbour was compared
                    if (floorWalkCut_) atMinimum = false;
                    if (descended && !handedBack_) descents.emplace_back(p, S);
                    lastEnded = descended && !handedBack_;
                    lastDescended = p;
                    lastDescendedS = S;
                    lastFloor = floor;
                    lastRounded = rounded;
                    if (atMinimum || overLimit()) break;
                }
            }
            // a parameter taken off its bound is free again
            for (int j = 1; j <= n_; ++j)
                if (state_[j] < 0 && p[j] > lower_[j] && p[j] < upper_[j]) state_[j] = kParFree;
        }
        return atMinimum;
    }

    /** The sum of the squares of the terms (each ticked species at each
     *  point on its own: the sum the window's RMS shows); infinite where it
     *  cannot be had. */
    double sumOfTermSquares(FitVector& q) {
        std::vector<double> terms;
        std::vector<int> point;
        try {
            problem_.residualTerms(q, terms, point);
        } catch (const RunError&) {
            return std::numeric_limits<double>::infinity();
        }
        ++*evals_;
        long double sum = 0;
        for (const double t : terms) sum += static_cast<long double>(t) * t;
        return std::isfinite(static_cast<double>(sum)) ? static_cast<double>(sum) : std::numeric_limits<double>::infinity();
    }

    /** Where S has kinks it may stand level over a range of the parameters:
     *  with A and P ticked and the curve between c(A) and c(A,0) - c(P) at
     *  every point, each point's sum of the two absolute deviations is the
     *  distance of its two measured values, whatever k is. Every point of
     *  that floor fits alike, and the search ends wherever it came down
     *  onto it, so each start ended elsewhere. From p (shown values on the
     *  floor, S there) each fitted parameter moves by shown values, in
     *  steps that double while they hold, as long as S stays on the floor
     *  (no higher but by its rounding) and the sum of the terms' own
     *  squares falls: the result is the point of the floor whose RMS is
     *  lowest, whatever the start. Where S rises at once, one trial each
     *  way leaves p. Where S falls below the floor by more than its
     *  rounding, p stood on no floor but where the model values do not
     *  depend on the parameters (a course run to its end, a constant at its
     *  bound), or along a valley where S falls by less than the model's
     *  noise a unit: p and S become the lowest point of the moves that go on
     *  that way, doubling while S keeps falling, and true is returned. */
    bool alongALevelFloor(FitVector& p, double& S) {
        // S on the floor differs by the rounding of its residuals alone
        // (2 Σ |r| δ at most): a step that raises S by more has left it
        // (and a neighbour of the point it stopped at would lie lower)
        floorWalkCut_ = false;
        const double floorS = S, level = kFloorRoundings * std::sqrt(std::fabs(floorS) * rounding());
        const auto onTheFloor = [floorS, level](double Sq) { return std::isfinite(Sq) && Sq <= floorS + level; };
        double squares = sumOfTermSquares(p);
        if (!std::isfinite(squares)) return false;
        // below it by more than its rounding and the noise of the model's values, S fell off it
        const double margin = std::max(level, noiseOfS(p)), below = floorS - margin;
        const auto room = [this] { return *evals_ + 2 <= evalLimit_; };
        for (bool moved = true; moved && room();) {
            moved = false;
            for (int j = 1; j <= n_; ++j) {
                if (state_[j] != kParFree) continue;
                for (const int dir : {-1, 1}) {
                    double units = 1;
                    while (room()) {
                        FitVector q = p;
                        q[j] = std::clamp(shownValueAway(p[j], dir, units), lower_[j], upper_[j]);
                        if (q[j] == p[j]) break;
                        const double Sq = trial(q);
                        if (Sq < below && clearlyLower(Sq, floorS)) {
                            // on that way while S keeps falling beyond that, the moves doubling
                            p = q;
                            S = Sq;
                            for (units *= 2; room(); units *= 2) {
                                FitVector r = p;
                                r[j] = std::clamp(shownValueAway(p[j], dir, units), lower_[j], upper_[j]);
                                if (r[j] == p[j]) break;
                                const double Sr = trial(r);
                                if (!(Sr < S - margin)) break;
                                p = r;
                                S = Sr;
                            }
                            return true;
                        }
                        const double squaresQ = onTheFloor(Sq) ? sumOfTermSquares(q) : std::numeric_limits<double>::infinity();
                        if (squaresQ < squares) {
                            p = q;
                            S = Sq;
                            squares = squaresQ;
                            moved = true;
                            units *= 2;
                        } else if (units > 1) {
                            units = std::max(1.0, units / 4);
                        } else {
                            break;
                        }
                    }
                }
            }
        }
        // out of evaluations, the walk's end was never compared with its neighbours
        floorWalkCut_ = !room();
        return false;
    }

    /** Whether S keeps falling towards the bound of a fitted parameter that
     *  ended within a decade of it (one that moves as it is, such as an
     *  activation energy: within a tenth of the bound's value; S flat further
     *  along it is a parameter the data do not fix), where the data do not
     *  determine the parameters (p): the lowest S with that parameter a
     *  decade (a tenth of its range) further from its bound (the others down
     *  to the valley's floor) lies clearly higher than with it where it
     *  ended, and with it on the bound no higher. The data want the bound,
     *  near which the model hardly depends on the parameter (its last
     *  digits only make up for the others' rounding), and it is marked as
     *  held there. At a minimum of the shown values (S = endS) the Jacobian
     *  there (the error rows' JᵀJ, c_ as errorsAt left it) says first
     *  whether the model does hardly depend on it: where the parameter
     *  moved onto its bound alone would clearly raise S, the data see it off
     *  the bound, and a way there along which the others make up for it is
     *  a valley they leave open. */
    bool fallsToABound(const FitVector& p, double endS, bool atMinimum) {
        for (int j = 1; j <= n_; ++j) {
            if (state_[j] != kParFree) continue;
            const bool logScale = settings_.logScale[j];
            for (const int side : {-1, 1}) {
                const double bound = side < 0 ? lower_[j] : upper_[j];
                const double decade = side < 0 ? 10.0 : 0.1;
                const bool near = logScale ? (side < 0 ? p[j] < bound * decade : p[j] > bound * decade)
                                           : std::fabs(p[j] - bound) <= std::fabs(bound) / 10;
                if (!near) continue;
                if (atMinimum) {
                    const double onRise = (p[j] - bound) * (p[j] - bound) * c_[packedIndex(j, j)];
                    if (clearlyLower(endS, endS + onRise)) continue;
                }
                FitVector at = p, further = decadeOn(p, j, side), on = p;
                on[j] = bound;
                const double S = floorWith(at, j);
                const double furtherS = floorWith(further, j);
                if (!clearlyLower(S, furtherS)) continue;
                const double onS = floorWith(on, j);
                if (clearlyLower(S, onS)) continue;
                state_[j] = side < 0 ? kParAtLower : kParAtUpper;
                return true;
            }
        }
        return false;
    }

    /** q differs from p by more than `units` units of the last shown digit of a fitted parameter. */
    bool movesShownDigits(const FitVector& p, const FitVector& q, double units) const {
        for (int j = 1; j <= n_; ++j)
            if (state_[j] != kParMasked && std::fabs(q[j] - p[j]) > units * lastShownDigit(p[j])) return true;
        return false;
    }

    /** p with parameter j a decade further from its bound on `side` (one
     *  that moves as it is: a tenth of its range), within its range. */
    FitVector decadeOn(const FitVector& p, int j, int side) const {
        FitVector further = p;
        const double decade = side < 0 ? 10.0 : 0.1;
        further[j] = std::clamp(settings_.logScale[j] ? p[j] * decade : p[j] - side * (upper_[j] - lower_[j]) / 10,
                                lower_[j], upper_[j]);
        return further;
    }

    /** A fitted parameter that ended at a bound, or shows its value, was not
     *  fitted: it is marked as held there. True when there is one. (Within
     *  half a unit of its last shown digit of a bound its box shows the
     *  bound: a move of that digit lowers S only beyond it.) One where S,
     *  the others down to the valley's floor, is as level a decade further
     *  on is not held there by the data, which leave it open (its column of
     *  the Jacobian is nought, say: the measured species do not depend on
     *  it): it is set free again, and `open` says so. One held there stands
     *  where S, the others down to the floor, is least with it on its
     *  bound: p and endS become that floor where it is lower in its seventh
     *  digit (below that the floor is the rounding of the others), so that a run
     *  that came to the bound with the others off their floor compares
     *  with the others by what the bound gives. */
    bool markBounds(FitVector& p, double& endS, bool& open) {
        bool any = false;
        open = false;
        for (int i = 1; i <= n_; ++i) {
            if (state_[i] == kParMasked) continue;
            if (state_[i] == kParFree && shownValue(p[i]) == shownValue(lower_[i])) state_[i] = kParAtLower;
            if (state_[i] == kParFree && shownValue(p[i]) == shownValue(upper_[i])) state_[i] = kParAtUpper;
            FitVector floor = p;
            double floorS = endS;
            if (state_[i] < 0 && levelFromBound(floor, floorS, i, state_[i] == kParAtLower ? -1 : 1)) {
                state_[i] = kParFree;
                open = true;
            }
            if (state_[i] < 0 && floorS < endS * (1 - kSeventhDigit)) {
                p = floor;
                endS = floorS;
            }
            any = any || state_[i] < 0;
        }
        return any;
    }

    /** Whether S, the others down to the floor, is the same to its rounding
     *  with parameter j where it stands at p and a decade further from its
     *  bound on `side`: the floors, each reached to the others' last shown
     *  digits, differ in S's seventh digit at most. p and S become the floor
     *  where j stands. */
    bool levelFromBound(FitVector& p, double& S, int j, int side) {
        FitVector further = decadeOn(p, j, side);
        if (further[j] == p[j]) return false;
        S = floorWith(p, j);
        const double furtherS = floorWith(further, j);
        const auto lower = [&](double b, double a) { return clearlyLower(b, a) && b < a * (1 - kSeventhDigit); };
        return std::isfinite(S) && std::isfinite(furtherS) && !lower(S, furtherS) && !lower(furtherS, S);
    }

private:
    /** Step 5: JᵀJ into a and Jᵀr into v at p. */
    void normalEquations(FitVector& p) {
        std::fill(a_.begin(), a_.end(), 0.0);
        std::fill(v_.begin(), v_.end(), 0.0);
        const auto row = [&](double r, const FitVector& D) {
            for (int k = 1; k <= n_; ++k) {
                v_[k] += r * D[k];
                for (int l = 1; l <= k; ++l) a_[packedIndex(k, l)] += D[l] * D[k];
            }
        };
        // a block of rows of one parameter: its two sums in registers, in the same order
        const auto rows = [&](std::span<const double> r, std::span<const FitVector> D) {
            if (n_ != 1) {
                for (std::size_t i = 0; i < r.size(); ++i) row(r[i], D[i]);
                return;
            }
            double v = v_[1], a = a_[packedIndex(1, 1)];
            for (std::size_t i = 0; i < r.size(); ++i) {
                v += r[i] * D[i][1];
                a += D[i][1] * D[i][1];
            }
            v_[1] = v;
            a_[packedIndex(1, 1)] = a;
        };
        problem_.derivativeRows(n_, p, FitRowsTaker{row, rows});
        // a sum that left the Double range on the way stays out of it (inf or NaN)
        for (int q = 1; q <= nn2_; ++q) fin(a_[q]);
        for (int k = 1; k <= n_; ++k) fin(v_[k]);
    }

    /** After the decomposition of the undamped JᵀJ, the standard errors need
     *  every fitted column of the Jacobian to change the residuals beyond
     *  their rounding (aboveRounding), and to stand out of the span of the
     *  others by more than the differences it is computed by can resolve
     *  (standsOut, else resolvedByDifferences). Where one does not, the data
     *  do not tell the parameters apart, or S does not change with one (where
     *  the model lies between the measured values of species whose sum it
     *  keeps, the sum of their deviations is the same): JᵀJ is singular but
     *  for rounding, and standard errors from it would be that rounding. */
    bool aboveRounding(const FitVector& at) const {
        // a closed form's changes in long double carry their own rounding, not
        // that of the Doubles of its values (far above it where a species has
        // fallen far below what it was at another point)
        const double bar = kAboveRounding * kAboveRounding * (problem_.integrated() ? rounding() : changeRounding());
        for (int j = 1; j <= n_; ++j) {
            if (state_[j] != kParFree) continue;
            // the residuals' change over the derivative's step stands out of their rounding
            const double h = derivativeStep(at[j]);
            if (!(c_[packedIndex(j, j)] * h * h > bar)) return false;
        }
        return true;
    }

    /** The part of each fitted column outside the span of the others
     *  (1/√(JᵀJ)⁻¹ⱼⱼ, what its standard error comes from) changes the model
     *  values over the derivative's step beyond their own digits: beyond
     *  the rounding of the values (where the data fix one combination of
     *  the parameters alone, k1 + k2 say, or an order and k through one
     *  point, an exact course's columns are parallel but for that
     *  rounding), and of an integrated course beyond the integrator's error
     *  (smooth in the parameter, so that no second difference shows it), or
     *  beyond that of the more accurate courses the columns came from. A
     *  smaller part is that error, and a standard error from it would be a
     *  number without meaning. A closed form whose changes over the step
     *  came in long double holds its columns to their rounding, not the
     *  values' (changeRounding). */
    bool aboveIntegrationError(const FitVector& at, const FitVector& inverse) const {
        // the error summed in squares over the points (of exact values none)
        const double bound = problem_.integrated() ? problem_.roundings().integration : 0.0;
        const double digits = kOutsideRounding * kOutsideRounding * (problem_.integrated() ? rounding() : changeRounding());
        for (int j = 1; j <= n_; ++j) {
            if (state_[j] != kParFree) continue;
            const double h = derivativeStep(at[j]);
            if (!(h * h > bound * inverse[j]) || !(h * h > digits * inverse[j])) return false;
        }
        return true;
    }

    /** The rounding of the columns' changes over their steps, summed in
     *  squares over the points. */
    double changeRounding() const { return problem_.roundings().change; }

    /** The residuals' rounding, summed in squares over the points. */
    double rounding() const { return problem_.roundings().residual; }

    /** Every fitted column stands out of the span of those before it by a
     *  sine beyond what forward differences could make of parallel ones. */
    bool standsOut() const {
        for (int j = 1; j <= n_; ++j) {
            if (state_[j] != kParFree) continue;
            const int q = packedIndex(j, j); // the factor's diagonal: the part of column j not in the others' span
            if (!(a_[q] * a_[q] > kSeparable * kSeparable * c_[q])) return false;
        }
        return true;
    }

    /** Whether the columns tell the fitted parameters apart: each stands out
     *  of the others' span (standsOut, else resolvedByDifferences). A column
     *  of an integrated course carries the integrator's noise, and columns
     *  that differ by no more than that noise stand out of each other's span
     *  all the same (a settled pair's two constants, of which the course
     *  keeps only the ratio): there the part that sets them apart (the
     *  smallest singular value of the unit columns) must also stand out of
     *  the errors measured one step on, taken along the direction in which
     *  the columns differ least (`along`, columnErrors): the truncation of
     *  forward differences lies mostly in the columns' common direction and
     *  moves that value by nothing, while the noise counts in full. That
     *  part is the lesser of the error rows' and of the deviations'
     *  (`deviationsApart`, columnErrors). */
    bool toldApart(const std::array<double, 3>& errors, double deviationsApart) const {
        std::array<long double, 3> v{};
        const double least = std::min(static_cast<double>(errorFactor_.leastScaled(v)), deviationsApart);
        std::array<int, 3> idx{};
        const int k = indicesOf(idx, true);
        // the part of each column outside the span of those before it, from the factor in long double
        bool standsOut = true;
        for (int a = 0; a < k; ++a)
            standsOut = standsOut && errorFactor_.outsideSquared(a) > kSeparable * kSeparable * errorFactor_.lengthSquared(a);
        if (!standsOut) return resolvedByDifferences(errors, least);
        if (!problem_.integrated() || k < 2) return true;
        double error = 0.0; // of the unit columns, squared and summed
        for (int a = 0; a < k; ++a) error += errors[static_cast<std::size_t>(a)];
        return least > kAboveNoise * kAboveNoise * error;
    }

    /** The error of each free fitted column of the Jacobian (in the order of
     *  indicesOf), squared and relative to the column's own length squared,
     *  measured on the error rows errorColumnsAt took last, at p: the
     *  forward difference taken again one step on differs from it by twice
     *  its truncation, and the rounding of the changes over the step adds its
     *  own (that of two residuals, or less where the problem took the changes
     *  from more accurate courses). The turn of the difference of an
     *  absolute deviation that crosses 0 within the step is no error of the
     *  model's values, and they do not carry it. `apart` gets the smallest
     *  eigenvalue of those columns scaled to unit length (from their factor
     *  in long double). `along` gets the same errors with the change one
     *  step on taken along the direction in which the columns differ least
     *  (the left singular vector of that eigenvalue): what moves the
     *  smallest singular value. Where the data fix one combination of the
     *  parameters far better than another, the columns' truncation lies
     *  nearly in their common direction and moves it by nothing. The
     *  changes' rounding and an integrated course's noise (Roundings::integration)
     *  point every way, and `along` takes them in full, though never beyond
     *  the whole error. False where the rows cannot be had. */
    bool columnErrors(const FitVector& p, std::array<double, 3>& errors, std::array<double, 3>& along, double& apart) {
        std::array<int, 3> idx{};
        const int k = indicesOf(idx, true);
        if (problem_.exactDerivatives()) {
            // exact slopes hold to their rounding: a few units of the last
            // place, and of exp(-x) up to x of them
            errors.fill(kExactSlopes * kExactSlopes);
            along = errors;
            std::array<long double, 3> v{};
            apart = static_cast<double>(errorFactor_.leastScaled(v));
            return true;
        }
        const std::vector<std::array<double, 3>>& at = errorColumns_; // the rows at p
        std::array<long double, 3> v{};
        const long double least = errorFactor_.leastScaled(v);
        apart = static_cast<double>(least);
        std::array<long double, 3> length{};
        for (int a = 0; a < k; ++a) length[static_cast<std::size_t>(a)] = std::sqrt(errorFactor_.lengthSquared(a));
        const long double root = least > 0 ? std::sqrt(least) : 0;
        std::vector<double> on; // a column one step on
        on.reserve(at.size());
        const auto row = [&on](int j) {
            return FitRowsTaker{[&on, j](double, const FitVector& D) { on.push_back(D[j]); },
                                [&on, j](std::span<const double>, std::span<const FitVector> D) {
                                    const std::size_t from = on.size();
                                    on.resize(from + D.size());
                                    for (std::size_t i = 0; i < D.size(); ++i) on[from + i] = D[i][j];
                                }};
        };
        for (int a = 0; a < k; ++a) {
            const auto ua = static_cast<std::size_t>(a);
            const int j = idx[ua];
            FitVector q = p;
            const double h = derivativeStep(p[j]);
            q[j] = p[j] + h;
            on.clear();
            try {
                problem_.errorRows(n_, q, row(j));
            } catch (const RunError&) {
                return false;
            }
            if (on.size() != at.size()) return false;
            // the rounding of the changes, and with an integrator's noise (of
            // exact values none: there the two are the same)
            const FitProblem::Roundings roundings = problem_.roundings();
            double own = roundings.change;
            double noise = problem_.integrated() ? roundings.changeOrIntegration : own;
            const double change = quarterSquares(on, at, ua);
            // a single column differs from no other: its whole error counts
            const bool apartFromOthers = least > 0 && k > 1;
            const long double towards = apartFromOthers ? alongUnit(on, at, ua, k, v, length, root) : 0;
            own *= 2.0 / (h * h);
            noise *= 2.0 / (h * h);
            const double length = c_[packedIndex(j, j)];
            errors[ua] = (change + own) / length;
            along[ua] = apartFromOthers
                            ? std::min(errors[ua], (static_cast<double>(0.25L * towards * towards) + noise) / length)
                            : errors[ua];
        }
        return true;
    }

    /** Σ ((on_i - at_i,a) / 2)², in the order of the rows. */
    static double quarterSquares(const std::vector<double>& on, const std::vector<std::array<double, 3>>& at, std::size_t a) {
        double sum = 0.0;
        for (std::size_t i = 0; i < on.size(); ++i) sum += 0.25 * (on[i] - at[i][a]) * (on[i] - at[i][a]);
        return sum;
    }

    /** The change of column a from `at` to `on` along the unit vector J v / √least
     *  of the k unit columns (`length` their lengths, `root` √least), row by row. */
    static long double alongUnit(const std::vector<double>& on, const std::vector<std::array<double, 3>>& at, std::size_t a,
                                 int k, const std::array<long double, 3>& v, const std::array<long double, 3>& length,
                                 long double root) {
        long double towards = 0;
        for (std::size_t i = 0; i < on.size(); ++i) {
            long double u = 0;
            for (std::size_t b = 0; b < static_cast<std::size_t>(k); ++b) u += at[i][b] * v[b] / length[b];
            towards += u / root * (static_cast<long double>(on[i]) - at[i][a]);
        }
        return towards;
    }

    /** Where a column stands out by less (the data fix a combination of the
     *  parameters far better than another, as along an equilibrium reached
     *  early), whether the columns still tell the parameters apart: the
     *  smallest singular value of the Jacobian, each column scaled to unit
     *  length, must stand far out of the error of the columns, measured by
     *  columnErrors. Parameters the data cannot tell apart have columns that
     *  differ by those errors alone. */
    bool resolvedByDifferences(const std::array<double, 3>& errors, double least) const {
        std::array<int, 3> idx{};
        const int k = indicesOf(idx, true);
        if (k < 2) return false;
        double error = 0.0; // of the scaled columns, squared and summed
        for (int a = 0; a < k; ++a) error += errors[static_cast<std::size_t>(a)];
        return std::isfinite(error) && least > kLeastEigenvalue && least > kResolved * kResolved * error;
    }

    /** The indices of the fitted parameters (not masked; with `freeOnly`
     *  also not held at a bound) in idx, and their count. */
    int indicesOf(std::array<int, 3>& idx, bool freeOnly) const {
        int k = 0;
        for (int j = 1; j <= n_; ++j)
            if (freeOnly ? state_[j] == kParFree : state_[j] != kParMasked) idx[static_cast<std::size_t>(k++)] = j;
        return k;
    }

    /** S at q for the search, where a point whose S cannot be computed is no
     *  better. The descent on the shown values comes back to the same points
     *  (the lattice's shells hold the moves of one unit): the last points
     *  tried are remembered with their S. */
    double trial(FitVector& q) {
        for (const auto& [at, S] : tried_)
            if (at == q) return S;
        double S = std::numeric_limits<double>::infinity();
        try {
            S = evaluate(q);
        } catch (const RunError&) {
        }
        if (tried_.size() < kRemembered) tried_.emplace_back(q, S);
        else tried_[nextTried_++ % kRemembered] = {q, S};
        return S;
    }

    /** How far S at q and at another point of the same model may differ
     *  by the error of an integrated course's values: 2 Σ |r_i| e_i. The
     *  descent on the shown values takes a move as lowering S only beyond
     *  it: along a flat valley the noise alone would lead it on thousands of
     *  units (0 where the residuals cannot be had). */
    double noiseOfS(FitVector q) {
        if (!problem_.integrated()) return 0.0;
        std::vector<double> r;
        try {
            problem_.residuals(q, r);
        } catch (const RunError&) {
            return 0.0;
        }
        ++*evals_;
        double noise = 0.0;
        for (int i = 1; i <= problem_.pointCount() && static_cast<std::size_t>(i) < r.size(); ++i)
            noise += 2.0 * std::fabs(r[static_cast<std::size_t>(i)]) * problem_.valueNoise(i);
        return std::isfinite(noise) ? noise : 0.0;
    }

    /** The noise of S where the descent has come down to Sq: it sums
     *  |r_i| times the values' error, and Σ |r_i| falls as the root of S
     *  does, so what was measured where the descent began shrinks with it. */
    double noiseAt(double Sq) const {
        if (!(descentNoise_ > 0) || !(descentNoiseS_ > 0) || !(Sq < descentNoiseS_)) return descentNoise_;
        return descentNoise_ * std::sqrt(std::max(0.0, Sq) / descentNoiseS_);
    }

    /** b is below a by more than the rounding of a sum of m squares: of
     *  values of order one, or, where the measured values are far smaller (a
     *  course run down to 1E-18), of their own size. Each residual r rounds
     *  by its δ (rounding()), r² by 2·|r|·δ, S by 2·√(S·Σδ²) at most; the
     *  margin for values of order one stands wherever it is less than a few
     *  thousand times that. */
    bool clearlyLower(double b, double a) const {
        double margin = kRoundingOfS * std::sqrt(problem_.pointCount() * std::fabs(a));
        if (rounding() > 0) margin = std::min(margin, kRoundingsOfS * std::sqrt(std::fabs(a) * rounding()));
        return b < a - margin;
    }

    bool movesAShownDigit(const FitVector& p, const FitVector& q) const { return movesShownDigits(p, q, 0.5); }

    /** Whether the descent on the shown values, at Sq after a run of
     *  lengthening moves, hands back to the search: below the S at which
     *  the search stood (clearly), the moves have found a way down that its
     *  steps had not (they stood where the model hardly depends on a
     *  parameter, at a bound say, while a long move of it changes the model),
     *  and the search's own steps go on from there. Above it, the shown
     *  values only make up for each other's rounding. */
    bool handBack(double Sq) {
        handedBack_ = clearlyLower(Sq, descentFloor_);
        return handedBack_;
    }

    /** Along a long narrow valley of correlated parameters each move of one
     *  parameter, or of a few together, makes up a sliver of the way (the
     *  rounding of one parameter's last digit is made up by the others far
     *  along it): the way the last moves went from `base` to q (S = Sq),
     *  taken again onto shown values and doubled while that lowers S (a
     *  line search over the lattice of shown values along the valley, as
     *  Hooke and Jeeves' pattern move), goes down it in a few evaluations;
     *  along one parameter, to its lowest shown value thousands of units
     *  away where the data hardly fix it (its last digits make up for the
     *  rounding of the others). `lowered` tells whether one did; false
     *  when the evaluations ran out. */
    bool patternMoves(const FitVector& base, FitVector& q, double& Sq, bool& lowered) {
        FitVector way{};
        for (int j = 1; j <= n_; ++j) way[j] = q[j] - base[j];
        for (double times = 1; q != base; times *= 2) {
            FitVector r = q;
            bool inside = true;
            for (int j = 1; j <= n_; ++j) {
                if (state_[j] == kParMasked) continue;
                r[j] = shownValue(q[j] + times * way[j]);
                inside = inside && r[j] >= lower_[j] && r[j] <= upper_[j];
            }
            if (!inside || r == q) return true;
            const double Sr = trial(r);
            if (overLimit()) return false;
            if (!(Sr < Sq - noiseAt(Sq))) return true;
            q = r;
            Sq = Sr;
            lowered = true;
        }
        return true;
    }

    /** From q (shown values, S = Sq): to the lower shown values of single
     *  parameters, or to the lowest shown point a few units away in any
     *  combination of the parameters, or nearer the floor of a narrow valley
     *  further along it (onTheLattice): along a valley of correlated
     *  parameters a change of one alone lowers nothing while a change of
     *  several does. After each, the way it went again while that lowers S
     *  (patternMoves), or, where that does not, the way of the last two
     *  moves together (the lattice's moves zigzag along a valley oblique to
     *  it, one unit of a parameter with two of another, then two more of
     *  the other: together they point along it); below the S at which the
     *  search stood (clearly), the descent hands back (handBack). True when
     *  no such move lowers S; false when the evaluations ran out (q and Sq
     *  the lowest point found). */
    bool descendOnShownCombinations(FitVector& q, double& Sq) {
        FitVector before = q; // where the move before the last began
        for (;;) {
            const FitVector base = q;
            bool moved = false;
            if (!onTheLattice(q, Sq, moved)) return false;
            if (!moved) return true;
            bool patterned = false;
            if (!patternMoves(base, q, Sq, patterned)) return false;
            if (!patterned && before != base && !patternMoves(before, q, Sq, patterned)) return false;
            if (handBack(Sq)) return true;
            before = base;
        }
    }

    /** From q (shown values, S = Sq), the lattice of shown values around
     *  it. First each fitted parameter in turn goes to the next value its
     *  box can show (below a power of ten, a unit of the decade below), up
     *  or down, where that lowers S, and on along that way while it does
     *  (patternMoves): where the data hardly fix a parameter, its lowest
     *  shown value may lie thousands of units away (its last digits make up
     *  for the rounding of the others), or on its bound. Where none does:
     *  every combination of the fitted
     *  parameters' shown values within `reach` units of q's, shell by shell
     *  for reach 1 to kLatticeReach: where a narrow valley runs obliquely
     *  through the lattice of shown values, the point nearest its floor may
     *  lie a few units away in several parameters at once, and S, kinked at
     *  the lattice's scale, tells nothing of where between. At the first
     *  shell with a point lower (beyond the noise of the model's values, as
     *  every move of the descent) q and Sq take its lowest and `moved` is
     *  set; the descent goes on from there, and comes back here until no
     *  shell holds one. A power of ten only changes the lattice's spacing:
     *  its steps are those of q's own last shown digit, or coarser where a
     *  value beyond a power of ten shows fewer. The shells beyond the first
     *  hold 40 points of two parameters, 316 of three: the points of the first shell give S's
     *  own slopes and second differences (its quadratic through them), and
     *  beyond it only the points that quadratic puts below Sq, but for how
     *  far S strayed from it within the first shell times the square of
     *  their reach, are tried. Where no shell holds a lower point, the
     *  valley may be narrower than a unit, its nearest lower shown point
     *  many units along it: of the points within kFarReach units that the
     *  quadratic puts below Sq, the nearest few and the lowest few are tried,
     *  and the lowest is taken where it lies clearly lower; where none does,
     *  the lattice along the valley's floor (alongTheFloorsLattice). `moved` tells
     *  whether q moved; false when the evaluations ran out. */
    bool onTheLattice(FitVector& q, double& Sq, bool& moved) {
        std::array<int, 3> idx{};
        const int k = indicesOf(idx, false);
        moved = false;
        // the next shown values of single parameters first, each in turn
        // taking the one that lowers S and going on along it while that
        // does: where any did, the descent goes on from there (and along the
        // way they went together)
        for (int a = 0; a < k; ++a) {
            const auto aa = static_cast<std::size_t>(a);
            const int j = idx[aa];
            for (const int dir : {-1, 1}) {
                FitVector r = q;
                r[j] = nextShownValue(q[j], dir);
                if (r[j] == q[j] || r[j] < lower_[j] || r[j] > upper_[j]) continue;
                const double Sr = trial(r);
                if (overLimit()) return false;
                if (Sr < Sq - noiseAt(Sq)) {
                    const FitVector from = q;
                    q = r;
                    Sq = Sr;
                    moved = true;
                    bool further = false;
                    if (!patternMoves(from, q, Sq, further)) return false;
                    if (handBack(Sq)) return true;
                    break;
                }
            }
        }
        if (moved) return true;
        constexpr int kSide = 2 * kFarReach + 1;
        const auto at = [](int u) { return static_cast<std::size_t>(u + kFarReach); };
        // each step the next value the box can show a unit of q's last shown
        // digit or more away (where two Singles show alike, a unit of the
        // last digit is no step of the lattice); where it lies for S's
        // quadratic, in steps
        std::array<std::array<double, kSide>, 3> value{}, place{};
        std::array<std::array<bool, kSide>, 3> usable{};
        const auto steps = [&](int reach) {
            for (int a = 0; a < k; ++a) {
                const auto aa = static_cast<std::size_t>(a);
                const int j = idx[aa];
                const double unit = lastShownDigit(q[j]);
                value[aa][at(0)] = q[j];
                usable[aa][at(0)] = true;
                for (const int dir : {-1, 1}) {
                    double v = q[j];
                    bool inside = true;
                    for (int u = 1; u <= reach; ++u) {
                        const double next = nextShownValue(v, dir, unit);
                        inside = inside && next != v && next >= lower_[j] && next <= upper_[j];
                        v = next;
                        value[aa][at(dir * u)] = v;
                        usable[aa][at(dir * u)] = inside;
                        place[aa][at(dir * u)] = dir * u;
                    }
                }
            }
        };
        steps(kLatticeReach);
        const auto xOf = [&](int a, const std::array<int, 3>& u) {
            return place[static_cast<std::size_t>(a)][at(u[static_cast<std::size_t>(a)])];
        };
        // S on the first shell, by the units of each parameter (-1, 0, 1 as 0, 1, 2)
        std::array<double, 27> first{};
        first.fill(std::numeric_limits<double>::quiet_NaN());
        const auto firstAt = [](const std::array<int, 3>& u, int count) {
            int at = 0;
            for (int a = count - 1; a >= 0; --a) at = 3 * at + u[static_cast<std::size_t>(a)] + 1;
            return static_cast<std::size_t>(at);
        };
        // its quadratic through them, and how far S strays from it there
        double g[3] = {}, H[3][3] = {};
        double stray = 0.0;
        const auto model = [&](const std::array<int, 3>& u) {
            double m = Sq;
            for (int a = 0; a < k; ++a) {
                const double xa = xOf(a, u);
                m += g[a] * xa;
                for (int b = 0; b <= a; ++b) m += H[a][b] * xa * xOf(b, u);
            }
            return m;
        };
        const bool filtered = k > 1;
        // (where S has kinks, S along a parameter alone strays from the
        // quadratic by them, not by where its steps lie: there the room
        // the first shell leaves stands)
        const bool alongEachFirst = filtered && !problem_.hasKinks();
        for (int reach = 1; reach <= kLatticeReach; ++reach) {
            const int side = 2 * reach + 1;
            int combinations = 1;
            for (int a = 0; a < k; ++a) combinations *= side;
            FitVector lowest = q;
            double lowestS = Sq;
            // The shell's points along each parameter alone are tried first:
            // where a parameter reaches the model rounded (the order as a
            // Single), its shown values are not evenly spaced for S, and S
            // along it alone tells where each step lies for the quadratic
            // (the outer root of its quadratic on the step's side);
            // where none does, how far S strays from it there widens the
            // room the rest are tried in.
            double room = reach * reach * stray;
            for (int a = 0; alongEachFirst && reach > 1 && a < k; ++a) {
                const auto aa = static_cast<std::size_t>(a);
                for (const int dir : {-1, 1}) {
                    std::array<int, 3> u{};
                    u[aa] = dir * reach;
                    if (!usable[aa][at(u[aa])]) continue;
                    FitVector r = q;
                    r[idx[aa]] = value[aa][at(u[aa])];
                    const double Sr = trial(r);
                    if (overLimit()) return false;
                    const double rise = Sr - Sq, root = g[a] * g[a] + 4 * H[a][a] * rise;
                    const double x = H[a][a] > 0 && root >= 0 ? (-g[a] + dir * std::sqrt(root)) / (2 * H[a][a]) : 0.0;
                    if (x * dir > 0 && std::isfinite(x)) place[aa][at(u[aa])] = x;
                    else room = std::max(room, std::fabs(Sr - model(u)));
                }
            }
            for (int code = 0; code < combinations; ++code) {
                FitVector r = q;
                std::array<int, 3> u{};
                bool inside = true, onShell = false;
                int moving = 0;
                for (int a = 0, rest = code; a < k && inside; ++a, rest /= side) {
                    const auto aa = static_cast<std::size_t>(a);
                    u[aa] = rest % side - reach;
                    onShell = onShell || std::abs(u[aa]) == reach;
                    moving += u[aa] != 0 ? 1 : 0;
                    inside = usable[aa][at(u[aa])];
                    r[idx[aa]] = value[aa][at(u[aa])];
                }
                if (!inside || !onShell) continue;
                if (filtered && reach > 1 && (moving > 1 || !alongEachFirst) && !(model(u) - room < Sq)) continue;
                const double Sr = trial(r);
                if (overLimit()) return false;
                if (reach == 1) first[firstAt(u, k)] = Sr;
                if (Sr < lowestS) {
                    lowest = r;
                    lowestS = Sr;
                }
            }
            if (filtered && reach == 1) {
                first[firstAt({}, k)] = Sq;
                const auto S1 = [&](int a, int ua, int b, int ub) {
                    std::array<int, 3> u{};
                    u[static_cast<std::size_t>(a)] = ua;
                    u[static_cast<std::size_t>(b)] = ub;
                    return first[firstAt(u, k)];
                };
                for (int a = 0; a < k; ++a) {
                    g[a] = (S1(a, 1, a, 1) - S1(a, -1, a, -1)) / 2;
                    H[a][a] = (S1(a, 1, a, 1) + S1(a, -1, a, -1)) / 2 - Sq;
                    for (int b = 0; b < a; ++b)
                        H[a][b] = (S1(a, 1, b, 1) - S1(a, 1, b, -1) - S1(a, -1, b, 1) + S1(a, -1, b, -1)) / 4;
                }
                // a point off the lattice (at a bound) leaves no model: every point is tried
                bool whole = true;
                for (int code = 0; code < 27; ++code) {
                    std::array<int, 3> u{};
                    for (int a = 0, rest = code; a < k; ++a, rest /= 3) u[static_cast<std::size_t>(a)] = rest % 3 - 1;
                    const double Su = first[firstAt(u, k)];
                    if (!std::isfinite(Su)) whole = false;
                    else stray = std::max(stray, std::fabs(Su - model(u)));
                }
                if (!whole || !std::isfinite(stray)) stray = std::numeric_limits<double>::infinity();
            }
            if (lowestS < Sq - noiseAt(Sq)) {
                q = lowest;
                Sq = lowestS;
                moved = true;
                return true;
            }
        }
        if (!filtered || !std::isfinite(stray)) return true;
        // beyond the shells: the nearest few the quadratic puts below Sq, then the lowest few of the rest
        steps(kFarReach);
        struct Candidate {
            int reach;
            double model;
            std::array<int, 3> u;
        };
        std::vector<Candidate> below;
        // over the others' steps, the quadratic along the last parameter's
        const int last = k - 1;
        const auto ul = static_cast<std::size_t>(last);
        int combinations = 1;
        for (int a = 0; a < last; ++a) combinations *= kSide;
        for (int code = 0; code < combinations; ++code) {
            std::array<int, 3> u{};
            bool inside = true;
            int reach = 0;
            for (int a = 0, rest = code; a < last && inside; ++a, rest /= kSide) {
                const auto aa = static_cast<std::size_t>(a);
                u[aa] = rest % kSide - kFarReach;
                reach = std::max(reach, std::abs(u[aa]));
                inside = usable[aa][at(u[aa])];
            }
            if (!inside) continue;
            const double others = model(u); // the last parameter at q's value
            double slope = g[last];
            for (int b = 0; b < last; ++b) slope += H[last][b] * xOf(b, u);
            const auto consider = [&](int v) {
                if (std::max(reach, std::abs(v)) <= kLatticeReach || !usable[ul][at(v)]) return;
                const double x = place[ul][at(v)], m = others + x * (slope + H[last][last] * x);
                if (!(m < Sq)) return;
                u[ul] = v;
                below.push_back({std::max(reach, std::abs(v)), m, u});
            };
            // where it curves upwards, below Sq only between its roots (beyond
            // the shells each step lies where it is counted)
            int from = -kFarReach, to = kFarReach;
            const double curve = H[last][last], disc = slope * slope - 4 * curve * (others - Sq);
            if (curve > 0) {
                const double root = disc >= 0 ? std::sqrt(disc) : std::numeric_limits<double>::quiet_NaN();
                const auto bounded = [](double x) { return std::isfinite(x) ? std::clamp(x, -kFarReach - 1.0, kFarReach + 1.0) : 0.0; };
                from = std::max(from, static_cast<int>(bounded(std::floor((-slope - root) / (2 * curve)))));
                to = std::min(to, static_cast<int>(bounded(std::ceil((-slope + root) / (2 * curve)))));
                if (!(disc >= 0)) to = from - 1;
            }
            for (int v = from; v <= to; ++v) consider(v);
            for (int v = -kLatticeReach; v <= kLatticeReach; ++v)
                if (v < from || v > to) consider(v);
        }
        const std::size_t nearest = std::min(below.size(), kFarCandidates);
        std::partial_sort(below.begin(), below.begin() + static_cast<std::ptrdiff_t>(nearest), below.end(),
                          [](const Candidate& x, const Candidate& y) { return x.reach != y.reach ? x.reach < y.reach : x.model < y.model; });
        const std::size_t tried = std::min(below.size(), nearest + kFarCandidates);
        std::partial_sort(below.begin() + static_cast<std::ptrdiff_t>(nearest), below.begin() + static_cast<std::ptrdiff_t>(tried),
                          below.end(), [](const Candidate& x, const Candidate& y) { return x.model < y.model; });
        FitVector lowest = q;
        double lowestS = Sq;
        for (std::size_t c = 0; c < tried; ++c) {
            FitVector r = q;
            for (int a = 0; a < k; ++a) {
                const auto aa = static_cast<std::size_t>(a);
                r[idx[aa]] = value[aa][at(below[c].u[aa])];
            }
            const double Sr = trial(r);
            if (overLimit()) return false;
            if (Sr < lowestS) {
                lowest = r;
                lowestS = Sr;
            }
        }
        if (lowestS < Sq - noiseAt(Sq) && clearlyLower(lowestS, Sq)) {
            q = lowest;
            Sq = lowestS;
            moved = true;
            return true;
        }
        // further along the valley's floor, where S between neighbouring
        // shown values differs by no less than the least rise of the first shell
        double rise = std::numeric_limits<double>::infinity();
        for (std::size_t code = 0; code < first.size(); ++code)
            if (code != firstAt({}, k) && std::isfinite(first[code])) rise = std::min(rise, first[code] - Sq);
        return alongTheFloorsLattice(q, Sq, idx, k, rise, moved);
    }

    /** The shown values along the floor of a valley from q (shown values,
     *  S = Sq), beyond the shells of onTheLattice. Along a flat valley the
     *  lowest shown point may lie hundreds of units of one parameter along
     *  its floor (each unit of one made up by several of another), and S on
     *  the lattice is a staircase whose steps end everywhere along the
     *  floor: only S along the floor itself tells where its lowest shown
     *  values lie. The floor runs along the smallest eigenvector v of JᵀJ
     *  (its direction holds where the Jacobian's smallest eigenvalue, a
     *  difference of far larger ones, does not, and across a floor that is
     *  a kink of S it has no quadratic at all): S's own second difference
     *  along q + t v (t in units of the parameter that moves most along it,
     *  the lead), from a reach at which it stands out of the model's noise,
     *  puts the floor's lowest point at t*. The lattice is enumerated there
     *  slice by slice: each value of the lead's, nearest t* first, with the
     *  others' shown values nearest the floor, up
     *  to kFloorCandidates points tried by S itself, and the lowest is taken
     *  where it lies lower beyond the noise of the model's values. A power
     *  of ten only changes the spacing of a parameter's lattice. `moved`
     *  tells whether q moved; false when the evaluations ran out. */
    bool alongTheFloorsLattice(FitVector& q, double& Sq, const std::array<int, 3>& idx, int k, double rise, bool& moved) {
        double A[3][3], g[3];
        FitVector at = q;
        if (!slopesAt(at, idx, k, A, g)) return !overLimit();
        if (overLimit()) return false;
        // in units of each parameter's last shown digit: the columns' lengths d,
        // JᵀJ scaled to a unit diagonal M (the same in any units), and v = z / d
        double unit[3] = {}, d[3] = {}, M[3][3] = {};
        for (int a = 0; a < k; ++a) {
            const int j = idx[static_cast<std::size_t>(a)];
            unit[a] = lastShownDigit(q[j]);
            d[a] = std::sqrt(A[a][a]) * unit[a] / along(j, q);
            if (!(d[a] > 0.0) || !std::isfinite(d[a])) return true;
        }
        for (int a = 0; a < k; ++a)
            for (int b = 0; b < k; ++b) M[a][b] = (a >= b ? A[a][b] : A[b][a]) / std::sqrt(A[a][a] * A[b][b]);
        const std::array<double, 3> z = smallestEigenvector(M, k);
        double v[3] = {}, widest = 0.0; // the lead moves one unit a step
        for (int a = 0; a < k; ++a) {
            v[a] = z[static_cast<std::size_t>(a)] / d[a];
            widest = std::max(widest, std::fabs(v[a]));
        }
        if (!(widest > 0.0) || !std::isfinite(widest)) return true;
        for (int a = 0; a < k; ++a) v[a] /= widest;
        const auto onTheFloor = [&](double t, bool shown) {
            FitVector r = q;
            for (int a = 0; a < k; ++a) {
                const int j = idx[static_cast<std::size_t>(a)];
                const double w = q[j] + t * v[a] * unit[a];
                r[j] = shown ? shownValue(w) : w;
            }
            return r;
        };
        // S's second difference along the floor, from a reach of a few units on
        // until it stands out of the noise of the model's values
        double slope = 0.0, curve = 0.0;
        bool found = false;
        for (double h = kFloorFirstReach; h <= kFloorReach && !found; h *= 4) {
            FitVector up = onTheFloor(h, false), down = onTheFloor(-h, false);
            const double Sup = trial(up), Sdown = trial(down);
            if (overLimit()) return false;
            if (!std::isfinite(Sup) || !std::isfinite(Sdown)) return true;
            const double second = Sup + Sdown - 2 * Sq;
            if (!(second > 4 * noiseAt(Sq)) || !clearlyLower(Sq, Sq + second)) continue;
            slope = (Sup - Sdown) / (2 * h);
            curve = second / (2 * h * h);
            found = true;
        }
        // a floor that falls clearly below where the search stood is the
        // search's to go down, not the shown values'
        const double depth = slope * slope / (4 * curve); // of the floor's lowest point below Sq
        if (!found || clearlyLower(Sq - depth, descentFloor_)) return true;
        // where the floor's lowest point lies no deeper below Sq than
        // neighbouring shown values differ, the lowest shown values lie in the
        // slices where the floor stays within half that of its lowest: where
        // they are more than can be tried, the floor is too flat for its
        // quadratic to tell where (its lowest shown values are the search's)
        const double band = std::sqrt(std::max(0.0, rise) / 2 / curve);
        if (!(depth > rise) && !(2 * band <= static_cast<double>(kFloorCandidates))) return true;
        const double lowestAt = std::clamp(-slope / (2 * curve), -kFloorReach, kFloorReach);
        // the lead's values nearest t*, taking turns on either side
        FitVector best = q;
        double bestS = Sq;
        const auto nearest = static_cast<long long>(std::llround(lowestAt));
        std::size_t tried = 0;
        for (long long step = 0; tried < kFloorCandidates && step < 4 * static_cast<long long>(kFloorCandidates); ++step) {
            const long long t = nearest + ((step % 2 == 0) ? step / 2 : -(step + 1) / 2);
            if (t == 0) continue;
            FitVector r = onTheFloor(static_cast<double>(t), true);
            bool inside = true;
            for (int a = 0; a < k; ++a) {
                const int j = idx[static_cast<std::size_t>(a)];
                inside = inside && r[j] >= lower_[j] && r[j] <= upper_[j];
            }
            if (!inside || r == q) continue;
            ++tried;
            const double Sr = trial(r);
            if (overLimit()) return false;
            if (Sr < bestS) {
                best = r;
                bestS = Sr;
            }
        }
        if (bestS < Sq - noiseAt(Sq) && clearlyLower(bestS, Sq)) {
            q = best;
            Sq = bestS;
            moved = true;
        }
        return true;
    }

    /** dp(j)/dx of the coordinate x the scaled steps take for parameter j. */
    double along(int j, const FitVector& p) const { return settings_.logScale[j] ? p[j] : 1.0; }

    /** The slopes of the residuals at p by the coordinates of the scaled
     *  steps of the fitted parameters idx[0..k): JᵀJ into A (lower
     *  triangle), Jᵀr into g. False where they cannot be had. */
    bool slopesAt(FitVector& p, const std::array<int, 3>& idx, int k, double (&A)[3][3], double (&g)[3]) {
        for (int a = 0; a < 3; ++a) {
            g[a] = 0.0;
            for (int b = 0; b < 3; ++b) A[a][b] = 0.0;
        }
        try {
            problem_.derivativeRows(n_, p, [&](double r, const FitVector& D) {
                for (int a = 0; a < k; ++a) {
                    const int j = idx[static_cast<std::size_t>(a)];
                    const double Da = D[j] * along(j, p);
                    g[a] = fin(g[a] + r * Da);
                    for (int b = 0; b <= a; ++b) {
                        const int l = idx[static_cast<std::size_t>(b)];
                        A[a][b] = fin(A[a][b] + Da * D[l] * along(l, p));
                    }
                }
            });
        } catch (const RunError&) {
            *evals_ += n_ + 1;
            return false;
        }
        *evals_ += n_ + 1;
        return true;
    }

    /** Levenberg-Marquardt steps from p (S = S(p)) on the fitted parameters
     *  that are free, rate constants and factors by their logarithms (their
     *  valley with the order or the activation energy is straight there),
     *  each scaled by the length of its column of the Jacobian, so that the
     *  step does not depend on the parameters' units.
     *  Each accepted step lowers S; they end where none does. True when p
     *  moved. */
    bool scaledSteps(FitVector& p, double& S) {
        std::array<int, 3> idx{};
        const int fitted = indicesOf(idx, false);
        if (fitted == 0) return false;
        int k = fitted;
        bool moved = false;
        double mu = 0.0; // the damping, relative to the scaled JᵀJ: Gauss-Newton first
        const auto dampMore = [&mu] { mu = mu == 0.0 ? 1e-8 : mu * kIncrease; }; // a shorter step next
        std::vector<double> r0, rh;      // the residuals at p and a little along the step
        std::vector<FitVector> slopes;   // their slopes by the coordinates at p
        CrawlWatch watch;
        for (int jacobian = 0; jacobian < scaledJacobians_ && !overLimit(); ++jacobian) {
            // crawling along a curved valley: the trust-region steps that follow go down it
            if (watch.crawls(S)) break;
            double A[3][3] = {}, g[3] = {}, d[3] = {};
            r0.assign(1, 0.0);
            slopes.assign(1, FitVector{});
            problem_.derivativeRows(n_, p, [&](double r, const FitVector& D) {
                r0.push_back(r);
                FitVector Dx{};
                for (int j = 1; j <= n_; ++j) Dx[j] = D[j] * along(j, p);
                slopes.push_back(Dx);
                for (int a = 0; a < k; ++a) {
                    const int j = idx[static_cast<std::size_t>(a)];
                    const double Da = D[j] * along(j, p); // by ln p(j), or p(j)
                    g[a] = fin(g[a] + r * Da);
                    for (int b = 0; b <= a; ++b) {
                        const int l = idx[static_cast<std::size_t>(b)];
                        A[a][b] = fin(A[a][b] + Da * D[l] * along(l, p));
                    }
                }
            });
            *evals_ += k + 1;
            k = inwardFromBounds(idx, k, A, g);
            bool any = false;
            for (int a = 0; a < k; ++a) {
                d[a] = std::sqrt(A[a][a]);
                any = any || d[a] > 0.0;
            }
            if (!any) break; // the model does not depend on the parameters here
            const std::array<double, 3> damping = evenDamping(idx, k, p, d);
            bool accepted = false;
            while (!accepted && mu < kLargestDamping && !overLimit()) {
                // (Â + mu (1 + diag)) z = -ĝ, Â = JᵀJ scaled to a unit diagonal, δ = z / d
                double L[3][3] = {}, z[3] = {};
                bool solved = true;
                for (int a = 0; a < k && solved; ++a) {
                    for (int b = 0; b <= a; ++b) {
                        double v = d[a] > 0.0 && d[b] > 0.0 ? A[a][b] / (d[a] * d[b]) : (a == b ? 1.0 : 0.0);
                        if (a == b) v += mu * damping[static_cast<std::size_t>(a)];
                        for (int c = 0; c < b; ++c) v -= L[a][c] * L[b][c];
                        if (a == b) {
                            if (!(v > 1e-14)) solved = false; // singular but for rounding
                            else L[a][a] = std::sqrt(v);
                        } else {
                            L[a][b] = v / L[b][b];
                        }
                    }
                }
                if (!solved) {
                    dampMore();
                    continue;
                }
                // L Lᵀ x = -b / d, the right side scaled as Â
                const auto solve = [&](const double (&b)[3], double (&x)[3]) {
                    for (int a = 0; a < k; ++a) { // forward
                        double v = d[a] > 0.0 ? -b[a] / d[a] : 0.0;
                        for (int c = 0; c < a; ++c) v -= L[a][c] * x[c];
                        x[a] = v / L[a][a];
                    }
                    for (int a = k - 1; a >= 0; --a) { // back
                        double v = x[a];
                        for (int c = a + 1; c < k; ++c) v -= L[c][a] * x[c];
                        x[a] = v / L[a][a];
                    }
                };
                solve(g, z);
                accelerate(p, idx, k, d, z, r0, slopes, rh, solve);
                FitVector q = p;
                bool changes = false;
                for (int a = 0; a < k; ++a) {
                    const int j = idx[static_cast<std::size_t>(a)];
                    const double step = d[a] > 0.0 ? z[a] / d[a] : 0.0; // of ln p(j), or p(j)
                    if (!std::isfinite(step) || (settings_.logScale[j] && std::fabs(step) > kLargestLogStep)) solved = false;
                    else q[j] = std::clamp(settings_.logScale[j] ? p[j] * std::exp(step) : p[j] + step, lower_[j], upper_[j]);
                    changes = changes || q[j] != p[j];
                }
                if (!solved) {
                    dampMore();
                    continue;
                }
                if (!changes) { // the step is below the parameters' last bits
                    iterationConverged_ = true;
                    return moved;
                }
                const double Sq = trial(q);
                if (Sq < S) {
                    // the damping falls (at most threefold) where S fell as its
                    // linear model promised, and rises (at most twofold) where
                    // it fell far less: along a curved valley the steps keep
                    // a length that lowers S, instead of swinging between a
                    // step that overshoots and one damped too much (Nielsen)
                    const double ratio = (S - Sq) / predictedFall(A, g, d, z, k);
                    p = q;
                    S = Sq;
                    moved = accepted = true;
                    mu *= std::max(1.0 / 3, 1.0 - std::pow(2.0 * ratio - 1.0, 3));
                    if (mu < 1e-10) mu = 0.0;
                } else {
                    dampMore();
                }
            }
            if (!accepted) { // no step lowers S, however short
                if (!overLimit()) iterationConverged_ = true;
                break;
            }
            k = fitted;
            for (int j = 1, a = 0; j <= n_; ++j)
                if (state_[j] != kParMasked) idx[static_cast<std::size_t>(a++)] = j;
        }
        return moved;
    }

    /** Geodesic acceleration (Transtrum and Sethna): the damped step z
     *  (scaled, δ = z / d) follows the straight line its Jacobian gives,
     *  while along a curved valley S is lowest on a curve; the residuals'
     *  second derivative along the step, from one evaluation a tenth of the
     *  way, bends the step after it, z + w/2 with (Â + damping) w = -Ĵᵀr''.
     *  Where the bend is not small beside the step (the valley turns
     *  within it), or the residuals cannot be had, z stays as it is, and
     *  its own test of S decides. */
    template <typename Solve>
    void accelerate(const FitVector& p, const std::array<int, 3>& idx, int k, const double (&d)[3], double (&z)[3],
                    const std::vector<double>& r0, const std::vector<FitVector>& slopes, std::vector<double>& rh,
                    const Solve& solve) {
        FitVector q = p;
        double v[3] = {};
        for (int a = 0; a < k; ++a) {
            const int j = idx[static_cast<std::size_t>(a)];
            v[a] = d[a] > 0.0 ? z[a] / d[a] : 0.0;
            if (settings_.logScale[j] && !(std::fabs(v[a]) <= kLargestLogStep)) return; // a step too long to be tried
            const double step = kAccelerationProbe * v[a];
            q[j] = settings_.logScale[j] ? p[j] * std::exp(step) : p[j] + step;
            if (!std::isfinite(q[j]) || q[j] < lower_[j] || q[j] > upper_[j]) return;
        }
        if (q == p) return;
        try {
            problem_.residuals(q, rh);
        } catch (const RunError&) {
            return;
        }
        ++*evals_;
        if (rh.size() != r0.size()) return;
        double b[3] = {};
        for (std::size_t i = 1; i < r0.size(); ++i) {
            double linear = 0.0; // J v
            for (int a = 0; a < k; ++a) linear += slopes[i][idx[static_cast<std::size_t>(a)]] * v[a];
            const double second = 2.0 / kAccelerationProbe * ((rh[i] - r0[i]) / kAccelerationProbe - linear);
            for (int a = 0; a < k; ++a) b[a] += slopes[i][idx[static_cast<std::size_t>(a)]] * second;
        }
        double w[3] = {};
        solve(b, w);
        double zz = 0.0, ww = 0.0;
        for (int a = 0; a < k; ++a) {
            if (!std::isfinite(w[a])) return;
            zz += z[a] * z[a];
            ww += w[a] * w[a];
        }
        if (!(2.0 * std::sqrt(ww) <= kLargestBend * std::sqrt(zz))) return;
        for (int a = 0; a < k; ++a) z[a] += 0.5 * w[a];
    }

    /** The damping of each scaled parameter (its column of the Jacobian of
     *  length d): the same on every relative change (of a logarithm, or of
     *  the parameter against its value), as large as the strongest column's
     *  curvature. Marquardt's damping by each column's own length would
     *  make the relative steps of a parameter the data hardly fix the
     *  largest: along such a direction S falls a little and the step runs
     *  off to a bound, far from the minimum; damped evenly, that parameter
     *  moves once the others fit. */
    std::array<double, 3> evenDamping(const std::array<int, 3>& idx, int k, const FitVector& p, const double (&d)[3]) const {
        std::array<double, 3> relative{}, damping{1.0, 1.0, 1.0};
        double strongest = 0.0;
        for (int a = 0; a < k; ++a) {
            const int j = idx[static_cast<std::size_t>(a)];
            const auto aa = static_cast<std::size_t>(a);
            relative[aa] = d[a] * (settings_.logScale[j] ? 1.0 : std::max(std::fabs(p[j]), lower_[j]));
            strongest = std::max(strongest, relative[aa]);
        }
        for (std::size_t a = 0; a < static_cast<std::size_t>(k); ++a)
            if (relative[a] > 0.0) damping[a] = std::min(kLargestRelativeDamping, std::pow(strongest / relative[a], 2));
        return damping;
    }

    /** How much S falls on the linear model of the residuals for the scaled
     *  step z (δ = z / d) with JᵀJ A (lower triangle) and Jᵀr g. */
    static double predictedFall(const double (&A)[3][3], const double (&g)[3], const double (&d)[3], const double (&z)[3],
                                int k) {
        double fall = 0.0;
        for (int a = 0; a < k; ++a) {
            if (!(d[a] > 0.0)) continue;
            fall -= 2.0 * g[a] / d[a] * z[a];
            for (int b = 0; b < k; ++b)
                if (d[b] > 0.0) fall -= z[a] * (a >= b ? A[a][b] : A[b][a]) / (d[a] * d[b]) * z[b];
        }
        return fall;
    }

    /** Of the fitted parameters idx[0..k) with the scaled JᵀJ A and gradient
     *  g of S/2 at p: the free ones, and those held at a bound from which S
     *  falls inward, which are free again (a step that ended there is no
     *  reason to stay: its column vanishes there only for the unscaled
     *  steps). A and g are taken to them; returns how many. */
    int inwardFromBounds(std::array<int, 3>& idx, int k, double (&A)[3][3], double (&g)[3]) {
        std::array<int, 3> keep{};
        int kept = 0;
        for (int a = 0; a < k; ++a) {
            const int j = idx[static_cast<std::size_t>(a)];
            const bool inward = (state_[j] == kParAtLower && g[a] < 0.0) || (state_[j] == kParAtUpper && g[a] > 0.0);
            if (inward) state_[j] = kParFree;
            if (state_[j] == kParFree) keep[static_cast<std::size_t>(kept++)] = a;
        }
        for (int a = 0; a < kept; ++a) {
            const int from = keep[static_cast<std::size_t>(a)];
            idx[static_cast<std::size_t>(a)] = idx[static_cast<std::size_t>(from)];
            g[a] = g[from];
            for (int b = 0; b <= a; ++b) A[a][b] = A[from][keep[static_cast<std::size_t>(b)]];
        }
        return kept;
    }

    /** From p along each fitted parameter in turn: where a change by one unit
     *  of its last shown digit lowers S clearly, the change doubles while S
     *  keeps falling. q and Sq become the point reached; true when it is lower. */
    bool alongEachParameter(const FitVector& p, double S, FitVector& q, double& Sq) {
        q = p;
        Sq = S;
        for (int j = 1; j <= n_; ++j) {
            if (state_[j] == kParMasked) continue;
            const double unit = lastShownDigit(q[j]);
            downWhileLower(q, Sq, [&](const FitVector& from, double sign, double size) {
                FitVector r = from;
                r[j] = std::clamp(from[j] + sign * size * unit, lower_[j], upper_[j]);
                return r;
            });
        }
        return Sq < S;
    }

    /** From q (S = Sq) the moves move(q, sign, size), size 1, 2, 4, ...,
     *  downwards (sign -1) while each lowers S clearly, else upwards: q and
     *  Sq become the point reached. True when that lowered S. */
    template <typename Move>
    bool downWhileLower(FitVector& q, double& Sq, const Move& move) {
        for (double sign : {-1.0, 1.0}) {
            bool lowered = false;
            for (double size = 1.0;; size *= 2.0) {
                FitVector r = move(q, sign, size);
                if (r == q) break;
                const double Sr = trial(r);
                if (overLimit() || !clearlyLower(Sr, Sq)) break;
                q = r;
                Sq = Sr;
                lowered = true;
            }
            if (lowered) return true;
        }
        return false;
    }

    /** From p (S = S(p)) along the valley of S: the direction in which the
     *  scaled JᵀJ has its smallest eigenvalue, where the correlated
     *  parameters move together and S changes least. Along it the search
     *  takes the move that changes a parameter by one unit of its last
     *  shown digit, doubled while S keeps falling clearly; the way back too.
     *  Where the valley is narrow, a change of one parameter alone lowers S
     *  by a unit or two only, and the damped steps' derivatives are too
     *  rough to follow it. q and Sq become the point reached; true when it
     *  is lower. */
    bool alongTheValley(FitVector& p, double S, FitVector& q, double& Sq) {
        q = p;
        Sq = S;
        std::array<int, 3> idx{};
        const int k = indicesOf(idx, true);
        if (k < 2) return false; // along one parameter alone: alongEachParameter
        double A[3][3] = {};
        problem_.derivativeRows(n_, p, [&](double, const FitVector& D) {
            for (int a = 0; a < k; ++a)
                for (int b = 0; b <= a; ++b) {
                    const int j = idx[static_cast<std::size_t>(a)], l = idx[static_cast<std::size_t>(b)];
                    A[a][b] = fin(A[a][b] + D[j] * along(j, p) * D[l] * along(l, p));
                }
        });
        *evals_ += k + 1;
        double d[3] = {};
        for (int a = 0; a < k; ++a) {
            d[a] = std::sqrt(A[a][a]);
            if (!(d[a] > 0.0)) return false;
        }
        double M[3][3] = {};
        for (int a = 0; a < k; ++a)
            for (int b = 0; b < k; ++b) M[a][b] = (a >= b ? A[a][b] : A[b][a]) / (d[a] * d[b]);
        const std::array<double, 3> z = smallestEigenvector(M, k);
        // the change of each coordinate (ln p, or p) per unit of the move,
        // and the move that changes some parameter by one unit of its last digit
        double w[3] = {}, widest = 0.0;
        for (int a = 0; a < k; ++a) {
            const int j = idx[static_cast<std::size_t>(a)];
            w[a] = z[static_cast<std::size_t>(a)] / d[a];
            widest = std::max(widest, std::fabs(w[a] * along(j, p)) / lastShownDigit(p[j]));
        }
        if (!(widest > 0.0) || !std::isfinite(widest)) return false;
        downWhileLower(q, Sq, [&](const FitVector&, double sign, double size) {
            FitVector r = p;
            for (int a = 0; a < k; ++a) {
                const int j = idx[static_cast<std::size_t>(a)];
                const double step = sign * size / widest * w[a];
                r[j] = std::clamp(settings_.logScale[j] ? p[j] * std::exp(step) : p[j] + step, lower_[j], upper_[j]);
            }
            return r;
        });
        return Sq < S;
    }

    /** S at the lowest point of the valley where parameter j (fixed) has
     *  the value of q: the others go down to it by the scaled steps, from q.
     *  q and the returned S are that point. */
    double profileAt(FitVector& q, int j) {
        const int kept = state_[j];
        const bool converged = iterationConverged_;
        state_[j] = kParMasked;
        scaledJacobians_ = kFloorJacobians;
        double Sq = trial(q);
        if (std::isfinite(Sq)) scaledSteps(q, Sq);
        scaledJacobians_ = kScaledJacobians;
        state_[j] = kept;
        iterationConverged_ = converged;
        return Sq;
    }

    /** S at the lowest point where parameter j (fixed) has the value of q:
     *  the others go down to it by the steps on the model that keeps the
     *  kinks of S, from q, until their region is below their last shown
     *  digits. q and the returned S are that point. */
    double floorWith(FitVector& q, int j) {
        const int kept = state_[j];
        const bool converged = iterationConverged_;
        const int limit = evalLimit_;
        state_[j] = kParMasked;
        iterationConverged_ = false;
        evalLimit_ = *evals_ + kFloorReserve; // also after the search ran out of evaluations
        double Sq = trial(q);
        if (std::isfinite(Sq)) kinkedSteps(q, Sq);
        state_[j] = kept;
        iterationConverged_ = converged;
        evalLimit_ = limit;
        return Sq;
    }

    /** From p (S = S(p)) down the floor of a long narrow curved valley (the
     *  smallest eigenvalue of the scaled JᵀJ below kNarrowValley, or
     *  `anyWidth`), where the data fix every combination of the parameters
     *  but one far better than that one: steps on all of them go a sliver of
     *  the way each, as the valley turns within a step. In legs (valleyLeg)
     *  one parameter takes values along the valley, and at each the others
     *  go down to its floor. p and S become the lowest point found; true
     *  when it is clearly lower. */
    bool downTheValleyFloor(FitVector& p, double& S, bool anyWidth = false) {
        // where the model meets the measured values far beyond the digits any of them
        // was typed with, S falls along a flat valley by the arithmetic's rounding alone
        if (S < kBeyondTypedDigits * rounding()) return false;
        const int budget = evalLimit_ - kFloorReserve * n_; // the descent on the shown values keeps its share
        const double startS = S;
        legStep_ = 0.0;
        for (int leg = 0; leg < kValleyLegs && *evals_ < budget && !overLimit(); ++leg) {
            FitVector q = p;
            double Sq = S;
            const std::array<int, 4> held = state_;
            if (!valleyLeg(q, Sq, budget, anyWidth)) break;
            // a floor that leads to where the course no longer determines the
            // parameters (the reactions run to their end, only a ratio of
            // their constants telling) flattens out however far it goes, no
            // minimum there: the search along the valley looks the other way
            if (undeterminedAt(q)) {
                state_ = held;
                break;
            }
            p = q;
            S = Sq;
        }
        return clearlyLower(S, startS);
    }

    /** One leg of downTheValleyFloor from p (S = S(p)): the parameter that
     *  moves most along the valley there (the smallest eigenvector of the
     *  scaled JᵀJ) takes the moves, each twice the last while S falls, then
     *  a quarter as long, from the first (as far as the minimum of S's
     *  quadratic model along the valley) until a move of that length
     *  lowers nothing; at each, the others follow the way so far on and go
     *  down to the floor by the scaled steps (profileAt). A parameter held
     *  at a bound from which S falls inward is released. True when it found
     *  a clearly lower point (p and S). */
    bool valleyLeg(FitVector& p, double& S, int budget, bool anyWidth) {
        std::array<int, 3> idx{};
        double A[3][3], g[3];
        if (!slopesAt(p, idx, indicesOf(idx, false), A, g)) return false;
        // a parameter held at a bound from which S falls inward is free again
        const int k = inwardFromBounds(idx, indicesOf(idx, false), A, g);
        if (k < 2) return false;
        double d[3] = {}, M[3][3] = {};
        for (int a = 0; a < k; ++a) {
            d[a] = std::sqrt(A[a][a]);
            if (!(d[a] > 0.0) || !std::isfinite(d[a])) return false;
        }
        for (int a = 0; a < k; ++a)
            for (int b = 0; b < k; ++b) M[a][b] = (a >= b ? A[a][b] : A[b][a]) / (d[a] * d[b]);
        double kept[3][3];
        std::copy(&M[0][0], &M[0][0] + 9, &kept[0][0]);
        const std::array<double, 3> z = smallestEigenvector(M, k);
        double least = 0.0; // zᵀ M z: the smallest eigenvalue
        for (int a = 0; a < k; ++a)
            for (int b = 0; b < k; ++b) least += z[static_cast<std::size_t>(a)] * kept[a][b] * z[static_cast<std::size_t>(b)];
        if (!anyWidth && !(least < kNarrowValley)) return false; // the scaled steps find the minimum of a wider one
        int lead = 0;
        double widest = 0.0, slope = 0.0;
        for (int a = 0; a < k; ++a) {
            const double w = std::fabs(z[static_cast<std::size_t>(a)] / d[a]);
            if (w > widest) {
                widest = w;
                lead = a;
            }
            slope += g[a] * z[static_cast<std::size_t>(a)] / d[a];
        }
        const int j = idx[static_cast<std::size_t>(lead)];
        const auto coord = [&](const FitVector& x, int l) { return settings_.logScale[l] ? std::log(x[l]) : x[l]; };
        const auto value = [&](double c, int l) { return settings_.logScale[l] ? std::exp(c) : c; };
        // S falls along -g: the lead first moves that way
        const double dir = slope * z[static_cast<std::size_t>(lead)] > 0.0 ? -1.0 : 1.0;
        // the first move: as far as the minimum of S's quadratic model along the valley lies
        // (at most a hundredth of the lead's scale), or a quarter of the last leg's last
        const double shortest = 8.0 * lastShownDigit(p[j]) / along(j, p);
        const double widestMove = 1e-2 * (settings_.logScale[j] ? 1.0 : std::fabs(p[j]));
        const double predicted = std::fabs(slope / least * z[static_cast<std::size_t>(lead)] / d[lead]);
        const double firstMove = legStep_ > 0.0 ? legStep_ / 4.0 : std::isfinite(predicted) ? std::min(predicted, widestMove) : widestMove;
        double h = dir * std::max(firstMove, shortest);
        const double first = std::fabs(h);
        std::vector<FitVector> way{p};
        double wayS = S;
        bool turned = false;
        while (*evals_ < budget && !overLimit()) {
            const FitVector& last = way.back();
            FitVector q = last;
            q[j] = value(coord(last, j) + h, j);
            if (!(q[j] >= lower_[j] && q[j] <= upper_[j]) || q[j] == last[j]) break;
            if (way.size() >= 2) { // the others follow the way so far on
                const FitVector& before = way[way.size() - 2];
                const double dc = coord(last, j) - coord(before, j);
                for (int a = 0; a < k && dc != 0.0; ++a) {
                    const int l = idx[static_cast<std::size_t>(a)];
                    if (l == j) continue;
                    const double v = value(coord(last, l) + (coord(last, l) - coord(before, l)) / dc * h, l);
                    if (v >= lower_[l] && v <= upper_[l] && std::isfinite(v)) q[l] = v;
                }
            }
            const double Sq = profileAt(q, j);
            if (Sq < wayS) {
                way.push_back(q);
                wayS = Sq;
                legStep_ = std::fabs(h);
                h *= 2.0;
                continue;
            }
            if (way.size() == 1 && !turned) { // the other way
                turned = true;
                h = -h;
                continue;
            }
            // beyond the floor's lowest point, or the way on bent off: shorter moves from the last point
            if (way.size() == 1 || !(std::fabs(h) > first)) break;
            h /= 4.0;
        }
        if (!clearlyLower(wayS, S)) return false;
        p = way.back();
        S = wayS;
        return true;
    }

    /** The unit eigenvector of the symmetric k×k matrix M (k <= 3) that
     *  belongs to its smallest eigenvalue, by Jacobi's rotations. */
    static std::array<double, 3> smallestEigenvector(double (&M)[3][3], int k) { return extremeEigenvector(M, k, false); }

    /** The terms of the residuals at q and their slopes by each fitted
     *  parameter, relative to `scale` (forward differences, as the Jacobian).
     *  False when a term came or went between the two. */
    bool kinkedModelAt(FitVector& q, const std::array<int, 3>& idx, const FitVector& scale, KinkedModel& model) {
        problem_.residualTerms(q, model.terms, model.point);
        ++*evals_;
        model.slopes.assign(model.terms.size(), ModelStep{});
        std::vector<double> shifted;
        std::vector<int> point;
        for (int c = 0; c < model.parameters; ++c) {
            const auto cc = static_cast<std::size_t>(c);
            const int j = idx[cc];
            FitVector r = q;
            const double h = derivativeStep(q[j]);
            r[j] = q[j] + h;
            problem_.residualTerms(r, shifted, point);
            ++*evals_;
            if (shifted.size() != model.terms.size()) return false;
            for (std::size_t k = 0; k < shifted.size(); ++k)
                model.slopes[k][cc] = fin((shifted[k] - model.terms[k]) / h * scale[cc]);
        }
        return true;
    }

    /** Trust-region steps on the model that linearises each term of the
     *  residuals but keeps its absolute value: where the damped steps stall
     *  at a kink of S, its minimum lies on the kink, and the steps follow it.
     *  From q with S = Sq until the region is below a sixteenth of the last
     *  shown digits; q and Sq become the point reached. True when that moved a
     *  shown digit and lowered S clearly. */
    bool kinkedSteps(FitVector& q, double& Sq) {
        // where S is smooth and the damped steps converged, they have gone as
        // far as its derivatives let them; where a limit ended them, the
        // model's own slopes take over
        if (!problem_.hasKinks() && iterationConverged_) return false;
        std::array<int, 3> idx{};
        KinkedModel model;
        model.parameters = indicesOf(idx, false);
        if (model.parameters == 0) return false;
        const FitVector start = q;
        const double startS = Sq;
        double radius = kFirstRadius;
        FitVector scale{};
        bool fresh = false; // the model belongs to q
        int walkedWay = 0; // ±(1 + the parameter the last accepted step took to the region's edge), its sign the way
        while (!overLimit()) {
            bool small = true;
            for (int c = 0; c < model.parameters; ++c) {
                const int j = idx[static_cast<std::size_t>(c)];
                small = small && radius * std::max(std::fabs(q[j]), lower_[j]) < kLastRadius * lastShownDigit(q[j]);
            }
            if (small) break;
            if (!fresh) {
                for (int c = 0; c < model.parameters; ++c) {
                    const int j = idx[static_cast<std::size_t>(c)];
                    scale[c] = std::max(std::fabs(q[j]), lower_[j]);
                }
                if (!kinkedModelAt(q, idx, scale, model)) break;
                fresh = true;
            }
            // the trust region, inside the bounds
            ModelStep lo{}, hi{};
            for (int c = 0; c < model.parameters; ++c) {
                const auto cc = static_cast<std::size_t>(c);
                const int j = idx[cc];
                lo[cc] = std::max(-radius, (lower_[j] - q[j]) / scale[c]);
                hi[cc] = std::min(radius, (upper_[j] - q[j]) / scale[c]);
            }
            double predicted = 0.0;
            const ModelStep z = model.minimum(lo, hi, predicted);
            // Nothing lower found on the model: the model is convex, so no
            // smaller region holds a lower point than this one; only the part
            // of the region's size to which its minimum is found may still
            // hide one, so look there.
            if (!clearlyLower(predicted, Sq)) {
                radius *= kCloserRegion;
                continue;
            }
            FitVector r = q;
            bool atEdge = false;
            for (int c = 0; c < model.parameters; ++c) {
                const auto cc = static_cast<std::size_t>(c);
                const int j = idx[cc];
                r[j] = std::clamp(q[j] + z[cc] * scale[c], lower_[j], upper_[j]);
                atEdge = atEdge || std::fabs(z[cc]) >= 0.9 * radius;
            }
            const double Sr = trial(r);
            if (overLimit()) break;
            const double ratio = (Sq - Sr) / (Sq - predicted);
            if (clearlyLower(Sr, Sq) && ratio > 0.1) {
                // the parameter the region held back most, and which way it went
                int lead = -1;
                for (int c = 0; c < model.parameters; ++c)
                    if (std::fabs(z[c]) >= 0.9 * radius && (lead < 0 || std::fabs(z[c]) > std::fabs(z[lead]))) lead = c;
                const int way = lead < 0 ? 0 : (z[lead] < 0 ? -(lead + 1) : lead + 1);
                // S keeps falling as a parameter goes down, step after step
                // held back by the region: a walk towards its lower bound
                // (where the model hardly depends on it any more) along a
                // valley that bends a little within each step, so that the
                // model's ratio stays below that of a region that grows. The
                // region grows while the model holds a quarter of the fall,
                // and once it spans the parameter's own size the steps reach
                // the bound itself: a few hundred evaluations for five
                // decades, not thousands. (Upwards the region would grow
                // without end.)
                const bool walks = way < 0 && way == walkedWay;
                walkedWay = way;
                q = r;
                Sq = Sr;
                fresh = false;
                if (atEdge && (ratio > 0.75 || (walks && ratio > 0.25))) radius *= 2.0;
            } else {
                radius /= 4.0;
                walkedWay = 0;
            }
        }
        return clearlyLower(Sq, startS) && movesAShownDigit(start, q);
    }

    int n_, nn2_;
    int nFree_ = 0;
    FitProblem& problem_;
    const FitSettings& settings_;
    FitRun& run_;
    const FitVector& lower_;
    const FitVector& upper_;
    std::array<int, 4>& state_;
    int* evals_;    // the counter the limit applies to: the iteration's, then the search's
    int evalLimit_;
    int searchPool_; // evaluations the legs of the search after its first may still take
    PackedMatrix a_{}, c_{};
    LongFactor errorFactor_; // of the error rows errorColumnsAt took last
    std::vector<std::array<double, 3>> errorColumns_; // their free columns
    FitVector X_{}, delta_{}, v_{};
    double S0_ = 0.0;
    bool stationary_ = false;
    bool withinDigits_ = false; // the undamped step of the converged iteration is below its last shown digits
    bool iterationConverged_ = false;
    FitVector accepted_{};
    double acceptedS_ = 0.0;
    double descentFloor_ = -std::numeric_limits<double>::infinity(); // S where the search stood before the digits
    double descentNoise_ = 0.0; // S lower by no more than this is the model values' noise, in the descent
    double descentNoiseS_ = 0.0; // S where descentNoise_ was measured
    bool handedBack_ = false; // the descent on the shown values handed back to the search
    bool floorWalkCut_ = false; // the walk along a level floor ran out of evaluations
    int scaledJacobians_ = kScaledJacobians; // the Jacobians the scaled steps may take
    double legStep_ = 0.0; // the last move of the lead of a leg down a valley's floor that lowered S
    std::vector<std::pair<FitVector, double>> tried_; // the last points trial() took, with their S
    std::size_t nextTried_ = 0; // the one of them the next replaces
};

} // namespace

namespace {

/** One fit from p: the iteration and the search after it, whose legs after
 *  the first may take `legShares` shares of evaluations together. */
FitRun fitFrom(int n, FitVector& p, FitVector& se, int16_t& fehler, FitProblem& problem, const FitSettings& settings,
               plat::Messages& messages, int legShares = 0) {
    FitRun run;
    fehler = 0;
    for (int i = 1; i <= n; ++i) se[i] = kNoError;
    NashFit fit(n, problem, settings, run, legShares);
    try {
        const int nFree = fit.applyBounds(p);
        const FitVector start = p;
        double S = fit.evaluate(p);
        run.startS = S;
        run.endS = S;
        if (fit.overLimit()) { // no evaluation allowed beyond the start's
            fehler = -1;
            run.iterationLimit = true;
            run.facts.lowered = false;
            return run;
        }
        double endS = S;
        bool neverMoved = false; // the iteration took no step although its start is no minimum
        const NashFit::End end = fit.iterate(p, S, run.jacobians);
        if (end == NashFit::End::Converged) {
            run.converged = true;
            fit.standardErrors(se);
            neverMoved = run.steps == 0 && !fit.stationary();
            endS = fit.probe(p);
        } else {
            // A limit ended the iteration, or it crawled: the search goes on
            // from the last point it accepted, and only a minimum reached
            // there is a result.
            if (end == NashFit::End::Limit) fehler = -1;
            p = fit.lastAccepted(endS);
        }
        const bool atMinimum = nFree == 0 || fit.continueToMinimum(p, endS, se);
        if (atMinimum) fehler = 0;
        run.iterationLimit = fehler != 0;
        run.endS = endS;
        FitFacts& facts = run.facts;
        facts.neverMoved = neverMoved;
        facts.atMinimum = atMinimum;
        facts.determined = true;
        for (int i = 1; i <= n; ++i) facts.determined = facts.determined && se[i] != kNoError;
        // A start within the last shown digits of the minimum is lower than the
        // shown values only by their rounding.
        facts.lowered = !(run.steps > 0 && !(endS < run.startS) && !(atMinimum && !fit.movesShownDigits(start, p, 1)));
        bool leftOpen = false; // a parameter on its bound where S is level a decade on: the data leave it open
        facts.atBound = fit.markBounds(p, run.endS, leftOpen);
        facts.determined = facts.determined && !leftOpen;
        // Where a run that moved and went lower is neither determined nor at a
        // minimum, S may keep falling towards a bound: that bound is why (S
        // probes along the parameter, asked of no other run; at a minimum
        // only where the final Jacobian shows the model hardly depends on it).
        if (!facts.atBound && !neverMoved && facts.lowered && !(atMinimum && facts.determined))
            facts.atBound = fit.fallsToABound(p, endS, atMinimum);
    } catch (const RunError& e) {
        for (int i = 1; i <= n; ++i) se[i] = kNoError;
        fehler = 0;
        run.runError = true;
        messages.msgBox(std::string("Fehler aufgetreten: ") + "\r\n" + e.what(), plat::Critical,
                        "Meldung von Sub MarquardtNashFitting");
    }
    return run;
}

/** The outcome of a run, from the facts of where it ended: the first rule
 *  that holds gives it. */
FitOutcome classify(const FitRun& run) {
    const FitFacts& f = run.facts;
    // a run-time error ended it (and was shown)
    if (run.runError) return FitOutcome::RunError;
    // no step from a start that is no determined minimum: the model values hardly depend on the parameters there
    if (f.neverMoved && !(f.atMinimum && f.determined)) return FitOutcome::NotMoved;
    // S ended no lower than at the start
    if (!f.lowered) return FitOutcome::NotImproved;
    // a fitted parameter shows a bound's value, or S falls towards it: not fitted there
    if (f.atBound) return FitOutcome::AtBound;
    // S falls on from where it stopped to a floor as the rate constants grow together: the data fix no values
    if (!f.atMinimum && f.fallsToAFloor) return FitOutcome::NoStdErrors;
    // a change of a parameter in its last shown digit still lowers S
    if (!f.atMinimum) return FitOutcome::StoppedShort;
    // at the minimum the Jacobian's columns do not tell the parameters apart
    if (!f.determined) return FitOutcome::NoStdErrors;
    return FitOutcome::Fitted;
}

/** S at q, infinite where it cannot be computed. */
double sumOfSquaresOrInf(FitProblem& problem, FitVector q) {
    try {
        return problem.sumOfSquares(q);
    } catch (const RunError&) {
        return std::numeric_limits<double>::infinity();
    }
}

/** Where a run stopped short at p (S = S(p)): whether S falls from there as
 *  the rate constants grow together and levels off at a floor, with no
 *  minimum on the way (every reaction settles before the first measured
 *  point, and only the constants' ratios still tell). Each factor of
 *  kTogether, the constants raised by it, brings S no higher than the last
 *  but for a part kFloorNoise of the whole fall (the rounding the floor
 *  carries); the last two agree to that part. p becomes the last of them,
 *  out on the floor, where the course no longer moves with the constants,
 *  and its S is returned. None where a constant would leave its bounds. */
std::optional<double> fallsToAFloorTogether(int n, FitVector& p, double S, FitProblem& problem,
                                            const FitSettings& settings) {
    std::vector<std::pair<FitVector, double>> along;
    for (const double f : kTogether) {
        FitVector q = p;
        bool any = false;
        for (int j = 1; j <= n; ++j) {
            if (settings.fixed[j] != 0 || !settings.logScale[j]) continue;
            q[j] = p[j] * f;
            if (!(q[j] <= settings.upper[j])) return std::nullopt;
            any = true;
        }
        if (!any) return std::nullopt;
        const double Sq = sumOfSquaresOrInf(problem, q);
        if (!std::isfinite(Sq)) return std::nullopt;
        along.emplace_back(q, Sq);
    }
    const double floor = along.back().second;
    if (!(floor < S)) return std::nullopt;
    const double noise = kFloorNoise * (S - floor);
    double last = S;
    for (const auto& [q, Sq] : along) {
        if (Sq > last + noise) return std::nullopt;
        last = Sq;
    }
    if (std::fabs(along[along.size() - 2].second - floor) > noise) return std::nullopt;
    p = along.back().first;
    return floor;
}

/** Point i (from 1) of the Halton set in `base`: the digits of i in that
 *  base mirrored behind the point. */
double halton(int i, int base) {
    double f = 1.0, r = 0.0;
    for (; i > 0; i /= base) {
        f /= base;
        r += f * (i % base);
    }
    return r;
}

/** p with each fitted parameter on the value its box shows, within its bounds. */
FitVector onShownValues(int n, FitVector p, const FitSettings& settings) {
    for (int j = 1; j <= n; ++j)
        if (settings.fixed[j] == 0) p[j] = std::clamp(shownValue(p[j]), settings.lower[j], settings.upper[j]);
    return p;
}

/** The starts for a fit that ended without a result from `start`: the
 *  points of a low-discrepancy (Halton) set in boxes of the fitted
 *  parameters a factor 10 either side of each of `centres` (a rate constant
 *  by its logarithm, a parameter that moves as it is by its magnitude), and
 *  over the whole range the parameters accept, the others kept at `start`;
 *  kStartsFitted of them: the lowest in S of each box, then the lowest of
 *  all, lowest first in each. A point where S is that of
 *  the start (startS) to kFlatS lies on the start's plateau, where the model
 *  values do not depend on the parameters: a run from it goes nowhere, and
 *  the starts are the lowest of the points where they do (just past the
 *  plateau's edge, where the minimum may lie, these stand higher). */
std::vector<FitVector> lowestStarts(int n, const FitVector& start, const std::vector<FitVector>& centres,
                                    double startS, FitProblem& problem, const FitSettings& settings, int& spent) {
    std::vector<int> free;
    for (int j = 1; j <= n; ++j)
        if (settings.fixed[j] == 0) free.push_back(j);
    constexpr std::array<int, 3> kBases{2, 3, 5};
    std::vector<std::pair<double, FitVector>> tried;
    std::vector<std::size_t> boxEnds; // where each box's points end in `tried`
    const auto box = [&](const FitVector& low, const FitVector& high) {
        for (int i = 1; i <= kStartsPerBox; ++i) {
            FitVector q = start;
            for (std::size_t a = 0; a < free.size(); ++a) {
                const int j = free[a];
                const double u = halton(i, kBases[a]);
                q[j] = settings.logScale[j] ? std::exp(std::log(low[j]) + u * (std::log(high[j]) - std::log(low[j])))
                                            : low[j] + u * (high[j] - low[j]);
                q[j] = std::clamp(q[j], settings.lower[j], settings.upper[j]);
            }
            ++spent;
            const double S = sumOfSquaresOrInf(problem, q);
            if (std::isfinite(S) && !(std::fabs(S - startS) <= kFlatS * startS)) tried.emplace_back(S, q);
        }
        boxEnds.push_back(tried.size());
    };
    for (const FitVector& c : centres) {
        FitVector low = c, high = c;
        for (const int j : free) {
            const double size = std::max(std::fabs(c[j]), settings.lower[j]);
            low[j] = std::max(size / 10, settings.lower[j]);
            high[j] = std::min(size * 10, settings.upper[j]);
        }
        box(low, high);
    }
    box(settings.lower, settings.upper);
    const auto lowerS = [](const auto& a, const auto& b) { return a.first < b.first; };
    // the lowest of each box first: the lowest of all may lie in one valley
    // alone, around where the first run ended, say
    std::vector<std::pair<double, FitVector>> order;
    for (std::size_t from = 0, b = 0; b < boxEnds.size(); from = boxEnds[b++])
        if (boxEnds[b] > from) order.push_back(*std::min_element(tried.begin() + from, tried.begin() + boxEnds[b], lowerS));
    std::sort(order.begin(), order.end(), lowerS);
    std::sort(tried.begin(), tried.end(), lowerS);
    order.insert(order.end(), tried.begin(), tried.end());
    std::vector<FitVector> lowest;
    for (const auto& [S, q] : order) {
        if (lowest.size() == kStartsFitted) break;
        if (std::find(lowest.begin(), lowest.end(), q) == lowest.end()) lowest.push_back(q);
    }
    return lowest;
}

} // namespace

FitRun MarquardtNashFitting(int n, FitVector& p, FitVector& se, int16_t& fehler,
                            FitProblem& problem, const FitSettings& settings,
                            plat::Messages& messages) {
    const FitVector start = p;
    FitRun run = fitFrom(n, p, se, fehler, problem, settings, messages, kSearchShares);
    // The fit's outcome is read once, from the facts of the run it ends with.
    // Where that run stopped short of a minimum, S may fall on from there to
    // a floor as the rate constants grow together, with no minimum on the
    // way (A <=> P settled before the first point, only k1/k2 telling): the
    // data do not fix the parameters, and the point handed back lies on that
    // floor.
    const auto finish = [&]() -> FitRun {
        FitVector floor = p;
        std::optional<double> floorS;
        if (!run.runError && !run.facts.atMinimum) floorS = fallsToAFloorTogether(n, floor, run.endS, problem, settings);
        run.facts.fallsToAFloor = floorS.has_value();
        run.outcome = classify(run);
        if (run.outcome == FitOutcome::NoStdErrors && floorS) {
            p = floor;
            run.endS = *floorS;
            run.iterationLimit = false;
            fehler = 0;
            for (int j = 1; j <= n; ++j) se[j] = kNoError;
        }
        return run;
    };
    // the choice among the runs reads each by the same rules
    const FitOutcome first = classify(run);
    const bool neverMovedAtStart = first == FitOutcome::NotMoved;
    if (first == FitOutcome::Fitted || first == FitOutcome::RunError) return finish();
    // From a start within a factor 10 of the minimum the fit finds it: where
    // the iteration could not, the fit is run again, quietly, and the first
    // that ends as Fitted is the result.
    int spent = 0; // evaluations of the runs and grids that found none
    // (a result above `ceiling` is none)
    // the lowest point a run reached where the data do not determine the
    // parameters (no standard errors), with what that run handed back
    struct Undetermined {
        FitVector p, se;
        int16_t fehler;
        FitRun run;
    };
    std::optional<Undetermined> undetermined;
    // every run after the first, from the lowest starts or another, is
    // noted where it stood lowest of its kind
    const auto note = [&](const FitVector& q, const FitVector& seq, int16_t fehlerq, const FitRun& again) {
        const FitOutcome outcome = classify(again);
        if ((outcome == FitOutcome::NoStdErrors || outcome == FitOutcome::AtBound) && again.endS < run.startS &&
            (!undetermined || again.endS < undetermined->run.endS))
            undetermined = Undetermined{q, seq, fehlerq, again};
    };
    const auto take = [&](const FitVector& q, const FitVector& seq, int16_t fehlerq, FitRun again) {
        again.evaluations += spent + run.evaluations;
        again.jacobians += run.jacobians;
        again.searchEvaluations += run.searchEvaluations;
        again.startS = run.startS;
        p = q;
        se = seq;
        fehler = fehlerq;
        run = again;
    };
    // Where the model values do not depend on the parameters at the start
    // (every course ran to its end before the first point, or has not begun
    // by the last), or the run ended at a bound (where they may no longer
    // depend on that parameter), the fit is run from the lowest starts of a
    // search over the neighbourhoods of the start and of where the run
    // ended, of the values the data suggest, and over the whole range; the
    // lowest result is the fit's.
    const auto fittedFromTheLowestStarts = [&](double ceiling) {
        std::vector<FitVector> centres{start};
        if (p != start) centres.push_back(p);
        if (const std::optional<FitVector> scaled = problem.dataScaledStart(n, start)) centres.push_back(*scaled);
        std::optional<Undetermined> best;
        for (const FitVector& from : lowestStarts(n, start, centres, run.startS, problem, settings, spent)) {
            FitVector q = from, seq{};
            int16_t fehlerq = 0;
            QuietMessages quiet;
            FitRun again = fitFrom(n, q, seq, fehlerq, problem, settings, quiet);
            spent += again.evaluations + again.searchEvaluations;
            note(q, seq, fehlerq, again);
            if (classify(again) == FitOutcome::Fitted && again.endS < run.startS &&
                !(again.endS > ceiling * (1 + kSeventhDigit)) && (!best || again.endS < best->run.endS))
                best = Undetermined{q, seq, fehlerq, again};
        }
        if (!best) return false;
        spent -= best->run.evaluations + best->run.searchEvaluations;
        take(best->p, best->se, best->fehler, best->run);
        return true;
    };
    // where the first run stood lower (a bound included: a result elsewhere,
    // higher, is no minimum over the range), a result must come no higher
    // than a result there could: S at its end's shown values (between them
    // it may stand lower than any shown point)
    const bool stoodLower =
        first == FitOutcome::StoppedShort || first == FitOutcome::NoStdErrors || first == FitOutcome::AtBound;
    if (fittedFromTheLowestStarts(stoodLower ? sumOfSquaresOrInf(problem, onShownValues(n, p, settings))
                                             : std::numeric_limits<double>::infinity()))
        return finish();
    // No result anywhere, but a run went lower than the first, and where S
    // is lowest the data do not tell the parameters apart (a sum of two rate
    // constants alone, say, or their ratio where the reaction ran to its end
    // before the first point) or S falls towards a parameter's bound: that
    // is what the fit says, not why its first run ended (that the model does
    // not depend on the parameters at the start, or that it stopped short or
    // at a bound where it stood higher).
    // A parameter held at its bound is a plain reason of its own: it gives
    // way only to a run whose S is lower in its seventh digit (beside a
    // bound the step of a parameter near 0 may say nothing of the data), and
    // takes the place of a run the data leave open only where it is so lower.
    const auto handBackUndetermined = [&]() -> FitRun {
        if (!undetermined) return finish();
        const double S = undetermined->run.endS;
        const FitOutcome now = classify(run);
        const bool held = now == FitOutcome::AtBound ||
                          (classify(undetermined->run) == FitOutcome::AtBound && now == FitOutcome::NoStdErrors);
        const bool lower = neverMovedAtStart || (held ? S < run.endS * (1 - kSeventhDigit) : !(S > run.endS));
        if (lower) {
            const Undetermined u = *undetermined;
            take(u.p, u.se, u.fehler, u.run);
        }
        return finish();
    };
    return handBackUndetermined();
}

std::optional<FitVector> SuggestFitStart(int n, const FitVector& start, FitProblem& problem,
                                         const FitSettings& settings) {
    auto sumOfSquares = [&problem](const FitVector& q) { return sumOfSquaresOrInf(problem, q); };
    FitVector best = start;
    double bestS = sumOfSquares(best);
    const double startS = bestS;
    for (int j = 1; j <= n; ++j) {
        if (settings.fixed[j] != 0) continue;
        const int first = static_cast<int>(std::ceil(std::log10(settings.lower[j])));
        for (int e = first; powerOfTen(e) <= settings.upper[j]; ++e) {
            FitVector q = best;
            q[j] = powerOfTen(e);
            const double S = sumOfSquares(q);
            if (S < bestS) {
                bestS = S;
                best = q;
            }
        }
    }
    if (!(bestS < startS)) return std::nullopt;
    FitVector p = best, se{};
    int16_t fehler = 0;
    QuietMessages quiet;
    const FitRun run = MarquardtNashFitting(n, p, se, fehler, problem, settings, quiet);
    if (run.outcome != FitOutcome::Fitted) return std::nullopt;
    return best;
}

} // namespace vel
