// Page 1 of the design dialog, the sheet: colour schemes, plot-area frame,
// margins, grid and the axis colour.
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/sheet_design.h"
#include "platform/ui/chart_repaint_pause.h"
#include "platform/ui/rgb_colour.h"
#include "shared/workspace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

using plat::ChartAxis;

namespace {

// Stored colours are int32_t values in the workspace and the schemes, while the chart and the
// swatches take a QColor; each stored value passes through here on its way to the screen.
QColor colourOf(int32_t v) { return plat::colorOfRgb(v); }

} // namespace

// --- the tabs ---------------------------------------------------------------------------------

QWidget* frmVGraph2D_Gestaltung::buildGridTab() {
    // The page is made without a parent, so the caller has to put it where a parent takes it over.
    // The widgets made below are children of the page and go with it.
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    // Two sets of options, each a group of its own.
    auto options = [&](const char* frameName, const char* name, std::initializer_list<const char*> texts,
                       QRadioButton** buttons, void (frmVGraph2D_Gestaltung::*handler)(int)) {
        auto* frame = new QGroupBox(page);
        frame->setObjectName(frameName);
        auto* fv = new QVBoxLayout(frame);
        auto* group = new QButtonGroup(frame);
        int i = 0;
        for (const char* text : texts) {
            auto* o = new QRadioButton(text, frame);
            o->setObjectName(QString("%1_%2").arg(name).arg(i));
            group->addButton(o);
            fv->addWidget(o);
            // clicked comes only from the user, not from setChecked, so showSheetOfChart can tick
            // a button without running a handler that writes to the chart. i is captured by value
            // before the next line raises it, so each button keeps its own position.
            connect(o, &QRadioButton::clicked, this, [this, handler, i] { (this->*handler)(i); });
            buttons[i++] = o;
        }
        return frame;
    };
    // The position of a text is its meaning: 0 to 3 goes to opt1Gitter_Click, is stored as
    // GitterArt, and showSheetOfChart uses the kind it finds as an index into the same array. The
    // buttons are written through a bare pointer, so opt1Gitter needs room for as many entries as
    // there are texts.
    QGroupBox* frame1 = options("Frame1", "opt1Gitter", {"ohne Gitter", "nur y-Gitter", "nur x-Gitter", "Gitter komplett"},
                                opt1Gitter.data(), &frmVGraph2D_Gestaltung::opt1Gitter_Click);
    // Here the position, 0 or 1, is the option number that GridStyleOfOption turns into the stored
    // GitterStil.
    QGroupBox* styles = options("fraGitterStil", "opt2Gitter", {"punktiert", "volle Linie"}, opt2Gitter.data(),
                                &frmVGraph2D_Gestaltung::opt2Gitter_Click);
    auto* row = new QHBoxLayout;
    row->addWidget(frame1);
    row->addWidget(styles);
    row->addStretch();
    v->addLayout(row);

    cmdGitterFarbe = swatchButton(page, "cmdGitterFarbe");
    // The workspace colour is only the starting value; showSheetOfChart replaces it with the
    // colour the chart has.
    setSwatch(cmdGitterFarbe, colourOf(ws_.FarbeGitter));
    connect(cmdGitterFarbe, &QPushButton::clicked, this, [this] { cmdGitterFarbe_Click(); });
    auto* colour = new QHBoxLayout;
    colour->addWidget(cmdGitterFarbe);
    colour->addWidget(new QLabel("Gitterfarbe", page));
    colour->addStretch();
    v->addLayout(colour);
    v->addWidget(new QLabel("(s. a. unter Skalierung)", page));
    v->addStretch();
    return page;
}

