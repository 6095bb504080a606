#pragma once
// The mixture calculator: 2 to 6 components, five modes (fractions to
// fractions, fractions from weighed masses, weighing recipes for a sample
// volume). Every field is copied into Dosmo's state at each change of its
// text; the calculation itself is in the core (labcalc/mixture.h).
#include "labcalc/dosmo_state.h"
#include "platform/messages.h"

#include <QWidget>

#include <array>
#include <map>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class frmGemische : public QWidget {
    Q_OBJECT
public:
    /** Loading the window: reads `MischModus` and the component variables. */
    frmGemische(dosmo::DosmoState& state, plat::Messages& msg, QWidget* parent = nullptr);

    /** Lays out and fills the rows for the current count and mode. */
    void ZeigeKomponentenZeilen();
    /** "Berechnen": the calculation of the mode, results and protocol. */
    void cmdCalc_Click();
    /** "Molmassen aus Formeln  berechnen". */
    void cmdCalcMM_Click();
    /** The percent switch: 0 percent, 1 fractions. */
    void optProzent_Click(int index);

    /** Sizes the MDI frame around the window to the laid-out height (called
     *  once the window sits in its frame, and by every layout). */
    void passeFensterAn();
    /** Height of the window (frame included) in twips, as laid out. */
    int fensterHoeheTwips() const { return fensterHoehe_; }
    bool protKopfNoetig() const { return ProtKopfNoetig_ != 0; }

    QLabel* ueberschrift() const { return ueberschrift_; }
    QLineEdit* txtKompzahl() const { return txtKompzahl_; }
    QToolButton* upDownHoch() const { return hoch_; }
    QToolButton* upDownRunter() const { return runter_; }
    QRadioButton* optProzent(int i) const { return optProzent_[static_cast<size_t>(i)]; }
    QGroupBox* frame1() const { return frame1_; }
    QLabel* label2() const { return label2_; }
    QLineEdit* txtFormel(int i) const { return txtFormel_[static_cast<size_t>(i)]; }
    QLineEdit* txtMolmasse(int i) const { return txtMolmasse_[static_cast<size_t>(i)]; }
    QLineEdit* txtDichte(int i) const { return txtDichte_[static_cast<size_t>(i)]; }
    QLineEdit* txtVorgabe(int i) const { return txtVorgabe_[static_cast<size_t>(i)]; }
    QLineEdit* txtResult(int i) const { return txtResult_[static_cast<size_t>(i)]; }
    QLineEdit* txtResult2(int i) const { return txtResult2_[static_cast<size_t>(i)]; }
    QLabel* label8(int i) const { return label8_[static_cast<size_t>(i)]; }
    QLineEdit* txtVolumen() const { return txtVolumen_; }
    QLabel* lblVolumen() const { return lblVolumen_; }
    QLabel* lblText(int i) const { return i == 4 ? lblText4_ : i == 5 ? lblText5_ : lblText6_; }
    QLabel* lblLineNo(int i) const { return lblLineNo_[static_cast<size_t>(i)]; }
    QPushButton* cmdClose() const { return cmdClose_; }
    QPushButton* cmdDruckblatt() const { return cmdDruckblatt_; }
    QPushButton* cmdCalc() const { return cmdCalc_; }
    QPushButton* cmdCalcMM() const { return cmdCalcMM_; }

signals:
    void schliessen();
    /** "Protokoll zeigen": the main window shows the protocol sheet. */
    void zeigeProtokoll();
    /** A calculation extended the protocol text. */
    void protokollGeaendert();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit* feld(QWidget* parent, double left, double top, double width);
    void verbindeFelder();
    /** A number beyond the Single range in `box`: refused naming `eingabe`, the box keeps what it held. */
    bool ausserhalbSingle(QLineEdit* box, const std::string& eingabe);
    bool zifferTaste(QLineEdit* box, QKeyEvent* k);
    void enterIn(QLineEdit* box);
    void kompzahlSchritt(int schritt);

    dosmo::DosmoState& s_;
    plat::Messages& msg_;
    int16_t ProtKopfNoetig_ = -1;
    int fensterHoehe_ = 0;

    QLabel* ueberschrift_;
    std::array<QLabel*, 7> lblLineNo_{};
    QLineEdit* txtKompzahl_;
    QToolButton* hoch_;
    QToolButton* runter_;
    std::array<QRadioButton*, 2> optProzent_{};
    QGroupBox* frame1_;
    QLabel* label2_;
    QLabel* label9_;
    QLabel* label11_;
    std::array<QLabel*, 7> lblNr_{};
    std::array<QLineEdit*, 7> txtFormel_{}, txtMolmasse_{}, txtDichte_{};
    QPushButton* cmdCalcMM_;
    QLabel* lblVolumen_;
    QLineEdit* txtVolumen_;
    QLabel* label4_;
    QLabel *lblText4_, *lblText5_, *lblText6_;
    std::array<QLabel*, 7> label8_{};
    std::array<QLineEdit*, 7> txtVorgabe_{}, txtResult_{}, txtResult2_{};
    QPushButton* cmdClose_;
    QPushButton* cmdDruckblatt_;
    QPushButton* cmdCalc_;
    std::map<const QLineEdit*, QString> gehalten_; // the last text of each number box that a Single holds
};
