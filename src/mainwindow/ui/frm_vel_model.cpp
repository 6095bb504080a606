#include "mainwindow/ui/frm_vel_model.h"

#include "platform/ui/number_box.h"

#include "platform/ui/key_codes.h"

#include "mainwindow/model_choice.h"
#include "mainwindow/sim_update.h"
#include "mainwindow/ui/frm_matrix.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/sim_form.h"
#include "platform/ui/locale_numbers.h"
#include "platform/ui/screen.h"
#include "shared/general.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct OptionRow {
    int index;         // optTyp index; -1 = group gap, -2 = heading of the complex reactions
    const char* caption;
    const char* label; // scheme label under the option
    const char* labelText;
};

constexpr OptionRow kRows[] = {
    {1, "0. Ordnung A => P", nullptr, nullptr},
    {2, "1. Ordnung A => P", nullptr, nullptr},
    {3, "2. Ordnung 2A => P", nullptr, nullptr},
    {4, "2. Ordnung A + B => P", nullptr, nullptr},
    {0, "n-te Ordnung A => P ", nullptr, nullptr},
    {-2, nullptr, nullptr, nullptr},
    {11, "Parallelreaktion  A => P,   A => Q", nullptr, nullptr},
    {-1, nullptr, nullptr, nullptr},
    {5, "Autokatalyse A => P         (Katalysator = P)", nullptr, nullptr},
    {16, "Autokatalyse A => P + Q   (Katalysator = P)", nullptr, nullptr},
    {-1, nullptr, nullptr, nullptr},
    {6, "Folgereaktion 1. Ordnung  A => C => P", nullptr, nullptr},
    {14, "Folgereaktion 1. Ordnung  mit nachgelagertem Gleichgewicht", "Label3", "A => C <=> P"},
    {15, "Folgereaktion 1. Ordnung  mit vorgelagertem Gleichgewicht", "Label2", "A<=>C=>P"},
    {9, "Folgereaktion 2. Ordnung  A + B => C => P", nullptr, nullptr},
    {7, "Konkurrierende Folgereaktion  2. Ordnung", "lbl7", "A + B => C          A + C => P"},
    {18, "Folgereaktion 2. Ordnung mit vorgelagertem Gleichgewicht ", "lbl18", "A + B <=> C => P "},
    {13, "Folgereaktion 2. Ordnung mit nachgelagertem Gleichgewicht", "lbl13", "A + B => C <=> P"},
    {-1, nullptr, nullptr, nullptr},
    {10, "Enzymreaktion, MICHAELIS-MENTEN", "lbl10", "E  + S <=> ES => P + E "},
    {-1, nullptr, nullptr, nullptr},
    {8, "Umkehrbare Reaktion 1.Ordnung A <=> P", nullptr, nullptr},
    {17, "Umkehrbare Reaktion 2. Ordnung  A + B <=> P", nullptr, nullptr},
    {19, "Umkehrbare Reaktion 2. Ordnung  A + B <=> P + Q", nullptr, nullptr},
    {12, "Umkehrbare Reaktion 2. Ordnung  A + B <=> 2P", nullptr, nullptr},
};

constexpr const char* kSchemeLabels[] = {"Label2", "Label3", "lbl7", "lbl10", "lbl18", "lbl13"};

