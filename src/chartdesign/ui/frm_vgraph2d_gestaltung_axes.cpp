// The design dialog's axis pages: the coordinate range (page 6 and tab
// "Koordin.-Bereich"), the spacing of grid, ticks and numbers, where the axes
// cross, where their numbers stand, and logarithmic axes.
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/chart_design.h"
#include "platform/messages.h"
#include "platform/ui/number_box.h"
#include "platform/ui/numeric_keys.h"
#include "shared/general.h"
#include "platform/numtext.h"
#include "shared/workspace.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using plat::ChartAxis;

namespace {

// as every box writes a number: a digit before the point
QString boxText(float v) { return QString::fromStdString(num::systemText(v, '.', 7)); }


} // namespace

// Wide enough for a signed 7-digit number with exponent.
QLineEdit* frmVGraph2D_Gestaltung::numberBox(QWidget* parent, const char* name) {
    // Static, so the free helper rangeGrid can call it too. The box belongs to its Qt parent and
    // is deleted with it; the name is copied into a QString, so a temporary will do.
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    plat::fitNumberBox(e);
    return e;
}

// --- coordinate range -------------------------------------------------------------------------

namespace {
// Creates the four range boxes for either place that edits the range. The boxes are numbered 1 to
// 4 like their labels, and element 0 is left untouched, so loops over these arrays start at 1.
void rangeGrid(QGridLayout* g, std::array<BoxText, 5>& boxes, QWidget* parent, const char* name) {
    static const char* const labels[] = {"", "x(min)", "x(max)", "y(min)", "y(max)"};
    for (int i = 1; i <= 4; ++i) {
        QLineEdit* e = frmVGraph2D_Gestaltung::numberBox(parent, QString("%1(%2)").arg(name).arg(i).toLatin1().constData());
        boxes[std::size_t(i)] = BoxText(e);
        // x stands on the left and y on the right, minimum above maximum. For i = 3, y(min), row
        // is 2 % 2 = 0 and col is 2 / 2 * 2 = 2, so the label goes to column 2 and the box to
        // column 3.
        const int row = (i - 1) % 2, col = (i - 1) / 2 * 2;
        g->addWidget(new QLabel(labels[i], parent), row, col);
        g->addWidget(e, row, col + 1);
    }
}
} // namespace

QWidget* frmVGraph2D_Gestaltung::buildRangeTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* g = new QGridLayout;
    rangeGrid(g, Tabcoord, page, "Tabcoord");
    v->addLayout(g);
    cmdTabCoord_OK = new QPushButton("Übernehmen", page);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdTabCoord_OK);
    v->addLayout(row);
    auto* hint = new QLabel("Nach einer Vergrößerung des Bereichs die Kurven\nneu zeichnen lassen (\"Zeichne Kurve\").", page);
    v->addWidget(hint);
    v->addStretch();
    connect(cmdTabCoord_OK, &QPushButton::clicked, this, &frmVGraph2D_Gestaltung::cmdTabCoord_OK_Click);
    // The filter needs existing boxes, so this has to follow rangeGrid.
    filterRangeKeys(Tabcoord);
    return page;
}

void frmVGraph2D_Gestaltung::buildRangePage() {
    auto* v = new QVBoxLayout(fraCoordInput);
    auto* inner = new QWidget(fraCoordInput);
    inner->setObjectName("fraCoordInput_innen");
    auto* g = new QGridLayout(inner);
    g->setContentsMargins(0, 0, 0, 0);
    rangeGrid(g, coord, inner, "coord");
    v->addWidget(inner);
    cmdCoord_OK = new QPushButton("Anwenden", fraCoordInput);
    cmdCoord_Esc = new QPushButton("Abbrechen", fraCoordInput);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdCoord_OK);
    row->addWidget(cmdCoord_Esc);
    v->addLayout(row);
    connect(cmdCoord_OK, &QPushButton::clicked, this, &frmVGraph2D_Gestaltung::cmdCoord_OK_Click);
    // Cancelling skips applyRange, so the range in ws_.Graf stays as it was.
    connect(cmdCoord_Esc, &QPushButton::clicked, this, [this] { FormGST_Hide(true); });
    filterRangeKeys(coord);
}

