/*
 * Lets the user describe a person and a series of drinks and draws the blood-alcohol curve for
 * them. The constructor builds and connects the controls, then Form_Load fills them from the
 * workspace. The change handlers answer program writes too, so loading, the example and the reset
 * run through the same code as typing. Values go into the workspace as they change, except r,
 * which is read again before drawing; PruefeBAKParameter checks the ranges, and cmdDiagramm_Click
 * then calculates and shows the curve. The shared model and diagram numbers are borrowed while the
 * window is open and given back on closing.
 */
#include "teaching/ui/frm_blutalkohol.h"

#include "chart/ui/grafik.h"
#include "engine/time_course.h"
#include "platform/messages.h"
#include "platform/ui/locale_numbers.h"
#include "platform/ui/number_box.h"
#include "platform/ui/rgb_colour.h"
#include "platform/ui/window_registry.h"
#include "shared/general.h"
#include "platform/numtext.h"
#include "teaching/blood_alcohol_inputs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr const char* kNotPossible = " Ausführung nicht möglich ";

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QLineEdit* e) { return e->text().toStdString(); }
double valueOf(const QLineEdit* e) { return num::val(s(e)); }
// as every box writes a number: a digit before the point
QString plain(float v) { return q(num::systemText(v, '.', 7)); }

void setBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

// Locked heading cells of the drinks table: white on orange.
QLineEdit* heading(const QString& text) {
    auto* e = new QLineEdit(text);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet("QLineEdit { background-color: #ff8000; color: white; }");
    return e;
}

} // namespace

// The order matters: build connects the handlers, Form_Load fills the boxes through them, and then
// the r boxes get their range guard and heldText_ its starting texts, so that a later refusal can
// put back what was loaded.
frmBlutalkohol::frmBlutalkohol(TeachingContext& ctx)
    : SimWindowBase(ctx.sim, kName, ctx.sim.app.ws.BlutalkoholTop, ctx.sim.app.ws.BlutalkoholLeft), tctx_(ctx) {
    setWindowTitle("  Zeitverlauf des Blutalkohol-Abbaus im menschlichen Körper");
    build();
    Form_Load();
    // what the person's boxes hold from now on fits a Single
    for (const auto& entry : {std::pair{txt_r0, "den Verteilungsfaktor r (Mann)"}, {txt_r1, "den Verteilungsfaktor r (Frau)"}}) {
        QLineEdit* box = entry.first;
        const char* name = entry.second;
        connect(box, &QLineEdit::textChanged, this, [this, box, name] { refuseBeyondSingle(box, heldText_[box], name); });
    }
    for (QLineEdit* box : {txt_r0, txt_r1, txtb60, txtKoerpermasse}) heldText_[box] = box->text();
}

