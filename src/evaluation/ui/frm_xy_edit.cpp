/*
 * Holds a list of x-y points in XYPunkte and lets the user type, edit, sort, convert, load, save,
 * print and chart them. The grid shows that same list through model_, while the two input boxes
 * feed EingabeX and EingabeY, which OKinput_Click turns into a new or changed row. Handlers alter
 * XYPunkte first, set XYGeaendert so that closing or loading offers to save, and then refresh the
 * grid. When the number of rows changes, setCount must follow, since it hands the count to the
 * workspace and enables the buttons. AktZeile is the current row counted from 1, whereas the
 * vector and the grid count from 0. Charting passes the active points on through ws_.ExternPunkte.
 */
#include "evaluation/ui/frm_xy_edit.h"

#include "chart/ui/frm_vgraph2d.h"
#include "evaluation/ui/exp_data_grid.h"
#include "evaluation/ui/xy_list_model.h"
#include "evaluation/xy_file.h"
#include "reactors/ui/background_calc.h"
#include "shared/ui/window_host.h"
#include "platform/ui/mdi_frames.h"
#include "platform/ui/numeric_keys.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_printer.h"
#include "platform/codepage.h"
#include "shared/general.h"
#include "platform/numtext.h"
#include "platform/run_error.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using vel::PunktXY;
namespace xy = vel::xy;

namespace {

constexpr const char* kNotPossible = " Ausführung nicht möglich ";
constexpr const char* kCaption = "Punkte eingeben/editieren (X-Y-Editor)";
constexpr int kColNr = XYListModel::kColNr, kColAus = XYListModel::kColAus, kColX = XYListModel::kColX,
              kColY = XYListModel::kColY;

QString qs(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// The controls are built before the window is registered, so whoever finds it by name meets
// complete widgets. The contents wait for Form_Load, which the first showEvent calls.
frmXYEdit::frmXYEdit(SimContext& ctx, std::function<void(const QPoint&)> popupMenu)
    : ctx_(ctx), ws_(ctx.app.ws), popupMenu_(std::move(popupMenu)) {
    setObjectName(kName);
    setWindowTitle(kCaption);
    plat::requestFixedChildFrame(this);
    buildControls();
    ctx_.app.registry.registerForm(kName, this);
}

// closeEvent has already unregistered a window that was closed; this covers one that is destroyed
// without a close, so that the registry keeps no dangling pointer.
frmXYEdit::~frmXYEdit() { ctx_.app.registry.unregisterForm(this); }

// Inside the MDI area the widget sits in a QMdiSubWindow, and that is what has to be moved, sized
// and closed; elsewhere it is the widget itself. Position and closing therefore go through this
// method. The const_cast is needed because a const method returns a pointer its callers change.
QWidget* frmXYEdit::frame() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<frmXYEdit*>(this);
}

// The list writes the system's separator (a spreadsheet's); the boxes beside
// it write the same, so the window shows one.
char frmXYEdit::decimalSep() const { return ws_.DezimalKomma ? ',' : '.'; }

QString frmXYEdit::shown(float v) const { return qs(num::systemText(v, decimalSep(), 7)); }

// Creates the widgets, lays them out, sets the tab order and connects the signals last. Texts set
// while building thus reach no handler; the values behind the boxes are first set from them when
// Form_Load writes the texts again.
void frmXYEdit::buildControls() {
    auto button = [this](const char* name, const QString& text, const QString& tip = {}) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        if (!tip.isEmpty()) b->setToolTip(tip);
        return b;
    };
    // Room for a negative number with seven digits and an exponent, so the longest usual entry is
    // readable without scrolling; the grid's value columns are measured in a similar way below.
    const int numWidth = fontMetrics().horizontalAdvance("-0.000000E-00") + 14;

    R1 = new QGroupBox;
    R1->setObjectName("R1");
    optInputMode[0] = new QRadioButton("Zeile zufügen");
    optInputMode[1] = new QRadioButton("Zeile editieren");
    lblZeile = new QLabel;
    lblZeile->setObjectName("lblZeile");
    auto* r1 = new QGridLayout(R1);
    for (int i = 0; i < 2; ++i) {
        optInputMode[i]->setObjectName(QString("optInputMode(%1)").arg(i));
        optInputMode[i]->setAutoFillBackground(true);
        y[i] = new QLineEdit("0");
        y[i]->setObjectName(QString("y(%1)").arg(i));
        y[i]->setMinimumWidth(numWidth);
        y[i]->installEventFilter(this);
        r1->addWidget(new QLabel(i == 0 ? "x" : "y"), 0, 2 + i);
        r1->addWidget(y[i], 1, 2 + i);
    }
    r1->addWidget(optInputMode[0], 0, 0);
    r1->addWidget(optInputMode[1], 1, 0);
    r1->addWidget(lblZeile, 1, 1);
    OKinput = button("OKinput", "Daten in Liste übernehmen <+>",
                     " Tipp: schneller durck Klicken von <Enter> nach jeder fertigen Eingabe ");
    r1->addWidget(OKinput, 2, 0, 1, 4);

