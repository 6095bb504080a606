/*
 * Lets the user type, edit, sort and apply the measured points in one window with an input row, a
 * grid and command buttons. The points live in the workspace as ExpData[1] to
 * ExpData[AnzMesspunkte]; the input boxes and the grid model only present them. AktZeile_ holds
 * the current point, counted from 1, and EditModus_ decides whether a confirmed input row is
 * appended or overwrites that point. Entries are range-checked before they are stored, then the
 * model is refreshed, and its signals inform an open fit window. Closing applies the data unless
 * the OK button has just done so.
 */
#include "evaluation/ui/frm_datedit.h"

#include "evaluation/ui/exp_data_grid.h"
#include "shared/ui/window_host.h"
#include "platform/sim_form.h"
#include "platform/ui/locale_numbers.h"
#include "platform/ui/mdi_frames.h"
#include "platform/ui/numeric_keys.h"
#include "platform/ui/screen.h"
#include "shared/data_editor_config.h"
#include "shared/data_file.h"
#include "shared/general.h"
#include "platform/numtext.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Gives null when the window does not sit in an MDI frame; callers then fall back to the window
// itself.
QMdiSubWindow* subOf(const QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

// Builds the map key under which name() files a control and control() finds it, so both have to go
// through here. An index is appended in brackets: box 3 of a control array ends in "(3)", while a
// control without an index keeps the bare key.
std::string key(std::string_view name, int index) {
    std::string k = plat::controlKey(name);
    if (index != plat::kNoIndex) k += "(" + std::to_string(index) + ")";
    return k;
}

// The style hint makes Qt pick another fixed-width font if the named one is not installed. The
// column widths are measured as strings of zeros, which covers the other digits only when all
// characters are equally wide.
QFont gridFont() {
    QFont f("Courier New");
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(9);
    return f;
}

// Grid column of each header label lblKopf(0..9); label 0 spans columns 0 and 1.
constexpr std::array<int, 10> kHeaderColumn = {0, 3, 4, 9, 10, 2, 5, 6, 7, 8};

// Both captions end in blanks because setCaptionText appends the file title directly behind them.
constexpr const char* kEditCaption = " Experimentelle Daten, Editieren von Messpunkten  ";
constexpr const char* kInputCaption = " Eingabe von Messpunkten  ";
constexpr const char* kLbl6Text = "Die Daten können jetzt ausgewertet werden:\r\nHauptmenü Versuchsauswertung/Fitting";

} // namespace

frmDatedit::frmDatedit(DataEditorContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), ws_(ctx.app.ws), forms_(ctx.app.registry) {
    setObjectName(kName);
    plat::requestFixedChildFrame(this);
    // The controls have to exist before Form_Load, which writes into the boxes and the grid.
    buildControls();
    ctx_.app.registry.registerForm(kName, this);
    Form_Load();
}

// closeEvent unregisters the form too; this call covers a window that is destroyed without having
// been closed.
frmDatedit::~frmDatedit() { ctx_.app.registry.unregisterForm(this); }

// ---------------------------------------------------------------- controls

void frmDatedit::name(QWidget* w, const std::string& n, int index) {
    // The object name keeps the spelling given here, while the map uses the normalised key, so
    // lookups through control() do not depend on the object name.
    w->setObjectName(QString::fromStdString(index == plat::kNoIndex ? n : n + "(" + std::to_string(index) + ")"));
    byName_[key(n, index)] = w;
}

// Returns null for an unknown name. The setters below cast or test the result first, so a name
// without a control has no effect there.
QWidget* frmDatedit::control(std::string_view n, int index) const {
    auto it = byName_.find(key(n, index));
    return it == byName_.end() ? nullptr : it->second;
}

QPushButton* frmDatedit::button(const char* n) const { return qobject_cast<QPushButton*>(control(n)); }

QPushButton* frmDatedit::makeButton(const char* n, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption);
    name(b, n);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