QFrame* hLine() {
    auto* l = new QFrame;
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

frmVelModel::frmVelModel(AppContext& ctx, MDIVEL& main, QWidget* parent)
    : QWidget(parent), ctx_(ctx), main_(main) {
    setObjectName(kName);
    setWindowTitle("  kinetisches Modell");
    QFont f("MS Sans Serif");
    f.setPointSizeF(7.8);
    f.setBold(true);
    setFont(f);

    auto* top = new QVBoxLayout(this);
    auto* rahmen1 = new QGroupBox(" einfache Reaktionen");
    rahmen1->setObjectName("Rahmen1");
    auto* grid = new QGridLayout(rahmen1);
    grid->setVerticalSpacing(1);
    auto* group = new QButtonGroup(this);
    int row = 0;
    for (const OptionRow& r : kRows) {
        if (r.index == -1) {
            grid->addWidget(hLine(), row++, 0, 1, 2);
            continue;
        }
        if (r.index == -2) {
            grid->addWidget(hLine(), row++, 0, 1, 2);
            auto* h = new QLabel("komplexe Reaktionen");
            h->setObjectName("Bezeichnung2");
            grid->addWidget(h, row++, 0, 1, 2);
            continue;
        }
        auto* b = new QRadioButton(r.caption);
        b->setObjectName(QString("optTyp(%1)").arg(r.index));
        group->addButton(b, r.index);
        optTyp_[static_cast<std::size_t>(r.index)] = b;
        grid->addWidget(b, row, 0);
        const int idx = r.index;
        connect(b, &QRadioButton::clicked, this, [this, idx] { optTyp_Click(idx); });
        if (r.index == 0) {
            auto* box = new QWidget;
            auto* hl = new QHBoxLayout(box);
            hl->setContentsMargins(0, 0, 0, 0);
            auto* bez3 = new QLabel("n =");
            bez3->setObjectName("Bez3");
            txtOrdnung_ = new QLineEdit(" 1.5");
            txtOrdnung_->setObjectName("txtOrdnung");
            plat::fitNumberBox(txtOrdnung_);
            txtOrdnung_->setMaximumWidth(std::max(60, txtOrdnung_->minimumWidth()));
            txtOrdnung_->installEventFilter(this);
            auto* be3 = new QLabel("( n >  0 )");
            be3->setObjectName("Be3");
            hl->addWidget(bez3);
            hl->addWidget(txtOrdnung_);
            hl->addWidget(be3);
            hl->addStretch();
            grid->addWidget(box, row, 1);
            connect(txtOrdnung_, &QLineEdit::textChanged, this, [this] { txtOrdnung_Change(); });
        }
        if (r.index == 10) {
            auto* frame2 = new QGroupBox;
            frame2->setObjectName("Frame2");
            frame2->setToolTip("... zur Einstellung des Editors für exper. Daten ");
            auto* vl = new QVBoxLayout(frame2);
            vl->setContentsMargins(4, 2, 4, 2);
            const char* caps[] = {"r(P)-c(S)Auswertung", "c-t-Auswertung"};
            for (int i = 0; i < 2; ++i) {
                auto* o = new QRadioButton(caps[i]);
                o->setObjectName(QString("optMichMent(%1)").arg(i));
                o->setToolTip(frame2->toolTip());
                optMichMent_[static_cast<std::size_t>(i)] = o;
                vl->addWidget(o);
                connect(o, &QRadioButton::clicked, this, [this, i] { optMichMent_Click(i); });
            }
            grid->addWidget(frame2, row, 1, 2, 1);
        }
        ++row;
        if (r.label) {
            auto* l = new QLabel(r.labelText);
            l->setObjectName(r.label);
            l->setIndent(24);
            QFont lf = l->font();
            lf.setBold(false);
            l->setFont(lf);
            grid->addWidget(l, row++, 0);
        }
    }
    top->addWidget(rahmen1);

    auto* bottom = new QHBoxLayout;
    auto* frame1 = new QGroupBox("Zeit-Einheit");
    frame1->setObjectName("Frame1");
    auto* zl = new QHBoxLayout(frame1);
    const char* units[] = {"s", "min", "h", "d", "a"};
    for (int i = 0; i < 5; ++i) {
        auto* o = new QRadioButton(units[i]);
        o->setObjectName(QString("optZeit(%1)").arg(i));
        optZeit_[static_cast<std::size_t>(i)] = o;
        zl->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, i] { optZeit_Click(i); });
    }
    // a fresh window stands on seconds
    optZeit_[0]->setChecked(true);
    QFont chosen = optZeit_[0]->font();
    chosen.setBold(true);
    optZeit_[0]->setFont(chosen);
    auto* label1 = new QLabel("(im gesamten Programm wirksam)");
    label1->setObjectName("Label1");
    label1->setToolTip("...bewirkt Umrechnung aller Zeitangaben und der Geschwindigkeitskonstante(n) ");
    zl->addWidget(label1);
    bottom->addWidget(frame1);
    cmdShowMatrix_ = new QPushButton("Stöchiometrische Matrix zeigen");
    cmdShowMatrix_->setObjectName("cmdShowMatrix");
    connect(cmdShowMatrix_, &QPushButton::clicked, this, [this] { cmdShowMatrix_Click(); });
    bottom->addWidget(cmdShowMatrix_);
    top->addLayout(bottom);

    ctx_.registry.registerForm(kName, this);
}

frmVelModel::~frmVelModel() { ctx_.registry.unregisterForm(this); }

QLabel* frmVelModel::schemeLabel(const char* name) const { return findChild<QLabel*>(name); }

void frmVelModel::setOptionFont(QRadioButton* b, bool bold, int size) {
    QFont f("Arial");
    f.setPointSize(size);
    f.setBold(bold);
    b->setFont(f);
}

