// Page 4 of the design dialog: header, extra line and axis titles. One set of
// controls serves all four texts; AktText says which one they edit.
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include "chart/ui/frm_vgraph2d.h"
#include "platform/ui/chart_repaint_pause.h"
#include "platform/ui/rgb_colour.h"
#include "shared/workspace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include <functional>
#include <initializer_list>

using plat::ChartAxis;

namespace {

// The reach of both position bars. A text standing further out, say at 900, shows its bar at 800
// but keeps its place, because mnuTextDesign_Click sets the bars with their signals blocked.
constexpr int kTextPositionMax = 800;
constexpr int kTextPositionStep = 3;
const char* const kNewLineTip = "neue Zeile einfügen: <Strg><Enter>";

// Indexed by AktText, which counts the texts from 1; the empty first entry makes the numbers fit.
const char* const kPageCaption[] = {"", "Kopftext gestalten", "Zusatztext gestalten", "x-Achsenbeschriftung gestalten",
                                    "y-Achsenbeschriftung gestalten"};

/** Key presses of one box handed to a function first; true eats the key. */
class KeyHook : public QObject {
public:
    KeyHook(QObject* parent, std::function<bool(QKeyEvent*)> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The type is tested first, so the cast is made only for events that are key events.
        // Returning true here keeps the key from the box.
        if (e->type() == QEvent::KeyPress && f_(static_cast<QKeyEvent*>(e))) return true;
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<bool(QKeyEvent*)> f_;
};

// Takes off spaces only and stops at any other character, a line break included: "AB  " goes from
// length 4 to 2, and a text of nothing but spaces becomes empty.
QString withoutTrailingBlanks(QString s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    s.truncate(n);
    return s;
}

// The chart keeps a line break as CR; the box shows each line as a line of its own.
QString boxTextOf(QString chartText) {
    // The pair has to go first. "a\r\nb" becomes "a\rb" and then "a\nb"; replacing the single CR
    // first would give two line breaks.
    chartText.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    chartText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return chartText;
}
// The way back from the box to the chart; each line break becomes one CR, so a text that goes to
// the chart and returns through boxTextOf is unchanged.
QString chartTextOf(QString boxText) {
    boxText.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return boxText;
}

/** `base` with the name, size and style of `from`. */
QFont styledLike(QFont base, const QFont& from) {
    base.setFamily(from.family());
    // Qt reports -1 for a font whose size was set in pixels; the base then keeps its own size.
    if (from.pointSizeF() > 0) base.setPointSizeF(from.pointSizeF());
    base.setItalic(from.italic());
    base.setBold(from.bold());
    base.setUnderline(from.underline());
    base.setStrikeOut(from.strikeOut());
    return base;
}

// Any number but 3 gives the y axis, so callers must first make sure that an axis title is being
// edited.
ChartAxis titleAxis(int aktText) { return aktText == 3 ? ChartAxis::X : ChartAxis::Y; }

} // namespace

void frmVGraph2D_Gestaltung::buildTextPage() {
    // The layout belongs to fraSchrift, so the widgets created below without a parent become its
    // children when they are added, also through the nested layouts.
    auto* grid = new QGridLayout(fraSchrift);

    schrift = new QPlainTextEdit;
    schrift->setObjectName("schrift");
    // Tab moves on to the next control instead of putting a tab character into the chart's text.
    schrift->setTabChangesFocus(true);
    schrift->setLineWrapMode(QPlainTextEdit::NoWrap);
    schrift->setFixedHeight(schrift->fontMetrics().lineSpacing() * 3 + 12);
    schrift->setMinimumWidth(360);
    // The hook is a child of the box and is deleted with it. As an event filter it sees each key
    // before the box does, which is how Enter can be held back.
    schrift->installEventFilter(new KeyHook(schrift, [this](QKeyEvent* e) { return filterTextKeys(e); }));
    // Also sent when code fills the box, so AktText must already name the right text by then.
    connect(schrift, &QPlainTextEdit::textChanged, this, [this] { schrift_Change(); });
    grid->addWidget(schrift, 0, 0, 1, 3);

    fraTextShift = new QGroupBox("Text-Position");
    fraTextShift->setObjectName("fraTextShift");
    auto* shift = new QGridLayout(fraTextShift);
    HScroll1 = new QScrollBar(Qt::Horizontal);
    VScroll1 = new QScrollBar(Qt::Vertical);
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setRange(0, kTextPositionMax);
        bar->setSingleStep(kTextPositionStep);
    }
    HScroll1->setObjectName("HScroll1");
    VScroll1->setObjectName("VScroll1");
    // Laid out like the chart: the left position along the bottom, the top one at the side.
    HScroll1->setFixedWidth(160);
    VScroll1->setFixedHeight(70);
    shift->addWidget(HScroll1, 0, 0, Qt::AlignBottom);
    shift->addWidget(VScroll1, 0, 1);
    fraTextShift->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A setValue from code sends this too, hence the signal blockers in mnuTextDesign_Click.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    grid->addWidget(fraTextShift, 1, 0, 2, 1, Qt::AlignTop | Qt::AlignLeft);