void frmDatedit::buildControls() {
    const QFont mono = gridFont();
    const QFontMetrics fm(mono);
    // The design widths, wider where the system's fixed font needs it for 14 characters.
    const int wNumber = std::max(plat::twipsToPixelsX(500), fm.horizontalAdvance("00000") + 8);
    // the check column takes what the caption "   #     aus " needs beyond the number column
    const int wCheck = std::max(plat::twipsToPixelsX(400), fm.horizontalAdvance("   #     aus ") + 4 - wNumber);
    // A twip is 1/1440 inch, so at 96 dpi 1500 twips are 100 pixels. With digits 7 pixels wide the
    // text needs 14 * 7 + 10 = 108 pixels, and the larger value wins.
    const int wValue = std::max(plat::twipsToPixelsX(1500), fm.horizontalAdvance(QString(14, '0')) + 10);
    const int leadWidth = wNumber + wCheck;

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    root->setSpacing(4);

    // ---- input row
    auto* R1 = new QGroupBox(" Daten-Eingabe ");
    name(R1, "R1");
    auto* r1 = new QGridLayout(R1);
    r1->setContentsMargins(4, 2, 4, 4);
    r1->setHorizontalSpacing(0);
    r1->setVerticalSpacing(2);
    r1->setColumnMinimumWidth(0, leadWidth);
    for (int c = 1; c <= 9; ++c) r1->setColumnMinimumWidth(c, wValue);

    auto* modes = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(i == 0 ? "Zeile zufügen" : "Zeile editieren");
        name(o, "optInputMode", i);
        optInputMode_[static_cast<std::size_t>(i)] = o;
        // Qt emits clicked for a user's click but not for setChecked, so code that switches the
        // mode itself has to call optInputMode_Click as well.
        connect(o, &QRadioButton::clicked, this, [this, i] { optInputMode_Click(i); });
        modes->addWidget(o);
    }
    lblZeile_ = new QLabel;
    name(lblZeile_, "lblZeile");
    lblZeile_->setMinimumWidth(plat::twipsToPixelsX(1500));
    modes->addSpacing(12);
    modes->addWidget(lblZeile_);
    modes->addStretch(1);
    auto* label3 = new QLabel("lambda (t =");
    name(label3, "Label3");
    auto* lblInfin = new QLabel(QString(QChar(0x221E)));
    name(lblInfin, "lblInfin");
    QFont infFont = lblInfin->font();
    infFont.setPointSize(12);
    lblInfin->setFont(infFont);
    auto* label4 = new QLabel(")");
    name(label4, "Label4");
    lambda_infin_ = new QLineEdit("0");
    name(lambda_infin_, "lambda_infin");
    lambda_infin_->setToolTip(" lambda nach unendlicher Zeit  ");
    lambda_infin_->setFixedWidth(wValue);
    lambda_infin_->installEventFilter(this);
    // textChanged also fires when the program sets the text. The handler therefore looks at
    // writing_ to tell such a write from an edit by the user.
    connect(lambda_infin_, &QLineEdit::textChanged, this, [this] { lambdaInfinChanged(); });
    modes->addWidget(label3);
    modes->addWidget(lblInfin);
    modes->addWidget(label4);
    modes->addSpacing(4);
    modes->addWidget(lambda_infin_);
    modes->addSpacing(12);
    auto* ok = makeButton("OKinput", "Daten in Liste übernehmen  <+>");
    connect(ok, &QPushButton::clicked, this, [this] { OKinput_Click(); });
    modes->addWidget(ok);
    r1->addLayout(modes, 0, 0, 1, 10);

    struct Caption { int index; const char* text; int column; int span; };
    // The first number is the label's index, not its position. Box y(i) sits in layout column i +
    // 1, which gives the order t, cA, cB, cC, cP, cQ, lambda, T, k. Label 1 spans the last two
    // boxes, and column 7 is left to the separate lambda label below.
    const Caption captions[] = {{2, "Zeit  t/s", 1, 1},        {0, " cA/(mol/L)  ", 2, 1}, {3, " cB/(mol/L)  ", 3, 1},
                                {4, " cC/(mol/L)  ", 4, 1},    {5, " cP/(mol/L)  ", 5, 1}, {6, " cQ/(mol/L)  ", 6, 1},
                                {1, "Temperatur/K     Geschw.-konst.  k", 8, 2}};
    for (const Caption& c : captions) {
        auto* l = new QLabel(c.text);
        name(l, "Bz1", c.index);
        Bz1_[static_cast<std::size_t>(c.index)] = l;
        r1->addWidget(l, 1, c.column, 1, c.span);
    }
    auto* label2 = new QLabel("lambda (t)");
    name(label2, "Label2");
    label2->setToolTip(" konzentrationsproportionale Größe ");
    r1->addWidget(label2, 1, 7);
    for (int i = 0; i < 9; ++i) {
        auto* b = new QLineEdit("0");
        name(b, "y", i);
        b->setFixedWidth(wValue - 2);
        b->installEventFilter(this);
        y_[static_cast<std::size_t>(i)] = b;
        r1->addWidget(b, 2, i + 1);
    }
    root->addWidget(R1);

    // ---- header labels and grid
    auto* head = new QHBoxLayout;
    head->setSpacing(0);
    head->setContentsMargins(1, 0, 0, 0);
    std::array<QLabel*, 11> byColumn{};
    const char* heads[10] = {"   #     aus ", "cA/(mol/L)", "cB/(mol/L)", "   T/K", "  k",
                             "        t",     "cC/(mol/L)", "cP/(mol/L)", "cQ/(mol/L)", "   lambda"};
    for (int i = 0; i < 10; ++i) {
        auto* l = new QLabel(heads[i]);
        name(l, "lblKopf", i);
        l->setFont(mono);
        lblKopf_[static_cast<std::size_t>(i)] = l;
        byColumn[static_cast<std::size_t>(kHeaderColumn[static_cast<std::size_t>(i)])] = l;
    }
    lblKopf_[0]->setToolTip(" \"aus\" = Zeile inaktiv, d. h. Ausschluss der Zeile von Zeichnen und Fitting ");
    lblKopf_[4]->setToolTip(" Geschwindigkeitskonstante ");
    byColumn[0]->setFixedWidth(leadWidth);
    head->addWidget(byColumn[0]);
    // Label 0 covers the number and check columns together, so byColumn[1] stays null and the loop
    // has to start at 2.
    for (int c = 2; c < vel::kDataGridColumns; ++c) {
        byColumn[static_cast<std::size_t>(c)]->setFixedWidth(wValue);
        head->addWidget(byColumn[static_cast<std::size_t>(c)]);
    }
    head->addStretch(1);
    root->addLayout(head);

    model_ = new ExpDataModel(ws_, this);
    // Every change of the points reaches the grid; a fit open beside the
    // editor hears of it too.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { tellDataViews(); });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { tellDataViews(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { tellDataViews(); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { tellDataViews(); });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { tellDataViews(); });
    delegate_ = new ExpCellDelegate(this);
    delegate_->decimalComma = ws_.DezimalKomma != 0;
    delegate_->onEnter = [this](int row, int column, const QString& text, bool unchanged) {
        cellEntered(row, column, text, unchanged);
    };
    delegate_->onKeyAccepted = [this](int row) { cellKeyAccepted(row); };
    model_->onCheck = [this](int row, bool ticked) { checkEdited(row, ticked); };
    grid_ = new ExpDataGrid;
    name(grid_, "Grid");
    grid_->setFont(mono);
    // The model is set before the column widths, because a header only accepts widths for columns
    // that already exist.
    grid_->setModel(model_);
    grid_->setItemDelegate(delegate_);
    grid_->verticalHeader()->setDefaultSectionSize(fm.height() + 4);
    grid_->verticalHeader()->setMinimumSectionSize(fm.height() + 4);
    grid_->horizontalHeader()->setMinimumSectionSize(10);
    grid_->setColumnWidth(0, wNumber);
    grid_->setColumnWidth(1, wCheck);
    for (int c = 2; c < vel::kDataGridColumns; ++c) grid_->setColumnWidth(c, wValue);
    // The width is the sum of the two lead columns, nine value columns, the vertical scroll bar
    // and both frame edges. The horizontal bar can therefore stay off, and the vertical one is
    // always on so that its space is never left empty.
    const int gridWidth = leadWidth + 9 * wValue + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth();
    grid_->setFixedWidth(gridWidth);
    grid_->setMinimumHeight(plat::twipsToPixelsY(2000));
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { rowPick(i.row(), i.column()); });
    connect(grid_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { Grid_DblClick(i.row(), i.column()); });
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (ctx_.main) ctx_.main->popupEditMenu(1, grid_->viewport()->mapToGlobal(pos));
    });
    grid_->onCopy = [this] { CopyMarkedCells(); };
    // Pasting goes through the button's click(), which does nothing while the button is disabled,
    // so disabling the button also blocks pasting from the grid.
    grid_->onPaste = [this] { button("cmdClipEinfuegen")->click(); };
    grid_->onDelete = [this] { ZeroMarkedCells(); };
    root->addWidget(grid_, 1);

    // ---- below the grid: unit, comment and commands at the left, files at the right
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);

    auto* Frame1 = new QGroupBox;
    name(Frame1, "Frame1");
    auto* f1 = new QHBoxLayout(Frame1);
    f1->setContentsMargins(6, 2, 6, 2);
    auto* label1 = new QLabel("Zeit-Einheit");
    name(label1, "Label1");
    f1->addWidget(label1);
    f1->addSpacing(8);
    for (int i = 0; i < 5; ++i) {
        auto* o = new QRadioButton(vel::kZeitEinheiten[static_cast<std::size_t>(i)]);
        name(o, "optZeit", i);
        o->setToolTip("  jede Änderung der Zeiteinheit führt zu einer Umrechnung der Zeit-Spalte ");
        optZeit_[static_cast<std::size_t>(i)] = o;
        connect(o, &QRadioButton::clicked, this, [this, i] { optZeit_Click(i); });
        f1->addWidget(o);
    }
    auto* label5 = new QLabel("(im gesamten Programm wirksam)");
    name(label5, "Label5");
    label5->setToolTip("...bewirkt Umrechnung aller Zeitangaben und der Geschwindigkeitskonstante(n) ");
    f1->addSpacing(8);
    f1->addWidget(label5);
    f1->addStretch(1);
    left->addWidget(Frame1);

    auto* comment = new QGroupBox("optionaler File-Kommentar");
    name(comment, "fraXYComment");
    auto* fc = new QVBoxLayout(comment);
    fc->setContentsMargins(4, 2, 4, 4);
    txtComment_ = new QPlainTextEdit;
    txtComment_->setTabChangesFocus(true); // Tab goes on to the next control, as in every box
    name(txtComment_, "txtComment");
    txtComment_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtComment_->setFixedHeight(fm.height() * 2 + 12);
    txtComment_->installEventFilter(this);
    connect(txtComment_, &QPlainTextEdit::textChanged, this, [this] { commentChanged(); });
    fc->addWidget(txtComment_);
    left->addWidget(comment);

    auto* fraCmd = new QGroupBox;
    name(fraCmd, "fraCmd");
    auto* cmd = new QGridLayout(fraCmd);
    cmd->setContentsMargins(4, 4, 4, 4);
    cmd->setSpacing(4);
    auto* help = makeButton("cmdHelp", "Hilfe");
    auto* tsort = makeButton("TSort", "&Zeit-Sortieren");
    auto* temp = makeButton("TemperaturSort", "&Temperatur-Sortieren");
    auto* aus = makeButton("cmdAus", "Zeile aktiv/&inaktiv", "... schließt Zeile von Grafiik und Fitting aus ");
    auto* erase = makeButton("cmdErase", "markierte Zeilen &entfernen");
    auto* drawCt = makeButton("cmdDraw_ct", "&c-t-Punkte zeichnen");
    auto* drawRs = makeButton("cmdDraw_rcS", "&r(P)-c(S)-Pkte zeichnen", " ... in Michaelis-Menten-Diagramm ");
    auto* drawTk = makeButton("cmdDraw_Tk", "&k-T-Punkte zeichnen");
    // This button and the next are hidden but named and connected, so a click() from code still
    // runs them. They call the same methods as the grid's onCopy and onDelete.
    auto* clip = makeButton("cmdClipboard", "unsichtbar: Copy to Clipboard");
    auto* eraseSel = makeButton("cmdEraseSelected", "unsichtbar cmdEraseSelected");
    clip->hide();
    eraseSel->hide();
    Lbl6_ = new QLabel(QString::fromUtf8(kLbl6Text).replace("\r\n", "\n"));
    name(Lbl6_, "Lbl6");
    Lbl6_->setFrameShape(QFrame::Box);
    Lbl6_->setAlignment(Qt::AlignCenter);
    QWidget* row1[] = {help, tsort, temp, aus, erase};
    for (int i = 0; i < 5; ++i) cmd->addWidget(row1[i], 0, i);
    cmd->addWidget(drawCt, 1, 0);
    cmd->addWidget(drawRs, 1, 1);
    cmd->addWidget(drawTk, 1, 2);
    cmd->addWidget(Lbl6_, 1, 3, 1, 2);
    cmd->addWidget(clip, 2, 0);
    cmd->addWidget(eraseSel, 2, 1);
    left->addWidget(fraCmd);
    bottom->addLayout(left, 1);

    auto* Fra2Cmd = new QGroupBox;
    name(Fra2Cmd, "Fra2Cmd");
    auto* f2 = new QVBoxLayout(Fra2Cmd);
    f2->setContentsMargins(4, 4, 4, 4);
    f2->setSpacing(4);
    auto* load = makeButton("cmdLoadFile", "&NEU-Laden *VE3", " ...exper. Daten von VELORN-Datenfile *.VE3 ");
    auto* add = makeButton("cmdAddFile", "&Addiere File *.VE3",
                           " Daten aus einem anderen VE3-File der Tabelle zufügen. Achten Sie auf gleiche Zeiteinheiten!  ");
    auto* save = makeButton("cmdSave", "&Speichern als *.VE3", " Daten als systemeigenes VE3-File speichern  ");
    auto* paste = makeButton("cmdClipEinfuegen", "Clip&board-Inhalt einfügen", " (oder <Strg><V>) Clipboard-Inhalt einfügen  ");
    for (QWidget* b : {load, add, save, paste}) f2->addWidget(b);
    auto* Frame2 = new QGroupBox;
    name(Frame2, "Frame2");
    auto* fr2 = new QVBoxLayout(Frame2);
    fr2->setContentsMargins(4, 4, 4, 4);
    fr2->setSpacing(4);
    auto* apply = makeButton("cmdApply", "Übernehmen ",
                             "...WICHTIG: Es erfolgt Datenprüfung und Prüfung auf Anfangswerte der Konzentratione(n) ");
    auto* okClose = makeButton("OK", "OK, Übernehmen und Schließen");
    fr2->addWidget(apply);
    fr2->addWidget(okClose);
    f2->addWidget(Frame2);
    f2->addStretch(1);
    bottom->addWidget(Fra2Cmd, 0, Qt::AlignTop);
    root->addLayout(bottom);

    connect(help, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(tsort, &QPushButton::clicked, this, [this] { TSort_Click(); });
    connect(temp, &QPushButton::clicked, this, [this] { TemperaturSort_Click(); });
    connect(aus, &QPushButton::clicked, this, [this] { cmdAus_Click(); });
    connect(erase, &QPushButton::clicked, this, [this] { cmdErase_Click(); });
    connect(drawCt, &QPushButton::clicked, this, [this] { cmdDraw_ct_Click(); });
    connect(drawRs, &QPushButton::clicked, this, [this] { cmdDraw_rcS_Click(); });
    connect(drawTk, &QPushButton::clicked, this, [this] { cmdDraw_Tk_Click(); });
    connect(clip, &QPushButton::clicked, this, [this] { CopyMarkedCells(); });
    connect(eraseSel, &QPushButton::clicked, this, [this] { ZeroMarkedCells(); });
    connect(load, &QPushButton::clicked, this, [this] { cmdLoadFile_Click(); });
    connect(add, &QPushButton::clicked, this, [this] { cmdAddFile_Click(); });
    connect(save, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(paste, &QPushButton::clicked, this, [this] { cmdClipEinfuegen_Click(); });
    connect(apply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(okClose, &QPushButton::clicked, this, [this] { OK_Click(); });

    // The width is held; the grid takes what the height gives.
    const int width = std::max(plat::twipsToPixelsX(14860), gridWidth + 12);
    setFixedWidth(width);
    resize(width, std::max(plat::twipsToPixelsY(8196), sizeHint().height()));
}

// ---------------------------------------------------------------- controls by name

void frmDatedit::setText(std::string_view control, int index, const std::string& text) {
    QWidget* w = this->control(control, index);
    // Line edits are written through writeBox, so a value set by the program does not count as a
    // user's change.
    if (auto* box = qobject_cast<QLineEdit*>(w)) writeBox(box, QString::fromStdString(text));
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(QString::fromStdString(text));
}

void frmDatedit::setCaption(std::string_view control, int index, const std::string& caption) {
    QWidget* w = this->control(control, index);
    const QString c = QString::fromStdString(caption);
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(c);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(c);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(c);
}

void frmDatedit::setEnabled(std::string_view control, int index, bool enabled) {
    if (QWidget* w = this->control(control, index)) w->setEnabled(enabled);
}

void frmDatedit::setToolTip(std::string_view control, int index, const std::string& tip) {
    if (QWidget* w = this->control(control, index)) w->setToolTip(QString::fromStdString(tip));
}

// Only the unit and input mode options can be selected by name; other names and indexes out of
// range are ignored. A mode that is already checked is left alone, because its handler would
// refill the input row and move the focus.
void frmDatedit::select(std::string_view control, int index) {
    const std::string k = plat::controlKey(control);
    if (k == "optzeit" && index >= 0 && index <= 4) selectUnitOption(index);
    else if (k == "optinputmode" && index >= 0 && index <= 1 && !optInputMode(index)->isChecked()) {
        optInputMode(index)->setChecked(true);
        optInputMode_Click(index);
    }
}

char frmDatedit::separator() const { return ws_.DezimalKomma != 0 ? ',' : '.'; }

QString frmDatedit::lambdaText() const {
    return QString::fromStdString(num::systemText(static_cast<float>(ws_.LambdaInf), separator(), 7));
}

// Writes a box without marking the data as changed. The earlier value of writing_ is restored
// rather than set to false, so a call made inside a longer guarded block does not end that block's
// protection.
void frmDatedit::writeBox(QLineEdit* box, const QString& text) {
    const bool was = writing_;
    writing_ = true;
    box->setText(text);
    // a number longer than the box shows from its first digit (sign, point, exponent
    // follow on scrolling), not from its end as setText leaves it
    box->setCursorPosition(0);
    writing_ = was;
}

void frmDatedit::configure() { vel::applyDataEditorConfig(vel::ConfigureDataEditor(ws_), *this); }

// ---------------------------------------------------------------- opening

void frmDatedit::Form_Load() {
    auto& ws = ws_;
    // The editor is configured only while the model window is loaded, and before the boxes are
    // filled below, since the input row is filled according to which boxes are enabled.
    if (ctx_.app.registry.IsFormLoaded(plat::frmVelModel)) configure();
    model_->refresh();
    // A fit open beside the editor keeps its mode: its points are edited, not left.
    if (!ctx_.app.registry.IsFormLoaded(plat::frmVFitting)) ws.AuswModus = 0;
    HinweisOffen_ = true;
    // The change handlers take both back, so LambdaInf is held as a Single.
    writing_ = true;
    txtComment_->setPlainText(QString::fromStdString(ws.DatKommentar));
    lambda_infin_->setText(lambdaText());
    titleText_ = vel::dataTitleText(ws.DatFile);
    // Emptying the box also runs commentChanged, so without points the comment in the workspace is
    // cleared along with the display. It has to happen while writing_ is set, or opening the
    // window would mark the data as changed.
    if (ws.AnzMesspunkte <= 0) txtComment_->clear();
    writing_ = false;
    AktZeile_ = 1;
    if (ws.AnzMesspunkte > 0) {
        EditModus_ = vel::kTrue;
        setCaptionText(kEditCaption);
        optInputMode(1)->setChecked(true);
        optInputMode_Click(1);
        FillDataGrid();
    } else {
        showEmptyList();
        setCaptionText(kInputCaption);
    }
    // Trailing blanks are removed so that a padded unit such as "min  " is looked up as "min". A
    // negative index from the lookup becomes 0, so one option is selected in either case.
    std::string unit = ws.ZeitEinheit;
    while (!unit.empty() && unit.back() == ' ') unit.pop_back();
    selectUnitOption(std::max(vel::timeUnitIndex(unit), 0));
    Lbl6_->hide();
}

// Puts the window into append mode for point 1. The caption is left to the caller.
void frmDatedit::showEmptyList() {
    Lbl6_->hide();
    EditModus_ = 0;
    optInputMode(0)->setChecked(true);
    optInputMode_Click(0);
    lblZeile_->setText("Zeile 1");
    model_->refresh();
    grid_->selectCell(0, vel::kFirstValueColumn);
}

void frmDatedit::setCaptionText(const QString& text) {
    setWindowTitle(text + QString::fromStdString(titleText_));
}

void frmDatedit::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The stored position is applied on the first show only, so hiding and showing the window
    // again keeps it where the user has moved it. The extra 8 and 30 pixels leave room for the
    // frame and title bar.
    if (placed_) return;
    placed_ = true;
    if (QMdiSubWindow* sub = subOf(this)) {
        sub->resize(sub->sizeHint().expandedTo(QSize(width() + 8, height() + 30)));
        sub->move(plat::twipsToPixelsX(ws_.DateditLeft), plat::twipsToPixelsY(ws_.DateditTop));
    }
}

// ---------------------------------------------------------------- grid and input row

void frmDatedit::FillDataGrid() {
    // Updates have to be switched on again on every path out of this method, or the window would
    // stop repainting.
    setUpdatesEnabled(false);  // the rebuild is not drawn step by step
    model_->refresh();
    if (ws_.AnzMesspunkte > 0) {
        grid_->selectCell(0, vel::kFirstValueColumn);
        rowPick(0, vel::kFirstValueColumn);
    }
    setUpdatesEnabled(true);
}

// Makes a grid row the current point and copies it into the input row. Grid rows count from 0 and
// points from 1, so row 4 is ExpData[5]. Disabled boxes keep their content. In append mode the
// label still names the next free line, because confirming the row adds a new point and leaves the
// picked one unchanged.
void frmDatedit::rowPick(int row, int column, bool giveFocus) {
    const int n = ws_.AnzMesspunkte;
    if (n <= 0 || row < 0 || row >= n) return;
    AktZeile_ = row + 1;
    const vel::MessPunkt& p = ws_.ExpData[static_cast<std::size_t>(AktZeile_)];
    for (int i = 0; i < 9; ++i)
        if (y(i)->isEnabled()) writeBox(y(i), QString::fromStdString(vel::inputBoxText(p, i + vel::kFirstValueColumn, separator())));
    // Grid columns run two ahead of the boxes, after the number and check columns: a click on T/K
    // in column 9 leads to y(7).
    if (giveFocus && column >= vel::kFirstValueColumn && column <= vel::kLastValueColumn && y(column - 2)->isEnabled())
        y(column - 2)->setFocus();
    if (EditModus_ != 0) {
        setCaptionText(kEditCaption);
        lblZeile_->setText(QString("Zeile %1").arg(AktZeile_));
    } else {
        lblZeile_->setText(QString("Zeile %1").arg(n + 1));
    }
}

// Switches to edit mode before the cell editor opens. The order matters, since optInputMode_Click
// moves the focus to y(0) and would take it from an editor that was already open.
void frmDatedit::Grid_DblClick(int row, int column) {
    if (ws_.AnzMesspunkte <= 0) return;
    AktZeile_ = row + 1;
    EditModus_ = vel::kTrue;
    optInputMode(1)->setChecked(true);
    optInputMode_Click(1);
    // the double-clicked cell opens for editing in place
    const QModelIndex i = model_->index(row, column);
    if (i.flags() & Qt::ItemIsEditable) grid_->edit(i);
}

void frmDatedit::optInputMode_Click(int index) {
    // Without points there is nothing to edit, so a request for edit mode is turned back into
    // append mode and the radio button is set to match.
    if (ws_.AnzMesspunkte <= 0) {
        index = 0;
        optInputMode(0)->setChecked(true);
    }
    for (int i = 0; i < 2; ++i)
        optInputMode(i)->setStyleSheet(i == index ? "QRadioButton { font-weight: bold; background-color: rgb(255, 192, 128); }"
                                                  : QString());
    EditModus_ = index == 1 ? vel::kTrue : int16_t{0};
    if (EditModus_ != 0) {
        const QModelIndex cur = grid_->currentIndex();
        // Without a current cell in the grid the last known point is used, for example AktZeile_ 3
        // gives row 2. The last argument keeps rowPick from moving the focus, which goes to y(0)
        // below.
        rowPick(cur.isValid() ? cur.row() : AktZeile_ - 1, cur.isValid() ? cur.column() : vel::kFirstValueColumn, false);
        setCaptionText(kEditCaption);
        y(0)->setFocus();
        lblZeile_->setText(QString("Zeile %1").arg(AktZeile_));
    } else {
        y(0)->setFocus();
        lblZeile_->setText(QString("Zeile %1").arg(ws_.AnzMesspunkte + 1));
    }
}

bool frmDatedit::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // The selection waits until the current event is finished, because a mouse click that
        // gives the focus also places the cursor and would undo it. Passing the box as context
        // drops the call if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (box && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // A decimal sign typed or pasted is written as the grid writes it.
        const char sep = separator();
        if (box == lambda_infin_)
            return plat::filterNumericKey(
                box, k,
                [sep](int& key) {
                    if (key == 3 || key == 22) return;
                    if (!vel::CheckNumKey(key) || key == 13) key = 0;
                    else if (key == '.') key = sep;
                },
                sep);
        for (int i = 0; i < 9; ++i)
            if (box == y(i)) return plat::filterNumericKey(box, k, [this, i](int& key) { yKey(i, key); }, sep);
    } else if (watched == txtComment_ && event->type() == QEvent::KeyPress) {
        const int code = static_cast<QKeyEvent*>(event)->key();
        if (code == Qt::Key_Return || code == Qt::Key_Enter) return true;  // the comment stays one line
    }
    return QWidget::eventFilter(watched, event);
}