void frmBlutalkohol::build() {
    auto* top = new QVBoxLayout(this);
    auto box = [](int maxLength = 0) {
        auto* e = new QLineEdit;
        if (maxLength > 0) e->setMaxLength(maxLength);
        return e;
    };

    // --- the person
    fraBAKParameter = new QGroupBox(" Parameter ");
    fraBAKParameter->setStyleSheet("QGroupBox { color: #000080; }");
    auto* gp = new QGridLayout(fraBAKParameter);
    Frame1 = new QGroupBox;
    Frame1->setToolTip(" WIDMARK-Verteilungsfaktor 0,5...0,6 L/kg (Standardwert 0,6 L/kg) ");
    auto* g1 = new QGridLayout(Frame1);
    optrWert[0] = new QRadioButton("Mann");
    optrWert[0]->setToolTip(" WIDMARK-Verteilungsfaktor >= 0.7 ");
    optrWert[1] = new QRadioButton("Frau");
    optrWert[1]->setToolTip(" WIDMARK-Verteilungsfaktor <= 0.6 ");
    txt_r0 = box(4);
    txt_r0->setToolTip(" WIDMARK-Verteilungsfaktor 0,68...0,8 L/kg (Standardwert 0,7 L/kg)   ");
    txt_r1 = box(4);
    txt_r1->setToolTip(" WIDMARK-Verteilungsfaktor 0,5...0,6 L/kg (Standardwert 0,6 L/kg) ");
    Label3 = new QLabel("L/kg");
    Label4 = new QLabel("L/kg");
    for (int i = 0; i < 2; ++i) {
        Label7[i] = new QLabel("Verteilungsfaktor r = ");
        g1->addWidget(optrWert[i], i, 0);
        g1->addWidget(Label7[i], i, 1);
        g1->addWidget(i == 0 ? txt_r0 : txt_r1, i, 2);
        g1->addWidget(i == 0 ? Label3 : Label4, i, 3);
    }
    gp->addWidget(Frame1, 0, 0, 3, 1);
    txtKoerpermasse = box(3);
    txtRD = box(2);
    txtRD->setToolTip(" 10...30 % (Standardwert 20 %) ");
    txtb60 = box(5);
    txtb60->setToolTip(" BAK-Abbaugeschwindigkeit 0. Ordnung  0,1...0,2 g/(L h) (Standardwert 0,15 g/(L h)) ");
    auto* label13 = new QLabel("Eliminations-Geschwindigkeitskonst.  beta60 = ");
    label13->setToolTip(" Abbau-Geschwindigkeit  0. Ordnung der BAK im Körper ");
    const struct {
        QWidget* caption;
        QLineEdit* edit;
        const char* unit;
    } rows[] = {{new QLabel("Körpergewicht    m = "), txtKoerpermasse, "kg"},
                {new QLabel("Resorptionsdefizit   RD = "), txtRD, "%"},
                {label13, txtb60, "g/( L h)"}};
    for (int r = 0; r < 3; ++r) {
        gp->addWidget(rows[r].caption, r, 1, Qt::AlignRight);
        gp->addWidget(rows[r].edit, r, 2);
        gp->addWidget(new QLabel(rows[r].unit), r, 3);
    }
    Label11 = new QLabel("Resorptions-Geschwindigkeitskonstante k(res) / h");
    txtkres = box();
    txtkres->setToolTip(" 2...20 /h (Standardwert 5/h)  ");
    // This box stays hidden; Form_Load and SetBAKStandard write it, while the user picks a speed
    // for each glass in the table.
    Label11->hide();
    txtkres->hide();
    cmdStandardWerte = new QPushButton("alle Parameter auf Standardwert setzen");
    gp->addWidget(cmdStandardWerte, 3, 0, 1, 4, Qt::AlignLeft);
    for (QLineEdit* e : {txt_r0, txt_r1, txtKoerpermasse, txtRD, txtb60}) e->setFixedWidth(60);
    top->addWidget(fraBAKParameter);

    // --- the drinks
    Frame4 = new QGroupBox(" Tabelle: Verlauf des \"Trinkgelages\" ");
    auto* gt = new QGridLayout(Frame4);
    gt->setHorizontalSpacing(3);
    static const char* const kRows[] = {"Menge / ml", "Alk.-Gehalt / Vol.-%", "Alkoholmenge / g", "Trink-Geschwindigk.",
                                        "Trinkzeit / min"};
    for (int r = 0; r < 5; ++r) {
        QLineEdit* h = heading(kRows[r]);
        h->setMinimumWidth(plat::numberBoxWidth(h, kRows[r]));  // the whole caption, in any font
        if (r == 3) h->setToolTip(" Einstellung der Resorptions-Geschwindigkeitskonstanten von Trunk 1...8 ");
        if (r == 4) h->setToolTip(" Zeit seit Trinkbeginn ");
        gt->addWidget(h, r + 1, 0);
    }
    for (int i = 1; i <= kGlasses; ++i) {
        QLineEdit* h = heading(QString("Glas %1").arg(i));
        h->setObjectName(QString("Text2(%1)").arg(i));
        h->setAlignment(Qt::AlignCenter);
        gt->addWidget(h, 0, i);
        txtGlasVol[i] = box();
        txtAlkGehalt[i] = box();
        AlkMas[i] = box();
        AlkMas[i]->setReadOnly(true);
        AlkMas[i]->setFocusPolicy(Qt::NoFocus);
        AlkMas[i]->setStyleSheet("QLineEdit { background-color: #ffffc0; }");
        cmbkres[i] = new QComboBox;
        // The position in the list is what counts later: KResOfSpeed and kNoSpeed rely on the
        // order of kSpeedEntries.
        for (const char* e : teach::kSpeedEntries) cmbkres[i]->addItem(e);
        cmbkres[i]->setPlaceholderText("normal");
        // Without a selection the list shows its placeholder "normal". This index -1 is not "no
        // drink" for showsNoSpeed, and cmbkres_Click ignores it.
        cmbkres[i]->setCurrentIndex(-1);
        txtStartZeit[i] = box(3);
        txt_h[i] = box(2);
        txt_m[i] = box(2);
        txt_h[i]->setText("00");
        txt_m[i]->setText("00");
        // The clock boxes stay hidden; cmdBeispiel_Click writes hours and minutes into them, and
        // UhrzeitZuStartzeit turns these into start minutes.
        txt_h[i]->hide();
        txt_m[i]->hide();
        const struct {
            QWidget* w;
            const char* name;
        } cells[] = {{txtGlasVol[i], "txtGlasVol"}, {txtAlkGehalt[i], "txtAlkGehalt"}, {AlkMas[i], "AlkMas"},
                     {cmbkres[i], "cmbkres"},       {txtStartZeit[i], "txtStartZeit"}};
        for (int r = 0; r < 5; ++r) {
            cells[r].w->setObjectName(QString("%1(%2)").arg(cells[r].name).arg(i));
            cells[r].w->setMinimumWidth(70);
            gt->addWidget(cells[r].w, r + 1, i);
        }
    }
    txtStartZeit[1]->setToolTip(" Trinkbeginn: 0 min ");
    Label5 = new QLabel("Eingabe Zeit seit Trinkbeginn (min");
    Label5->setToolTip(" <Enter>- öder <Tab>-Taste: Sprung zum folgenden Eingabefeld ");
    gt->addWidget(Label5, 6, 0, 1, 4);
    top->addWidget(Frame4);

    // --- table buttons, model, diagram and the window's buttons
    auto* bottom = new QHBoxLayout;
    Frame5 = new QGroupBox("Tabelle");
    auto* g5 = new QVBoxLayout(Frame5);
    cmdDeleteTabelle = new QPushButton("Tabelle löschen");
    cmdBeispiel = new QPushButton("Beispiel für ein \"Trinkgelage\"");
    g5->addWidget(cmdDeleteTabelle);
    g5->addWidget(cmdBeispiel);
    g5->addStretch();
    bottom->addWidget(Frame5);

    fraBAKModel = new QGroupBox("Welches Modell BAK = f(t) möchten Sie zeichnen?");
    auto* gm = new QVBoxLayout(fraBAKModel);
    optBAKModel[0] = new QRadioButton(" Abbau der BAK nach 0. Ordnung   (klassisches Modell)");
    optBAKModel[1] = new QRadioButton(" Abbau der BAK nach  0. und 1. Ordnung  (modifiz. Modell)");
    optBAKModel[2] = new QRadioButton(" nur Aufbau der BAK, kein Abbau  (hypothetisch)");
    for (QRadioButton* o : optBAKModel) gm->addWidget(o);
    optBAKModel[1]->hide();
    gm->addStretch();
    bottom->addWidget(fraBAKModel);

    Frame3 = new QGroupBox(" Diagramm ");
    auto* g3 = new QGridLayout(Frame3);
    fraUnit = new QGroupBox(" Einheit BAK (y-Achse) ");
    auto* gu = new QVBoxLayout(fraUnit);
    optBAKUnit[0] = new QRadioButton("g/kg (\"Promille\")");
    optBAKUnit[1] = new QRadioButton("g/L");
    gu->addWidget(optBAKUnit[0]);
    gu->addWidget(optBAKUnit[1]);
    g3->addWidget(fraUnit, 0, 0, 3, 1);
    auto* label8 = new QLabel("x-Achse(max) =");
    label8->setToolTip(" max. Wert der Zeitachse ");
    txt_tmaxGraph = box();
    txt_tmaxGraph->setFixedWidth(50);
    txt_tmaxGraph->setToolTip(" max. Wert der Zeitachse (<= 999 min) ");
    auto* xrow = new QHBoxLayout;
    xrow->addWidget(label8);
    xrow->addWidget(txt_tmaxGraph);
    xrow->addWidget(new QLabel("min"));
    g3->addLayout(xrow, 0, 1);
    chkDelDiagram = new QCheckBox("nächste Kurve zufügen");
    chkDelDiagram->setObjectName("chkDelDiagram");
    chkDelDiagram->setToolTip(" bei \"Hinzufügen\" wird keine neue Diagramm-Skalierung durchgeführt ");
    g3->addWidget(chkDelDiagram, 1, 1);
    cmdDiagramm = new QPushButton("Zeichnen");
    cmdDiagramm->setStyleSheet("QPushButton { background-color: #c0ffc0; }");
    cmdCloseGraph = new QPushButton("Diagramm schließen");
    auto* drow = new QHBoxLayout;
    drow->addWidget(cmdDiagramm);
    drow->addWidget(cmdCloseGraph);
    g3->addLayout(drow, 2, 1);
    bottom->addWidget(Frame3);

    auto* buttons = new QVBoxLayout;
    cmdRecht = new QPushButton("rechtlicher Hinweis");
    cmdHelp = new QPushButton("Hilfe");
    cmdClose = new QPushButton("Schließen <Esc>");
    // Esc closes this window only, not the one beside it
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut),
            &QShortcut::activated, cmdClose, &QPushButton::click);
    buttons->addWidget(cmdRecht);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    bottom->addLayout(buttons);
    top->addLayout(bottom);

    for (QGroupBox* g : {Frame4, Frame5, fraBAKModel, Frame3})
        g->setStyleSheet("QGroupBox { color: #000080; }");

    // --- handlers
    for (int i = 0; i < 2; ++i)
        connect(optrWert[i], &QRadioButton::clicked, this, [this, i] { optrWert_Click(i); });
    // clicked fires for a user's click but not for setChecked, so Form_Load has to call the option
    // handlers itself.
    for (int i = 0; i < 3; ++i)
        connect(optBAKModel[i], &QRadioButton::clicked, this, [this, i] { optBAKModel_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(optBAKUnit[i], &QRadioButton::clicked, this, [this, i] { optBAKUnit_Click(i); });
    // textChanged, unlike textEdited, also fires when the program sets a text, so a put() into
    // these boxes is enough to update the workspace.
    connect(txtKoerpermasse, &QLineEdit::textChanged, this, &frmBlutalkohol::txtKoerpermasse_Change);
    connect(txtRD, &QLineEdit::textChanged, this, &frmBlutalkohol::txtRD_Change);
    connect(txtb60, &QLineEdit::textChanged, this, &frmBlutalkohol::txtb60_Change);
    connect(txt_tmaxGraph, &QLineEdit::textChanged, this, &frmBlutalkohol::txt_tmaxGraph_Change);
    connect(chkDelDiagram, &QCheckBox::clicked, this, &frmBlutalkohol::chkDelDiagram_Click_BAK);
    // A chart that has opened may take the next curve.
    connect(&ctx_.chart.events, &ChartEvents::chartOpened, this, [this] { chkDelDiagram->setEnabled(true); });
    connect(cmdDiagramm, &QPushButton::clicked, this, &frmBlutalkohol::cmdDiagramm_Click);
    connect(cmdCloseGraph, &QPushButton::clicked, this, &frmBlutalkohol::cmdCloseGraph_Click);
    connect(cmdStandardWerte, &QPushButton::clicked, this, &frmBlutalkohol::SetBAKStandard);
    connect(cmdBeispiel, &QPushButton::clicked, this, &frmBlutalkohol::cmdBeispiel_Click);
    connect(cmdDeleteTabelle, &QPushButton::clicked, this, &frmBlutalkohol::cmdDeleteTabelle_Click);
    connect(cmdRecht, &QPushButton::clicked, this, &frmBlutalkohol::cmdRecht_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { showHelp(9823); });
    connect(cmdClose, &QPushButton::clicked, this, &frmBlutalkohol::cmdClose_Click);
    for (int i = 1; i <= kGlasses; ++i) {
        connect(txtGlasVol[i], &QLineEdit::textChanged, this, [this, i] { txtGlasVol_Change(i); });
        connect(txtAlkGehalt[i], &QLineEdit::textChanged, this, [this, i] { txtAlkGehalt_Change(i); });
        connect(txtStartZeit[i], &QLineEdit::textChanged, this, [this, i] { txtStartZeit_Change(i); });
        connect(cmbkres[i], &QComboBox::currentIndexChanged, this, [this, i] { cmbkres_Click(i); });
        // Enter walks along the row. After the last glass, amounts and strengths go back to glass
        // 1, but start times to glass 2, because the start of glass 1 is locked.
        const int next = i % kGlasses + 1;
        const int nextFrom2 = i == kGlasses ? 2 : i + 1;
        keys(txtGlasVol[i], true, [this, next] { txtGlasVol[next]->setFocus(Qt::TabFocusReason); });
        keys(txtAlkGehalt[i], false, [this, next] { txtAlkGehalt[next]->setFocus(Qt::TabFocusReason); });
        keys(txtStartZeit[i], true, [this, nextFrom2] { txtStartZeit[nextFrom2]->setFocus(Qt::TabFocusReason); });
        selectOnFocus(txtGlasVol[i]);
        selectOnFocus(txtAlkGehalt[i]);
        selectOnFocus(txtStartZeit[i]);
        cmbkres[i]->installEventFilter(this);
    }
    for (QLineEdit* e : {txtKoerpermasse, txtRD, txt_tmaxGraph}) keys(e, true, {});
    for (QLineEdit* e : {txt_r0, txt_r1, txtb60, txtkres}) keys(e, false, {});
    for (QLineEdit* e : {txtKoerpermasse, txtRD, txtb60, txtkres, txt_tmaxGraph}) selectOnFocus(e);
}

// Builds the key filter of one box; a press that must not reach the box has its code set to 0. A
// minus is refused in each box filtered here, a comma or point only with dropSeparators. `typed`
// keeps the key as pressed, so that test does not depend on what CheckNumKey leaves in key. With
// an empty onEnter, Enter is left alone.
void frmBlutalkohol::keys(QLineEdit* box, bool dropSeparators, std::function<void()> onEnter) {
    filterKeys(box, [dropSeparators, onEnter](int& key) {
        if (key == 3 || key == 22) return;
        const int typed = key;
        if (!vel::CheckNumKey(key)) {
            key = 0;
            return;
        }
        if (typed == '-' || (dropSeparators && (typed == ',' || typed == '.'))) {
            key = 0;
            return;
        }
        if (key == 13 && onEnter) {
            key = 0;
            onEnter();
        }
    });
}

// filterKeys takes line edits, so the keys of the lists are handled here. Returning true consumes
// the press before the list sees it; all other events go on to the base.
bool frmBlutalkohol::eventFilter(QObject* obj, QEvent* ev) {
    // The speed lists take no typed separators and go on to the next glass with Enter (from glass 8 to glass 2).
    if (ev->type() == QEvent::KeyPress)
        for (int i = 1; i <= kGlasses; ++i)
            if (obj == cmbkres[i]) {
                auto* k = static_cast<QKeyEvent*>(ev);
                if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                    cmbkres[i == kGlasses ? 2 : i + 1]->setFocus(Qt::TabFocusReason);
                    return true;
                }
                const QString t = k->text();
                if (t == "," || t == "-" || t == ".") return true;
            }
    return SimWindowBase::eventFilter(obj, ev);
}