    // The model works on XYPunkte itself, so code that changes the vector has to tell the model:
    // beginAppend and endAppend around a new row, refreshRow for one row, refresh for the whole
    // list. The separator is asked for through a function, so a change of the setting reaches
    // later texts.
    model_ = new XYListModel(XYPunkte, [this] { return decimalSep(); }, this);
    model_->onCheck = [this](int row, bool ticked) { checkEdited(row, ticked); };
    delegate_ = new ExpCellDelegate(this);
    delegate_->decimalComma = ws_.DezimalKomma != 0;
    // Edits made in a cell come back through these callbacks: Enter goes to cellEntered, which
    // checks and stores the number, and an accepted key goes to cellKeyAccepted, which only marks
    // the list as changed.
    delegate_->onEnter = [this](int row, int column, const QString& text, bool unchanged) {
        cellEntered(row, column, text, unchanged);
    };
    delegate_->onKeyAccepted = [this](int row) { cellKeyAccepted(row); };
    Grid = new ExpDataGrid(this);
    Grid->setObjectName("Grid");
    Grid->setModel(model_);
    Grid->setItemDelegate(delegate_);
    Grid->setEditTriggers(Grid->editTriggers() | QAbstractItemView::DoubleClicked);
    // The column captions sit in the grid's own header, so they stay over their columns.
    Grid->horizontalHeader()->show();
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->setFont(QFont("Courier New", 9));
    // The number column holds the last row's number whole (five digits at
    // 32,767 points), measured as the cells measure their text, with the grid line.
    const QFontMetrics gridFont(Grid->font());
    QStyleOptionViewItem number;
    number.initFrom(Grid);
    number.font = Grid->font();
    number.fontMetrics = gridFont;
    number.features = QStyleOptionViewItem::HasDisplay;
    int numberWidth = plat::twipsToPixelsX(500, this);
    // Digits may differ in width, so each is tried in turn, repeated as often as the highest row
    // number has digits: for 32,767 that is "00000" to "99999". The widest wins, and 500 twips
    // remain the least width.
    for (char c = '0'; c <= '9'; ++c) {
        number.text = QString(static_cast<int>(std::to_string(xy::kMaxPoints).size()), QChar(c));
        numberWidth = std::max(numberWidth, Grid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &number, {}, Grid).width() + 1);
    }
    Grid->setColumnWidth(kColNr, numberWidth);
    Grid->setColumnWidth(kColAus, plat::twipsToPixelsX(400, this));
    const int valueWidth = std::max(plat::twipsToPixelsX(1565, this), gridFont.horizontalAdvance("-0,000000E-00") + 10);
    Grid->setColumnWidth(kColX, valueWidth);
    Grid->setColumnWidth(kColY, valueWidth);
    Grid->setMinimumWidth(numberWidth + plat::twipsToPixelsX(400, this) + 2 * valueWidth + 24);
    Grid->setMinimumHeight(plat::twipsToPixelsY(2000, this));
    Grid->onCopy = [this] { CopyMarkedCells(); };
    Grid->onPaste = [this] { cmdClipEinfuegen_Click(); };
    Grid->onDelete = [this] { cmdErase_Click(); };

    cmdLoad = button("cmdLoad", "D&aten laden *.XY | *.LRG");
    cmdSave = button("cmdSave", "&Speichern als *.XY ...");
    cmdClipEinfuegen = button("cmdClipEinfuegen", "Einfügen Clipboard");
    cmdManip = button("cmdManip", "Tabellenwerte umrechnen", " .. per Addition, Multiplikation, ln(y), 1/y ");
    fraManipulation = new QGroupBox;
    fraManipulation->setObjectName("fraManipulation");
    cmdChangeXY = button("cmdChangeXY", "x <==> y", " vertauscht x- und y-Spalte ");
    // The order of these captions is a contract: the index of the chosen button becomes ManipTyp,
    // which cmdExecManip_Click casts to xy::Conversion. Indexes 2 and 3 are the two that use W.
    // Moving an entry means changing the enumeration and the test for W as well.
    static const char* const manip[] = {"y = exp(y)", "y = ln(y)", "y = y * W", "y = y + W", "y = 1 / y", "x = 1 - x"};
    auto* fm = new QGridLayout(fraManipulation);
    fm->addWidget(cmdChangeXY, 0, 0, 1, 2);
    for (int i = 0; i < 6; ++i) {
        optManip[i] = new QRadioButton(manip[i]);
        optManip[i]->setObjectName(QString("optManip(%1)").arg(i));
        // Two buttons to a row below the swap button: i = 3, for example, gives row 1 + 3 / 2 = 2
        // and column 3 % 2 = 1.
        fm->addWidget(optManip[i], 1 + i / 2, i % 2);
    }
    lblW = new QLabel("W = ");
    lblW->setObjectName("lblW");
    txtW = new QLineEdit(" 1");
    txtW->setObjectName("txtW");
    txtW->setMinimumWidth(numWidth);
    txtW->installEventFilter(this);
    fm->addWidget(lblW, 4, 0, Qt::AlignRight);
    fm->addWidget(txtW, 4, 1);
    cmdExecManip = button("cmdExecManip", "Umrechnung ausführen");
    cmdCloseManip = button("cmdCloseManip", "Umrechnung schließen");
    fm->addWidget(cmdExecManip, 5, 0);
    fm->addWidget(cmdCloseManip, 5, 1);

    XSort = button("XSort", "&x-Sort", " aufsteigend nach x sortieren ");
    YSort = button("YSort", "&y-Sort", " aufsteigend nach y sortieren ");
    Frame5 = new QGroupBox;
    Frame5->setObjectName("Frame5");
    cmdAus = button("cmdAus", "Zeile aktiv | inaktiv",
                    " schließt Punkt von Zeichnen, Zahlenmanipulation, Abspeichern und Drucken aus ");
    cmdErase = button("cmdErase", "markierte Zeile(n) entfernen",
                      " entfernt die mit der Maus markierten Zeilen (nicht die mit \"aus\" angehakten) ");
    auto* f5 = new QVBoxLayout(Frame5);
    f5->addWidget(cmdAus);
    f5->addWidget(cmdErase);
    cmdPrint = button("cmdPrint", "Liste &drucken");
    cmdHelp = button("cmdHelp", "Hilfe");
    cmdEsc = button("cmdEsc", "Schließen  <Esc>");
    fraXYComment = new QGroupBox("optionaler File-Kommentar");
    fraXYComment->setObjectName("fraXYComment");
    txtComment = new QLineEdit;  // one line: Enter and line feeds cannot enter it
    txtComment->setObjectName("txtComment");
    (new QVBoxLayout(fraXYComment))->addWidget(txtComment);
    Frame3 = new QGroupBox;
    Frame3->setObjectName("Frame3");
    cmdDrawXY = button("cmdDrawXY", "&zeichnen", "...zum Einzeichnen in ein Diagramm oder zur graf. Kontrolle ");
    optIsPoints[0] = new QRadioButton("als Kurve");
    optIsPoints[1] = new QRadioButton("als Punkte");
    auto* f3 = new QHBoxLayout(Frame3);
    f3->addWidget(cmdDrawXY);
    for (int i = 0; i < 2; ++i) {
        optIsPoints[i]->setObjectName(QString("optIsPoints(%1)").arg(i));
        f3->addWidget(optIsPoints[i]);
    }
    // This button and cmdEraseSelected are in no layout and stay hidden. They have no caption
    // because they serve only as click targets for code, leading to CopyMarkedCells and
    // ZeroMarkedCells.
    cmdClipboard = button("cmdClipboard", "");
    cmdClipboard->hide();
    cmdEraseSelected = button("cmdEraseSelected", "");
    cmdEraseSelected->hide();

    auto* side = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdLoad, cmdSave, cmdClipEinfuegen, cmdManip, fraManipulation,
                                                      XSort, YSort, Frame5, cmdPrint})
        side->addWidget(w);
    side->addStretch();
    auto* gridCol = new QVBoxLayout;
    gridCol->addWidget(Grid, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(gridCol, 1);
    middle->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame3);
    bottom->addStretch();
    bottom->addWidget(cmdHelp);
    bottom->addWidget(cmdEsc);
    auto* all = new QVBoxLayout(this);
    all->addWidget(R1);
    all->addLayout(middle, 1);
    all->addWidget(fraXYComment);
    all->addLayout(bottom);

    // Tab goes as the window reads: the input row, the list, the buttons on
    // its right from the top, then the comment and the row at the bottom.
    QWidget* previous = optInputMode[0];
    for (QWidget* w : std::initializer_list<QWidget*>{optInputMode[1], y[0], y[1], OKinput, Grid, cmdLoad, cmdSave,
                                                      cmdClipEinfuegen, cmdManip, cmdChangeXY, optManip[0], optManip[1],
                                                      optManip[2], optManip[3], optManip[4], optManip[5], txtW,
                                                      cmdExecManip, cmdCloseManip, XSort, YSort, cmdAus, cmdErase,
                                                      cmdPrint, txtComment, cmdDrawXY, optIsPoints[0], optIsPoints[1],
                                                      cmdHelp, cmdEsc}) {
        // Each call links one pair, so the chain follows the list above. A new control has to be
        // entered there at its place, or Tab reaches it out of turn.
        setTabOrder(previous, w);
        previous = w;
    }

    for (int i = 0; i < 2; ++i) {
        // The signal is clicked and not toggled because optInputMode_Click itself calls
        // setChecked; clicked is not sent for that, so the handler does not call itself.
        connect(optInputMode[i], &QRadioButton::clicked, this, [this, i] { optInputMode_Click(i); });
        // textChanged also comes for texts set by code, so EingabeX and EingabeY follow the boxes
        // when selectRow fills them, too. OKinput_Click relies on this and reads the two numbers,
        // not the texts.
        connect(y[i], &QLineEdit::textChanged, this, [this, i](const QString& t) {
            (i == 0 ? EingabeX : EingabeY) = num::val(t.toStdString());
        });
    }
    connect(OKinput, &QPushButton::clicked, this, [this] { OKinput_Click(); });
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                // filling_ is set while code moves the current cell or resets the model. Without
                // this test such a move would overwrite what the user has typed in the input
                // boxes.
                if (!filling_ && current.isValid()) selectRow(current.row());
            });
    // A click on the cell that is already current brings no currentChanged, so the click is
    // handled as well; it puts the row's values back into the boxes.
    connect(Grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { selectRow(i.row()); });
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (popupMenu_) popupMenu_(Grid->viewport()->mapToGlobal(p));
    });
    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClipEinfuegen, &QPushButton::clicked, this, [this] { cmdClipEinfuegen_Click(); });
    connect(cmdClipboard, &QPushButton::clicked, this, [this] { CopyMarkedCells(); });
    connect(cmdEraseSelected, &QPushButton::clicked, this, [this] { ZeroMarkedCells(); });
    connect(cmdManip, &QPushButton::clicked, this, [this] { fraManipulation->setVisible(!fraManipulation->isVisible()); });
    connect(cmdCloseManip, &QPushButton::clicked, this, [this] { fraManipulation->hide(); });
    for (int i = 0; i < 6; ++i)
        connect(optManip[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled comes for the button that goes off as well as for the one that goes on; only
            // the latter may set ManipTyp. As it also comes for setChecked, the choice of button 0
            // in Form_Load disables W from the start.
            if (!on) return;
            ManipTyp = i;
            lblW->setEnabled(i == 2 || i == 3);
            txtW->setEnabled(i == 2 || i == 3);
        });
    connect(cmdExecManip, &QPushButton::clicked, this, [this] { cmdExecManip_Click(); });
    connect(cmdChangeXY, &QPushButton::clicked, this, [this] { cmdChangeXY_Click(); });
    connect(XSort, &QPushButton::clicked, this, [this] { XSort_Click(); });
    connect(YSort, &QPushButton::clicked, this, [this] { YSort_Click(); });
    connect(cmdAus, &QPushButton::clicked, this, [this] { cmdAus_Click(); });
    connect(cmdErase, &QPushButton::clicked, this, [this] { cmdErase_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ctx_.app.help.showTopic(10301); });
    // The frame is closed, not just this widget, so that an MDI subwindow does not stay behind
    // empty. The save question is asked in closeEvent.
    connect(cmdEsc, &QPushButton::clicked, this, [this] { frame()->close(); });
    connect(cmdDrawXY, &QPushButton::clicked, this, [this] { cmdDrawXY_Click(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape counts only while the focus is in this window or one of its children, so it does not
    // close the editor from another window.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, cmdEsc, &QPushButton::click);
}

// A window can be shown again, for instance after it was hidden. Only the first showing may call
// Form_Load, as that empties the list.
void frmXYEdit::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!loaded_) Form_Load();
}

