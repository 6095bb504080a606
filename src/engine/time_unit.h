#pragma once
// Change of the program-wide time unit: every stored quantity that carries a
// time is converted exactly once, then the open windows are rewritten.
#include "platform/forms.h"
#include "shared/workspace.h"

namespace vel {

/** Switches ZeitEinheit to unit `index` (0 s, 1 min, 2 h, 3 d, 4 a; the
 *  callers pass ZeitIndex and ZeitIndexAlt). When the index differs from
 *  `oldIndex`, with F = ZeitFaktor(old, new): measured times, tMax and
 *  tReaktor times F; k1..k3, vRohr, VStrom and the k of the measured points
 *  divided by F; in r(P)-c(S) enzyme data (model 10 with EnzymRS) the point's
 *  t is a rate and is divided by F. The unit captions and the boxes of the
 *  loaded windows are rewritten in every case. */
void ChangeTimeUnit(Workspace& ws, plat::Forms& forms, int index, int oldIndex);

} // namespace vel