// ---------------------------------------------------------------- helpers

void frmBlutalkohol::put(QLineEdit* box, const QString& text) {
    // Skipping an equal text lets handlers that correct their own box come to rest: a strength of
    // "0" is rewritten as " 0", the handler runs once more, and this time the text already
    // matches.
    if (box->text() == text) return;
    // the typing limit does not cut what the program writes
    if (box->maxLength() < text.size()) box->setMaxLength(int(text.size()));
    // setText cuts at the limit, which is why it was raised first: "72.5" in the three-character
    // body-weight box would otherwise arrive as "72.". The raised limit stays.
    box->setText(text);
}

// A real change of the entry fires cmbkres_Click, which stores that entry's rate; a caller that
// wants a different rate must write it afterwards.
void frmBlutalkohol::selectSpeed(int glass, int entry) { cmbkres[glass]->setCurrentIndex(entry); }

bool frmBlutalkohol::showsNoSpeed(int glass) const { return cmbkres[glass]->currentIndex() == teach::kNoSpeed; }

void frmBlutalkohol::showMass(int glass) {
    // One density for both boxes, so the mass does not depend on the box edited last.
    ws_.BAKAlkMasse[glass] = teach::AlcoholMass(ws_.BAKVolumen[glass], ws_.BAKVolProzent[glass]);
    // The table shows a rounded mass while the workspace keeps the product: 40 mL at 40 vol-% are
    // stored as 12.624 and shown as 12.62.
    AlkMas[glass]->setText(q(teach::MassText(ws_.BAKAlkMasse[glass])));
}