// Sends the events of boxes 1 to 4 through eventFilter, which recognises them again by comparing
// pointers with coord and Tabcoord. A further set of boxes would have to be added to that loop as
// well.
void frmVGraph2D_Gestaltung::filterRangeKeys(std::array<BoxText, 5>& boxes) {
    for (int i = 1; i <= 4; ++i) boxes[std::size_t(i)]->installEventFilter(this);
}

// Handles two groups of boxes. The range boxes select their text on focus, filter keys and pass
// the focus on; the position, size and origin boxes only filter keys. Everything else goes to
// QWidget.
bool frmVGraph2D_Gestaltung::eventFilter(QObject* watched, QEvent* e) {
    for (auto* boxes : {&coord, &Tabcoord})
        for (int i = 1; i <= 4; ++i) {
            QLineEdit* box = (*boxes)[std::size_t(i)].box();
            if (watched != box) continue;
            // Selecting is put off until the event loop runs again, because a mouse click that
            // brings the focus sets the cursor afterwards and would clear the selection. With box
            // as the context object, the call is dropped if the box is deleted first.
            if (e->type() == QEvent::FocusIn) QTimer::singleShot(0, box, [box] { box->selectAll(); });
            if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
            return plat::filterNumericKey(box, static_cast<QKeyEvent*>(e), [&](int& key) {
                // These two codes are let through before CheckNumKey gets to judge them.
                if (key == 3 || key == 22) return;
                if (!vel::CheckNumKey(key)) {
                    key = 0;
                } else if (key == 13) {
                    (*boxes)[std::size_t(i % 4 + 1)]->setFocus();
                    key = 0;
                }
            });
        }
    // Same key rule as above, but code 13 gets no special treatment here, so the focus does not
    // move on.
    if (e->type() == QEvent::KeyPress)
        for (QLineEdit* box : {txtTop_in_cm, txtLeft_in_cm, txtHeight_in_cm, txtWidth_in_cm, txtXOrigin, txtYOrigin})
            if (watched == box)
                return plat::filterNumericKey(box, static_cast<QKeyEvent*>(e), [](int& key) {
                    if (key != 3 && key != 22 && !vel::CheckNumKey(key)) key = 0;
                });
    return QWidget::eventFilter(watched, e);
}

// Checks the typed range completely before storing it, so ws_.Graf takes either all four limits or
// none. Returns true if they were stored; telling the chart about it is left to the caller. With
// manual set, the limits are also kept in the Manu fields.
bool frmVGraph2D_Gestaltung::applyRange(std::array<BoxText, 5>& boxes, bool manual) {
    // The order x(min), x(max), y(min), y(max) carries over to r, so r[0] and r[2] are the two
    // minima.
    const std::array<std::string, 4> texts = {boxes[1].toStdString(), boxes[2].toStdString(), boxes[3].toStdString(),
                                              boxes[4].toStdString()};
    const std::array<float, 4> r = vel::ReadRangeBoxes(texts);
    vel::GrafDaten& g = ws_.Graf;
    const std::string beyond = vel::RangeBeyondSingle(texts, ws_.CrLf);
    // The minimum counts only on an axis that is logarithmic at present: x(min) = 0 is refused
    // with a logarithmic X axis, while y(min) = -5 passes this test as long as Y is linear.
    const bool logRefused = (chart().logarithmic(ChartAxis::X) && r[0] <= 0) ||
                            (chart().logarithmic(ChartAxis::Y) && r[2] <= 0);
    if (!beyond.empty() || !vel::RangeAccepted(r) || logRefused) {
        // One message at most, in fixed order: a number beyond Single first, then the general
        // refusal. The logarithm text appears only if the range would otherwise have been
        // accepted, since it names the sole obstacle then.
        if (!beyond.empty())
            msg_.msgBox(beyond, plat::Critical | plat::OkOnly, vel::kRangeRefusedTitle);
        else
            msg_.msgBox(logRefused && vel::RangeAccepted(r) ? vel::kLogNeedsPositive : vel::kRangeRefused,
                        plat::Critical | plat::OkOnly,
                        logRefused && vel::RangeAccepted(r) ? vel::kLogRefusedTitle : vel::kRangeRefusedTitle);
        // g has not been written yet at this point, so the boxes return to the range still in
        // force.
        boxes[1] = boxText(g.xmin);
        boxes[2] = boxText(g.xmax);
        boxes[3] = boxText(g.ymin);
        boxes[4] = boxText(g.ymax);
        return false;
    }
    g.xmin = r[0], g.xmax = r[1], g.ymin = r[2], g.ymax = r[3];
    if (manual) g.xminManu = r[0], g.xmaxManu = r[1], g.yminManu = r[2], g.ymaxManu = r[3];
    return true;
}

