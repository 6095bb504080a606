#pragma once
// The unit converter: one quantity of the table, a value typed in one of its
// units, the value in every other unit.
#include "labcalc/dosmo_state.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class Frmunits : public QWidget {
    Q_OBJECT
public:
    explicit Frmunits(dosmo::DosmoState& state, QWidget* parent = nullptr);

    /** Entry choice: list position `pos` (0-based) of the quantity list. */
    void eintragWahl(int pos);
    /** Shows entry q with its unit rows, the comparison text or the temperature frame. */
    void ZeigeGroesse(int q);
    /** Unit choice: values are typed in unit row i. */
    void einheitWahl(int i);
    /** Conversion of the typed value ("Umrechnen <Enter>"). */
    void umrechnen();

    // Controls, named as the window's users and tests know them (rows 1..24).
    QComboBox* cmbEinheiten() const { return cmbEinheiten_; }
    QRadioButton* optQuant(int i) const { return optQuant_[static_cast<size_t>(i)]; }
    QLineEdit* txtWert(int i) const { return txtWert_[static_cast<size_t>(i)]; }
    QLabel* lblQuant(int i) const { return lblQuant_[static_cast<size_t>(i)]; }
    QLineEdit* txtQuantInput() const { return txtQuantInput_; }
    QLabel* label1() const { return label1_; }
    QLabel* label2() const { return label2_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    QPushButton* cmdUmrechnen() const { return cmdUmrechnen_; }
    QGroupBox* frame1() const { return frame1_; }
    QLabel* lblR() const { return lblR_; }
    QGroupBox* fraTdiff() const { return fraTdiff_; }
    QPlainTextEdit* textTdiff() const { return textTdiff_; }
    bool unterNullpunkt() const { return unterNullpunkt_; }

signals:
    /** "Schließen" or Esc: the window asks to be unloaded. */
    void schliessen();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void aufbauen();
    void zeigeZeilen(int q, int bis);
    void pfeil(int schritt);
    bool eingabeTaste(QKeyEvent* k);
    void normaleFarben();

    dosmo::DosmoState& s_;
    bool aufgebaut_ = false;
    bool unterNullpunkt_ = false;
    QComboBox* cmbEinheiten_;
    QLabel* label2_;
    QButtonGroup* gruppe_;
    std::array<QRadioButton*, 25> optQuant_{};
    std::array<QLineEdit*, 25> txtWert_{};
    std::array<QLabel*, 25> lblQuant_{};
    QLineEdit* txtQuantInput_;
    QLabel* label1_;
    QPushButton* cmdClose_;
    QPushButton* cmdUmrechnen_;
    QGroupBox* frame1_;
    QLabel* lblR_;
    QGroupBox* fraTdiff_;
    QPlainTextEdit* textTdiff_;
};