    auto* looks = new QVBoxLayout;
    auto* background = new QHBoxLayout;
    Label60 = new QLabel("Hintergrundfarbe ");
    cmdSchriftHFarbe = swatchButton(nullptr, "cmdSchriftHFarbe");
    setSwatch(cmdSchriftHFarbe, plat::colorOfRgb(ws_.FarbeKopf));
    connect(cmdSchriftHFarbe, &QPushButton::clicked, this, [this] { cmdSchriftHFarbe_Click(); });
    background->addWidget(Label60);
    background->addWidget(cmdSchriftHFarbe);
    background->addStretch();
    looks->addLayout(background);
    chkTextFrame = new QCheckBox("gerahmt");
    chkTextFrame->setObjectName("chkTextFrame");
    connect(chkTextFrame, &QCheckBox::clicked, this, [this] { chkTextFrame_Click(); });
    looks->addWidget(chkTextFrame);
    cmdFont = new QPushButton("Schriftart/-farbe");
    cmdFont->setObjectName("cmdFont");
    connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
    looks->addWidget(cmdFont);
    looks->addStretch();
    grid->addLayout(looks, 1, 1, 2, 1);

    auto orientation = [this](const char* name, const char* caption, const char* horizontal,
                              std::array<QRadioButton*, 2>& opt, void (frmVGraph2D_Gestaltung::*click)(int)) {
        auto* frame = new QGroupBox(caption);
        frame->setObjectName(name);
        auto* v = new QVBoxLayout(frame);
        // The index is the meaning: 1 is vertical, 0 horizontal, and the click handlers test for
        // 1. The loop adds 1 before 0, so vertical stands on top.
        opt[1] = new QRadioButton("vertikal");
        opt[0] = new QRadioButton(horizontal);
        for (int i : {1, 0}) {
            v->addWidget(opt[std::size_t(i)]);
            // click and i are captured by value because they are gone when the lambda returns. No
            // button group is needed: Qt keeps radio buttons with the same parent exclusive, and
            // each pair has its own frame.
            connect(opt[std::size_t(i)], &QRadioButton::clicked, this, [this, click, i] { (this->*click)(i); });
        }
        return frame;
    };
    fraYText = orientation("fraYText", "Y-Achs-Text", "horizontal oben", optOrientYAxText,
                           &frmVGraph2D_Gestaltung::optOrientYAxText_Click);
    fraYZiff = orientation("fraYZiff", "Y-Ziffern", "horizontal", optOrientYAxZiff,
                           &frmVGraph2D_Gestaltung::optOrientYAxZiff_Click);
    grid->addWidget(fraYText, 1, 2);
    grid->addWidget(fraYZiff, 2, 2);

    cmdSchriftFertig = new QPushButton("Schließen");
    cmdSchriftFertig->setObjectName("cmdSchriftFertig");
    connect(cmdSchriftFertig, &QPushButton::clicked, this, [this] { cmdSchriftFertig_Click(); });
    grid->addWidget(cmdSchriftFertig, 3, 2, Qt::AlignRight);
}

// --- opening the page ------------------------------------------------------------------------

