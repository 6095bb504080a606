/*
 * Builds the pages of the chart design dialog, shows one at a time and fits the window to it.
 * buildPages fills one stack with an empty page and six frames; FormGST_Show picks a frame by
 * number, FitFormToFrame places and sizes the window, and FormGST_Hide returns to the empty page.
 * The chart belongs to the owner window and is reached through chart(), so the dialog holds no
 * copy of it. Colours chosen on buttons live in a property of the button, which swatch() reads
 * back. Resetting checks a control and then calls its handler by hand, so a control and the chart
 * change together.
 */
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include "chart/ui/frm_vgraph2d.h"
#include "platform/messages.h"
#include "platform/ui/background_work.h"
#include "platform/ui/rgb_colour.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "shared/general.h"
#include "shared/workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Twelve tabs do not fit in one row of a dialog this size: they stand in a
// column on the left, their captions written across as in a row.
class ColumnTabStyle : public QProxyStyle {
public:
    // Tabs on the west side are measured as tall, narrow boxes for turned text. Swapping width and
    // height gives a wide, low tab that holds its caption written across.
    QSize sizeFromContents(ContentsType type, const QStyleOption* opt, const QSize& size,
                           const QWidget* w) const override {
        QSize s = QProxyStyle::sizeFromContents(type, opt, size, w);
        if (type == CT_TabBarTab) s.transpose();
        return s;
    }
    // The base style turns the caption according to the tab's shape. Drawing from a copy that
    // claims to be a top tab keeps the text level, while other elements pass through unchanged.
    void drawControl(ControlElement el, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
        if (el == CE_TabBarTabLabel)
            if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt)) {
                QStyleOptionTab across(*tab);
                across.shape = QTabBar::RoundedNorth;
                QProxyStyle::drawControl(el, &across, p, w);
                return;
            }
        QProxyStyle::drawControl(el, opt, p, w);
    }
};

} // namespace

// The position in this list is the item number patternOfItem switches on, so an entry can't be
// moved without changing the switch: "Kurve punktiert" is item 2 and gives Dotted.
const QStringList frmVGraph2D_Gestaltung::kKStilItems = {
    "kein Kurvenzug (Einzelpunkte)", "Kurve normal                 ", "Kurve punktiert              ",
    "Kurve gestrichelt            ", "Kurve strichpunktiert        "};

// Same order as the shapes table in shapeOfItem. The last entry, which hides the points, must stay
// last because itemOfShape falls back to it.
const QStringList frmVGraph2D_Gestaltung::kPunktStilItems = {
    "Kreis voll", "Quadrat voll", "Dreieck 1 voll", "Rhombus voll", "Stern", "Kreuz", "Kreis hohl",
    "Quadrat hohl", "Dreieck 2 voll", "Dreieck 1 hohl", "Rhombus hohl", "Dreieck 2 hohl", "Punkte verstecken"};

// Item 1 and every number outside 0..4 give a solid line, so a list with no selection (-1) still
// yields a drawable curve.
plat::LinePattern frmVGraph2D_Gestaltung::patternOfItem(int item) {
    switch (item) {
    case 0: return plat::LinePattern::None;
    case 2: return plat::LinePattern::Dotted;
    case 3: return plat::LinePattern::LongDash;
    case 4: return plat::LinePattern::DashDot;
    default: return plat::LinePattern::Solid;
    }
}

plat::SymbolShape frmVGraph2D_Gestaltung::shapeOfItem(int item) {
    using S = plat::SymbolShape;
    // One shape per entry of kPunktStilItems, in the same order: item 3, "Rhombus voll", gives
    // Diamond. A new entry needs the list, this table and the bound 13 below changed together.
    static constexpr S shapes[] = {S::Dot, S::Box, S::Triangle, S::Diamond, S::Star, S::Cross, S::Circle,
                                   S::Square, S::InvertedTriangle, S::OpenTriangle, S::OpenDiamond,
                                   S::OpenInvertedTriangle, S::None};
    return (item >= 0 && item < 13) ? shapes[item] : S::None;
}

// Reverses shapeOfItem by searching the list, so there is no second table to keep in step. A shape
// the list doesn't offer reads as the last entry, 12, "Punkte verstecken".
int frmVGraph2D_Gestaltung::itemOfShape(plat::SymbolShape shape) {
    for (int item = 0; item < kPunktStilItems.size(); ++item)
        if (shapeOfItem(item) == shape) return item;
    return int(kPunktStilItems.size()) - 1;
}

