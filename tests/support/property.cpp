#include "support/property.h"
#include "support/read_number.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

namespace {
// how many discarded cases (RC_PRE) a property may draw per passed one
constexpr int kDiscardRatio = 20;

// 0..2^53 uniformly whatever the run's size (inRange alone narrows its range
// for the first, small cases); shrinks towards 0.
rc::Gen<std::int64_t> unitSteps() {
    return rc::gen::resize(rc::kNominalSize, rc::gen::inRange<std::int64_t>(0, (std::int64_t{1} << 53) + 1));
}

/** RC_PARAMS as the caller set it, read before propertyParams names our seed and count there. */
const std::optional<std::string>& callersParams() {
    static const std::optional<std::string> params = [] {
        const char* s = std::getenv("RC_PARAMS");
        return s ? std::optional<std::string>(s) : std::nullopt;
    }();
    return params;
}
} // namespace

std::uint64_t propertySeed() {
    std::uint64_t seed = 20261215;
    if (const char* s = std::getenv("VELORAN_PROP_SEED"); s && *s) seed = std::strtoull(s, nullptr, 10);
    return seed;
}

std::string rapidcheckParams(const std::string& callers, std::uint64_t seed, int cases) {
    std::vector<std::string> named;
    std::istringstream items(callers);
    for (std::string item; items >> item;) named.push_back(item.substr(0, item.find('=')));
    auto names = [&named](const char* key) { return std::find(named.begin(), named.end(), key) != named.end(); };
    std::string params = callers;
    auto add = [&params](const std::string& item) {
        if (!params.empty() && params.back() != ' ') params += ' ';
        params += item;
    };
    // a reproduce string carries the seeds of the cases it replays
    if (!names("seed") && !names("reproduce")) add("seed=" + std::to_string(seed));
    if (!names("max_success")) add("max_success=" + std::to_string(cases));
    if (!names("max_discard_ratio")) add("max_discard_ratio=" + std::to_string(kDiscardRatio));
    return params;
}

int propertyCases(int cases) {
    double scale = 1.0;
    if (const char* s = std::getenv("VELORAN_PROP_SCALE"); s && *s) scale = testing_support::readNumber(s);
    if (!(scale > 0)) scale = 1.0;
    return std::max(1, static_cast<int>(std::lround(cases * scale)));
}

rc::detail::TestParams propertyParams(int cases) {
    rc::detail::Configuration ours;
    ours.testParams.seed = propertySeed();
    ours.testParams.maxSuccess = propertyCases(cases);
    ours.testParams.maxSize = 100;
    // RapidCheck reads RC_PARAMS once, at the first property, and prints it
    // as the configuration it uses: it names our seed and count beside what
    // the caller set, and a key the caller names wins (throws on a typo)
    const std::string params =
        rapidcheckParams(callersParams().value_or(""), ours.testParams.seed, ours.testParams.maxSuccess);
    setenv("RC_PARAMS", params.c_str(), 1);
    return rc::detail::configFromString(params, ours).testParams;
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