// A refused range leaves the page open with the old limits back in its boxes. An accepted one is
// stored before ApplyAxisRange is called. The spacing is refreshed in both cases.
void frmVGraph2D_Gestaltung::cmdCoord_OK_Click() {
    if (applyRange(coord, true)) {
        FormGST_Hide(true);
        owner_.ApplyAxisRange();
    }
    // Goes through manual and automatic twice and must end on 0: the steps are then automatic
    // again, and the spacing boxes show what the chart chose for its range.
    for (int i : {1, 0, 1, 0}) optScaling_Click(i);
}

// Unlike the page's button, this one leaves the Manu fields alone and calls FormGST_Hide after a
// refusal too, as the last step.
void frmVGraph2D_Gestaltung::cmdTabCoord_OK_Click() {
    if (applyRange(Tabcoord, false)) owner_.ApplyAxisRange();
    for (int i : {1, 0, 1, 0}) optScaling_Click(i);
    FormGST_Hide(true);
}

// --- spacing -----------------------------------------------------------------------------------

QWidget* frmVGraph2D_Gestaltung::buildScalingTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* frame5 = new QGroupBox(page);
    frame5->setObjectName("Frame5");
    auto* h = new QHBoxLayout(frame5);
    optScalingButton[0] = new QRadioButton("automat.", frame5);
    optScalingButton[1] = new QRadioButton("manuell", frame5);
    for (int i = 0; i < 2; ++i) {
        optScalingButton[std::size_t(i)]->setObjectName(QString("optScaling(%1)").arg(i));
        h->addWidget(optScalingButton[std::size_t(i)]);
        connect(optScalingButton[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { optScaling_Click(i); });
    }
    // setChecked does not emit clicked, so optScaling_Click does not run here. It could not yet,
    // because it uses the six boxes created below.
    optScalingButton[0]->setChecked(true);
    v->addWidget(frame5);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel("X-Achse", page), 0, 1);
    g->addWidget(new QLabel("Y-Achse", page), 0, 2);
    const char* rows[] = {"Gitter-Abstand", "Tick-Abstand", "Ziffern-Abstand"};
    // Addresses of the member pointers, so that the loop can fill them in. Rows follow the
    // captions in rows, and column 0 is X, column 1 is Y.
    QLineEdit** boxes[3][2] = {{&txtXGridValue, &txtYGridValue}, {&txtXTickValue, &txtYTickValue},
                               {&txtXZiffValue, &txtYZiffValue}};
    const char* names[3][2] = {{"txtXGridValue", "txtYGridValue"}, {"txtXTickValue", "txtYTickValue"},
                               {"txtXZiffValue", "txtYZiffValue"}};
    for (int r = 0; r < 3; ++r) {
        g->addWidget(new QLabel(rows[r], page), r + 1, 0);
        for (int c = 0; c < 2; ++c) {
            QLineEdit* e = numberBox(page, names[r][c]);
            *boxes[r][c] = e;
            e->setEnabled(false);
            g->addWidget(e, r + 1, c + 1);
            // textChanged also fires when the program sets the text, which is why such writes are
            // bracketed by writingBoxes_.
            connect(e, &QLineEdit::textChanged, this, [this, e] { spacingChanged(e); });
        }
    }
    v->addLayout(g);
    v->addStretch();
    return page;
}