QWidget* frmVGraph2D_Gestaltung::buildFrameTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    chkDiaFrame = new QCheckBox("  Diagramm gerahmt", page);
    chkDiaFrame->setObjectName("chkDiaFrame");
    connect(chkDiaFrame, &QCheckBox::clicked, this, [this] { chkDiaFrame_Click(); });
    v->addWidget(chkDiaFrame);
    cmdDiaFrameColor = swatchButton(page, "cmdDiaFrameColor");
    setSwatch(cmdDiaFrameColor, colourOf(ws_.FarbeAchsen));
    connect(cmdDiaFrameColor, &QPushButton::clicked, this, [this] { cmdDiaFrameColor_Click(); });
    auto* row = new QHBoxLayout;
    row->addWidget(cmdDiaFrameColor);
    row->addWidget(new QLabel("Farbe: Rahmen um Zeichenfläche (gleichzeitig Achsenfarbe)", page));
    row->addStretch();
    v->addLayout(row);
    v->addStretch();
    return page;
}

// All the buttons share the array cmdColorButton: 0 to 2 open the colour dialog, 3 and up apply a
// ready-made scheme. cmdColorButton_Click splits them at 3, so a new button must get its number on
// the right side of that limit.
QWidget* frmVGraph2D_Gestaltung::buildSchemeTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel("Zeichenblatt", page));
    struct Button {
        int index;
        const char* caption;
        const char* label;
    };
    auto frame = [&](const char* name, const char* caption, std::initializer_list<Button> buttons) {
        auto* f = new QGroupBox(caption, page);
        f->setObjectName(name);
        auto* g = new QGridLayout(f);
        int r = 0;
        for (const Button& b : buttons) {
            QPushButton* p = swatchButton(f, QString("cmdColorButton_%1").arg(b.index), b.caption);
            // The index is copied into the handler, because b refers to a list that is gone once
            // the frame has been built.
            connect(p, &QPushButton::clicked, this, [this, i = b.index] { cmdColorButton_Click(i); });
            // Stored by its number, not by its row: the schemes 3 to 6 stand above the single
            // colours 0 to 2 on the page.
            cmdColorButton[std::size_t(b.index)] = p;
            g->addWidget(p, r, 0);
            // r goes up only after the button has used it, so a button and its label share a row.
            g->addWidget(new QLabel(b.label, f), r++, 1);
        }
        g->setColumnStretch(1, 1);
        v->addWidget(f);
    };
    frame("Frame10", "fertige Muster",
          {{3, "PA", "PA hellgrau  Standard-Einstellung"},
           {4, "PA", "Gesamtblatt weiß"},
           {5, "", "Gesamtrand grau"},
           {6, "PA", "Gesamtblatt schwarz"}});
    frame("Frame4", "individuelle Gestaltung",
          {{0, "PA", "Zeichenfläche"}, {1, "", "Innenrand"}, {2, "", "Außenrand"}});
    v->addWidget(new QLabel("(PA = Zeichenfläche, Plot Area)", page));
    auto* hint = new QLabel("Transparenz und Farben der Legende: Registerkarte \"Legende\"", page);
    hint->setWordWrap(true);
    v->addWidget(hint);
    v->addStretch();
    // The ready-made schemes show fixed colours.
    setSwatch(cmdColorButton[3], QColor(240, 240, 240));
    setSwatch(cmdColorButton[4], Qt::white);
    setSwatch(cmdColorButton[5], Qt::white);
    setSwatch(cmdColorButton[6], Qt::black);
    // The swatches of 0 to 2 change later, by a choice, a scheme or a loaded chart; those of the
    // schemes stay as set above.
    setSwatch(cmdColorButton[0], colourOf(ws_.FarbeZeichenflaeche));
    setSwatch(cmdColorButton[1], colourOf(ws_.FarbeInnenrand));
    setSwatch(cmdColorButton[2], colourOf(ws_.FarbeAussenrand));
    return page;
}