// Handles one key of input box number box and changes key in place, with 0 meaning that the key is
// refused. Codes 3 and 22 pass untouched. The original code is kept in typed because key is
// already 0 when it is compared with '+', which confirms the row.
void frmDatedit::yKey(int box, int& key) {
    if (key == 3 || key == 22) return;
    const int typed = key;
    if (!vel::CheckNumKey(key)) {
        key = 0;
        if (typed == '+') OKinput_Click();
        return;
    }
    if (key == '.') key = separator();
    if (key != 13) return;
    key = 0;
    // Code 13 moves on to the next enabled box. With only boxes 0, 1 and 8 enabled, it leads from
    // 1 to 8; from 8 no box is left, so the row is confirmed and the input starts again at y(0).
    for (int j = box + 1; j < 9; ++j)
        if (y(j)->isEnabled()) {
            y(j)->setFocus();
            return;
        }
    OKinput_Click();
    y(0)->setFocus();
}

// Runs on every change of the text, not only when the entry is finished. Typing 1e39 first stores
// 1000 at "1e3"; the last digit then exceeds the Single range of about 3.4e38, and the box goes
// back to 1000. That write calls this handler again, with writing_ set so that it does not count
// as an edit.
void frmDatedit::lambdaInfinChanged() {
    const double v = num::val(lambda_infin_->text().toStdString());
    if (!num::fitsSingle(v)) {
        // The data file keeps lambda(inf) as a Single: the box takes back the value it had.
        ctx_.app.msgs.msgBox(vel::OutOfRangeText(lambda_infin_->text().toStdString(), "lambda nach unendlicher Zeit"),
                             plat::Critical, " Ausführung nicht möglich ");
        writing_ = true;
        lambda_infin_->setText(lambdaText());
        writing_ = false;
        return;
    }
    ws_.LambdaInf = v;
    if (!writing_) markChanged();
}