// The normal list is worked off first, so a caller may pass a whole group there and repeat the
// chosen member in the bold list. In the other order the chosen one would end up normal.
void frmBlutalkohol::boldOnly(std::initializer_list<QWidget*> normal, std::initializer_list<QWidget*> bold) {
    for (QWidget* w : normal) setBold(w, false);
    for (QWidget* w : bold) setBold(w, true);
}

// ---------------------------------------------------------------- load

void frmBlutalkohol::Form_Load() {
    vel::Workspace& ws = ws_;
    // Both numbers are shared with the rest of the program. They are kept before 500 takes their
    // place, and Form_QueryUnload_Blutalkohol writes them back.
    ModelNrAlt = ws.ModelNr;
    DiagrammTypAlt = ws.DiagrammTyp;
    ws.ModelNr = 500;
    ws.DiagrammTyp = 500;

    // A glass with a stored strength starts again at rate 5, the rate of "normal", to match the
    // word its list shows before an entry is selected.
    for (int i = 1; i <= kGlasses; ++i)
        if (ws.BAKVolProzent[i] > 0) ws.BAKkRes[i] = 5;
    txtStartZeit[1]->setReadOnly(true);
    txtStartZeit[1]->setFocusPolicy(Qt::NoFocus);
    txtStartZeit[1]->setStyleSheet("QLineEdit { background-color: #ffffc0; }");

    // The third option is stored as model 0 plus two flags, so the window opens with the first
    // option after it, and optBAKModel_Click clears the flags.
    const int model = ws.BAKModell != 0 ? 1 : 0;
    optBAKModel[model]->setChecked(true);
    optBAKModel_Click(model);
    const int unit = ws.BAKEinheit != 0 ? 1 : 0;
    optBAKUnit[unit]->setChecked(true);
    optBAKUnit_Click(unit);
    // The sex of the last person; r returns to that sex's standard.
    const int sex = teach::OpensAsWoman(ws) ? 1 : 0;
    // OpensAsWoman had to be asked before this call, since optrWert_Click overwrites BAKMann and
    // BAKr, the two fields it reads.
    optrWert[sex]->setChecked(true);
    optrWert_Click(sex);

    put(txtKoerpermasse, ws.BAKKoerpermasse <= 0 ? "73" : plain(ws.BAKKoerpermasse));
    if (ws.BAKRD > 0) {
        put(txtRD, QString::number(ws.BAKRD));
    } else {
        ws.BAKRD = 20;
        put(txtRD, "20");
    }
    put(txtkres, ws.BAKkResStd <= 0 ? "5" : plain(ws.BAKkResStd));
    put(txtb60, ws.BAKbeta60 <= 0 ? "0.15" : plain(ws.BAKbeta60));
    put(txt_r0, "0.7");
    put(txt_r1, "0.6");
    if (ws.BAKxMax > 0) {
        put(txt_tmaxGraph, plain(ws.BAKxMax));
    } else {
        ws.BAKxMax = 600;
        put(txt_tmaxGraph, "600");
    }
    // Form_Activate writes Graf.xmax back into the axis box, so it has to agree with the value
    // just loaded.
    ws.Graf.xmax = ws.BAKxMax;

    // Writing an amount or strength runs its handler, which also fills the mass cell. Where
    // nothing is stored, glass 1 gets 500 mL at 5 vol-% and the other glasses get 0 with "no
    // drink".
    for (int i = 1; i <= kGlasses; ++i) {
        if (ws.BAKVolumen[i] > 0) {
            put(txtGlasVol[i], plain(ws.BAKVolumen[i]));
        } else if (i == 1) {
            put(txtGlasVol[1], " 500");
            ws.BAKVolumen[1] = 500;
            selectSpeed(1, 0);
        } else {
            put(txtGlasVol[i], " 0");
            ws.BAKVolumen[i] = 0;
            selectSpeed(i, teach::kNoSpeed);
        }
        if (ws.BAKVolProzent[i] > 0) {
            put(txtAlkGehalt[i], plain(ws.BAKVolProzent[i]));
        } else if (i == 1) {
            put(txtAlkGehalt[1], " 5");
            ws.BAKVolProzent[1] = 5;
        } else {
            put(txtAlkGehalt[i], " 0");
            ws.BAKVolProzent[i] = 0;
        }
        // A negative start means that none was given and is shown as an empty cell, the
        // counterpart of txtStartZeit_Change.
        if (ws.BAKStart[i] >= 0) put(txtStartZeit[i], QString::number(ws.BAKStart[i]));
        else put(txtStartZeit[i], "");
        // the mass as shown
        ws.BAKAlkMasse[i] = static_cast<float>(num::val(s(AlkMas[i])));
    }
    ws.BAKInit = vel::kTrue;
    // Times count from the first drink, so glass 1 begins at 0 whatever the loop has loaded for
    // it.
    put(txtStartZeit[1], " 0");
    ws.BAKStart[1] = 0;
    chkDelDiagram->setEnabled(false);
    cmdCloseGraph->setEnabled(false);
}