// Switches both axes between automatic (0) and manual (1) spacing and enables the boxes to match.
// It does not change the radio buttons, so it can be called from code as well as by a click.
void frmVGraph2D_Gestaltung::optScaling_Click(int index) {
    if (index != 0 && index != 1) return;
    plat::Chart2D& ch = chart();
    // Several settings change in a row, so repainting is held back meanwhile. The former state is
    // put back rather than simply switched on, in case the caller had it off already.
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    const std::array<QLineEdit*, 6> all = {txtXGridValue, txtYGridValue, txtXTickValue,
                                           txtYTickValue, txtXZiffValue, txtYZiffValue};
    for (QLineEdit* e : all) e->setEnabled(index == 1);
    if (index == 0) {
        for (ChartAxis a : {ChartAxis::X, ChartAxis::Y}) {
            ch.setGridStep(a, 0);
            ch.setTickStep(a, 0);
            ch.setNumberStep(a, 0);
        }
        // The boxes show what the chart chose; the chart stays automatic and
        // follows later ranges, so these writes are not taken as typed spacing.
        writingBoxes_ = true;
        // The current steps are read only after the steps were set to 0; read earlier, they could
        // still be the manual ones.
        txtXGridValue->setText(boxText(float(ch.currentGridStep(ChartAxis::X))));
        txtYGridValue->setText(boxText(float(ch.currentGridStep(ChartAxis::Y))));
        txtXTickValue->setText(boxText(float(ch.currentTickStep(ChartAxis::X))));
        txtYTickValue->setText(boxText(float(ch.currentTickStep(ChartAxis::Y))));
        txtXZiffValue->setText(boxText(float(ch.currentNumberStep(ChartAxis::X))));
        txtYZiffValue->setText(boxText(float(ch.currentNumberStep(ChartAxis::Y))));
        writingBoxes_ = false;
    } else {
        // Ticks keep the spacing they have now; the grid takes its boxes.
        for (ChartAxis a : {ChartAxis::X, ChartAxis::Y}) ch.setTickStep(a, ch.currentTickStep(a));
        // The number step is not touched in this branch. It changes when its own box or the tick
        // box of that axis is edited, through spacingChanged.
        ch.setGridStep(ChartAxis::X, num::val(txtXGridValue->text().toStdString()));
        ch.setGridStep(ChartAxis::Y, num::val(txtYGridValue->text().toStdString()));
    }
    ch.setRepaint(wasOn);
}

// Passes one box's spacing to the chart at every change of its text, not just when typing is
// finished: on the way to 0.5 the text 0 is applied first, and a step of 0 means automatic.
void frmVGraph2D_Gestaltung::spacingChanged(QLineEdit* box) {
    if (writingBoxes_) return;
    const QString t = box->text();
    const double v = num::val(t.toStdString());
    plat::Chart2D& ch = chart();
    if (!num::fitsSingle(v)) {
        // The boxes hold Singles: the spacing stays as the chart has it.
        const bool x = box == txtXGridValue || box == txtXTickValue || box == txtXZiffValue;
        const char* kind = box == txtXGridValue || box == txtYGridValue   ? "den Gitter-Abstand"
                           : box == txtXTickValue || box == txtYTickValue ? "den Tick-Abstand"
                                                                          : "den Ziffern-Abstand";
        msg_.msgBox(vel::OutOfRangeText(t.toStdString(), std::string(kind) + (x ? " der X-Achse" : " der Y-Achse")),
                    plat::Critical | plat::OkOnly, vel::kRangeRefusedTitle);
        const ChartAxis a = x ? ChartAxis::X : ChartAxis::Y;
        // The step actually in use is fetched, not the stored one, which would read 0 for an
        // automatic axis.
        const double now = box == txtXGridValue || box == txtYGridValue   ? ch.currentGridStep(a)
                           : box == txtXTickValue || box == txtYTickValue ? ch.currentTickStep(a)
                                                                          : ch.currentNumberStep(a);
        // Without the flag, setText would come back into this method and store the displayed value
        // as a typed spacing.
        writingBoxes_ = true;
        box->setText(boxText(float(now)));
        writingBoxes_ = false;
        return;
    }
    if (box == txtXGridValue) ch.setGridStep(ChartAxis::X, v);
    else if (box == txtYGridValue) ch.setGridStep(ChartAxis::Y, v);
    else if (box == txtXZiffValue) ch.setNumberStep(ChartAxis::X, v);
    else if (box == txtYZiffValue) ch.setNumberStep(ChartAxis::Y, v);
    else if (box == txtXTickValue) {
        ch.setTickStep(ChartAxis::X, v);
        // After a new tick step the number step is sent again from its own box: with 5 typed for
        // the ticks and 10 standing in the number box, the chart gets tick step 5, then number
        // step 10. The nested call ends there, as the number branches call nothing further.
        spacingChanged(txtXZiffValue);
    } else if (box == txtYTickValue) {
        ch.setTickStep(ChartAxis::Y, v);
        spacingChanged(txtYZiffValue);
    }
}