QWidget* frmVGraph2D_Gestaltung::buildMarginTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    chkAutoRand = new QCheckBox("Ränder automatisch", page);
    chkAutoRand->setObjectName("chkAutoRand");
    connect(chkAutoRand, &QCheckBox::clicked, this, [this] { chkAutoRand_Click(); });
    v->addWidget(chkAutoRand);
    frRandBreite = new QGroupBox("Breite ändern", page);
    frRandBreite->setObjectName("frRandBreite");
    auto* g = new QGridLayout(frRandBreite);
    // The heading over the bars; entries 0 to 3 are filled in the loop below. enableMarginBars
    // goes through the whole of lb without a null check, so each entry must exist before it runs.
    lb[4] = new QLabel(" -   +", frRandBreite);
    g->addWidget(lb[4], 0, 1);
    struct Bar {
        // A reference to the member pointer: the loop creates the scroll bar and stores it in
        // scrHL, scrHR, scrHO or scrHU through it.
        QScrollBar*& bar;
        const char* name;
        const char* label;
        void (frmVGraph2D_Gestaltung::*change)();
    };
    // Left, right, top, bottom: the same order as the array in marginBarChanged, so lb and the
    // bars count the sides alike.
    const Bar bars[] = {{scrHL, "scrHL", "Randbreite links", &frmVGraph2D_Gestaltung::scrHL_Change},
                        {scrHR, "scrHR", "Randbreite rechts", &frmVGraph2D_Gestaltung::scrHR_Change},
                        {scrHO, "scrHO", "Randbteite oben", &frmVGraph2D_Gestaltung::scrHO_Change},
                        {scrHU, "scrHU", "Randbreite unten", &frmVGraph2D_Gestaltung::scrHU_Change}};
    for (int i = 0; i < 4; ++i) {
        const Bar& b = bars[i];
        lb[std::size_t(i)] = new QLabel(b.label, frRandBreite);
        b.bar = new QScrollBar(Qt::Horizontal, frRandBreite);
        b.bar->setObjectName(b.name);
        // The bar's own range until it first changes.
        b.bar->setRange(0, 32767);
        b.bar->setMinimumWidth(160);
        // Unlike clicked, valueChanged also comes when code moves the bar. Whoever sets a value
        // without meaning to change the chart has to block the bar's signals, as showSheetOfChart
        // does.
        connect(b.bar, &QScrollBar::valueChanged, this, [this, change = b.change] { (this->*change)(); });
        g->addWidget(lb[std::size_t(i)], i + 1, 0);
        g->addWidget(b.bar, i + 1, 1);
    }
    v->addWidget(frRandBreite);
    v->addStretch();
    return page;
}

QWidget* frmVGraph2D_Gestaltung::buildAxisColourRow() {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    // Without margins of its own the row sits flush in the layout that takes it.
    h->setContentsMargins(0, 0, 0, 0);
    cmdDiaAxColor = swatchButton(row, "cmdDiaAxColor");
    setSwatch(cmdDiaAxColor, colourOf(ws_.FarbeAchsen));
    connect(cmdDiaAxColor, &QPushButton::clicked, this, [this] { cmdDiaAxColor_Click(); });
    h->addWidget(cmdDiaAxColor);
    h->addWidget(new QLabel("Achsenfarbe, Farbe Diagramm-Rahmen", row));
    h->addStretch();
    return row;
}

// --- colours ----------------------------------------------------------------------------------

void frmVGraph2D_Gestaltung::setColorButton(int index, const QColor& c) {
    // A number outside the array is ignored, so callers need not check it.
    if (index >= 0 && index < int(cmdColorButton.size())) setSwatch(cmdColorButton[std::size_t(index)], c);
}

// A scheme is applied at once, without a dialog. For 0 to 2 a cancelled dialog returns before
// anything is written, so chart, workspace and swatch stay as they were.
void frmVGraph2D_Gestaltung::cmdColorButton_Click(int index) {
    if (index >= 3) {
        applyScheme(index);
        return;
    }
    if (index < 0) return;
    QPushButton* b = cmdColorButton[std::size_t(index)];
    const std::optional<QColor> c = chooseColour(swatch(b));
    if (!c) return;
    plat::Chart2D& ch = chart();
    // Read back from the chart after each set, so that the workspace and the swatch hold the
    // colour the chart reports rather than the one asked for.
    QColor now;
    if (index == 0) {
        ch.setPlotBackground(*c);
        now = ch.plotBackground();
        ws_.FarbeZeichenflaeche = plat::rgbOfColor(now);
    } else if (index == 1) {
        ch.setChartBackground(*c);
        now = ch.chartBackground();
        ws_.FarbeInnenrand = plat::rgbOfColor(now);
    } else {
        ch.setChartAreaBackground(*c);
        now = ch.chartAreaBackground();
        ws_.FarbeAussenrand = plat::rgbOfColor(now);
        // The foreground stored along with the outer background is the chart's present axis
        // colour; the dialog did not ask for it.
        ws_.FarbeAussenrandVG = plat::rgbOfColor(ch.axisColor());
    }
    setSwatch(b, now);
}

