#pragma once
// The atom table as a read-only listing: symbol, name and molar mass of every
// element, four to a line in a fixed-pitch font.
#include "labcalc/dosmo_state.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class frmAtomtabelle : public QWidget {
    Q_OBJECT
public:
    explicit frmAtomtabelle(const dosmo::DosmoState& state, QWidget* parent = nullptr);

    QPlainTextEdit* text1() const { return text1_; }
    QPushButton* cmdClose() const { return cmdClose_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QPlainTextEdit* text1_;
    QPushButton* cmdClose_;
};