void frmXYEdit::Form_Load() {
    loaded_ = true;
    frame()->move(plat::twipsToPixelsX(ws_.XYEditLeft, this), plat::twipsToPixelsY(ws_.XYEditTop, this));
    setWindowTitle(kCaption);
    // Has to be false before setCount runs, which would otherwise write a "geladen" caption for a
    // list that came from no file.
    countInCaption_ = false;
    txtW->setText(" 1");
    // The leading blank makes this text differ from the "0" set in buildControls, so textChanged
    // is sent and EingabeX and EingabeY really become 0.
    y[0]->setText(" 0");
    y[1]->setText(" 0");
    lblZeile->clear();
    fraManipulation->hide();
    XYPunkte.clear();
    setCount();
    optIsPoints[1]->setChecked(true);
    optInputMode[0]->setChecked(true);
    optInputMode_Click(0);
    XYGeaendert = false;
    ws_.XYFile.clear();
    R1->setTitle("Zufügen von Zeile 1");
    lblZeile->setText("Zeile 1");
    FillXYGrid();
    optManip[0]->setChecked(true);
    // Comes last, once the conversion group is hidden, so the frame is fitted to the controls that
    // are visible at the start.
    frame()->adjustSize();
}

// To be called after each change in the number of points. The count goes into a 16-bit integer,
// whose largest value, 32,767, is also the limit of the list. The caption carries the number only
// once showLoadedCaption has been used, and is then kept up to date here.
void frmXYEdit::setCount() {
    ws_.AnzXYPunkte = static_cast<int16_t>(XYPunkte.size());
    if (countInCaption_) showLoadedCaption();
    SetXYButtons();
}