void frmVGraph2D_Gestaltung::mnuTextDesign_Click(int index) {
    // Must come before the box is filled: setPlainText below runs schrift_Change, which writes to
    // the text AktText names. With a 1 left over from before, opening the x-axis title would put
    // its wording into the header.
    ws_.AktText = uint8_t(index);
    // The controls first go back to the state for header and extra line, and the cases below
    // change what differs. Otherwise a visit to an axis title would leave the position bars and
    // the background button disabled for the header.
    Label60->setEnabled(true);
    cmdSchriftHFarbe->setEnabled(true);
    FormGST_Show(4);
    setCancelButton(cmdSchriftFertig);
    const std::initializer_list<QWidget*> orientation = {fraYText, fraYZiff, optOrientYAxZiff[0], optOrientYAxZiff[1],
                                                         optOrientYAxText[0], optOrientYAxText[1]};
    for (QWidget* w : std::initializer_list<QWidget*>{HScroll1, VScroll1, fraTextShift}) w->setEnabled(true);
    for (QWidget* w : orientation) w->setEnabled(false);
    chkTextFrame->setEnabled(true);
    if (schrift->isVisible()) schrift->setFocus();

    QString text;
    switch (index) {
    case 1:
    case 2: {
        const plat::ChartText t = editedText();
        // The bars show where the text stands; only a user's move places it.
        for (auto [bar, v] : {std::pair{VScroll1, t.location.y()}, std::pair{HScroll1, t.location.x()}}) {
            const QSignalBlocker quiet(bar);
            bar->setValue(v);
        }
        chkTextFrame->setChecked(t.framed);
        text = withoutTrailingBlanks(t.text);
        break;
    }
    case 3:
    case 4:
        // For an axis title this page edits only wording, font and, for y, direction, so position,
        // background and frame are switched off.
        for (QWidget* w : std::initializer_list<QWidget*>{Label60, cmdSchriftHFarbe, HScroll1, VScroll1, fraTextShift,
                                                          chkTextFrame})
            w->setEnabled(false);
        text = chart().axisTitle(titleAxis(index));
        if (index == 3) text = withoutTrailingBlanks(text);
        else
            for (QWidget* w : orientation) w->setEnabled(true);
        break;
    case 5:
        mnuKurvenDesign_Click(); // curve labels and legend texts live on the curve page
        return;
    default: return;
    }
    // index is 1 to 4 here; 5 and the unknown numbers have returned above, so the caption table is
    // not read past its end.
    fraSchrift->setTitle(kPageCaption[index]);
    schrift->setToolTip(index <= 2 ? kNewLineTip : "");
    // Compared in the box's form, since the chart's "a\rb" would never equal the box's "a\nb".
    // With equal texts nothing is set and no Change runs; otherwise the Change writes the text to
    // the chart as it was prepared above.
    if (schrift->toPlainText() != boxTextOf(text)) schrift->setPlainText(boxTextOf(text)); // runs the Change
    schrift->moveCursor(QTextCursor::End);
}

// --- the page's controls ---------------------------------------------------------------------

bool frmVGraph2D_Gestaltung::filterTextKeys(QKeyEvent* e) {
    // Qt has two codes, Return for the main key and Enter for the one on the number pad; both are
    // treated alike.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    // Enter alone adds no line: the tooltip names Ctrl+Enter as the way.
    if (e->modifiers() & Qt::ControlModifier) {
        QTextCursor c = schrift->textCursor();
        c.insertText("\n");
        schrift->moveCursor(QTextCursor::End);
    }
    // True in both cases: with Ctrl the break is already in the text, and the box must not act on
    // the key as well.
    return true;
}

// Gives a copy. The handlers change one field of it and hand the whole back through setEditedText,
// which keeps the other fields. Any AktText but 1 means the footer, so callers check for 1 or 2
// beforehand.
plat::ChartText frmVGraph2D_Gestaltung::editedText() const {
    return ws_.AktText == 1 ? owner_.Chart2D1->header() : owner_.Chart2D1->footer();
}