void frmDatedit::commentChanged() {
    // The key filter stops typed line breaks, but pasted text can still contain them. They are
    // removed from the stored comment, not from the box.
    QString text = txtComment_->toPlainText();
    text.remove('\r');
    text.remove('\n');
    ws_.DatKommentar = text.toStdString();
    if (!writing_) markChanged();
}

vel::InputRow frmDatedit::readInputRow() const {
    // Disabled boxes are read as well and contribute whatever text they last held.
    vel::InputRow v{};
    for (int i = 0; i < 9; ++i) v[static_cast<std::size_t>(i)] = num::val(y(i)->text().toStdString());
    return v;
}

void frmDatedit::OKinput_Click() {
    auto& ws = ws_;
    Lbl6_->hide();
    // The row is read once, and the checks down to the full-list message work before any point is
    // changed, so a refused input leaves the list as it was.
    const vel::InputRow v = readInputRow();
    if (vel::isEmptyInputRow(v)) {
        ctx_.app.msgs.beep();
        return;
    }
    for (int i = 0; i < 9; ++i)
        if (!vel::fitsCell(i + vel::kFirstValueColumn, v[static_cast<std::size_t>(i)])) {
            ctx_.app.msgs.msgBox(vel::outOfRangeText(y(i)->text().toStdString(), i + vel::kFirstValueColumn), plat::Critical,
                                 " Ausführung nicht möglich ");
            return;
        }
    const bool adding = EditModus_ == 0;
    if (adding && ws.AnzMesspunkte >= vel::kMaxMesspunkte) {
        ctx_.app.msgs.msgBox("Die Liste ist voll: höchstens " + std::to_string(vel::kMaxMesspunkte) +
                                 " Messpunkte sind möglich.",
                             plat::Critical, " Ausführung nicht möglich ");
        return;
    }
    // Point numbers start at 1, so with 7 points the new one goes to index 8 and the array grows
    // if it ends earlier. The slot is reset to an empty point first, as it may still hold older
    // data.
    if (adding) {
        AktZeile_ = ws.AnzMesspunkte + 1;
        if (vel::ubound(ws.ExpData) < AktZeile_) vel::redimPreserve(ws.ExpData, AktZeile_);
        ws.ExpData[static_cast<std::size_t>(AktZeile_)] = vel::MessPunkt{};
    } else {
        // AktZeile_ can point past the end if the list has become shorter: 12 with 10 points left
        // becomes 10.
        AktZeile_ = std::clamp(AktZeile_, 1, static_cast<int>(ws.AnzMesspunkte));
    }
    // The reference is taken only after the array has been resized, since resizing can move its
    // elements and leave an earlier reference dangling.
    vel::MessPunkt& p = ws.ExpData[static_cast<std::size_t>(AktZeile_)];
    vel::storeInputRow(p, v);
    ws.LambdaInf = num::val(lambda_infin_->text().toStdString());
    // The hint appears at most once per opening of the window; Form_Load arms it again.
    if (p.c[1] > 0 && p.T > 0 && HinweisOffen_) {
        ctx_.app.msgs.msgBox(vel::nonIsothermHint(ws.CrLf), plat::Information, "einmaliger Hinweis");
        HinweisOffen_ = false;
    }
    if (adding) {
        // The count is raised only after the point is complete, and before the model is refreshed,
        // so the grid shows the new row with its final values. The cast relies on kMaxMesspunkte
        // fitting into int16_t, that is, at most 32767.
        ws.AnzMesspunkte = static_cast<int16_t>(AktZeile_);
        model_->refresh();
        lblZeile_->setText(QString("Zeile %1").arg(ws.AnzMesspunkte + 1));
    } else {
        // Overwriting a point leaves the number of rows unchanged, so refreshing this one row is
        // enough. The grid row is one less than the point number.
        model_->refreshRow(AktZeile_ - 1);
    }
    grid_->selectCell(AktZeile_ - 1, vel::kFirstValueColumn);
    grid_->scrollTo(model_->index(AktZeile_ - 1, vel::kFirstValueColumn));
    y(0)->setFocus();
    markChanged();
    setDataMenus(true);
}