// One point can be saved, printed, converted or drawn as a point, but sorting, switching a row off
// and drawing a curve need two. With n = 1, cmdSave is enabled and XSort is not. cmdDrawXY is left
// out because it answers an empty list with a message.
void frmXYEdit::SetXYButtons() {
    const int n = static_cast<int>(XYPunkte.size());
    for (QWidget* w : std::initializer_list<QWidget*>{cmdSave, cmdErase, cmdManip, cmdChangeXY, cmdPrint, optIsPoints[1]})
        w->setEnabled(n > 0);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAus, XSort, YSort, optIsPoints[0]}) w->setEnabled(n > 1);
}

// Switches between adding (0) and editing (1). An empty list turns 1 into 0, so that edit mode has
// a row to work on; callers may therefore ask for 1 after a load or a paste without checking the
// size.
void frmXYEdit::optInputMode_Click(int index) {
    if (XYPunkte.empty()) index = 0;  // nothing to edit yet
    optInputMode[index]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        QFont f = optInputMode[i]->font();
        f.setBold(i == index);
        optInputMode[i]->setFont(f);
        optInputMode[i]->setStyleSheet(i == index ? "background-color: rgb(255,192,128);" : "");
    }
    // Must be set before selectRow is called below, because that method chooses its captions by
    // EditModus.
    EditModus = index == 1;
    const int n = static_cast<int>(XYPunkte.size());
    if (!EditModus) {
        R1->setTitle(QString("Zufügen Zeile %1").arg(n + 1));
        lblZeile->setText(QString(" Zeile %1").arg(n + 1));
    } else {
        selectRow(AktZeile - 1);
        R1->setTitle(QString("Editieren Zeile %1").arg(AktZeile));
    }
    if (isVisible()) y[0]->setFocus();
}

// Makes a row, counted from 0, the current one and copies its values into the boxes; a row outside
// the list is ignored. In add mode the values are copied too, as a start for the next entry, but
// the captions name the row to come: with 4 points and row 1 clicked, AktZeile is 2 and the
// caption says 5.
void frmXYEdit::selectRow(int row) {
    const int n = static_cast<int>(XYPunkte.size());
    if (n == 0 || row < 0 || row >= n) return;
    AktZeile = row + 1;
    const PunktXY& p = XYPunkte[std::size_t(row)];
    y[0]->setText(shown(p.x));
    y[1]->setText(shown(p.y));
    if (EditModus) {
        R1->setTitle(QString("Editieren Zeile %1").arg(AktZeile));
        lblZeile->setText(QString(" Zeile %1").arg(AktZeile));
    } else {
        R1->setTitle(QString("Zufügen von Zeile %1").arg(n + 1));
        lblZeile->setText(QString(" Zeile %1").arg(n + 1));
    }
}

