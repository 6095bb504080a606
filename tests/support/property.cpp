#include "support/property.h"
#include "support/read_number.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

namespace {
// 0..2^53 uniformly whatever the run's size (inRange alone narrows its range
// for the first, small cases); shrinks towards 0.
rc::Gen<std::int64_t> unitSteps() {
    return rc::gen::resize(rc::kNominalSize, rc::gen::inRange<std::int64_t>(0, (std::int64_t{1} << 53) + 1));
}

/** RC_PARAMS as the caller set it, read before propertySeed names its seed there. */
const std::optional<std::string>& callersParams() {
    static const std::optional<std::string> params = [] {
        const char* s = std::getenv("RC_PARAMS");
        return s ? std::optional<std::string>(s) : std::nullopt;
    }();
    return params;
}
} // namespace

std::uint64_t propertySeed() {
    callersParams();
    std::uint64_t seed = 20261215;
    if (const char* s = std::getenv("VELORAN_PROP_SEED"); s && *s) seed = std::strtoull(s, nullptr, 10);
    // RapidCheck reads RC_PARAMS once and prints the seed it names: name ours
    // (a reproduce string the caller set stays as it is).
    setenv("RC_PARAMS", ("seed=" + std::to_string(seed)).c_str(), 0);
    return seed;
}

int propertyCases(int cases) {
    double scale = 1.0;
    if (const char* s = std::getenv("VELORAN_PROP_SCALE"); s && *s) scale = testing_support::readNumber(s);
    if (!(scale > 0)) scale = 1.0;
    return std::max(1, static_cast<int>(std::lround(cases * scale)));
}

rc::detail::TestParams propertyParams(int cases) {
    rc::detail::Configuration ours;
    callersParams();
    ours.testParams.seed = propertySeed();
    ours.testParams.maxSuccess = propertyCases(cases);
    ours.testParams.maxSize = 100;
    ours.testParams.maxDiscardRatio = 20;
    const std::optional<std::string>& given = callersParams();
    if (!given) return ours.testParams;
    // a key the caller names wins; the others stay ours (throws on a typo)
    return rc::detail::configFromString(*given, ours).testParams;
}

rc::Gen<int> anyOf(int lo, int hi) { return rc::gen::resize(rc::kNominalSize, rc::gen::inRange(lo, hi)); }

rc::Gen<double> logUniform(double lo, double hi) {
    const double a = std::log(lo), b = std::log(hi);
    return rc::gen::weightedOneOf<double>({
        {1, rc::gen::just(lo)},
        {1, rc::gen::just(hi)},
        {18, rc::gen::map(unitSteps(),
                          [a, b, lo, hi](std::int64_t i) {
                              const double u = static_cast<double>(i) / static_cast<double>(std::int64_t{1} << 53);
                              return std::clamp(std::exp(a + (b - a) * u), lo, hi);
                          })},
    });
}

rc::Gen<double> uniform(double lo, double hi) {
    return rc::gen::weightedOneOf<double>({
        {1, rc::gen::just(lo)},
        {1, rc::gen::just(hi)},
        {18, rc::gen::map(unitSteps(),
                          [lo, hi](std::int64_t i) {
                              const double u = static_cast<double>(i) / static_cast<double>(std::int64_t{1} << 53);
                              return std::clamp(lo + (hi - lo) * u, lo, hi);
                          })},
    });
}

} // namespace testing_support