// --- origin --------------------------------------------------------------------------------------

QWidget* frmVGraph2D_Gestaltung::buildOriginTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* frame7 = new QGroupBox(page);
    auto* h = new QHBoxLayout(frame7);
    const char* captions[] = {"autom. in den Achsen-Minima", "manuell"};
    for (int i = 0; i < 2; ++i) {
        optStandardOrigin[std::size_t(i)] = new QRadioButton(captions[i], frame7);
        h->addWidget(optStandardOrigin[std::size_t(i)]);
        connect(optStandardOrigin[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { optStandardOrigin_Click(i); });
    }
    // No clicked signal here either, so optStandardOrigin_Click does not run before fraOrigin
    // exists.
    optStandardOrigin[0]->setChecked(true);
    v->addWidget(frame7);
    fraOrigin = new QGroupBox(page);
    fraOrigin->setObjectName("fraOrigin");
    auto* oh = new QHBoxLayout(fraOrigin);
    // Builds one column of four options with a value box beside the last. The handler comes as a
    // member pointer, and the new box is handed back through value. The option's index is what
    // placeOrigin receives later.
    auto column = [this, oh](const char* caption, const char* axis, std::array<QRadioButton*, 4>& opts,
                             QLineEdit*& value, void (frmVGraph2D_Gestaltung::*handler)(int)) {
        auto* f = new QGroupBox(caption, fraOrigin);
        auto* fv = new QGridLayout(f);
        const QString texts[] = {QString("im %1-Minimum").arg(axis), QString("bei %1 = 0").arg(axis),
                                 QString("im %1-Maximum").arg(axis), QString("bei %1 =").arg(axis)};
        auto* group = new QButtonGroup(f);
        for (int i = 0; i < 4; ++i) {
            opts[std::size_t(i)] = new QRadioButton(texts[i], f);
            group->addButton(opts[std::size_t(i)]);
            fv->addWidget(opts[std::size_t(i)], i, 0);
            connect(opts[std::size_t(i)], &QRadioButton::clicked, this, [this, handler, i] { (this->*handler)(i); });
        }
        value = numberBox(f, "");
        fv->addWidget(value, 3, 1);
        opts[0]->setChecked(true);
        oh->addWidget(f);
        return f;
    };
    // Caption and letter differ on purpose: the Y axis crosses the X axis at some x, so the frame
    // "Y-Achse" offers X positions and sets the origin of ChartAxis::X. The second column is the
    // mirror case.
    column("Y-Achse", "X", optXOrigin, txtXOrigin, &frmVGraph2D_Gestaltung::optXOrigin_Click)->setObjectName("fraXOrigin");
    column("X-Achse", "Y", optYOrigin, txtYOrigin, &frmVGraph2D_Gestaltung::optYOrigin_Click)->setObjectName("fraYOrigin");
    txtXOrigin->setObjectName("txtXOrigin");
    txtYOrigin->setObjectName("txtYOrigin");
    // typed as every number box: a comma becomes the point
    txtXOrigin->installEventFilter(this);
    txtYOrigin->installEventFilter(this);
    // "bei X =" places the axis at the box's value, also when the value is typed after choosing it.
    connect(txtXOrigin, &QLineEdit::textEdited, this, [this] {
        // textEdited reports typing only. Texts written with setText, as in showOriginValue,
        // therefore do not move the axis.
        if (optXOrigin[3]->isChecked()) optXOrigin_Click(3);
    });
    connect(txtYOrigin, &QLineEdit::textEdited, this, [this] {
        if (optYOrigin[3]->isChecked()) optYOrigin_Click(3);
    });
    // The tab keeps the frame's room while it is hidden, so showing it needs no larger dialog.
    QSizePolicy keep = fraOrigin->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    fraOrigin->setSizePolicy(keep);
    fraOrigin->hide();
    v->addWidget(fraOrigin);
    v->addWidget(new QLabel("ACHTUNG: Zoom stellt zurück in Standardeinstellung", page));
    v->addStretch();
    return page;
}