// Brings the window in line with the chart: the axis maximum comes from Graf.xmax and reaches
// BAKxMax through the box's handler, and adding curves or closing the chart is offered only while
// the registry has a chart window.
void frmBlutalkohol::Form_Activate() {
    put(txt_tmaxGraph, plain(ws_.Graf.xmax));
    const bool chart = ctx_.app.registry.form("frmVGraph2D") != nullptr;
    chkDelDiagram->setEnabled(chart);
    cmdCloseGraph->setEnabled(chart);
}

// ---------------------------------------------------------------- the drinks

float frmBlutalkohol::glassValue(QLineEdit* box, const std::string& name) {
    // On a refusal the returned 0 makes the calling handler write " 0" into the box. The nested
    // change then reads a number that fits, so the message appears once.
    const double v = valueOf(box);
    if (num::fitsSingle(v)) return static_cast<float>(v);
    // A Single cannot hold it: refused like any other impossible amount, and said so.
    ctx_.app.msgs.msgBox(vel::OutOfRangeText(s(box), name), plat::Critical | plat::OkOnly, kNotPossible);
    return 0;
}

// A strength counts from above 0 up to 100 vol-%; otherwise the cell returns to " 0" and the glass
// to "no drink". A valid strength turns "no drink" into "normal" if the glass has an amount, but
// leaves a speed already chosen.
void frmBlutalkohol::txtAlkGehalt_Change(int i) {
    ws_.BAKVolProzent[i] = glassValue(txtAlkGehalt[i], "den Alkoholgehalt von Glas " + std::to_string(i));
    const float c = ws_.BAKVolProzent[i];
    if (c > 0 && c <= 100) {
        if (ws_.BAKVolumen[i] > 0 && showsNoSpeed(i)) selectSpeed(i, 0);
    } else {
        put(txtAlkGehalt[i], " 0");
        selectSpeed(i, teach::kNoSpeed);
    }
    showMass(i);
}