// Needs tabDesign to exist: the index is not stored here but set in the tab widget itself, so it
// can't differ from the tab on screen.
frmVGraph2D_Gestaltung::TabIndex& frmVGraph2D_Gestaltung::TabIndex::operator=(int index) {
    tabs_->setCurrentIndex(index);
    return *this;
}
frmVGraph2D_Gestaltung::TabIndex::operator int() const { return tabs_->currentIndex(); }

// An index outside the array is ignored and the present choice stays. setChecked emits no clicked
// signal, unlike a press by the user.
frmVGraph2D_Gestaltung::OptionIndex& frmVGraph2D_Gestaltung::OptionIndex::operator=(int index) {
    if (index >= 0 && index < int(b_.size())) b_[std::size_t(index)]->setChecked(true);
    return *this;
}
// Asks the buttons themselves and returns -1 when none is checked; the buttons must have been
// built before.
frmVGraph2D_Gestaltung::OptionIndex::operator int() const {
    for (std::size_t i = 0; i < b_.size(); ++i)
        if (b_[i]->isChecked()) return int(i);
    return -1;
}

frmVGraph2D_Gestaltung::frmVGraph2D_Gestaltung(frmVGraph2D& chartWindow, vel::Workspace& ws, plat::Messages& msg)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      owner_(chartWindow), ws_(ws), msg_(msg) {
    setObjectName("frmVGraph2D_Gestaltung");
    setWindowTitle(kCaption);
    chkEinzelLabelSichtbar.fill(true);
    cmbKStil.fill(1);
    buildPages();
    // Loading: at (0, 0) with no size, hidden; the first page shown places it.
    move(0, 0);
    // Needs the stack from buildPages, since hiding also switches to the empty page.
    FormGST_Hide(true);
}

plat::Chart2D& frmVGraph2D_Gestaltung::chart() { return *owner_.Chart2D1; }

// --- pages -----------------------------------------------------------------------------

void frmVGraph2D_Gestaltung::buildPages() {
    pages_ = new QStackedWidget(this);
    // The empty page stands for "no page shown". pageFrame never returns it, so shownPage gives 0
    // while it is current.
    noPage_ = new QWidget;
    pages_->addWidget(noPage_);

    fraTabs = new QWidget;
    fraTabs->setObjectName("fraTabs");
    tabDesign = new QTabWidget;
    tabDesign->setObjectName("tabDesign");
    tabDesign->setTabPosition(QTabWidget::West);
    auto* style = new ColumnTabStyle;
    // A widget doesn't take ownership of a style set on it; the dialog as parent deletes it.
    style->setParent(this);
    tabDesign->tabBar()->setStyle(style);
    // The number is not used: addTab appends, so the order of the calls alone fixes each tab's
    // index. Code that selects a tab by index depends on that order.
    auto add = [this](int, QWidget* page, const char* caption) { tabDesign->addTab(page, caption); };
    add(0, buildGridTab(), "Gitter");
    add(1, buildFrameTab(), "Rahmen");
    add(2, buildSchemeTab(), "Design--Muster");
    add(3, buildMarginTab(), "Ränder");
    add(4, buildLegendTab(), "Legende");
    add(5, buildRangeTab(), "Koordin.-Bereich");
    add(6, buildScalingTab(), "Skalierung");
    add(7, buildOriginTab(), "Achs.-Ursprung");
    add(8, buildNumbersTab(), "Achs.-Ziffern");
    add(9, buildLabelTab(), "Kurven-Etikett");
    add(10, buildLogTab(), "log <=> linear");
    add(11, buildHeaderTab(), "Kopf-/Zusatz Zeile");
    tabDesign->tabBar()->setUsesScrollButtons(false);
    // Without scroll buttons, tabs beyond the edge could not be reached, so the widget is kept at
    // least as high as the whole column of tabs.
    tabDesign->setMinimumHeight(tabDesign->tabBar()->sizeHint().height() + 4);
    cmdTabs_OK = new QPushButton("Schließen");
    cmdTabs_OK->setObjectName("cmdTabs_OK");
    cmdTabs_OK->setToolTip(" alternativ: Maus-Klick LINKS auf eine leere Diagramm-Stelle ");
    connect(cmdTabs_OK, &QPushButton::clicked, this, [this] { FormGST_Hide(true); });
    auto* v = new QVBoxLayout(fraTabs);
    v->addWidget(tabDesign);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdTabs_OK);
    v->addLayout(row);
    pages_->addWidget(fraTabs);

    auto frame = [](const char* name, const char* caption) {
        auto* f = new QGroupBox(caption);
        f->setObjectName(name);
        return f;
    };
    fraKurven = frame("fraKurven", " Kurven ");
    buildCurvePage();
    fraPunkte = frame("fraPunkte", " Punkt-Sätze ");
    buildPointPage();
    fraSchrift = frame("fraSchrift", "  Kopftext  ");
    buildTextPage();
    for (QGroupBox* f : {fraKurven, fraPunkte, fraSchrift}) {
        // A lower limit that sizeForFrame respects. At 15 twips per pixel it is about 267 by 167
        // pixels, so a page with few controls doesn't shrink the dialog below that.
        f->setMinimumSize(plat::twipsToPixelsX(4000, this), plat::twipsToPixelsY(2500, this));
        pages_->addWidget(f);
    }
    fraPrintIt = frame("fraPrintIt", "Bild drucken/speichern");
    buildPrintPage();
    pages_->addWidget(fraPrintIt);
    fraCoordInput = frame("fraCoordInput", " Koordinatenbereich ");
    buildRangePage();
    pages_->addWidget(fraCoordInput);
}

