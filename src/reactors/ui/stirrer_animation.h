#pragma once
// Turning stirrer blades of the tank pictures: every 80 ms each blade switches
// between half-width 420 and 210 twips, drawn with the inverting pen so that
// the second drawing of a figure restores the picture under it.
#include <QObject>
#include <QTimer>

#include <vector>

namespace plat {
class TwipsPicture;
}

class StirrerAnimation : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 80;
    static constexpr double kWide = 0.6, kNarrow = 0.3, kUnit = 700;  // half-width = factor * 700 twips

    /** Blades of tanks centred at x0, between y1 (top) and y2 (bottom), in the picture's twips. */
    StirrerAnimation(plat::TwipsPicture& picture, double y1, double y2, QObject* parent = nullptr);

    /** Puts the blade of tank x0 back to the wide figure (drawn over in the
     *  copy pen) and lets it turn; the timer runs while any blade turns. */
    void start(double x0);
    /** Stands every blade still where it is. */
    void stop();
    bool running() const { return timer_.isActive(); }
    /** One switch of every turning blade (the timer's tick). */
    void tick();
    /** Current half-width factor of the blade of tank x0 (0.6 or 0.3); 0 when it does not turn. */
    double widthOf(double x0) const;
    QTimer& timer() { return timer_; }

private:
    struct Blade {
        double x0;
        double width;
    };
    void drawBlade(double x0, double width);
    plat::TwipsPicture& picture_;
    double y1_, y2_;
    std::vector<Blade> blades_;
    QTimer timer_;
};
