#include "platform/ui/font_colour_dialog.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plat {

namespace {

void paintSwatch(QPushButton* b, const QColor& c) {
    b->setStyleSheet(QString("background-color: %1;").arg(c.name()));
}

} // namespace

std::optional<FontChoice> chooseFontAndColour(QWidget* parent, const FontChoice& start) {
    QDialog dlg(parent);
    dlg.setObjectName("fontColourDialog");
    dlg.setWindowTitle("Schriftart");
    // Qt's font dialog has no colour: it is embedded as a widget and the colour
    // button sits below it.
    auto* fonts = new QFontDialog(start.font, &dlg);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    fonts->setCurrentFont(start.font);
    QColor colour = start.color;
    auto* colourButton = new QPushButton;
    colourButton->setObjectName("cmdFontColour");
    colourButton->setFixedSize(48, 22);
    paintSwatch(colourButton, colour);
    QObject::connect(colourButton, &QPushButton::clicked, &dlg, [&] {
        const QColor c = QColorDialog::getColor(colour, &dlg);
        if (!c.isValid()) return;
        colour = c;
        paintSwatch(colourButton, colour);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Farbe:"));
    row->addWidget(colourButton);
    row->addStretch();
    auto* v = new QVBoxLayout(&dlg);
    v->addWidget(fonts);
    v->addLayout(row);
    v->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return FontChoice{fonts->currentFont(), colour};
}

} // namespace plat