void frmVelModel::Form_Load() {
    auto& ws = ctx_.ws;
    txtOrdnung_->setText(QString::fromStdString(plat::systemText(ws.nOrdnung)));
    std::string unit = ws.ZeitEinheit;
    while (!unit.empty() && unit.back() == ' ') unit.pop_back();
    int index = 0;
    for (int i = 0; i < 5; ++i)
        if (unit == vel::kZeitEinheiten[static_cast<std::size_t>(i)]) index = i;
    optMichMent_[0]->setChecked(ws.EnzymRS != 0);
    optMichMent_[1]->setChecked(ws.EnzymRS == 0);
    optMichMent_Click(ws.EnzymRS != 0 ? 0 : 1);
    // Choosing the unit runs its handler only when the unit is not the one a
    // fresh window stands on: seconds rewrite no boxes at a load, so a stirred
    // tank or cascade opened beside it shows no residence time until one is
    // typed.
    const bool unitChosen = !optZeit_[static_cast<std::size_t>(index)]->isChecked();
    optZeit_[static_cast<std::size_t>(index)]->setChecked(true);
    // Restoring the unit draws nothing: the model choice below closes the
    // chart anyway, and a concentration-time window shown just before this
    // load has not got its values yet, so a draw would read its empty boxes
    // into the workspace and report them as wrong input.
    restoringUnit_ = true;
    if (unitChosen) optZeit_Click(index);
    restoringUnit_ = false;
    optTyp_Click(0, true);
    ctx_.services.UpdateTimeUnitLabels();
}

void frmVelModel::closeEvent(QCloseEvent* ev) {
    // Form_QueryUnload: remember the place for the run
    const QWidget* frame = parentWidget() ? parentWidget() : this;
    ctx_.ws.VelModelTop = vel::toIntegerTwips(plat::pixelsToTwipsY(frame->y(), this));
    ctx_.ws.VelModelLeft = vel::toIntegerTwips(plat::pixelsToTwipsX(frame->x(), this));
    ev->accept();
}

void frmVelModel::optMichMent_Click(int index) {
    ctx_.ws.EnzymRS = index == 0 ? vel::kTrue : vel::kFalse;
    if (ctx_.registry.IsFormLoaded("frmDatedit")) ctx_.services.ConfigureDataEditor();
}

void frmVelModel::optTyp_Click(int index, bool fromLoad) {
    if (choosing_) return; // a choice does not start itself again
    choosing_ = true;
    auto& ws = ctx_.ws;
    main_.unloadForm("frmBlutalkohol"); // may put back the model saved when it opened
    if (fromLoad) index = vel::OptionIndexOf(ws.ModelNr);
    if (index < 0 || index > 19) {
        choosing_ = false;
        return;
    }
    if (!(fromLoad && keepChartOnLoad)) main_.unloadForm("frmVGraph2D");
    for (auto* b : optTyp_) setOptionFont(b, false, 8);

    vel::ApplyModelChoice(ws, index, txtOrdnung_->text().toStdString());
    main_.modelChosen(ws.ModelNr);
    ctx_.services.SetStoichMatrix(ws.nOrdnung);
    main_.setEvalMenus(vel::EvalMenusOf(ws.ModelNr));
    txtOrdnung_->setEnabled(ws.ModelNr == 20);

    int kind = plat::SimNone;
    if (QWidget* w = nullptr; (ctx_.registry.FindOpenSimForm(w, kind), kind) != plat::SimNone) {
        auto* kas = dynamic_cast<plat::SimForm*>(ctx_.registry.form(plat::frmKaskade));
        if (auto* W = dynamic_cast<plat::SimForm*>(w)) vel::UpdateSimFormForModel(ws, *W, kind, kas);
    }
    for (auto name : {plat::frmBatch, plat::frmRohrreaktor, plat::frmRKconti, plat::frmKaskade, plat::frmVFitting})
        if (auto* f = dynamic_cast<plat::SimForm*>(ctx_.registry.form(name))) {
            f->reinit();
            if (name == plat::frmKaskade) vel::UpdateCascadeStages(ws, *f);
        }

    for (const char* n : kSchemeLabels)
        if (QLabel* l = schemeLabel(n)) {
            QFont lf = l->font();
            lf.setBold(false);
            l->setFont(lf);
        }
    setOptionFont(optTyp_[static_cast<std::size_t>(index)], true, 9);
    optTyp_[static_cast<std::size_t>(index)]->setChecked(true);
    const auto scheme = vel::SchemeLabelOf(index);
    if (!scheme.empty())
        if (QLabel* l = schemeLabel(std::string(scheme).c_str())) {
            QFont lf = l->font();
            lf.setBold(true);
            l->setFont(lf);
        }
    ctx_.services.UpdateTimeUnitLabels();
    if (ctx_.registry.IsFormLoaded(frmmatrix::kName)) main_.showMatrixViewer();
    if (ctx_.registry.IsFormLoaded("frmDatedit")) ctx_.services.ConfigureDataEditor();
    optMichMent_[0]->setEnabled(ws.ModelNr == 10);
    optMichMent_[1]->setEnabled(ws.ModelNr == 10);
    choosing_ = false;
}