void frmXYEdit::OKinput_Click() {
    // Checked while the numbers are still doubles, since narrowing one beyond the range of a float
    // would be undefined or give infinity. If both are out of range, the message names x, and
    // neither is taken.
    if (!num::fitsSingle(EingabeX) || !num::fitsSingle(EingabeY)) {
        const bool x = !num::fitsSingle(EingabeX);
        ctx_.app.msgs.msgBox(vel::OutOfRangeText(y[x ? 0 : 1]->text().toStdString(), x ? "den x-Wert" : "den y-Wert"),
                             plat::Critical, kNotPossible);
        return;
    }
    if (!EditModus) {
        if (static_cast<int>(XYPunkte.size()) >= xy::kMaxPoints) {
            ctx_.app.msgs.msgBox(xy::tooManyPointsText(), plat::Critical, kNotPossible);
            return;
        }
        // The view must hear of the new row around the push_back, else its row count and the
        // vector's would differ while it repaints. The third member 0 makes the new point active.
        model_->beginAppend();
        XYPunkte.push_back(PunktXY{static_cast<float>(EingabeX), static_cast<float>(EingabeY), 0.0f});
        model_->endAppend();
        AktZeile = static_cast<int>(XYPunkte.size());
    } else {
        // The clamp needs at least one point, as its upper bound must not fall below 1. This holds
        // because optInputMode_Click refuses edit mode for an empty list and cmdErase_Click goes
        // back to adding when the last row has gone.
        AktZeile = std::clamp(AktZeile, 1, static_cast<int>(XYPunkte.size()));
        PunktXY& p = XYPunkte[std::size_t(AktZeile - 1)];
        p.x = static_cast<float>(EingabeX);
        p.y = static_cast<float>(EingabeY);
        model_->refreshRow(AktZeile - 1);
    }
    const int n = static_cast<int>(XYPunkte.size());
    // The row just taken stays the current row; the input row keeps what was typed.
    makeCurrent(AktZeile - 1);
    if (EditModus) {
        R1->setTitle(QString("Editieren Zeile %1").arg(AktZeile));
        lblZeile->setText(QString("Zeile %1").arg(AktZeile));
    } else {
        R1->setTitle(QString("Zufügen von Zeile %1").arg(n + 1));
        lblZeile->setText(QString("Zeile %1").arg(n + 1));
    }
    setCount();
    XYGeaendert = true;
    if (isVisible()) y[0]->setFocus();
}

// For changes that touch many rows: resets the view and goes to the first row. makeCurrent keeps
// the selection handler silent, so selectRow is called as well to fill the boxes and set AktZeile
// to 1. An old row number would mean another point after a sort or a removal.
void frmXYEdit::FillXYGrid() {
    filling_ = true;
    model_->refresh();
    filling_ = false;
    if (XYPunkte.empty()) return;
    makeCurrent(0);
    selectRow(0);
}

// Moves the grid's cell without touching the boxes or AktZeile. It leaves filling_ false, so a
// caller must not count on having it set after the call.
void frmXYEdit::makeCurrent(int row) {
    filling_ = true;
    Grid->selectCell(row, kColX);
    Grid->scrollTo(model_->index(row, kColX));
    filling_ = false;
}

// Takes the text of an edited x or y cell into the point and into the box of the same coordinate.
// A text that gives no valid number is reported and the point keeps its value. The list is not
// marked as changed here, since cellKeyAccepted has done so at the keystroke.
void frmXYEdit::cellEntered(int row, int col, const QString& text, bool unchanged) {
    if (row < 0 || row >= static_cast<int>(XYPunkte.size()) || (col != kColX && col != kColY)) return;
    PunktXY& p = XYPunkte[std::size_t(row)];
    float& value = col == kColX ? p.x : p.y;
    QLineEdit* box = y[col == kColX ? 0 : 1];
    if (unchanged) {
        // Enter on a cell left as it was keeps the value's own digits.
        box->setText(shown(value));
        return;
    }
    const std::optional<float> v = xy::cellValue(text.toStdString());
    if (!v) {
        ctx_.app.msgs.msgBox(vel::OutOfRangeText(text.toStdString(), col == kColX ? "den x-Wert" : "den y-Wert"),
                             plat::Critical, kNotPossible);
        return;
    }
    value = *v;
    box->setText(plat::withSeparator(text, decimalSep()));
    model_->refreshRow(row);
}

void frmXYEdit::cellKeyAccepted(int row) {
    XYGeaendert = true;
    lblZeile->setText(QString("Zeile %1").arg(row + 1));
}

void frmXYEdit::checkEdited(int row, bool ticked) {
    if (row < 0 || row >= static_cast<int>(XYPunkte.size())) return;
    // The float serves as a flag: -1 is inactive, 0 active. cmdAus_Click writes the same two
    // values.
    XYPunkte[std::size_t(row)].inaktiv = ticked ? -1.0f : 0.0f;
    XYGeaendert = true;
}

// First and last marked row, counted from 0 and both included. A last row below 0 means that
// nothing is marked; cmdErase_Click tests for exactly that.
std::pair<int, int> frmXYEdit::markedRows() const {
    if (XYPunkte.empty()) return {-1, -1};
    const vel::CellRange r = Grid->markedRange();
    return {r.r1, r.r2};
}

void frmXYEdit::showLoadedCaption() {
    countInCaption_ = true;
    setWindowTitle(QString("geladen: %1 (%2 Datenzeilen)").arg(qs(ws_.XYFile)).arg(XYPunkte.size()));
}

void frmXYEdit::cmdErase_Click() {
    if (XYPunkte.empty()) {
        ctx_.app.msgs.beep();
        return;
    }
    auto [r1, r2] = markedRows();
    if (r2 < 0) {
        ctx_.app.msgs.msgBox("keine Markierung!", plat::Critical, kNotPossible);
        FillXYGrid();
        return;
    }
    // A marking may reach past the last point, so its end is cut: with 5 points and rows 3 to 7
    // marked, r2 becomes 4. This comes before the question, which then names rows that exist.
    r2 = std::min(r2, static_cast<int>(XYPunkte.size()) - 1);
    if (ctx_.app.msgs.msgBox(vel::removeRowsQuestion(r1, r2), plat::Question | plat::YesNo, "WARNUNG") != plat::AnsYes)
        return;
    xy::removeRows(XYPunkte, r1, r2);
    XYGeaendert = true;
    const int n = static_cast<int>(XYPunkte.size());
    if (!EditModus) R1->setTitle(QString("Zufügen Zeile %1").arg(n + 1));
    showLoadedCaption();
    FillXYGrid();
    // With the list empty, FillXYGrid has returned before filling the boxes, so they are reset
    // here, and the window leaves edit mode because there is no row left to edit.
    if (n == 0) {
        y[0]->setText("0");
        y[1]->setText("0");
        makeCurrent(0);
        optInputMode_Click(0);
        lblZeile->setText("Zeile 1");
    }
    // After the last row has gone AktZeile may still hold an old number: 3 becomes min(3, max(0,
    // 1)) = 1. Otherwise FillXYGrid has already set it to 1.
    AktZeile = std::min(AktZeile, std::max(n, 1));
    setCount();
}

