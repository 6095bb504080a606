#include "labcalc/ui/frm_dos_options.h"

#include "labcalc/ui/dosmo_look.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace dosmo;
using namespace dosmo::ui;

frmDosOptions::frmDosOptions(DosmoState& state, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), s_(state) {
    setWindowTitle("Optionen");
    setFont(dosmoSchrift());
    setFixedSize(px(5652, this), pxY(3348, this));

    fraStart_ = new QGroupBox("den letzten Arbeitszustand wieder herstellen ... ", this);
    platziere(fraStart_, 120, 360, 5412, 1332);
    optStart_[0] = new QRadioButton("... automatisch beim Programmstart", fraStart_);
    optStart_[1] = new QRadioButton("... manuell über den grünen Button \"letzte Situng laden\"", fraStart_);
    platziere(optStart_[0], 120, 360, 5172, 372);
    platziere(optStart_[1], 120, 840, 5172, 372);
    for (int i = 0; i < 2; ++i)
        connect(optStart_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { optStart_Click(i); });

    cmdApply_ = new QPushButton("Übernehmen,  Schließen", this);
    gruenerKnopf(cmdApply_);
    platziere(cmdApply_, 3000, 2520, 1332, 492);
    connect(cmdApply_, &QPushButton::clicked, this, &frmDosOptions::cmdApply_Click);

    // Load.
    const int index = s_.StartOption == 1 ? 1 : 0;
    optStart_[static_cast<size_t>(index)]->setChecked(true);
    fettSetzen(index);
}

void frmDosOptions::fettSetzen(int index) {
    for (int i = 0; i < 2; ++i) {
        QFont f = optStart_[static_cast<size_t>(i)]->font();
        f.setBold(i == index);
        optStart_[static_cast<size_t>(i)]->setFont(f);
    }
}

void frmDosOptions::optStart_Click(int index) {
    s_.StartOption = static_cast<int16_t>(index);
    optStart_[static_cast<size_t>(index)]->setChecked(true);
    fettSetzen(index);
}

void frmDosOptions::cmdApply_Click() {
    s_.StartOption = optStart_[0]->isChecked() ? 0 : 1;
    fettSetzen(s_.StartOption);
    close();
}
