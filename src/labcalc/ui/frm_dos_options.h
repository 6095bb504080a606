#pragma once
// Dosmo's options: whether the last session is restored at every start or
// only when the user asks for it.
#include "labcalc/dosmo_state.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

class frmDosOptions : public QWidget {
    Q_OBJECT
public:
    explicit frmDosOptions(dosmo::DosmoState& state, QWidget* parent = nullptr);

    void optStart_Click(int index);
    void cmdApply_Click();

    QGroupBox* fraStart() const { return fraStart_; }
    QRadioButton* optStart(int i) const { return optStart_[static_cast<size_t>(i)]; }
    QPushButton* cmdApply() const { return cmdApply_; }

private:
    void fettSetzen(int index);

    dosmo::DosmoState& s_;
    QGroupBox* fraStart_;
    std::array<QRadioButton*, 2> optStart_{};
    QPushButton* cmdApply_;
};