// Both buttons lead to the same text page; the number passed says which text it edits, 1 the
// header and 2 the extra line.
QWidget* frmVGraph2D_Gestaltung::buildHeaderTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel("Texte, Schriftfont, Farbe"));
    cmdHeaderDesign = new QPushButton("Gestaltung  Kopfzeile");
    v->addWidget(cmdHeaderDesign);
    v->addWidget(new QLabel("= Diagramm-Überschrift"));
    v->addWidget(new QLabel("falls keine vorhanden ist, kann sie hier eingefügt werden"));
    cmdZusatzzeileDesign = new QPushButton("Gestaltung  Zusatzzeile");
    v->addWidget(cmdZusatzzeileDesign);
    v->addStretch();
    connect(cmdHeaderDesign, &QPushButton::clicked, this, [this] { mnuTextDesign_Click(1); });
    connect(cmdZusatzzeileDesign, &QPushButton::clicked, this, [this] { mnuTextDesign_Click(2); });
    return page;
}

// Null for a number outside 1..6 is a valid answer: FormGST_Show then leaves out sizing and page
// change.
QWidget* frmVGraph2D_Gestaltung::pageFrame(int page) const {
    switch (page) {
    case 1: return fraTabs;
    case 2: return fraKurven;
    case 3: return fraPunkte;
    case 4: return fraSchrift;
    case 5: return fraPrintIt;
    case 6: return fraCoordInput;
    default: return nullptr;
    }
}

// Compares the stack's current widget with each frame instead of using aktSeite_, which keeps its
// number after the page has been hidden.
int frmVGraph2D_Gestaltung::shownPage() const {
    for (int p = 1; p <= kPages; ++p)
        if (pages_->currentWidget() == pageFrame(p)) return p;
    return 0;
}

// --- showing and hiding ---------------------------------------------------------------------

QSize frmVGraph2D_Gestaltung::sizeForFrame(const QWidget* frame) const {
    // Parts of the frame shown or hidden just now count already.
    for (QLayout* l : frame->findChildren<QLayout*>()) l->invalidate();
    // A layout caches its size hint; without dropping it, the dialog would be sized for the
    // controls shown before the change.
    if (frame->layout()) frame->layout()->invalidate();
    const QSize f = frame->sizeHint().expandedTo(frame->minimumSize());
    // Room for border and caption: at 15 twips per pixel about 5 pixels in width and 23 in height.
    return f + QSize(plat::twipsToPixelsX(70, this), plat::twipsToPixelsY(340, this));
}

