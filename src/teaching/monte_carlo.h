#pragma once
// The Monte Carlo reaction game: a board of N0 molecules, all A at the start,
// from which one molecule after the other is drawn at random and converted by
// the rules of the game (first-order reaction A => P, or the dynamic
// equilibrium A <=> P settling at N(P)/N(A) = K), and the curves the rate law
// predicts for the same game. Standard library only; the window draws.
#include <cstdint>
#include <random>
#include <vector>

#include "shared/workspace.h"

namespace teach {

/** One row of the board-size table (option buttons 0..5). */
struct BoardSize {
    long N0;             // molecules (a perfect square)
    int Seite;           // molecules per board row
    long ZuegeProPunkt;  // draws between two chart points
    long tMaxZuege;      // t(max) in draws
    bool GrossesBrett;   // drawn as squares instead of circles
    double extraPause;   // seconds added to the user's pause per step
};

/** The board of option index 0..5 (100, 529, 1024, 4900, 9025, 90000 molecules). */
BoardSize BoardOfOption(int index);

/** Equilibrium constant of option index 0..2: 0.5, 1, 2. */
float KOfOption(int index);

/** The predicted curve of series 1 (N(A)) or 2 (N(P) = N0 - N(A)) in draws and
 *  molecules, written into buffer elements 1..n with n in element 0's x.
 *  Mode 1 is the first-order law N0 exp(-k t), any other mode the approach to
 *  the equilibrium of K. t runs from 0 in steps of tMax/100, summed in Single
 *  precision, the precision of the chart's points. */
void CalcMCKurve(int serie, int modus, long N0, long tMaxZuege, float K, std::vector<vel::PunktXY>& buffer);

/** Scales buffer points 1..n in place to percent of t(max) and of N0. */
void ScaleToPercent(std::vector<vel::PunktXY>& buffer, long tMaxZuege, long N0);

/** The pause in seconds after one draw: the user's pause plus the board's, in
 *  mode 1 only after a conversion, in mode 2 after every draw. */
double PauseAfterDraw(int modus, bool changed, float userPause, double boardPause);

/** The game: the board, the counters and the random draws. */
class MonteCarloGame {
public:
    /** What one draw did. */
    struct Draw {
        long index = 0;       // molecule 1..N0
        bool changed = false; // the molecule changed its kind
        uint8_t kind = 1;     // its kind now: 1 A, 0 P
    };
    /** What one step of a run did (see step()). */
    struct Step {
        Draw draw;
        bool point = false;    // a batch is complete: a chart point is due (PunktNr counted)
        bool finished = false; // a mode-1 game has ended by itself
    };

    /** Sets the board size; the stored game keeps the molecules it has. */
    void setBoard(long n0);
    void seed(uint32_t s) { rng_.seed(s); }

    /** A fresh game: every molecule A, no draws, PunktNr 1. */
    void freshGame();
    /** Starts a run: the board resized keeping its contents, the equilibrium
     *  toggle cleared and the batch counter at its start. */
    void beginRun();
    /** One draw by the rules of the mode (1 first order, any other the
     *  equilibrium of K). */
    Draw draw(int modus, float K);
    /** One draw of a run with its batch bookkeeping: after ZuegeProPunkt draws
     *  PunktNr rises and a point is due; a mode-1 game then ends when more than
     *  10 t(max) draws are done or no A is left. */
    Step step(int modus, float K, long ZuegeProPunkt, long tMaxZuege);

    long N0() const { return n0_; }
    long AnzZuege = 0;
    long NA = 0;
    long PunktNr = 0;
    /** Kind of molecule i (1..N0): 1 A, 0 P; element 0 unused. */
    std::vector<uint8_t> Brett;

private:
    long n0_ = 0;
    int z_ = 0;            // equilibrium toggle
    long inBatch_ = 0;     // draws of the current batch
    std::mt19937 rng_;
};

} // namespace teach