// Marks the data as changed as soon as a cell accepts a key, so cellEntered does not have to do it
// when the entry is finished.
void frmDatedit::cellKeyAccepted(int row) {
    markChanged();
    lblZeile_->setText(QString("Zeile %1").arg(row + 1));
}

// Takes a finished cell entry into the point and into the matching input box. Rows without a
// point, and columns whose input box is disabled, are ignored, so the boxes also decide which
// cells can be written.
void frmDatedit::cellEntered(int row, int column, const QString& text, bool unchanged) {
    if (ws_.AnzMesspunkte <= 0 || row < 0 || row >= ws_.AnzMesspunkte) return;
    if (column < vel::kFirstValueColumn || column > vel::kLastValueColumn || !y(column - 2)->isEnabled()) return;
    vel::MessPunkt& p = ws_.ExpData[static_cast<std::size_t>(row + 1)];
    if (unchanged) {
        // Enter on a cell left as it was keeps the value's own digits.
        writeBox(y(column - 2), QString::fromStdString(vel::inputBoxText(p, column, separator())));
    } else {
        const double v = num::val(text.toStdString());
        // A value that does not fit ends the method here, with both the stored point and the input
        // box still holding the old value.
        if (!vel::fitsCell(column, v)) {
            ctx_.app.msgs.msgBox(vel::outOfRangeText(text.toStdString(), column), plat::Critical,
                                 " Ausführung nicht möglich ");
            return;
        }
        writeBox(y(column - 2), plat::withSeparator(text, separator()));
        vel::setCellValue(p, column, v);
    }
    model_->refreshRow(row);
}