// A scheme is a set of optional values: what it leaves empty stays as the chart has it. A button
// number without a scheme changes nothing.
void frmVGraph2D_Gestaltung::applyScheme(int button) {
    const vel::SheetScheme* s = vel::SheetSchemeOf(button);
    if (!s) return;
    plat::Chart2D& ch = chart();
    // Held until the function returns, so the settings below do not each repaint the chart.
    plat::RepaintPause pause(ch);
    if (s->chartBack) ch.setChartBackground(colourOf(*s->chartBack));
    // Works on a copy of the chart's text and replaces its colours alone, so wording, font and
    // position survive when the copy is handed back.
    auto text = [](plat::ChartText t, const vel::SchemeColour& fore, const vel::SchemeColour& back) {
        if (fore) t.textColor = colourOf(*fore);
        if (back) t.background = colourOf(*back);
        return t;
    };
    ch.setHeader(text(ch.header(), s->headerText, s->headerBack));
    ch.setFooter(text(ch.footer(), s->footerText, s->footerBack));
    if (s->areaBack) ch.setChartAreaBackground(colourOf(*s->areaBack));
    if (s->areaFore) ch.setAxisColor(colourOf(*s->areaFore));
    if (s->plotBack) ch.setPlotBackground(colourOf(*s->plotBack));
    if (s->plotFramed) ch.setPlotFramed(*s->plotFramed);
    // 0 leaves the grid alone, kGridOfUser stands for the line style in GitterStil, and another
    // number is the pattern itself. Both axes get the same one.
    if (s->gridPattern != 0) {
        const int p = s->gridPattern == vel::kGridOfUser ? ws_.GitterStil : s->gridPattern;
        setGridPatterns(p, p);
    }
    if (s->gridColour)
        for (ChartAxis a : {ChartAxis::X, ChartAxis::Y}) ch.setGridColor(a, colourOf(*s->gridColour));
    // Has to follow the loop above, so that the swatch shows the grid colour the scheme has just
    // set, where it sets one.
    if (s->gridSwatchFromChart) setSwatch(cmdGitterFarbe, ch.gridColor(ChartAxis::X));
    plat::LegendStyle l = ch.legend();
    if (s->legendText) l.textColor = colourOf(*s->legendText);
    if (s->legendBack) l.background = colourOf(*s->legendBack);
    ch.setLegend(l);
    // The workspace follows after the chart, so the GitterStil read above is still the one from
    // before the scheme.
    vel::ApplySchemeVariables(*s, ws_);
    for (std::size_t i = 0; i < 3; ++i)
        if (s->swatch[i]) setSwatch(cmdColorButton[i], colourOf(*s->swatch[i]));
    showLegendColours();
}

// The axes and the plot-area frame share the chart area's foreground colour.
void frmVGraph2D_Gestaltung::cmdDiaAxColor_Click() {
    // Starts with the stored axis colour and stores the choice, where the frame's button reads the
    // chart and changes only the chart.
    const std::optional<QColor> c = chooseColour(colourOf(ws_.FarbeAchsen));
    if (!c) return;
    chart().setAxisColor(*c);
    ws_.FarbeAchsen = plat::rgbOfColor(*c);
    setSwatch(cmdDiaAxColor, *c);
}

