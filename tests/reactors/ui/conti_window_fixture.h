#pragma once
// The stirred tank and the cascade opened from VELORAN's main menu, with the
// cascade's drawing sequence run to its end as its timer would.
#include "reactors/ui/frm_kaskade.h"
#include "reactors/ui/frm_rkconti.h"
#include "reactors/ui/reactor_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace testing_support {

class ContiWindowFixture : public ReactorWindowFixture {
protected:
    frmRKconti* openTank() {
        main->item("mnuKontRK")->trigger();
        QApplication::processEvents();
        return registry.formAs<frmRKconti>(frmRKconti::kName);
    }
    frmKaskade* openCascade() {
        main->item("mnuKaskade")->trigger();
        QApplication::processEvents();
        return registry.formAs<frmKaskade>(frmKaskade::kName);
    }
    /** Runs the cascade's drawing sequence to its end as its timer would. */
    static void finish(frmKaskade* w) {
        for (int i = 0; i < 20 && w->sequenceRunning(); ++i) w->sequenceStep();
        ASSERT_FALSE(w->sequenceRunning());
    }
    /** Presses the calculation of a reactor window: the cascade's Start
     *  with its drawing sequence run to its end. */
    static void calculate(SimWindowBase* w) {
        if (auto* b = dynamic_cast<frmBatch*>(w)) {
            b->cmdCalcBatch->click();
        } else if (auto* t = dynamic_cast<frmRohrreaktor*>(w)) {
            t->cmdCalcRohr->click();
        } else if (auto* k = dynamic_cast<frmKaskade*>(w)) {
            finish(k);
            k->cmdStart->click();
            finish(k);
        } else {
            w->controlAs<QPushButton>("cmdCalc")->click();
        }
    }
};

} // namespace testing_support