void frmVGraph2D_Gestaltung::FitFormToFrame(QWidget* frame) {
    // (0, 0) is the mark for "not placed yet" set by the constructor. Once moved elsewhere, the
    // dialog keeps its position when pages change.
    if (pos() == QPoint(0, 0)) {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect sg = s ? s->geometry() : QRect(0, 0, 1024, 768);
        // outer_ still holds the size from before this call, 0 by 0 the first time. On a 1920 by
        // 1080 screen at the origin the first position is therefore 1920 / 5.5 = 349 and 1080 /
        // 2.5 = 432.
        move(sg.x() + int(std::lround((sg.width() - outer_.width()) / 5.5)),
             sg.y() + int(std::lround((sg.height() - outer_.height()) / 2.5)));
    }
    outer_ = sizeForFrame(frame);
    // The rule's allowance holds the border and caption; what the window system
    // really draws around the window is taken off the inside.
    const QSize decoration = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
    // The fixed size keeps the user from resizing. While the window is hidden the decoration
    // counts as zero, which is why FormGST_Show may fit a second time after show().
    setFixedSize(outer_ - decoration);
    pages_->setGeometry(0, 0, outer_.width() - decoration.width(), outer_.height() - decoration.height());
}

void frmVGraph2D_Gestaltung::FormGST_Show(int page) {
    const bool wasVisible = isVisible();
    if (wasVisible) setUpdatesEnabled(false); // no flicker while the page changes
    // Clears the old page when another number is asked for. With a number that has no frame, the
    // empty page then stays current.
    if (aktSeite_ != page) FormGST_Hide(false);
    if (QWidget* frame = pageFrame(page)) {
        FitFormToFrame(frame);
        pages_->setCurrentWidget(frame);
    }
    if (!isVisible()) {
        show();
        raise();
        // Only a shown window knows the border the window system draws around it.
        if (QWidget* frame = pageFrame(page); frame && frameGeometry().size() != size()) FitFormToFrame(frame);
    }
    setUpdatesEnabled(true);
    // Set last, because the comparison above needs the previous page's number. Hiding doesn't
    // reset it.
    aktSeite_ = page;
}

// With false the window stays open on the empty page; with true it disappears as well. aktSeite_
// is left alone in both cases.
void frmVGraph2D_Gestaltung::FormGST_Hide(bool hideDialog) {
    if (hideDialog) hide();
    pages_->setCurrentWidget(noPage_);
}

void frmVGraph2D_Gestaltung::showChart() {
    // The earlier value is restored rather than false, so a call made while the flag is already
    // set doesn't clear it too soon.
    const bool was = showingRow_;
    showingRow_ = true;
    showSheetOfChart();
    showLegendOfChart();
    showAxesOfChart();
    showSeriesOfChart();
    showingRow_ = was;
}

// The close box hides: the dialog lives as long as the chart window.
void frmVGraph2D_Gestaltung::closeEvent(QCloseEvent* e) {
    // Clears pointer shapes left on the chart window and the chart, then closes the calculation
    // window if one is registered.
    owner_.resetScreenPointer();
    owner_.unsetCursor();
    owner_.Chart2D1->unsetCursor();
    if (QWidget* calc = owner_.context().windows.form("frmVGraphCalc")) calc->close();
    FormGST_Hide(true);
    // The event is refused because the hiding is already done above, together with the return to
    // the empty page.
    e->ignore();
}

// Walks through all buttons so that at most one is the default. Null matches none and clears them
// all.
void frmVGraph2D_Gestaltung::setDefaultButton(QPushButton* b) {
    for (QPushButton* p : findChildren<QPushButton*>()) p->setDefault(p == b);
}

void frmVGraph2D_Gestaltung::keyPressEvent(QKeyEvent* e) {
    // A button on a page not showing is invisible, so an Esc button remembered from an earlier
    // page doesn't react; the key then goes on to the base class.
    if (e->key() == Qt::Key_Escape && cancelButton_ && cancelButton_->isVisible()) {
        cancelButton_->click();
        return;
    }
    // The window is a plain QWidget, not a QDialog, so Enter doesn't press the default button by
    // itself. A hidden or disabled default button is passed over.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        for (QPushButton* p : findChildren<QPushButton*>())
            if (p->isDefault() && p->isVisible() && p->isEnabled()) {
                p->click();
                return;
            }
    QWidget::keyPressEvent(e);
}

// --- the colour and font dialogs ---------------------------------------------------------------

