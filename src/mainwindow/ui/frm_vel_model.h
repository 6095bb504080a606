#pragma once
// The kinetic-model window: model, order of model 20, kind of enzyme data and
// the program-wide time unit.
#include "shared/ui/app_context.h"
#include "platform/forms.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class MDIVEL;

class frmVelModel : public QWidget, public plat::FormControls {
    Q_OBJECT
public:
    // Reached by name from other windows: the unit change selects optZeit(i),
    // the simulation windows write " 1.5" into txtOrdnung.
    void setText(std::string_view control, int index, const std::string& text) override;
    void setCaption(std::string_view, int, const std::string&) override {}
    void setEnabled(std::string_view, int, bool) override {}
    void setToolTip(std::string_view, int, const std::string&) override {}
    void select(std::string_view control, int index) override;

    static constexpr const char* kName = "frmVelModel";
    frmVelModel(AppContext& ctx, MDIVEL& main, QWidget* parent = nullptr);
    ~frmVelModel() override;

    /** Restores the controls from the workspace and applies the current model. */
    void Form_Load();
    /** Set before Form_Load by a command that keeps the open chart: the
     *  choice of the loading model then leaves the chart window open. */
    bool keepChartOnLoad = false;
    /** The model choice for option Index (0 = model 20). */
    void optTyp_Click(int index, bool fromLoad = false);
    void optMichMent_Click(int index);
    void optZeit_Click(int index);
    void txtOrdnung_Change();
    void cmdShowMatrix_Click();
    /** Selects the option of a time unit as another window's unit change does;
     *  runs its handler only when the option was not selected yet. */
    void selectTimeUnit(int index);

    // an index past the options throws (model 20 is option 0, not 20)
    QRadioButton* optTyp(int i) const { return optTyp_.at(static_cast<std::size_t>(i)); }
    QRadioButton* optZeit(int i) const { return optZeit_.at(static_cast<std::size_t>(i)); }
    QRadioButton* optMichMent(int i) const { return optMichMent_.at(static_cast<std::size_t>(i)); }
    QLineEdit* txtOrdnung() const { return txtOrdnung_; }
    QPushButton* cmdShowMatrix() const { return cmdShowMatrix_; }
    QLabel* schemeLabel(const char* name) const;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;

private:
    void setOptionFont(QRadioButton* b, bool bold, int size);
    AppContext& ctx_;
    MDIVEL& main_;
    std::array<QRadioButton*, 20> optTyp_{};
    std::array<QRadioButton*, 5> optZeit_{};
    std::array<QRadioButton*, 2> optMichMent_{};
    QLineEdit* txtOrdnung_ = nullptr;
    QPushButton* cmdShowMatrix_ = nullptr;
    bool choosing_ = false;
    bool restoringUnit_ = false; // Form_Load restores the unit from the workspace
};
