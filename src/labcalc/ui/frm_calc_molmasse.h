#pragma once
// The molar-mass calculator: a sum formula in, its molar mass in kg/kmol
// out, with the last eight formulas in the drop-down list.
#include "labcalc/dosmo_state.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCalcMolmasse : public QWidget {
    Q_OBJECT
public:
    explicit frmCalcMolmasse(dosmo::DosmoState& state, QWidget* parent = nullptr);

    /** "Berechne Molmasse" (also Enter in the formula box). */
    void cmdCalcMolmasse_Click();

    QComboBox* cmbInputFormel() const { return cmbInputFormel_; }
    QLineEdit* txtMolmasse() const { return txtMolmasse_; }
    QLabel* label2() const { return label2_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    QPushButton* cmdAtomtabelle() const { return cmdAtomtabelle_; }
    QPushButton* cmdCalcMolmasse() const { return cmdCalcMolmasse_; }

signals:
    void schliessen();
    /** "Zeige Atomtabelle": the main window shows the atom-table window. */
    void zeigeAtomtabelle();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    dosmo::DosmoState& s_;
    std::vector<std::string> verlauf_;
    QGroupBox* frame1_;
    QLabel* label2_;
    QComboBox* cmbInputFormel_;
    QLineEdit* txtMolmasse_;
    QPushButton* cmdClose_;
    QPushButton* cmdAtomtabelle_;
    QPushButton* cmdCalcMolmasse_;
};
