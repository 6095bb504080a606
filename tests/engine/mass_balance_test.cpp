// Property test: along every course of every model the stoichiometric balances
// of its species hold, for random rate constants, feeds and times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/batch_reactor.h"
#include "engine/time_course.h"
#include "model_setup.h"
#include "property_draws.h"
#include "support/property.h"
#include "support/scripted_messages.h"

namespace {

using Weights = std::array<double, 6>;  // slot weights of one conserved sum

/** Conserved sums w·c of each model (slots 1..5 = A, B, C, P, Q). */
std::vector<Weights> balances(int model) {
    switch (model) {
    case 1: case 2: case 5: case 8: case 20: return {{0, 1, 0, 0, 1, 0}};
    case 3: return {{0, 1, 0, 0, 2, 0}};
    case 4: case 17: return {{0, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 1, 0}};
    case 16: return {{0, 1, 0, 0, 1, 0}, {0, 0, 0, 0, -1, 1}};
    case 6: case 14: case 15: return {{0, 1, 0, 1, 1, 0}};
    case 7: return {{0, 0, 1, 1, 1, 0}, {0, 1, 0, 1, 2, 0}};
    case 9: case 13: case 18: return {{0, 1, 0, 1, 1, 0}, {0, 0, 1, 1, 1, 0}};
    case 10: return {{0, 1, 0, 1, 0, 0}, {0, 0, 1, 1, 1, 0}};
    case 11: return {{0, 1, 0, 0, 1, 1}};
    case 12: return {{0, 2, 0, 0, 1, 0}, {0, 0, 2, 0, 1, 0}};
    case 19: return {{0, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 1, 0}, {0, 0, 0, 0, 1, -1}};
    default: return {};
    }
}

double dot(const Weights& w, const vel::SpeciesArray& c) {
    double s = 0;
    for (int i = 1; i <= 5; ++i) s += w[i] * c[i];
    return s;
}

std::string full(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

/** The size of the terms of a sum w·c: it holds to their rounding (a sum of
 *  start values that grow, Q - P of model 16, is no finer than they are). */
double magnitude(const Weights& w, const vel::SpeciesArray& c) {
    double s = 0;
    for (int i = 1; i <= 5; ++i) s += std::fabs(w[i] * c[i]);
    return s;
}

void setUp(vel::Workspace& ws, const engine_test::KineticsDraw& d) {
    d.Into(ws);
}

/** The drawn feeds as the model's window keeps them (species it does not show are 0). */
vel::SpeciesArray feeds(const vel::Workspace& ws, const engine_test::KineticsDraw& d) {
    vel::SpeciesArray c{};
    for (int s = 1; s <= 5; ++s) c[s] = ws.SpeziesMaske[s - 1] == '1' ? d.c0[s] : 0;
    return c;
}

} // namespace

// Every model (drawn uniformly) with constants, feeds and end times over all
// their boxes accept: every point of its time course keeps the balances.
TEST(MassBalanceProperty, TimeCoursesOfEveryModel) {
    testing_support::checkProperty(400, [] {
        const auto d = *engine_test::drawKinetics();
        const double t = *engine_test::drawTime(1e-37, 3.4e38);
        RC_LOG() << d.Text() << ", t " << t << "\n";
        vel::Workspace ws;
        setUp(ws, d);
        int16_t err = 99;
        vel::CalcZeitverlauf(ws, d.model, t, err);
        RC_TAG(err == 0 ? "a course" : "no course");
        if (err != 0) return;
        const vel::SpeciesArray start = feeds(ws, d);
        for (const auto& w : balances(d.model)) {
            const double expected = dot(w, start), scale = magnitude(w, start);
            for (int i = 0; i <= ws.AnzIntervalle; ++i) {
                const vel::SpeciesArray c{0, ws.cSimA[i], ws.cSimB[i], ws.cSimC[i], ws.cSimP[i], ws.cSimQ[i]};
                if (!(std::fabs(dot(w, c) - expected) <= 1e-9 * std::max(scale, magnitude(w, c))))
                    RC_FAIL(std::string("point ") + std::to_string(i) + ": " + full(dot(w, c)) + " for " + full(expected) + " (A " + full(c[1]) + ", P " + full(c[4]) + ", Q " + full(c[5]) + ")");
            }
        }
    });
}

// The batch reactor's run over the same draws keeps them at its end.
TEST(MassBalanceProperty, BatchReactorOfEveryModel) {
    testing_support::ScriptedMessages msgs;
    testing_support::checkProperty(400, [&] {
        const auto d = *engine_test::drawKinetics();
        const double t = *engine_test::drawTime(1e-37, 3.4e38);
        RC_LOG() << d.Text() << ", t " << t << "\n";
        vel::Workspace ws;
        setUp(ws, d);
        const vel::SpeciesArray start = feeds(ws, d);
        vel::SpeciesArray c = start;
        int16_t err = 99;
        msgs.shown.clear();
        vel::CalcBatchKessel(ws, msgs, d.model, t, c, err);
        RC_TAG(err == 0 ? "a result" : "refused");
        if (err != 0) return;
        for (const auto& w : balances(d.model))
            if (!(std::fabs(dot(w, c) - dot(w, start)) <= 1e-9 * std::max(magnitude(w, start), magnitude(w, c))))
                RC_FAIL(std::string() + full(dot(w, c)) + " for " + full(dot(w, start)) + " (A " + full(c[1]) + ", P " + full(c[4]) + ", Q " + full(c[5]) + ")");
    });
}

