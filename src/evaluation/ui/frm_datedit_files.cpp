// The measured-data editor's data files, drawing of the points and the
// program-wide time unit.
#include "evaluation/ui/exp_data_grid.h"
#include "evaluation/ui/frm_datedit.h"

#include "chart/catalogue.h"
#include "chart/ui/grafik.h"
#include "shared/ui/window_host.h"
#include "platform/ui/screen.h"
#include "shared/axis_ranges.h"
#include "shared/data_file.h"
#include "shared/file_open.h"

#include <algorithm>

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr const char* kNotPossible = " Ausführung nicht möglich ";

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

} // namespace

// ---------------------------------------------------------------- files

void frmDatedit::cmdLoadFile_Click() {
    auto& ws = ws_;
    // Typed or pasted points not yet saved are offered for saving first, as
    // before loading a project; Cancel keeps them.
    if (ws.ExpGeaendert != 0 && ws.AnzMesspunkte > 0 &&
        vel::AskSaveChangedData(ws, ctx_.dialogs, ctx_.app.msgs))
        return;
    ws.DatAnfuegen = 0;
    const vel::LoadOutcome r = vel::LoadExpFileDialog(ws, false, ctx_.openDialog, ctx_.app.msgs, &forms_);
    if (r.cancelled) return;
    if (!r.loaded || ws.AnzMesspunkte <= 0) {
        // A failed read kept the data set as it was; a file without points replaced it.
        setDataMenus(ws.AnzMesspunkte > 0);
        if (r.loaded) {
            titleText_ = vel::dataTitleText(ws.DatFile);
            showEmptyList();
            setCaptionText(" Eingabe von Messpunkten  ");
        }
        return;
    }
    afterLoad();
}

void frmDatedit::afterLoad() {
    auto& ws = ws_;
    ws.ExpGeaendert = 0;
    setDataMenus(true);
    if (ctx_.main) {
        for (const char* item : {"mnukT(1)", "mnukT(2)", "mnuctAusw(1)", "mnuctAusw(2)", "mnuctAusw(3)"})
            if (QAction* a = ctx_.main->item(item)) a->setEnabled(true);
    }
    if (ws.Anzct > 1)
        if (plat::FormControls* ct = forms_.loadedForm(plat::frmPrepareTimeDiagram))
            ct->setEnabled("chkMitPunkten", plat::kNoIndex, true);
    button("cmdDraw_ct")->setEnabled(ws.Anzct > 1);
    titleText_ = vel::dataTitleText(ws.DatFile);
    FillDataGrid();
    // The file's unit is already the program's unit: selecting it converts nothing.
    const int unit = std::clamp<int>(ws.ZeitIndexAlt, 0, 4);
    optZeit(unit)->setChecked(true);
    optZeit_Click(unit);
    grid_->selectCell(0, vel::kFirstValueColumn);
    EditModus_ = vel::kTrue;
    optInputMode(1)->setChecked(true);
    optInputMode_Click(1);
    const bool was = writing_;
    writing_ = true;
    txtComment_->setPlainText(QString::fromStdString(ws.DatKommentar));
    writing_ = was;
    button("cmdDraw_Tk")->setEnabled(ws.AnzkT > 1);
}

namespace {

/** The file dialog of an append: a file whose points would pass the program's
 *  limit is refused with a clear message before it is read. */
class AppendDialog : public vel::FileOpenDialog {
public:
    AppendDialog(vel::FileOpenDialog& dialog, const vel::Workspace& ws, plat::Messages& msgs)
        : dialog_(dialog), ws_(ws), msgs_(msgs) {}
    vel::FileOpenResult ShowFileOpenDialog(const vel::FileOpenRequest& request) override {
        vel::FileOpenResult r = dialog_.ShowFileOpenDialog(request);
        if (r.cancelled || r.fileName.empty()) return r;
        struct Silent : plat::Messages {  // an unreadable head is reported by the load itself
            int msgBox(const std::string&, int, const std::string&) override { return plat::AnsOk; }
            void beep() override {}
        } silent;
        std::string comment, unit;
        int16_t n = 0;
        if (vel::ViewExpFile(r.fullPath, comment, unit, n, silent) && ws_.AnzMesspunkte + n > vel::kMaxMesspunkte) {
            msgs_.msgBox(vel::appendLimitText(r.fileName, n, ws_.AnzMesspunkte, ws_.CrLf), plat::Critical, kNotPossible);
            r.cancelled = true;
        }
        return r;
    }

private:
    vel::FileOpenDialog& dialog_;
    const vel::Workspace& ws_;
    plat::Messages& msgs_;
};

} // namespace