void frmVelModel::optZeit_Click(int index) {
    auto& ws = ctx_.ws;
    std::string unit = ws.ZeitEinheit;
    while (!unit.empty() && unit.back() == ' ') unit.pop_back();
    while (!unit.empty() && unit.front() == ' ') unit.erase(unit.begin());
    for (int i = 0; i < 5; ++i)
        if (unit == vel::kZeitEinheiten[static_cast<std::size_t>(i)]) ws.ZeitIndexAlt = static_cast<int16_t>(i);
    ws.ZeitIndex = static_cast<int16_t>(index);
    ctx_.services.ChangeTimeUnit(ws.ZeitIndex, ws.ZeitIndexAlt);
    for (auto* o : optZeit_) {
        QFont f = o->font();
        f.setBold(false);
        o->setFont(f);
    }
    QFont f = optZeit_[static_cast<std::size_t>(index)]->font();
    f.setBold(true);
    optZeit_[static_cast<std::size_t>(index)]->setFont(f);
    if (!restoringUnit_) main_.timeUnitChanged(index);
}

void frmVelModel::selectTimeUnit(int index) {
    if (index < 0 || index > 4 || optZeit_[static_cast<std::size_t>(index)]->isChecked()) return;
    optZeit_[static_cast<std::size_t>(index)]->setChecked(true);
    optZeit_Click(index);
}

bool frmVelModel::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == txtOrdnung_ && ev->type() == QEvent::FocusIn) {
        txtOrdnung_->selectAll();
    } else if (obj == txtOrdnung_ && ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        const std::optional<int> code = plat::judgedKeyCode(k);
        if (!code || *code == 3 || *code == 22) return false; // Tab, shortcuts, cursor keys
        int key = *code;
        if (key == 8 || key == 127) return false;
        if (key > 255 || !vel::CheckNumKey(key)) return true; // dropped
        if (key == 13) return false;
        if (key != *code) { // a comma arrives as a point
            txtOrdnung_->insert(QString(QChar(key)));
            return true;
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void frmVelModel::txtOrdnung_Change() {
    const float n = vel::ReadOrderText(txtOrdnung_->text().toStdString());
    if (!std::isfinite(n)) {
        // The order is a Single: the box takes back the order it had.
        ctx_.msgs.msgBox(vel::OutOfRangeText(txtOrdnung_->text().toStdString(), "die Reaktionsordnung n"), plat::Critical,
                         " Ausführung nicht möglich ");
        txtOrdnung_->setText(QString::fromStdString(plat::systemText(ctx_.ws.nOrdnung)));
        return;
    }
    ctx_.ws.nOrdnung = n;
    for (auto name : {plat::frmPrepareTimeDiagram, plat::frmBatch, plat::frmRohrreaktor, plat::frmKaskade, plat::frmRKconti,
                      plat::frmVFitting})
        if (auto* f = dynamic_cast<plat::SimForm*>(ctx_.registry.form(name))) f->reinit();
}

void frmVelModel::cmdShowMatrix_Click() { main_.showMatrixViewer(); }

void frmVelModel::setText(std::string_view control, int index, const std::string& text) {
    if (plat::controlKey(control) == "txtordnung" && index == plat::kNoIndex)
        txtOrdnung_->setText(QString::fromStdString(text));
}

void frmVelModel::select(std::string_view control, int index) {
    const std::string key = plat::controlKey(control);
    if (key == "optzeit") selectTimeUnit(index);
    else if (key == "optmichment" && index >= 0 && index <= 1 && !optMichMent_[static_cast<std::size_t>(index)]->isChecked()) {
        optMichMent_[static_cast<std::size_t>(index)]->setChecked(true);
        optMichMent_Click(index);
    }
}
