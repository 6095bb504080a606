// The measured-data editor's clipboard, erasing and exclusion of points.
#include "evaluation/ui/exp_data_grid.h"
#include "evaluation/ui/frm_datedit.h"

#include "platform/ui/locale_numbers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>

namespace {
// Grid commands take the marked range or current cell, have the vel functions change the points in
// the shared workspace, and then refresh the view from it. With no points, copying and zeroing
// return silently, while erasing and excluding beep; pasting still works and can start a data set.
constexpr const char* kNotPossible = " Ausführung nicht möglich ";
}

void frmDatedit::CopyMarkedCells() {
    if (ws_.AnzMesspunkte <= 0) return;
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setText(QString::fromStdString(vel::copyText(ws_, grid_->markedRange(), plat::systemDecimalSeparator())));
}

void frmDatedit::cmdClipEinfuegen_Click() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return;
    const QModelIndex cur = grid_->currentIndex();
    const bool empty = model_->showsPlaceholder();
    // The placeholder row of an empty list is no point, so a paste there starts at row 0 but keeps
    // the current column.
    const int row = cur.isValid() && !empty ? cur.row() : 0;
    const int column = cur.isValid() ? cur.column() : vel::kFirstValueColumn;
    const vel::PasteResult r = vel::PasteIntoExpData(ws_, text.toStdString(), row, column);
    if (!r.refusal.empty()) {
        ctx_.app.msgs.msgBox(r.refusal, plat::Critical, kNotPossible);
        return;
    }
    if (!r.pasted) return;
    grid_->setFocus();
    model_->refresh();
    grid_->selectCell(0, vel::kFirstValueColumn);
    EditModus_ = vel::kTrue;
    optInputMode(1)->setChecked(true);
    optInputMode_Click(1);
    setDataMenus(true);
}

void frmDatedit::cmdErase_Click() {
    auto& ws = ws_;
    if (ws.AnzMesspunkte <= 0) {
        ctx_.app.msgs.beep();
        return;
    }
    const vel::CellRange r = grid_->markedRange();
    if (r.r2 < 0) {
        ctx_.app.msgs.msgBox("keine Markierung!", plat::Critical, kNotPossible);
    } else {
        if (ctx_.app.msgs.msgBox(vel::removeRowsQuestion(r.r1, r.r2), plat::YesNo | plat::Question, "WARNUNG") !=
            plat::AnsYes)
            return;
        // Grid rows count from 0 and points from 1: marked rows 2 to 4 remove points 3 to 5.
        vel::RemoveExpPoints(ws, r.r1 + 1, r.r2 + 1);
    }
    FillDataGrid();
    if (ws.AnzMesspunkte <= 0) {
        showEmptyList();
        lblZeile_->clear();
        setDataMenus(false);
    } else {
        grid_->selectCell(0, vel::kFirstValueColumn);
    }
    // Outside edit mode the label names the line after the last point: 5 remaining points give
    // "Zeile 6", an emptied list "Zeile 1". This must follow the clear() above.
    if (EditModus_ == 0) lblZeile_->setText(QString("Zeile %1").arg(ws.AnzMesspunkte + 1));
}

void frmDatedit::ZeroMarkedCells() {
    if (ws_.AnzMesspunkte <= 0) return;
    vel::ZeroCells(ws_, grid_->markedRange());
    FillDataGrid();
}

void frmDatedit::cmdAus_Click() {
    if (ws_.AnzMesspunkte <= 0) {
        ctx_.app.msgs.beep();
        return;
    }
    // AktZeile_ is a point number counted from 1, hence the minus one for the model and grid rows
    // below.
    vel::ToggleExclusion(ws_, AktZeile_);
    model_->refreshRow(AktZeile_ - 1);
    const QModelIndex cur = grid_->currentIndex();
    grid_->selectCell(AktZeile_ - 1, cur.isValid() ? cur.column() : vel::kFirstValueColumn);
}