// Stores the tick of the check column as the point's exclude flag and makes that point the current
// one.
void frmDatedit::checkEdited(int row, bool ticked) {
    if (row < 0 || row >= ws_.AnzMesspunkte) return;
    AktZeile_ = row + 1;
    ws_.ExpData[static_cast<std::size_t>(AktZeile_)].exclude = ticked ? vel::kTrue : int16_t{0};
    markChanged();
}

void frmDatedit::markChanged() { ws_.ExpGeaendert = vel::kTrue; }

void frmDatedit::tellDataViews() {
    // With no fit window open the cast yields null and nothing is sent. The cast to the interface
    // spares this file from knowing the fit window's class.
    if (auto* v = dynamic_cast<plat::MeasuredDataView*>(ctx_.app.registry.form(plat::frmVFitting))) v->measuredDataChanged();
}

void frmDatedit::setDataMenus(bool points) {
    if (!ctx_.main) return;
    if (QAction* a = ctx_.main->item("mnuEditDat")) a->setEnabled(points);
    if (QAction* b = ctx_.main->toolButton(16)) b->setEnabled(points);
}

void frmDatedit::sortBy(vel::SortKey key) {
    if (ws_.AnzMesspunkte <= 0) {
        ctx_.app.msgs.beep();
        return;
    }
    // Sorting moves points to other numbers, so the grid is rebuilt and the first row picked;
    // otherwise AktZeile_ and the input row would refer to a different point than before.
    vel::SortExpData(ws_, key);
    FillDataGrid();
}