// The same removal for callers other than the button. It follows the button's state, so an empty
// list is passed over without the beep.
void frmXYEdit::removeMarkedRows() {
    if (cmdErase->isEnabled()) cmdErase_Click();
}

void frmXYEdit::ZeroMarkedCells() {
    // Only a marking in which something was set to zero marks the list as changed; the rows
    // themselves stay.
    if (xy::zeroCells(XYPunkte, Grid->markedRange())) XYGeaendert = true;
    FillXYGrid();
}

void frmXYEdit::cmdAus_Click() {
    if (XYPunkte.empty()) {
        ctx_.app.msgs.beep();
        return;
    }
    AktZeile = std::clamp(AktZeile, 1, static_cast<int>(XYPunkte.size()));
    PunktXY& p = XYPunkte[std::size_t(AktZeile - 1)];
    p.inaktiv = xy::isInactive(p) ? 0.0f : -1.0f;
    XYGeaendert = true;
    model_->refreshRow(AktZeile - 1);
}

void frmXYEdit::XSort_Click() {
    if (XYPunkte.empty()) return ctx_.app.msgs.beep();
    xy::sortByX(XYPunkte);
    XYGeaendert = true;
    FillXYGrid();
}

void frmXYEdit::YSort_Click() {
    if (XYPunkte.empty()) return ctx_.app.msgs.beep();
    xy::sortByY(XYPunkte);
    XYGeaendert = true;
    FillXYGrid();
}

void frmXYEdit::cmdChangeXY_Click() {
    xy::swapXY(XYPunkte);
    XYGeaendert = true;
    FillXYGrid();
}

// ---------------------------------------------------------------- files

// An x-y file may hold up to 16 MB: it is read in a thread of its own under
// the busy pointer, while the windows keep painting and the program takes no
// input; only then do its points replace the list. A file that cannot be read
// leaves the list as it was.
void frmXYEdit::cmdLoad_Click() {
    // One reading at a time: a second would compete with the first for the same list.
    if (xyLoading()) return;
    // A changed list is offered for saving before another replaces it.
    if (XYGeaendert && !XYPunkte.empty() && XYSaveFrage()) return;
    plat::FileDialogRequest r;
    r.title = "(Kurven)punkte vom File laden";
    r.filter = "x-y-Daten (*.XY)|*.XY|(*.LRG)|*.LRG";
    r.defaultExt = ".XY";
    r.initialDir = ws_.XYDir;
    r.fileName = ws_.XYFile;
    const std::optional<plat::FileChoice> c = ctx_.dialogs.openFile(r);
    if (!c || c->path.empty()) return;
    struct Reading {
        std::string path, error;
        std::optional<xy::XYFileContents> got;
    };
    // Shared by the reading thread and the ending, so it lives until both are done with it. The
    // thread writes only here and uses its own copy of the line break, and so needs nothing of the
    // window's state.
    auto reading = std::make_shared<Reading>();
    reading->path = c->path;
    if (!load_) load_ = std::make_unique<BackgroundCalc>(ctx_.app.hourglass);
    load_->run(
        [reading, nl = ws_.CrLf] {
            // Errors are turned into text inside the thread, as message boxes belong to the thread
            // of the windows. A fault in the contents also names its line if one is known, that
            // is, if line() is above 0.
            try {
                reading->got = xy::readXYFile(reading->path);
            } catch (const xy::XYFileError& e) {
                reading->error = std::string(e.what()) + nl + "Datei " + reading->path +
                                 (e.line() > 0 ? ", Zeile " + std::to_string(e.line()) : std::string());
            } catch (const vel::RunError& e) {
                reading->error = std::string(e.what()) + nl + "Datei " + reading->path;
            }
        },
        [this, reading](const BackgroundCalc::Ending& ending) {
            // A failure reported by the ending takes the place of the reader's own text. The list
            // is replaced only if there are contents and no error of either kind.
            const std::string failure = ending.failure();
            if (!failure.empty()) reading->error = failure + ws_.CrLf + "Datei " + reading->path;
            if (!reading->got || !reading->error.empty()) {
                ctx_.app.msgs.msgBox(reading->error, plat::Critical, "Message from Sub LadeXY");
                return;
            }
            XYPunkte = std::move(reading->got->points);
            txtComment->setText(qs(reading->got->comment));
            // The path has to be in the workspace before showLoadedCaption, which reads it. The
            // mode is switched after FillXYGrid, when row 1 is current, and xyLoaded is sent last,
            // so its receivers find the new list in place and unchanged.
            ws_.XYFile = reading->path;
            ws_.XYDir = vel::FolderOf(reading->path);
            setCount();
            showLoadedCaption();
            FillXYGrid();
            optInputMode_Click(1);
            lblZeile->setText("Zeile 1");
            XYGeaendert = false;
            emit xyLoaded();
        });
}

bool frmXYEdit::xyLoading() const { return load_ && load_->running(); }