// Starts with the colour the frame has now; the stored axis colour stays, so a
// reloaded chart takes the axis colour again.
void frmVGraph2D_Gestaltung::cmdDiaFrameColor_Click() {
    const std::optional<QColor> c = chooseColour(chart().axisColor());
    if (!c) return;
    chart().setAxisColor(*c);
    setSwatch(cmdDiaFrameColor, *c);
}

void frmVGraph2D_Gestaltung::chkDiaFrame_Click() { chart().setPlotFramed(chkDiaFrame->isChecked()); }

// --- margins ----------------------------------------------------------------------------------

void frmVGraph2D_Gestaltung::enableMarginBars(bool manual) {
    // The labels and bars are switched one by one as well as the frame: in Qt a child disabled by
    // itself stays disabled when its parent is enabled again.
    for (QLabel* l : lb) l->setEnabled(manual);
    for (QScrollBar* b : {scrHL, scrHR, scrHO, scrHU}) b->setEnabled(manual);
    frRandBreite->setEnabled(manual);
}

// Signals stay on here: a setValue that moves a bar runs marginBarChanged, which writes that side
// to the chart.
void frmVGraph2D_Gestaltung::resetMarginBars(const QMargins& m) {
    scrHU->setValue(m.bottom());
    scrHL->setValue(m.left());
    scrHR->setValue(m.right());
}

// -1 on all four sides is the mark for automatic margins, and showSheetOfChart looks for exactly
// that. Taking the tick away only frees the bars; the margins stay at -1 until a bar moves.
void frmVGraph2D_Gestaltung::chkAutoRand_Click() {
    const bool manual = !chkAutoRand->isChecked();
    enableMarginBars(manual);
    if (!manual) chart().setPlotMargins(QMargins(-1, -1, -1, -1));
}

// side indexes both the array below and vel::kMarginBars, so both must keep the order of the
// Margin constants.
void frmVGraph2D_Gestaltung::marginBarChanged(int side) {
    QScrollBar* bars[] = {scrHL, scrHR, scrHO, scrHU};
    QScrollBar* bar = bars[side];
    const vel::MarginBar& r = vel::kMarginBars[std::size_t(side)];
    // Taking the range may move the value, which runs this handler once more first.
    bar->setRange(r.min, r.max);
    bar->setSingleStep(r.smallStep);
    // Read after setRange, which pulls the value into the range: a bar at 500 under an r.max of
    // 300 gives 300 here.
    const int value = bar->value();
    // Changes one side and keeps the other three. Coming from automatic, a left bar at 40 gives
    // left 40 and -1 elsewhere; showSheetOfChart then no longer takes the margins for automatic
    // and leaves the bars of the -1 sides where they are.
    QMargins m = chart().plotMargins();
    switch (side) {
    case vel::MarginLeft: m.setLeft(value); break;
    case vel::MarginRight: m.setRight(value); break;
    case vel::MarginTop: m.setTop(value); break;
    default: m.setBottom(value); break;
    }
    chart().setPlotMargins(m);
}

void frmVGraph2D_Gestaltung::scrHL_Change() { marginBarChanged(vel::MarginLeft); }
void frmVGraph2D_Gestaltung::scrHR_Change() { marginBarChanged(vel::MarginRight); }
void frmVGraph2D_Gestaltung::scrHO_Change() { marginBarChanged(vel::MarginTop); }
void frmVGraph2D_Gestaltung::scrHU_Change() { marginBarChanged(vel::MarginBottom); }

// --- grid -------------------------------------------------------------------------------------

void frmVGraph2D_Gestaltung::setGridPatterns(int x, int y) {
    plat::Chart2D& ch = chart();
    const std::pair<ChartAxis, int> axes[] = {{ChartAxis::X, x}, {ChartAxis::Y, y}};
    for (const auto& [a, p] : axes) {
        ch.setGridPattern(a, plat::LinePattern(p));
        // kGridNone doubles as the mark for a hidden grid, so one number per axis carries both
        // style and visibility; showSheetOfChart reads them back the same way.
        ch.setGridShown(a, p != vel::kGridNone);
    }
}

