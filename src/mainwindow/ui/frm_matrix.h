#pragma once
// Viewer of the stoichiometric matrix of the current model.
#include "shared/ui/app_context.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

class frmmatrix : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmmatrix";
    explicit frmmatrix(AppContext& ctx, QWidget* parent = nullptr);
    ~frmmatrix() override;

    QLabel* heading() const { return label10_; }
    QLabel* rowName(int species) const { return names_[static_cast<std::size_t>(species - 1)]; }
    QLabel* row(int species) const { return rows_[static_cast<std::size_t>(species - 1)]; }
    QPushButton* cmdClose() const { return cmdClose_; }
    QPushButton* cmdHelp() const { return cmdHelp_; }

signals:
    void closeRequested();

private:
    AppContext& ctx_;
    QLabel* label10_;
    std::array<QLabel*, 5> names_{};
    std::array<QLabel*, 5> rows_{};
    QPushButton* cmdClose_;
    QPushButton* cmdHelp_;
};