// True only when the file has been written; an empty list, a cancelled dialog and a write error
// all give false. XYGeaendert is left to the callers, which clear it on true.
bool frmXYEdit::saveXY() {
    if (XYPunkte.empty()) {
        ctx_.app.msgs.beep();
        return false;
    }
    const std::string comment = txtComment->text().toStdString();
    // The comment is converted to code page 1252 and back; a difference means that a character was
    // lost. "ä" survives the way, a Greek alpha does not. Only then is the user asked.
    if (vel::cp1252ToUtf8(vel::utf8ToCp1252(comment)) != comment &&
        ctx_.app.msgs.msgBox("Der Kommentar enthält Zeichen, die die Datei nicht aufnehmen kann; sie werden als \"?\" "
                             "gespeichert." + ws_.CrLf + "Trotzdem speichern?",
                             plat::Exclamation | plat::OkCancel, "WARNUNG") != plat::AnsOk)
        return false;
    plat::FileDialogRequest r;
    r.title = "(Kurven)punkte speichern unter ...";
    r.filter = "x-y-Daten (*.XY)|*.XY";
    r.defaultExt = ".XY";
    r.initialDir = ws_.XYDir.empty() ? ws_.ProgramFolder : ws_.XYDir;
    r.fileName = ws_.XYFile;
    const std::optional<plat::FileChoice> c = ctx_.dialogs.saveFile(r);
    if (!c || c->path.empty()) return false;
    // Remembered before the writing, so after a failure the next dialog opens with the name just
    // chosen.
    ws_.XYFile = c->path;
    ws_.XYDir = vel::FolderOf(c->path);
    try {
        vel::writeFileReplacing(c->path, xy::xyFileBytes(comment, XYPunkte));
    } catch (const vel::RunError& e) {
        // Not saved: the list stays marked as changed and the window stays open.
        ctx_.app.msgs.msgBox(std::string(e.what()) + ws_.CrLf + "Datei " + c->path, plat::Critical,
                             "Message from Sub SaveXY");
        return false;
    }
    return true;
}

void frmXYEdit::cmdSave_Click() {
    if (saveXY()) XYGeaendert = false;
}

// True means that the caller must stop: the user cancelled, or wanted to save and the saving did
// not succeed. "No" gives false and leaves XYGeaendert set, so if the load that follows is
// cancelled, the question comes again later.
bool frmXYEdit::XYSaveFrage() {
    const int a = ctx_.app.msgs.msgBox("Die Daten wurden noch nicht gespeichert." + ws_.CrLf + ws_.CrLf + "Jetzt speichern?",
                                       plat::Exclamation | plat::YesNoCancel, "WARNUNG");
    if (a == plat::AnsCancel) return true;
    if (a == plat::AnsYes) {
        if (!saveXY()) return true;
        XYGeaendert = false;
    }
    return false;
}

void frmXYEdit::closeEvent(QCloseEvent* e) {
    // Closed from its frame the window hears the close twice (the frame's
    // and the one it passes on): the question is asked once.
    if (closed_) {
        e->accept();
        return;
    }
    if (XYGeaendert && !XYPunkte.empty() && XYSaveFrage()) {
        e->ignore();
        return;
    }
    QWidget* f = frame();
    // The position is kept in twips, as Form_Load reads it, and taken only once the close is
    // certain.
    ws_.XYEditLeft = static_cast<int16_t>(plat::pixelsToTwipsX(f->x(), this));
    ws_.XYEditTop = static_cast<int16_t>(plat::pixelsToTwipsY(f->y(), this));
    ctx_.app.registry.unregisterForm(this);
    closed_ = true;
    // The subwindow is closed after this event has ended, not from within it. That close reaches
    // this window again, which is why closed_ is set first. With sub as the timer's context the
    // call is dropped if the subwindow has been destroyed by then.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) QTimer::singleShot(0, sub, [sub] { sub->close(); });
    e->accept();
}

// ---------------------------------------------------------------- clipboard, conversions, printing

void frmXYEdit::cmdClipEinfuegen_Click() {
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) return;
    const QModelIndex cur = Grid->currentIndex();
    // Without a current cell cur.row() is -1, so pasting starts at row 0, and in the x column,
    // since only a current cell in the y column chooses y.
    const int row = XYPunkte.empty() ? 0 : std::max(cur.row(), 0);
    const xy::Column col = cur.column() == kColY ? xy::Column::Y : xy::Column::X;
    if (auto err = xy::pasteText(XYPunkte, row, col, text.toStdString())) {
        ctx_.app.msgs.msgBox(*err, plat::Critical, kNotPossible);
        return;
    }
    XYGeaendert = true;
    setCount();
    FillXYGrid();
    EditModus = true;
    optInputMode_Click(1);
    lblZeile->setText("Zeile 1");
}

void frmXYEdit::CopyMarkedCells() {
    QApplication::clipboard()->setText(qs(xy::copyText(XYPunkte, Grid->markedRange(), decimalSep())));
}

void frmXYEdit::cmdExecManip_Click() {
    // W is checked for each conversion, also for those that do not use it, so a number out of
    // range in the disabled box stops them as well.
    const double w = num::val(txtW->text().toStdString());
    if (!num::fitsSingle(w)) {
        ctx_.app.msgs.msgBox(vel::OutOfRangeText(txtW->text().toStdString(), "den Faktor W"), plat::Critical, kNotPossible);
        return;
    }
    if (auto err = xy::convert(XYPunkte, static_cast<xy::Conversion>(ManipTyp), w)) {
        ctx_.app.msgs.msgBox(xy::conversionFailureText(*err), plat::Critical, kNotPossible);
        return;
    }
    XYGeaendert = true;
    FillXYGrid();
}

void frmXYEdit::cmdPrint_Click() {
    std::vector<std::string> heading;
    const QLocale loc = QLocale::system();
    // A list without a file is headed by the present date and time. One from a file gets the
    // file's name and, if it still exists, the time it was last changed.
    if (ws_.XYFile.empty()) {
        const QDateTime now = QDateTime::currentDateTime();
        heading = {"Liste XY-Daten vom " + loc.toString(now.date(), QLocale::ShortFormat).toStdString() + ", " +
                       now.toString("HH:mm").toStdString() + " Uhr",
                   ""};
    } else {
        const QFileInfo fi(qs(ws_.XYFile));
        heading = {"Liste von XY-Datenfile " + vel::UpperCase(ws_.XYFile), ""};
        if (fi.exists())
            heading.push_back(loc.toString(fi.lastModified().date(), QLocale::ShortFormat).toStdString() + " " +
                              fi.lastModified().toString("HH:mm").toStdString() + " Uhr");
    }
    const QString t = qs(xy::printText(XYPunkte, heading, decimalSep()));
    // A print function in the context goes first and replaces the printer; the message about a
    // missing printer can therefore come only from the direct way.
    if (ctx_.printText) ctx_.printText(t, "COURIER NEW", 10);
    else if (!plat::printPlainText(t, "COURIER NEW", 10))
        ctx_.app.msgs.msgBox("Kein Drucker verfügbar.", plat::Critical, kNotPossible);
}