// An amount of 0 or less empties the whole row: strength, start and speed are reset through their
// own handlers. A positive amount only lifts "no drink" when a strength is there as well.
void frmBlutalkohol::txtGlasVol_Change(int i) {
    ws_.BAKVolumen[i] = glassValue(txtGlasVol[i], "die Menge von Glas " + std::to_string(i));
    if (ws_.BAKVolumen[i] <= 0) {
        put(txtGlasVol[i], " 0");
        put(txtAlkGehalt[i], "0");
        put(txtStartZeit[i], "");
        selectSpeed(i, teach::kNoSpeed);
    } else if (ws_.BAKVolProzent[i] > 0 && showsNoSpeed(i)) {
        selectSpeed(i, 0);
    }
    // For glass 1 the branch above may have blanked the start and so stored -1; the first drink
    // gets its 0 back here. The mass comes last because the strength may have changed on the way.
    put(txtStartZeit[1], " 0");
    ws_.BAKStart[1] = 0;
    showMass(i);
}

// An empty cell is stored as -1, since 0 is a real start, and sets the glass to "no drink".
// Filling it again stores the minute but leaves the speed entry alone.
void frmBlutalkohol::txtStartZeit_Change(int i) {
    if (txtStartZeit[i]->text().isEmpty()) {
        ws_.BAKStart[i] = -1;
        selectSpeed(i, teach::kNoSpeed);
    } else {
        ws_.BAKStart[i] = teach::WholeNumber(valueOf(txtStartZeit[i]));
    }
}

// Index -1, no entry selected, leaves the stored rate as it is; KResOfSpeed would turn it into 0.
void frmBlutalkohol::cmbkres_Click(int i) {
    const int e = cmbkres[i]->currentIndex();
    if (e >= 0 && e <= teach::kNoSpeed) ws_.BAKkRes[i] = teach::KResOfSpeed(e);
}

void frmBlutalkohol::cmdDeleteTabelle_Click() {
    for (int i = 1; i <= kGlasses; ++i) {
        put(txtGlasVol[i], " 0");
        put(txtAlkGehalt[i], " 0");
        selectSpeed(i, teach::kNoSpeed);
        // Has to follow selectSpeed, whose handler may just have stored rate 0: the cleared glass
        // shows "no drink" but holds the standard rate.
        ws_.BAKkRes[i] = 5;
        put(txtStartZeit[i], "");
        ws_.BAKStart[i] = -1;
    }
    put(txtStartZeit[1], " 0");
    ws_.BAKStart[1] = 0;
}

// Turns the clock time of glass i into minutes since the first drink. Glass 1 must be converted
// before the others, because they subtract its minute of the day: 19:00 is 1140 and 20:10 is 1210,
// which gives 70. Dashes as the hour blank the start; dashes in the minutes alone are replaced by
// "00".
void frmBlutalkohol::UhrzeitZuStartzeit(int i) {
    const QString h = txt_h[i]->text(), m = txt_m[i]->text();
    const int hour = int(num::val(h.toStdString())), minute = int(num::val(m.toStdString()));
    if (m == "--" && h != "--") txt_m[i]->setText("00");
    if (h != "--") {
        uhrMinuteDesTages_[i] = 60 * hour + minute;
        const int start = teach::StartMinute(uhrMinuteDesTages_[i], uhrMinuteDesTages_[1]);
        put(txtStartZeit[i], QString::number(start));
        ws_.BAKStart[i] = teach::WholeNumber(start);
    } else {
        put(txtStartZeit[i], "");
    }
    put(txtStartZeit[1], " 0");
    ws_.BAKStart[1] = 0;
}

void frmBlutalkohol::cmdBeispiel_Click() {
    for (int i = 1; i <= 6; ++i) {
        put(txtGlasVol[i], i <= 5 ? "400" : "40");
        put(txtAlkGehalt[i], i <= 5 ? "5" : "40");
    }
    static const char* const hours[] = {"19", "19", "20", "20", "21", "22"};
    static const char* const minutes[] = {"00", "30", "10", "50", "30", "15"};
    for (int i = 1; i <= 6; ++i) {
        txt_h[i]->setText(hours[i - 1]);
        txt_m[i]->setText(minutes[i - 1]);
    }
    for (int i = 7; i <= kGlasses; ++i) {
        txt_h[i]->setText("--");
        txt_m[i]->setText("--");
    }
    // Ascending order converts glass 1 first; the times give starts of 0, 30, 70, 110, 150 and 195
    // minutes.
    for (int i = 1; i <= 6; ++i) UhrzeitZuStartzeit(i);
    put(txt_tmaxGraph, "600");
}

// ---------------------------------------------------------------- the person and the options