// Manual shows the frame and starts with both crossings at the minimum; automatic hides it and
// sets the same on the chart directly.
void frmVGraph2D_Gestaltung::optStandardOrigin_Click(int index) {
    plat::Chart2D& ch = chart();
    if (index == 1) {
        fraOrigin->show();
        // Choosing an option that was not chosen runs its handler.
        if (!optXOrigin[0]->isChecked()) optXOrigin[0]->click();
        // click() emits clicked and so reaches placeOrigin, which setChecked would not. A column
        // still on option 3 from earlier use is thereby put back to the minimum.
        if (!optYOrigin[0]->isChecked()) optYOrigin[0]->click();
    } else {
        fraOrigin->hide();
        ch.setOrigin(ChartAxis::X, plat::Origin::AtMinimum);
        ch.setOrigin(ChartAxis::Y, plat::Origin::AtMinimum);
        txtXOrigin->setText(boxText(ws_.Graf.xmin));
        txtYOrigin->setText(boxText(ws_.Graf.ymin));
    }
}

namespace {
// The position in this array is the option's index, so the order must match the radio buttons.
// AtValue is absent because it needs a number as well; originItem returns 3 for it.
constexpr plat::Origin kOriginCodes[] = {plat::Origin::AtMinimum, plat::Origin::AtZero, plat::Origin::AtMaximum};

/** The origin option (0..3) of an axis crossing. */
int originItem(plat::Origin o) {
    for (int i = 0; i < 3; ++i)
        if (kOriginCodes[i] == o) return i;
    return 3;
}
} // namespace

// Carries out the chosen option for one axis. Indices 0 to 2 need no value, 3 reads the box, and
// other indices change nothing.
void frmVGraph2D_Gestaltung::placeOrigin(ChartAxis a, int index, QLineEdit* value) {
    plat::Chart2D& ch = chart();
    if (index >= 0 && index <= 2) {
        ch.setOrigin(a, kOriginCodes[index]);
    } else if (index == 3) {
        const double v = num::val(value->text().toStdString());
        if (!num::fitsSingle(v)) {
            // The box holds a Single: the axis stays where it crosses now.
            msg_.msgBox(vel::OutOfRangeText(value->text().toStdString(), a == ChartAxis::X ? "Y-Achse bei X =" : "X-Achse bei Y ="),
                        plat::Critical | plat::OkOnly, vel::kRangeRefusedTitle);
            value->setText(boxText(float(ch.originValue(a))));
            return;
        }
        // The value goes first, so that the axis already has its new position when it is switched
        // to AtValue.
        ch.setOriginValue(a, v);
        ch.setOrigin(a, plat::Origin::AtValue);
    }
}

void frmVGraph2D_Gestaltung::optXOrigin_Click(int index) { placeOrigin(ChartAxis::X, index, txtXOrigin); }
void frmVGraph2D_Gestaltung::optYOrigin_Click(int index) { placeOrigin(ChartAxis::Y, index, txtYOrigin); }