// ---------------------------------------------------------------- hand-over to the chart

void frmXYEdit::cmdDrawXY_Click() {
    // ExternPunkte is filled before the checks, so it matches the list even when the drawing is
    // refused. Two cases are refused: no points at all, and points that are all inactive.
    const std::vector<PunktXY> active = xy::activePoints(XYPunkte);
    xy::fillExternPoints(ws_.ExternPunkte, active);
    if (XYPunkte.empty()) {
        ctx_.app.msgs.msgBox("leere Datenliste", plat::Critical, kNotPossible);
        return;
    }
    if (active.empty()) {
        ctx_.app.msgs.msgBox("leere Liste!", plat::Critical, kNotPossible);
        return;
    }
    // A single point makes no line, so it is drawn as a point whatever was chosen. It counts the
    // active points: of 5 rows with 4 inactive, one is left.
    if (active.size() == 1) optIsPoints[1]->setChecked(true);
    const bool alsKurve = optIsPoints[0]->isChecked();
    auto* chart = ctx_.app.registry.formAs<frmVGraph2D>(frmVGraph2D::kName);
    // An open chart keeps its axes and titles and just receives the points. Only for a new one are
    // range and titles set from the points, and this happens before the chart is shown.
    if (chart) {
        ws_.Graf.Herkunft = 2;
        chart->addEditorPoints(alsKurve);
        return;
    }
    ws_.Graf.PosB = vel::kTrue;
    ws_.DiagrammTyp = 0;
    const xy::HandOverRange r = xy::handOverRange(active);
    ws_.Graf.xmin = r.xmin;
    ws_.Graf.xmax = r.xmax;
    ws_.Graf.ymin = r.ymin;
    ws_.Graf.ymax = r.ymax;
    ws_.Graf.Titel = "Punkte x - y";
    ws_.Graf.yTitel = "y";
    ws_.Graf.xTitel = "x";
    chart = ctx_.chart.showChart ? ctx_.chart.showChart() : ShowChartWindow(ctx_.chart);
    if (!chart) return;
    chart->prepareEditorChart();
    ws_.Graf.Herkunft = 2;
    chart->addEditorPoints(alsKurve);
    // The index is kept within 0 to 24, so an AktKurve of 30 would write to entry 24 and not past
    // it.
    if (alsKurve) ws_.KurvenFarbe[std::size_t(std::clamp<int>(ws_.AktKurve, 0, 24))] = ws_.AktFarbe;
    chart->setFocus();
}

void frmXYEdit::focusInEvent(QFocusEvent* e) {
    // The window itself takes no keys: whoever gives it the focus (the menu
    // that opened it) means the x box, whose text its opening has selected.
    QWidget::focusInEvent(e);
    if (isVisible()) y[0]->setFocus();
}

bool frmXYEdit::eventFilter(QObject* obj, QEvent* ev) {
    // A decimal sign typed or pasted is written as the list writes it.
    const char sep = decimalSep();
    if (obj == txtW && ev->type() == QEvent::KeyPress)
        return plat::filterNumericKey(
            txtW, static_cast<QKeyEvent*>(ev),
            [sep](int& k) {
                // 3 and 22 are the control codes of Ctrl+C and Ctrl+V, which must pass or copying
                // and pasting would stop working. Setting k to 0 swallows a key; Enter has no use
                // in this box.
                if (k == 3 || k == 22) return;
                if (!vel::CheckNumKey(k) || k == 13) k = 0;
                else if (k == '.') k = sep;
            },
            sep);
    for (int i = 0; i < 2; ++i) {
        if (obj != y[i]) continue;
        // Delayed until the focus change and a mouse press that caused it are over, since the
        // press would set the cursor and undo the selection.
        if (ev->type() == QEvent::FocusIn) QTimer::singleShot(0, y[i], [b = y[i]] { b->selectAll(); });
        if (ev->type() != QEvent::KeyPress) return false;
        return plat::filterNumericKey(y[i], static_cast<QKeyEvent*>(ev), [this, i, sep](int& k) {
            if (k == 3 || k == 22) return;
            // Enter leads through the input: from x to y, and from y it takes the row and returns
            // to x, so a column of pairs can be typed without the mouse.
            if (k == 13) {
                k = 0;
                if (i == 0) y[1]->setFocus();
                else {
                    OKinput_Click();
                    y[0]->setFocus();
                }
                return;
            }
            // Kept aside because k is set to 0 before the test for "+". A plus takes the row only
            // where CheckNumKey turns it down as part of a number, and it does not appear in the
            // box.
            const int typed = k;
            if (!vel::CheckNumKey(k)) {
                k = 0;
                if (typed == '+') OKinput_Click();
            } else if (k == '.') {
                k = sep;
            }
        }, sep);
    }
    return QWidget::eventFilter(obj, ev);
}

// Both references are captured by functions that are called later, so main and ctx must outlive
// them. The factory makes a new window at each opening, and WA_DeleteOnClose destroys it when
// closed; the list therefore does not survive a close.
void InstallXYEditor(WindowHost& main, SimContext& ctx) {
    ctx.chart.showForm = [&main](const std::string& name) { main.showForm(name); };
    main.registerWindowFactory(frmXYEdit::kName, [&main, &ctx]() -> QWidget* {
        auto* w = new frmXYEdit(ctx, [&main](const QPoint& p) { main.popupEditMenu(2, p); });
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
}