void frmBlutalkohol::optrWert_Click(int index) {
    // Only the chosen sex's r box can be edited, and the other goes back to its standard. An r of
    // 0, as while the boxes are still being loaded, is replaced by the standard, because
    // OpensAsWoman takes a stored 0 for a first opening.
    boldOnly({Label7[0], Label7[1], Label3, Label4, optrWert[0], optrWert[1]}, {});
    txt_r0->setEnabled(index == 0);
    txt_r1->setEnabled(index == 1);
    if (index == 0) {
        ws_.BAKMann = vel::kTrue;
        boldOnly({}, {Label7[0], optrWert[0], Label3});
        ws_.BAKr = static_cast<float>(valueOf(txt_r0));
        if (ws_.BAKr == 0) ws_.BAKr = 0.7f;
        put(txt_r1, "0.6");
    } else {
        ws_.BAKMann = 0;
        boldOnly({}, {Label7[1], optrWert[1], Label4});
        ws_.BAKr = static_cast<float>(valueOf(txt_r1));
        if (ws_.BAKr == 0) ws_.BAKr = 0.6f;
        put(txt_r0, "0.7");
    }
}

// The model number and the two flags describe the choice together, so the flags are cleared before
// the third option sets them. A change of model closes the chart unless curves are being added,
// which allows curves of different models in one diagram.
void frmBlutalkohol::optBAKModel_Click(int index) {
    ws_.BAKModell = static_cast<int16_t>(index);
    ws_.BAKOhneAbbau = 0;
    ws_.BAKNurAufbau = 0;
    if (!ws_.KurvenZufuegen) cmdCloseGraph_Click();
    boldOnly({optBAKModel[0], optBAKModel[1], optBAKModel[2]}, {optBAKModel[index]});
    if (index == 2) {
        // resorption only: no elimination term, titled "Resorptions-Diagramm"
        ws_.BAKNurAufbau = vel::kTrue;
        ws_.BAKOhneAbbau = 1;
        ws_.BAKModell = 0;
    }
}

void frmBlutalkohol::optBAKUnit_Click(int index) {
    ws_.BAKEinheit = static_cast<int16_t>(index);
    boldOnly({optBAKUnit[0], optBAKUnit[1]}, {optBAKUnit[index]});
}

void frmBlutalkohol::txtKoerpermasse_Change() {
    // Refusing first keeps a number too large for a float away from the cast. An empty box is
    // accepted silently, as it occurs while retyping, and the stored mass keeps its last value. A
    // zero is stored and reported at once, and PruefeBAKParameter stops it again before drawing.
    if (refuseBeyondSingle(txtKoerpermasse, heldText_[txtKoerpermasse], "das Körpergewicht m")) return;
    if (txtKoerpermasse->text().isEmpty()) return;
    ws_.BAKKoerpermasse = static_cast<float>(valueOf(txtKoerpermasse));
    if (ws_.BAKKoerpermasse == 0) {
        ctx_.app.msgs.msgBox("keine gültige Eingabe", plat::Critical | plat::OkOnly, kNotPossible);
        txtKoerpermasse->setFocus();
    }
}

// The range is not tested here, because a user typing "20" passes through "2"; PruefeBAKParameter
// tests 10 to 30 before drawing.
void frmBlutalkohol::txtRD_Change() { ws_.BAKRD = teach::WholeNumber(valueOf(txtRD)); }
void frmBlutalkohol::txtb60_Change() {
    if (refuseBeyondSingle(txtb60, heldText_[txtb60], "die Geschwindigkeitskonstante der Elimination beta60")) return;
    ws_.BAKbeta60 = static_cast<float>(valueOf(txtb60));
}

void frmBlutalkohol::txt_tmaxGraph_Change() {
    ws_.BAKxMax = teach::WholeNumber(valueOf(txt_tmaxGraph));
    // The axis ends at 999 min: 1200 is written back as 999, which runs this handler once more
    // with a value that passes. Values below 1 are left to the check before drawing.
    if (ws_.BAKxMax >= 1000) {
        ws_.BAKxMax = 999;
        put(txt_tmaxGraph, "999");
    }
}

void frmBlutalkohol::chkDelDiagram_Click_BAK() {
    // The flag decides in cmdDiagramm_Click whether the next curve joins the open chart or
    // replaces it, and in optBAKModel_Click whether a new model closes the chart.
    ws_.KurvenZufuegen = chkDelDiagram->isChecked() ? vel::kTrue : 0;
    setBold(chkDelDiagram, chkDelDiagram->isChecked());
}

void frmBlutalkohol::SetBAKStandard() {
    ws_.BAKkResStd = 5;
    put(txtkres, "5");
    for (int i = 1; i <= kGlasses; ++i) {
        // A glass marked "no drink" keeps its mark and the others go to "normal". The rate 5 is
        // then written for each glass, marked or not.
        if (!showsNoSpeed(i)) selectSpeed(i, 0);
        ws_.BAKkRes[i] = 5;
    }
    ws_.BAKRD = 20;
    put(txtRD, "20");
    ws_.BAKbeta60 = 0.15f;
    put(txtb60, "0.15");
    put(txt_r0, "0.7");
    put(txt_r1, "0.6");
}

// ---------------------------------------------------------------- drawing