// Sets a range from code by the same way as a typed one: the limits go into the boxes as text and
// through the checks of applyRange, which also overwrites the Manu fields.
void frmVGraph2D_Gestaltung::resetRange(float xmin, float xmax, float ymin, float ymax) {
    // The leading 0 is a filler that lets r share the index 1 to 4 with the boxes.
    const float r[5] = {0, xmin, xmax, ymin, ymax};
    for (std::size_t i = 1; i <= 4; ++i) {
        coord[i] = boxText(r[i]);
        Tabcoord[i] = boxText(r[i]);
    }
    cmdCoord_OK_Click();
    optScaling = 0;
    optScaling_Click(0);
    // Comes last, so that the boxes show the origin values after the range has been applied.
    showOriginValue();
}

void frmVGraph2D_Gestaltung::showOriginValue() {
    txtXOrigin->setText(boxText(float(chart().originValue(ChartAxis::X))));
    txtYOrigin->setText(boxText(float(chart().originValue(ChartAxis::Y))));
}

// --- numbers ---------------------------------------------------------------------------------------

QWidget* frmVGraph2D_Gestaltung::buildNumbersTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel("Position der Achsenbezifferung", page));
    auto* h = new QHBoxLayout;
    const char* texts[] = {"im Minimum (links)", "an der Achse", "im Maximum (rechts)"};
    auto frame = [&](const char* caption, const char* name, std::array<QRadioButton*, 3>& opts,
                     void (frmVGraph2D_Gestaltung::*handler)(int)) {
        auto* f = new QGroupBox(caption, page);
        f->setObjectName(name);
        auto* fv = new QVBoxLayout(f);
        for (int i = 0; i < 3; ++i) {
            opts[std::size_t(i)] = new QRadioButton(texts[i], f);
            fv->addWidget(opts[std::size_t(i)]);
            // handler and i are captured by value because the connection outlives this lambda's
            // parameters and loop.
            connect(opts[std::size_t(i)], &QRadioButton::clicked, this, [this, handler, i] { (this->*handler)(i); });
        }
        opts[0]->setChecked(true);
        h->addWidget(f);
    };
    frame("X-Achse", "Frame8", optXZiffern, &frmVGraph2D_Gestaltung::optXZiffern_Click);
    frame("Y-Achse", "Frame9", optYZiffern, &frmVGraph2D_Gestaltung::optYZiffern_Click);
    v->addLayout(h);
    v->addWidget(buildAxisColourRow());
    v->addStretch();
    return page;
}

namespace {
// Same order as the three captions in buildNumbersTab. The click handlers turn an index into a
// code with it, and showAxesOfChart searches it the other way round.
constexpr int kNumberCodes[] = {plat::NumbersAtMinimum, plat::NumbersAtAxis, plat::NumbersAtMaximum};
}

void frmVGraph2D_Gestaltung::optXZiffern_Click(int index) {
    if (index >= 0 && index <= 2) chart().setNumberPlacement(ChartAxis::X, kNumberCodes[index]);
}
void frmVGraph2D_Gestaltung::optYZiffern_Click(int index) {
    if (index >= 0 && index <= 2) chart().setNumberPlacement(ChartAxis::Y, kNumberCodes[index]);
}

// --- logarithmic axes ------------------------------------------------------------------------------

QWidget* frmVGraph2D_Gestaltung::buildLogTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    cmdXLog = new QPushButton("  X-Achse  on / off", page);
    cmdYLog = new QPushButton("  Y-Achse  on /off", page);
    cmdXLog->setObjectName("cmdXLog");
    cmdYLog->setObjectName("cmdYLog");
    v->addWidget(cmdXLog);
    v->addWidget(cmdYLog);
    v->addStretch();
    connect(cmdXLog, &QPushButton::clicked, this, &frmVGraph2D_Gestaltung::cmdXLog_Click);
    connect(cmdYLog, &QPushButton::clicked, this, &frmVGraph2D_Gestaltung::cmdYLog_Click);
    return page;
}