void frmVGraph2D_Gestaltung::setEditedText(const plat::ChartText& t) {
    if (ws_.AktText == 1) chart().setHeader(t);
    else chart().setFooter(t);
}

// Runs on each change and replaces the whole text in the chart, so the chart follows while the
// user types. With an AktText outside 1 to 4 nothing is written.
void frmVGraph2D_Gestaltung::schrift_Change() {
    const QString text = chartTextOf(schrift->toPlainText());
    schrift->setToolTip(kNewLineTip);
    switch (ws_.AktText) {
    case 1:
    case 2: {
        plat::ChartText t = editedText();
        t.text = text;
        t.shown = true; // the first character typed creates an extra line that was not there
        setEditedText(t);
        break;
    }
    case 3:
    case 4:
        schrift->setToolTip("");
        chart().setAxisTitle(titleAxis(ws_.AktText), text);
        break;
    default: break;
    }
}

void frmVGraph2D_Gestaltung::HScroll1_Change() {
    // Without this check an AktText of 3 or 4 would fall through to the footer in editedText, and
    // the bar would move the extra line while an axis title is being edited. The handlers below
    // check for the same reason.
    if (ws_.AktText != 1 && ws_.AktText != 2) return;
    plat::ChartText t = editedText();
    t.location.setX(HScroll1->value());
    setEditedText(t);
}

void frmVGraph2D_Gestaltung::VScroll1_Change() {
    if (ws_.AktText != 1 && ws_.AktText != 2) return;
    plat::ChartText t = editedText();
    t.location.setY(VScroll1->value());
    setEditedText(t);
}

void frmVGraph2D_Gestaltung::chkTextFrame_Click() {
    if (ws_.AktText != 1 && ws_.AktText != 2) return;
    plat::ChartText t = editedText();
    t.framed = chkTextFrame->isChecked();
    setEditedText(t);
}

void frmVGraph2D_Gestaltung::cmdSchriftHFarbe_Click() {
    const std::optional<QColor> c = chooseColour(swatch(cmdSchriftHFarbe));
    // The swatch is painted only after the text has its new background, so a cancel leaves both as
    // they were.
    if (!c || (ws_.AktText != 1 && ws_.AktText != 2)) return;
    plat::ChartText t = editedText();
    t.background = *c;
    setEditedText(t);
    setSwatch(cmdSchriftHFarbe, *c);
}

void frmVGraph2D_Gestaltung::cmdFont_Click() {
    const int akt = ws_.AktText;
    if (akt < 1 || akt > 4) return;
    plat::Chart2D& ch = chart();
    const plat::RepaintPause pause(ch); // one repaint, also after a cancel
    plat::FontChoice start;
    if (akt <= 2) {
        const plat::ChartText t = editedText();
        start = {t.font, t.textColor};
    } else {
        // The title's colour here is the axis colour, so a colour chosen for a title also
        // recolours the axes and the plot-area frame.
        start = {ch.axisTitleFont(titleAxis(akt)), ch.axisColor()};
    }
    if (const std::optional<plat::FontChoice> chosen = chooseFont(start)) {
        if (akt <= 2) {
            plat::ChartText t = editedText();
            // Only name, size and style come from the dialog; whatever else the text's font holds
            // is kept.
            t.font = styledLike(t.font, chosen->font);
            t.textColor = chosen->color;
            setEditedText(t);
        } else {
            const ChartAxis a = titleAxis(akt);
            ch.setAxisTitleFont(a, styledLike(ch.axisTitleFont(a), chosen->font));
            // The numbers follow the title in the font family alone: a title set to 14 point bold
            // leaves them at their own size and weight.
            QFont numbers = ch.axisNumberFont(a);
            numbers.setFamily(chosen->font.family());
            ch.setAxisNumberFont(a, numbers);
            ch.setAxisColor(chosen->color);
        }
    }
}

void frmVGraph2D_Gestaltung::optOrientYAxText_Click(int index) {
    chart().setAxisTitleVertical(ChartAxis::Y, index == 1);
}

void frmVGraph2D_Gestaltung::optOrientYAxZiff_Click(int index) {
    chart().setAxisNumbersVertical(ChartAxis::Y, index == 1);
}