void frmVGraph2D_Gestaltung::setSwatch(QPushButton* b, const QColor& c) {
    // The property is the stored colour, the style sheet only its display. Setting the background
    // alone would leave swatch() returning the old colour.
    b->setProperty("swatch", c);
    // Caption colour by lightness: black (0) gets white text, a grey of 240 gets black.
    b->setStyleSheet(QString("background-color: %1; border: 1px solid gray; color: %2;")
                         .arg(c.name(), c.lightness() < 128 ? "white" : "black"));
}

QPushButton* frmVGraph2D_Gestaltung::swatchButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFixedSize(44, 24);
    return b;
}

// A button whose colour was never set gives an invalid QColor.
QColor frmVGraph2D_Gestaltung::swatch(const QPushButton* b) { return b->property("swatch").value<QColor>(); }

std::optional<QColor> frmVGraph2D_Gestaltung::chooseColour(const QColor& start) {
    // A picker supplied by the context takes the place of the Qt dialog; both signal a cancel with
    // an invalid colour.
    const auto& pick = owner_.context().pickColor;
    const QColor c = pick ? pick(start) : QColorDialog::getColor(start, this);
    if (!c.isValid()) return std::nullopt; // cancelled: nothing changes
    return c;
}

std::optional<plat::FontChoice> frmVGraph2D_Gestaltung::chooseFont(const plat::FontChoice& start) {
    const auto& pick = owner_.context().pickFont;
    return pick ? pick(start) : plat::chooseFontAndColour(this, start);
}

// --- entries of the chart window ------------------------------------------------------------

void frmVGraph2D_Gestaltung::mnuDesign_Click() {
    FormGST_Hide(true);
    DeleteAllDesignFrames();
    owner_.mnuKurvenDesign->setEnabled(ws_.AnzKurven > 0);
    owner_.mnuPunktDesign->setEnabled(false);
    // For these diagrams the point menu is enabled without counting points, and the selected
    // point-set tab stays as it was.
    if ((ws_.kTDiagramm && ws_.AnzkT > 1) || ws_.EnzymDiagramm) {
        owner_.mnuPunktDesign->setEnabled(true);
        return;
    }
    // Sets count from 1 and tabs from 0: if set 3 is the first with points, tab 2 is selected. If
    // no set has any, the entry stays disabled.
    for (int j = 1; j <= frmVGraph2D::kPointSets; ++j)
        if (chart().pointCount(frmVGraph2D::kPointGroup, j) > 0) {
            owner_.mnuPunktDesign->setEnabled(true);
            tabPunkteCurrent = j - 1; // the point-set page opens on the first set with points
            return;
        }
}

void frmVGraph2D_Gestaltung::mnuDesignMore_Click() {
    FormGST_Show(1);
    // Makes Esc act as a click on "Schließen" while this page is showing.
    setCancelButton(cmdTabs_OK);
}

void frmVGraph2D_Gestaltung::resetDesign() {
    // Here and below, the control is set first and its handler called afterwards, because
    // setChecked alone sends no click.
    opt1Gitter[3]->setChecked(true);
    opt1Gitter_Click(3);
    optOrientYAxZiff[0]->setChecked(true);
    optOrientYAxZiff_Click(0);
    optOrientYAxText[1]->setChecked(true);
    optOrientYAxText_Click(1);
    chkDiaFrame->setChecked(true);
    chkDiaFrame_Click();
    chkTextFrame->setChecked(false);
    chkTextFrame_Click();
    opt2Gitter[0]->setChecked(true);
    opt2Gitter_Click(0);
    // Only the two buttons change here; setSwatch doesn't touch the curve labels.
    setSwatch(cmdLabelFColor, Qt::black);
    setSwatch(cmdLabelBColor, QColor(240, 240, 240));
    chkAutoRand->setChecked(true);
    chkAutoRand_Click();
    // Both boxes start cleared: setting them as they are runs no handler.
    chkLabelNotVisible->setChecked(false);
    chkLabelFrame->setChecked(false);
    // The box isn't set here, so the handler runs with the state it already has.
    chkLegTransparent_Click();
    tabDesignCurrent = 5;
    // Needs no separate handler call, as setChkLegend runs the handler itself.
    setChkLegend(true);
}