void frmDatedit::cmdAddFile_Click() {
    auto& ws = ws_;
    ws.DatAnfuegen = vel::kTrue;
    AppendDialog dialog(ctx_.openDialog, ws, ctx_.app.msgs);
    const vel::LoadOutcome r = vel::LoadExpFileDialog(ws, true, dialog, ctx_.app.msgs, &forms_);
    if (!r.loaded) return;
    // The appended points came in the program's unit; the data set differs from its file now.
    markChanged();
    EditModus_ = vel::kTrue;
    optInputMode(1)->setChecked(true);
    optInputMode_Click(1);
    setCaptionText(" Experimentelle Daten, Editieren von Datensätzen  ");
    FillDataGrid();
}

void frmDatedit::cmdSave_Click() {
    auto& ws = ws_;
    if (ws.AnzMesspunkte <= 0) return;
    const bool written = vel::SaveExpFileDialog(ws, ctx_.dialogs, ctx_.app.msgs);
    Form_Load();
    if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->move(plat::twipsToPixelsX(ws.DateditLeft), plat::twipsToPixelsY(ws.DateditTop));
    if (written) ws.ExpGeaendert = 0;
}

// ---------------------------------------------------------------- drawing

void frmDatedit::cmdDraw_ct_Click() { drawPoints(-1); }
void frmDatedit::cmdDraw_rcS_Click() { drawPoints(-15); }
void frmDatedit::cmdDraw_Tk_Click() { drawPoints(-2); }

void frmDatedit::drawPoints(int kind) {
    auto& ws = ws_;
    ctx_.app.services.AnalyseExpData();
    const std::string refusal = vel::drawRefusal(ws, kind);
    if (ws.AnzMesspunkte <= 0) {
        ws.DiagrammTyp = 0;
        ctx_.app.msgs.msgBox(refusal, plat::Critical, kNotPossible);
        ctx_.app.msgs.beep();
        return;
    }
    if (!refusal.empty()) {
        ctx_.app.msgs.msgBox(refusal, plat::Critical, kNotPossible);
        return;
    }
    if (QWidget* chart = ctx_.app.registry.form(frmVGraph2D::kName)) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(chart->parentWidget())) sub->close();
        else chart->close();
    }
    ws.DiagrammTyp = static_cast<int16_t>(kind);
    vel::CalcAxisRanges(ws, kind);
    vel::HoldDrawnInRange(ws, kind);
    GrafZentrale(ctx_.chart, kind);
}

// ---------------------------------------------------------------- time unit

void frmDatedit::selectUnitOption(int index) {
    if (optZeit(index)->isChecked()) return;
    optZeit(index)->setChecked(true);
    optZeit_Click(index);
}

void frmDatedit::optZeit_Click(int index) {
    auto& ws = ws_;
    if (index < 0 || index > 4) return;
    // ChangeTimeUnit selects the model window's option, whose handler calls
    // back TimeCallFromVelModel: that call finds this change under way.
    unitChanging_ = true;
    const int old = vel::timeUnitIndex(trimmed(ws.ZeitEinheit));
    if (old >= 0) ws.ZeitIndexAlt = static_cast<int16_t>(old);
    ws.ZeitIndex = static_cast<int16_t>(index);
    ctx_.app.services.ChangeTimeUnit(ws.ZeitIndex, ws.ZeitIndexAlt);
    for (QRadioButton* o : optZeit_) {
        QFont f = o->font();
        f.setBold(false);
        o->setFont(f);
    }
    optZeit(index)->setChecked(true);
    unitChanging_ = false;
    FillDataGrid();
}

void frmDatedit::TimeCallFromVelModel(int index) {
    if (unitChanging_) return;
    FillDataGrid();
    optZeit_Click(index);
}
