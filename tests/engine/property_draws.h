#pragma once
// What the property tests of the courses draw: a model and everything its
// boxes accept (a rate constant or a feed: any positive number up to the
// Single maximum 3.4E+38; the order of model 20 0.25..3), log-uniform with
// the ends now and then, and the coincidences the windows meet (equal
// constants, equal feeds, model 7 fed with A = 2 B). Most draws stay in the
// usual range (constants 1e-12..1e12, feeds 1e-12..1e3), so that a short
// run checks it closely; one in eight reaches the box's limit.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "engine/model_setup.h"
#include "reaction_schemes.h"
#include "shown_digits.h"
#include "support/property.h"

namespace engine_test {

/** One drawn set of inputs of a model. */
struct KineticsDraw {
    int model = 2;
    std::array<double, 4> k{};
    std::array<double, 6> c0{};
    float order = 1.5f;

    std::string Text() const {
        std::ostringstream s;
        s.precision(17);
        s << "model " << model << ", k " << k[1] << " / " << k[2] << " / " << k[3] << ", c0 " << c0[1] << " / " << c0[2]
          << " / " << c0[3] << " / " << c0[4] << " / " << c0[5];
        if (model == 20) s << ", n " << order;
        return s.str();
    }
    /** The workspace as the model window and the boxes leave it. */
    void Into(vel::Workspace& ws) const {
        ws.nOrdnung = order;
        chooseModel(ws, model);
        ws.kConst = k;
        for (std::size_t s = 0; s < 6; ++s) ws.c0[s] = c0[s];
    }
};

inline constexpr double kLeastConstant = 1e-12, kUsualConstant = 1e12;
inline constexpr double kLeastFeed = 1e-12, kUsualFeed = 1e3;
/** The largest number a feed or constant box takes (beyond it the checks refuse). */
inline constexpr double kMostInBox = std::numeric_limits<float>::max();

/** A feed or constant as drawn: log-uniform over least..usual, and one
 *  draw in eight over least..the box's limit. */
inline rc::Gen<double> boxInput(double least, double usual) {
    using testing_support::logUniform;
    return rc::gen::weightedOneOf<double>({{7, logUniform(least, usual)}, {1, logUniform(least, kMostInBox)}});
}

/** A model (from `models`, or any of 1..20 when empty) with its constants,
 *  feeds and order drawn over the accepted ranges. */
inline rc::Gen<KineticsDraw> drawKinetics(std::vector<int> models = {}) {
    if (models.empty())
        for (int m = 1; m <= 20; ++m) models.push_back(m);
    return rc::gen::exec([models] {
        KineticsDraw d;
        d.model = models[static_cast<std::size_t>(*testing_support::anyOf(0, static_cast<int>(models.size())))];
        vel::Workspace ws;
        chooseModel(ws, d.model);
        // the constants the model shows, now and then equal to another
        for (std::size_t i = 1; i <= 3; ++i)
            if (ws.ParMaske.size() >= i && ws.ParMaske[i - 1] == '1') d.k[i] = *boxInput(kLeastConstant, kUsualConstant);
        const int same = *testing_support::anyOf(0, 8);
        if (same == 1 && d.k[2] > 0) d.k[2] = d.k[1];
        if (same == 2 && d.k[3] > 0) d.k[3] = d.k[2];
        if (same == 3 && d.k[3] > 0) d.k[3] = d.k[1];
        // the feeds: A always, B where the model has it, the others now and then
        auto shows = [&](std::size_t s) { return ws.SpeziesMaske.size() >= s && ws.SpeziesMaske[s - 1] == '1'; };
        d.c0[1] = *boxInput(kLeastFeed, kUsualFeed);
        if (shows(2)) d.c0[2] = *boxInput(kLeastFeed, kUsualFeed);
        for (std::size_t s = 3; s <= 5; ++s)
            if (shows(s) && *testing_support::anyOf(0, 3) == 0) d.c0[s] = *boxInput(kLeastFeed, kUsualFeed);
        // a seed of the product for the autocatalysis
        if ((d.model == 5 || d.model == 16) && !(d.c0[4] > 0)) d.c0[4] = *boxInput(kLeastFeed, kUsualFeed);
        const int feedsMeet = *testing_support::anyOf(0, 8);
        if (feedsMeet == 1 && shows(2)) d.c0[2] = d.c0[1];
        if (feedsMeet == 2 && d.model == 7) {
            // A twice B: within the box, B halved where twice it is not
            if (2 * d.c0[2] > kMostInBox) d.c0[2] /= 2;
            d.c0[1] = 2 * d.c0[2];
            d.c0[3] = 0;
        }
        if (d.model == 20) {
            const int n = *testing_support::anyOf(0, 6);
            d.order = n == 0 ? 1.0f : n == 1 ? 0.5f : n == 2 ? 2.0f : n == 3 ? 0.25f : n == 4 ? 3.0f
                                                                    : static_cast<float>(*testing_support::uniform(0.25, 3));
        }
        return d;
    });
}

/** A time drawn log-uniformly over 1e-15..1e15, and now and then far
 *  beyond to the box's limits (lo..hi). */
inline rc::Gen<double> drawTime(double lo, double hi) {
    return rc::gen::exec([lo, hi] {
        const int tail = *testing_support::anyOf(0, 10);
        if (tail == 0) return *testing_support::logUniform(lo, hi);
        return *testing_support::logUniform(std::max(lo, 1e-15), std::min(hi, 1e15));
    });
}

} // namespace engine_test