void frmDatedit::TSort_Click() { sortBy(vel::SortKey::Time); }
void frmDatedit::TemperaturSort_Click() { sortBy(vel::SortKey::Temperature); }

// ---------------------------------------------------------------- apply and close

void frmDatedit::cmdApply_Click() {
    auto& ws = ws_;
    // The analysis comes first so that NichtIsotherm is tested, and the start concentrations are
    // set, on the basis of the current points.
    ctx_.app.services.AnalyseExpData();
    if (ws.NichtIsotherm != 0) {
        // The question is only put when warnNonIsothermTimes asks for it. Answering Yes ends the
        // method before ArrhA, EA and the start concentrations are touched.
        if (vel::warnNonIsothermTimes(ws) &&
            ctx_.app.msgs.msgBox(vel::nonIsothermTimesWarning(ws.CrLf), plat::Exclamation | plat::YesNo,
                                 " Warnung für nicht-isothermes Fitting ") == plat::AnsYes)
            return;  // the user changes the time unit first
        // In the non-isothermal case each apply replaces the ArrhA and EA held in the workspace by
        // 100.
        ws.ArrhA = 100;
        ws.EA = 100;
    }
    ctx_.app.services.SetC0FromExpData();
    if (ctx_.main)
        if (QAction* b = ctx_.main->toolButton(8)) b->setEnabled(ws.AnzMesspunkte > 0);
    Lbl6_->setVisible(ws.AnzMesspunkte > 0);
}