// GridPatterns turns the kind of grid and the line style into one pattern for x and one for y. For
// an index it does not know it gives nothing, and GitterArt keeps its last good value, which
// opt2Gitter_Click relies on.
void frmVGraph2D_Gestaltung::opt1Gitter_Click(int index) {
    const auto patterns = vel::GridPatterns(index, ws_.GitterStil);
    if (!patterns) return;
    ws_.GitterArt = uint8_t(index);
    setGridPatterns((*patterns)[0], (*patterns)[1]);
}

// The style alone draws nothing, so the stored kind is applied again with it. With GitterArt 3, a
// click on option 1 stores that style and then runs GridPatterns(3, GitterStil) for both axes.
void frmVGraph2D_Gestaltung::opt2Gitter_Click(int index) {
    ws_.GitterStil = uint8_t(vel::GridStyleOfOption(index));
    opt1Gitter_Click(ws_.GitterArt);
}

void frmVGraph2D_Gestaltung::cmdGitterFarbe_Click() {
    plat::Chart2D& ch = chart();
    // The x colour stands for both axes, since the choice is written to both.
    const std::optional<QColor> c = chooseColour(ch.gridColor(ChartAxis::X));
    if (!c) return;
    ch.setGridColor(ChartAxis::X, *c);
    ch.setGridColor(ChartAxis::Y, *c);
    const QColor now = ch.gridColor(ChartAxis::X);
    ws_.FarbeGitter = plat::rgbOfColor(now);
    setSwatch(cmdGitterFarbe, now);
}

// --- a loaded chart -----------------------------------------------------------------------------

void frmVGraph2D_Gestaltung::showSheetOfChart() {
    // Goes from the chart to the controls and must not write back: setChecked does not send
    // clicked, and the margin bars are silenced. The pages must have been built, as their controls
    // are used without a check.
    plat::Chart2D& ch = chart();
    chkDiaFrame->setChecked(ch.plotFramed());
    setSwatch(cmdDiaFrameColor, ch.axisColor());
    // A see-through area has no colour a swatch could show.
    const std::pair<int, QColor> backgrounds[] = {
        {0, ch.plotBackground()}, {1, ch.chartBackground()}, {2, ch.chartAreaBackground()}};
    for (const auto& [button, c] : backgrounds)
        if (c.alpha() == 255) setColorButton(button, c);

    const QMargins m = ch.plotMargins();
    const bool automatic = m == QMargins(-1, -1, -1, -1);
    chkAutoRand->setChecked(automatic);
    enableMarginBars(!automatic);
    const std::pair<QScrollBar*, int> bars[] = {{scrHL, m.left()}, {scrHR, m.right()}, {scrHO, m.top()}, {scrHU, m.bottom()}};
    for (auto [bar, value] : bars)
        if (value >= 0) {
            // Without this, setValue would run marginBarChanged, and merely showing a chart would
            // write margins to it, cut to the bar's range.
            const QSignalBlocker quiet(bar);
            bar->setValue(value);
        }

    // A hidden grid counts as kGridNone, whatever pattern the chart still keeps for that axis.
    auto pattern = [&](ChartAxis a) { return ch.gridShown(a) ? int(ch.gridPattern(a)) : vel::kGridNone; };
    const vel::GridChoice grid = vel::GridChoiceOf(pattern(ChartAxis::X), pattern(ChartAxis::Y), ws_.GitterStil);
    // The workspace takes over what the chart shows, so that a later click on a line style applies
    // to this chart's kind of grid and not to the previous one's.
    ws_.GitterArt = uint8_t(grid.kind);
    ws_.GitterStil = uint8_t(vel::GridStyleOfOption(grid.option));
    // kind and option are used as indexes unchecked: they must stay within 0 to 3 and 0 to 1, the
    // buttons made in buildGridTab.
    opt1Gitter[std::size_t(grid.kind)]->setChecked(true);
    opt2Gitter[std::size_t(grid.option)]->setChecked(true);
    setSwatch(cmdGitterFarbe, ch.gridColor(ChartAxis::X));
}
