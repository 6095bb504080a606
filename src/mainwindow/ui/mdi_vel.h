#pragma once
// VELORAN's MDI main window.
#include <QMainWindow>

class QMdiArea;

class MDIVEL : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIVEL(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdi_; }

private:
    QMdiArea* mdi_;
};
