#include "mainwindow/ui/frm_matrix.h"

#include "mainwindow/main_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

frmmatrix::frmmatrix(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(kName);
    setWindowTitle("  Stöchiometrische Matrix");
    const auto& ws = ctx_.ws;
    QFont f("MS Sans Serif");
    f.setPointSizeF(9.6);

    auto* top = new QVBoxLayout(this);
    label10_ = new QLabel(QString::fromStdString(vel::MatrixHeading(ws)));
    label10_->setObjectName("Label10");
    label10_->setFont(f);
    label10_->setStyleSheet("color: #000080;");
    top->addWidget(label10_);

    auto* frame = new QGroupBox;
    frame->setObjectName("FrameMatrix");
    frame->setFont(f);
    frame->setStyleSheet("QGroupBox { background: #E0E0E0; }");
    auto* grid = new QGridLayout(frame);
    auto* l3 = new QLabel("Reaktion");
    l3->setObjectName("Label3");
    auto* l1 = new QLabel("Stoff");
    l1->setObjectName("Label1");
    auto* l2 = new QLabel("(1)               (2)               (3)");
    l2->setObjectName("Label2");
    grid->addWidget(l3, 0, 2);
    grid->addWidget(l1, 1, 0);
    grid->addWidget(l2, 1, 2);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    grid->addWidget(rule, 2, 0, 1, 3);
    auto* vrule = new QFrame;
    vrule->setFrameShape(QFrame::VLine);
    grid->addWidget(vrule, 3, 1, 5, 1);
    const auto names = vel::MatrixRowNames(ws.ModelNr);
    const char* nameIds[] = {"Label4", "Label5", "Label6", "Label7", "Label8"};
    const char* rowIds[] = {"lblA", "lblB", "lblC", "lblP", "lblQ"};
    for (int i = 0; i < 5; ++i) {
        names_[static_cast<std::size_t>(i)] = new QLabel(QString::fromStdString(names[static_cast<std::size_t>(i)]));
        names_[static_cast<std::size_t>(i)]->setObjectName(nameIds[i]);
        rows_[static_cast<std::size_t>(i)] = new QLabel(QString::fromStdString(vel::MatrixRowText(ws, i + 1)));
        rows_[static_cast<std::size_t>(i)]->setObjectName(rowIds[i]);
        grid->addWidget(names_[static_cast<std::size_t>(i)], 3 + i, 0);
        grid->addWidget(rows_[static_cast<std::size_t>(i)], 3 + i, 2);
    }
    auto* rule2 = new QFrame;
    rule2->setFrameShape(QFrame::HLine);
    grid->addWidget(rule2, 8, 0, 1, 3);
    top->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    cmdHelp_ = new QPushButton("Hilfe");
    cmdHelp_->setObjectName("cmdHelp");
    cmdClose_ = new QPushButton("Schließen <Esc>");
    cmdClose_->setObjectName("cmdClose");
    buttons->addWidget(cmdHelp_);
    buttons->addStretch();
    buttons->addWidget(cmdClose_);
    top->addLayout(buttons);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ctx_.help.showTopic(8530); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { emit closeRequested(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, cmdClose_, &QPushButton::click);

    ctx_.registry.registerForm(kName, this);
}

frmmatrix::~frmmatrix() { ctx_.registry.unregisterForm(this); }