bool frmBlutalkohol::PruefeBAKParameter() {
    // Decides whether a curve may be drawn. r is read from the chosen sex's box now, because the
    // change handlers of the r boxes guard the number but do not store it. The answer is false
    // even after a standard was put in, so the user sees the new value and starts the drawing
    // again.
    vel::Workspace& ws = ws_;
    const bool mann = ws.BAKMann != 0;
    ws.BAKr = static_cast<float>(valueOf(mann ? txt_r0 : txt_r1));
    const teach::ParameterCheck c = teach::CheckBAKParameters(mann, ws.BAKr, ws.BAKRD, ws.BAKbeta60, ws.BAKKoerpermasse,
                                                              ws.BAKxMax, plat::systemDecimalSeparator(), ws.CrLf);
    if (c.box == teach::ParameterCheck::None) return true;
    ctx_.app.msgs.msgBox(c.message, plat::Critical | plat::OkOnly, kNotPossible);
    QLineEdit* target = nullptr;
    switch (c.box) {
    // BAKr is set by hand because a write into an r box does not store it; for RD and beta60 the
    // put below is enough. Body mass and x maximum bring no standard, so their box keeps what was
    // typed and only gets the focus.
    case teach::ParameterCheck::R0: target = txt_r0, ws.BAKr = 0.7f; break;
    case teach::ParameterCheck::R1: target = txt_r1, ws.BAKr = 0.6f; break;
    case teach::ParameterCheck::RD: target = txtRD; break;
    case teach::ParameterCheck::Beta60: target = txtb60; break;
    case teach::ParameterCheck::BodyMass: target = txtKoerpermasse; break;
    case teach::ParameterCheck::XMax: target = txt_tmaxGraph; break;
    case teach::ParameterCheck::None: break;
    }
    if (target) {
        if (!c.standard.empty()) put(target, q(c.standard));
        target->setFocus();
    }
    return false;
}

void frmBlutalkohol::cmdDiagramm_Click() {
    vel::Workspace& ws = ws_;
    if (!PruefeBAKParameter()) return;
    // Glass 1 is left out because its start is fixed at 0. An empty cell becomes -1, as in
    // txtStartZeit_Change.
    for (int i = 2; i <= kGlasses; ++i)
        ws.BAKStart[i] = txtStartZeit[i]->text().isEmpty() ? int16_t(-1) : teach::WholeNumber(valueOf(txtStartZeit[i]));
    ws.Graf.xmax = ws.BAKxMax;
    int16_t err = 0;
    vel::CalcZeitverlauf(ws, ws.ModelNr, ws.tReaktor, err);
    ChartContext& chart = ctx_.chart;
    // The chart window is looked up at each call, since the code below can close one and open
    // another, and a kept pointer would go stale. Without a chart nothing happens.
    auto statusBar = [this](const QColor& swatch) {
        if (auto* w = ctx_.app.registry.formAs<frmVGraph2D>(frmVGraph2D::kName)) w->showParameterSwatch(swatch);
    };
    // An added curve goes into the chart as it stands. Otherwise the old chart is unloaded first,
    // and a new one is drawn only if the calculation reported no error.
    if (ws.KurvenZufuegen) {
        GrafZentrale(chart, ws.DiagrammTyp);
        statusBar(palette().color(QPalette::Button));
        // The chart keeps its range: a curve reaching beyond it is drawn all the same, and said.
        if (auto* w = ctx_.app.registry.formAs<frmVGraph2D>(frmVGraph2D::kName)) w->addPendingCurves();
    } else {
        if (ctx_.unloadForm) ctx_.unloadForm(frmVGraph2D::kName);
        if (err == 0) {
            GrafZentrale(chart, ws.DiagrammTyp);
            const int32_t c = ws.AktFarbe;
            statusBar(plat::colorOfRgb(c));
        }
    }
    cmdCloseGraph->setEnabled(true);
}

// ---------------------------------------------------------------- buttons and closing

void frmBlutalkohol::cmdCloseGraph_Click() {
    // Without a chart there is nothing to close or to add a curve to, so both controls are locked.
    // optBAKModel_Click calls this too, even while the window loads.
    if (ctx_.unloadForm) ctx_.unloadForm(frmVGraph2D::kName);
    cmdCloseGraph->setEnabled(false);
    chkDelDiagram->setEnabled(false);
}

void frmBlutalkohol::cmdRecht_Click() {
    const std::string& nl = ws_.CrLf;
    ctx_.app.msgs.msgBox("Diese Berechnung der Blutalkoholkonzentration ergibt nur Näherungswerte." + nl +
                             "Individuelle Besonderheiten können zu erheblichen Abweichungen davon führen." + nl + nl +
                             "DIE BERECHNUNGSERGEBNISSE SIND NICHT RECHTSRELEVANT." + nl,
                         plat::Exclamation | plat::OkOnly, "rechtlicher Hinweis");
}

void frmBlutalkohol::cmdClose_Click() {
    unloadSelf();
    if (tctx_.showModelWindow) tctx_.showModelWindow();
}

void frmBlutalkohol::Form_QueryUnload_Blutalkohol() {
    // The work is done once per window: a second pass could write the old ModelNr and DiagrammTyp
    // over values that another window has set in the meantime.
    if (closing_) return;
    closing_ = true;
    Form_QueryUnload(); // the place
    ws_.ModelNr = ModelNrAlt;
    ws_.DiagrammTyp = DiagrammTypAlt;
    // Adding curves ends with this window, so that the next diagram does not start in adding mode;
    // the chart is closed along with it.
    ws_.KurvenZufuegen = 0;
    if (ctx_.unloadForm) ctx_.unloadForm(frmVGraph2D::kName);
}

// The shared numbers are put back before the base handles the event, so this also happens when the
// window is closed without the button.
void frmBlutalkohol::closeEvent(QCloseEvent* e) {
    Form_QueryUnload_Blutalkohol();
    SimWindowBase::closeEvent(e);
}