// A logarithmic axis over a range reaching 0 or below cannot be drawn: refused
// with a message, and nothing changes.
void frmVGraph2D_Gestaltung::toggleLog(std::initializer_list<ChartAxis> axes) {
    // Works in two passes, so a refusal cannot leave half the axes switched. With Y and Y2 both
    // linear and minima 1 and -2, Y2 causes the refusal and Y stays linear too. Switching a
    // logarithmic axis back is not restricted.
    plat::Chart2D& ch = chart();
    for (ChartAxis a : axes)
        if (!ch.logarithmic(a) && !(ch.axisMin(a) > 0)) {
            msg_.msgBox(vel::kLogNeedsPositive, plat::Critical | plat::OkOnly, vel::kLogRefusedTitle);
            return;
        }
    for (ChartAxis a : axes) ch.setLogarithmic(a, !ch.logarithmic(a));
    // Ends in automatic spacing, so steps set for the former scale are dropped and the boxes show
    // those of the new one.
    optScaling_Click(1);
    optScaling_Click(0);
}

void frmVGraph2D_Gestaltung::cmdXLog_Click() { toggleLog({ChartAxis::X}); }
// The second Y axis is switched together with the first.
void frmVGraph2D_Gestaltung::cmdYLog_Click() { toggleLog({ChartAxis::Y, ChartAxis::Y2}); }

// --- a loaded chart ----------------------------------------------------------------------------------

void frmVGraph2D_Gestaltung::showAxesOfChart() {
    // Brings the controls into line with the chart. The radio buttons are set with setChecked,
    // which emits no clicked, so their handlers do not write anything back to the chart.
    plat::Chart2D& ch = chart();
    const vel::GrafDaten& g = ws_.Graf;
    const float range[] = {g.xmin, g.xmax, g.ymin, g.ymax};
    for (int i = 1; i <= 4; ++i) Tabcoord[std::size_t(i)] = boxText(range[i - 1]);

    // A single fixed step on either axis makes the whole page manual: a grid step of 5 on X with
    // the other five at 0 gives optScaling = 1 and enabled boxes.
    bool automatic = true;
    for (ChartAxis a : {ChartAxis::X, ChartAxis::Y})
        automatic = automatic && ch.gridStep(a) == 0 && ch.tickSpacing(a) == 0 && ch.numberStep(a) == 0;
    optScaling = automatic ? 0 : 1;
    // Enabled directly instead of through optScaling_Click, which would set the chart's steps
    // anew.
    for (QLineEdit* e : {txtXGridValue, txtYGridValue, txtXTickValue, txtYTickValue, txtXZiffValue, txtYZiffValue})
        e->setEnabled(!automatic);

    const int xOrigin = originItem(ch.origin(ChartAxis::X)), yOrigin = originItem(ch.origin(ChartAxis::Y));
    const bool standard = xOrigin == 0 && yOrigin == 0;
    // Only two crossings at the minimum count as standard; if one differs, the frame appears with
    // both options shown.
    optStandardOrigin[standard ? 0 : 1]->setChecked(true);
    fraOrigin->setVisible(!standard);
    optXOrigin[std::size_t(xOrigin)]->setChecked(true);
    optYOrigin[std::size_t(yOrigin)]->setChecked(true);
    showOriginValue();

    const std::pair<std::array<QRadioButton*, 3>*, ChartAxis> numbers[] = {{&optXZiffern, ChartAxis::X},
                                                                          {&optYZiffern, ChartAxis::Y}};
    for (auto [options, a] : numbers)
        for (std::size_t i = 0; i < 3; ++i)
            if (kNumberCodes[i] == ch.numberPlacement(a)) (*options)[i]->setChecked(true);

    // Option 1 stands for vertical, option 0 for not vertical, for the axis title here and the
    // axis numbers below.
    optOrientYAxText[ch.axisTitleVertical(ChartAxis::Y) ? 1 : 0]->setChecked(true);
    optOrientYAxZiff[ch.axisNumbersVertical(ChartAxis::Y) ? 1 : 0]->setChecked(true);
}