void frmDatedit::OK_Click() {
    cmdApply_Click();
    // The close takes the data over as this press just did: its question is
    // not asked a second time.
    appliedByOk_ = true;
    // Closing the MDI frame closes the editor inside it, so closeEvent runs in both cases and
    // finds appliedByOk_ already set.
    if (QMdiSubWindow* sub = subOf(this)) sub->close();
    else close();
}

void frmDatedit::closeEvent(QCloseEvent* event) {
    auto& ws = ws_;
    // Inside an MDI frame the widget's own x and y are relative to that frame, so the frame's
    // position is stored. It is kept in twips, the unit showEvent converts back from.
    const QWidget* frame = subOf(this) ? static_cast<const QWidget*>(subOf(this)) : this;
    ws.DateditLeft = vel::toIntegerTwips(plat::pixelsToTwipsX(frame->x(), this));
    ws.DateditTop = vel::toIntegerTwips(plat::pixelsToTwipsY(frame->y(), this));
    const bool points = ws.AnzMesspunkte > 0;
    setDataMenus(points);
    if (ctx_.main)
        if (QAction* b = ctx_.main->toolButton(8)) b->setEnabled(points);
    // A close that did not come from the OK button still takes the data over, so edits reach the
    // evaluation in either case.
    if (!appliedByOk_) cmdApply_Click();
    // deleteLater destroys the window only once control is back in the event loop. Unregistering
    // now keeps a lookup by name from finding a window that is already closed.
    ctx_.app.registry.unregisterForm(this);
    event->accept();
    // The frame owns the editor as its child, so deleting the frame removes both; deleting only
    // the editor would leave an empty frame behind.
    if (QMdiSubWindow* sub = subOf(this)) sub->deleteLater();
    else deleteLater();
}

void frmDatedit::cmdHelp_Click() { ctx_.app.help.showTopic(8505); }
