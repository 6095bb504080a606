#include "shared/ui/file_open_dialog.h"

#include "platform/ui/screen.h"
#include "shared/general.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vel {

namespace {
std::string str(const QString& s) { return s.toStdString(); }
QString qstr(const std::string& s) { return QString::fromStdString(s); }
QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith('/') ? folder + name : folder + "/" + name;
}
} // namespace

FileOpenDialogWindow::FileOpenDialogWindow(Workspace& ws, plat::Messages& msgs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ws_(ws), msgs_(msgs) {
    setObjectName("frmVCmnDlg");
    setWindowTitle("Standard Dialoge");
    setModal(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Pfad", this), 0, 0);
    lblOpenPath_ = new QLabel(this);
    lblOpenPath_->setObjectName("lblOpenPath");
    grid->addWidget(lblOpenPath_, 0, 1, 1, 2);
    up_ = new QToolButton(this);
    up_->setObjectName("cmdReturn");
    up_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    up_->setToolTip(QString::fromUtf8(" zum übergeordneter Ordner "));
    grid->addWidget(up_, 0, 3);

    grid->addWidget(new QLabel("Dateiname", this), 1, 0);
    txtOpenFile_ = new QLineEdit(this);
    txtOpenFile_->setObjectName("txtOpenFile");
    txtOpenFile_->setReadOnly(true);
    grid->addWidget(txtOpenFile_, 1, 1);
    txtDatum_ = new QLineEdit(this);
    txtDatum_->setObjectName("txtDatum");
    txtDatum_->setReadOnly(true);
    grid->addWidget(txtDatum_, 1, 2, 1, 2);

    files_ = new QListWidget(this);
    files_->setObjectName("filOpenList");
    files_->setMinimumHeight(160);
    dirs_ = new QListWidget(this);
    dirs_->setObjectName("dirOpenList");
    grid->addWidget(files_, 2, 0, 1, 2);
    grid->addWidget(dirs_, 2, 2, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton("OK, Laden", this);
    ok_->setObjectName("cmdOpenOK");
    cancel_ = new QPushButton("Abbrechen <Esc>", this);
    cancel_->setObjectName("cmdOpenCancel");
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 3, 0, 1, 4);

    fraView_ = new QGroupBox("Projektinformation ", this);
    fraView_->setObjectName("fraView");
    auto* view = new QVBoxLayout(fraView_);
    lblFileComment_ = new QLabel("Datei-Kommentar:", fraView_);
    lblFileComment_->setObjectName("lblFileComment");
    lblFileComment_->hide();
    text1_ = new QPlainTextEdit(fraView_);
    text1_->setTabChangesFocus(true); // Tab goes on to the next control, as in every box
    text1_->setObjectName("Text1");
    text1_->setReadOnly(true);  // a display: every typed key is dropped
    text1_->setMaximumHeight(70);
    text1_->setEnabled(false);
    view->addWidget(lblFileComment_);
    view->addWidget(text1_);
    auto* dataRow = new QHBoxLayout;
    dataRow->addWidget(new QLabel("experimentelle Daten", fraView_));
    label7_ = new QLabel(fraView_);
    label7_->setObjectName("Label7");
    dataRow->addWidget(label7_, 1);
    view->addLayout(dataRow);
    grid->addWidget(fraView_, 4, 0, 1, 4);

    // A click makes the item current, so this one signal previews clicks and
    // arrow keys alike, once (a broken file gives one message, not two).
    connect(files_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) { preview(item); });
    connect(files_, &QListWidget::itemDoubleClicked, this, [this] { acceptFile(); });
    connect(dirs_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        setFolder(QDir(folder_).absoluteFilePath(item->text()));
    });
    connect(up_, &QToolButton::clicked, this, [this] {
        QDir d(folder_);
        if (d.cdUp()) setFolder(d.absolutePath());
    });
    connect(ok_, &QPushButton::clicked, this, &FileOpenDialogWindow::okClicked);
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    files_->installEventFilter(this);

    // The window never becomes narrower than 4000 twips.
    setMinimumWidth(plat::twipsToPixelsX(4000, this));
    resize(plat::twipsToPixelsX(8000, this), plat::twipsToPixelsY(8000, this) * 3 / 4);
    move(plat::twipsToPixelsX(ws.VCmnDlgLeft, this), plat::twipsToPixelsY(ws.VCmnDlgTop, this));
    plat::keepOffMainMenu(this);
    setFolder(qstr(ws.ProgramFolder.empty() ? std::string(".") : ws.ProgramFolder));
}

void FileOpenDialogWindow::setFolder(const QString& folder) {
    QDir d(folder);
    if (!d.exists()) {
        msgs_.msgBox("Pfad nicht gefunden", plat::Critical, str(windowTitle()));
        return;
    }
    folder_ = d.absolutePath();
    lblOpenPath_->setText(qstr(ShortenPath(str(folder_), 60)));
    dirs_->clear();
    for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        dirs_->addItem(sub);
    refreshFiles();
    txtOpenFile_->setText(pattern_);
}

void FileOpenDialogWindow::refreshFiles() {
    files_->blockSignals(true);
    files_->clear();
    QDir d(folder_);
    // Patterns are kept in upper case and match names in any case, as on the
    // file systems the files come from.
    d.setNameFilters(pattern_.split(';'));
    d.setFilter(QDir::Files);
    d.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& name : d.entryList()) files_->addItem(name);
    files_->blockSignals(false);
}

void FileOpenDialogWindow::clearPreview() {
    text1_->clear();
    text1_->setEnabled(false);
    txtDatum_->clear();
    label7_->clear();
    lblFileComment_->hide();
}

void FileOpenDialogWindow::preview(QListWidgetItem* item) {
    if (!item) return;
    const QString name = item->text();
    txtOpenFile_->setText(name);
    clearPreview();
    const std::string full = str(joinPath(folder_, name));
    const QString ext = name.right(3).toUpper();
    if (ext == "VE3") {
        fraView_->setTitle("File-Information");
        std::string comment, unit;
        int16_t count = 0;
        if (ViewExpFile(full, comment, unit, count, msgs_)) {
            text1_->setEnabled(true);
            text1_->setPlainText(qstr(comment));
            lblFileComment_->setText("Datei-Kommentar:");
            lblFileComment_->show();
            label7_->setText(" " + QString::number(count) + " Messpunkte");
        }
    } else if (ext == "VC3") {
        fraView_->setTitle("Projekt-Information");
        std::string date, comment, data;
        if (ReadProjectInfo(full, date, comment, data, msgs_)) {
            ok_->setEnabled(true);
            text1_->setEnabled(true);
            text1_->setPlainText(qstr(comment));
            lblFileComment_->setText("Projekt-Kommentar");
            lblFileComment_->show();
            if (!date.empty()) txtDatum_->setText(qstr(" vom " + date));
            label7_->setText(data.empty() ? QString("(ohne Datenfile)") : qstr(" " + data + " vom " + date));
        }
    }
}

void FileOpenDialogWindow::acceptFile() {
    accepted_ = true;
    accept();
}

void FileOpenDialogWindow::okClicked() {
    const QString text = txtOpenFile_->text();
    QListWidgetItem* current = files_->currentItem();
    if (current && current->text() == text) {
        acceptFile();
        return;
    }
    if (text.contains('?') || text.contains('*')) {
        pattern_ = text.toUpper();
        refreshFiles();
        txtOpenFile_->setText(pattern_);
        return;
    }
    // A name of the list (any case) is accepted as if selected.
    const auto found = files_->findItems(text, Qt::MatchFixedString);
    if (!found.isEmpty()) {
        files_->setCurrentItem(found.first());
        txtOpenFile_->setText(found.first()->text());
        acceptFile();
        return;
    }
    msgs_.msgBox("Datei nicht gefunden", plat::Critical, str(windowTitle()));
    txtOpenFile_->setFocus();
}

void FileOpenDialogWindow::deleteSelected() {
    QListWidgetItem* item = files_->currentItem();
    if (!item) return;
    const QString name = item->text();
    if (msgs_.msgBox("File " + str(name) + " wirklich löschen?", plat::YesNo | plat::Question,
                     "Löschen von Dateien bestätigen") != plat::AnsYes)
        return;
    if (!QFile::remove(joinPath(folder_, name))) {
        msgs_.msgBox("Zugriff verweigert", plat::Critical, str(windowTitle()));
        return;
    }
    refreshFiles();
    txtOpenFile_->clear();
    clearPreview();
}

bool FileOpenDialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == files_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FileOpenDialogWindow::closeEvent(QCloseEvent* event) {
    ws_.VCmnDlgLeft = toIntegerTwips(plat::pixelsToTwipsX(x(), this));
    ws_.VCmnDlgTop = toIntegerTwips(plat::pixelsToTwipsY(y(), this));
    QDialog::closeEvent(event);
}

void FileOpenDialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The current data or project file is preselected and previewed.
    const std::string title = pattern_ == "*.VC3" ? ws_.ProjTitel : pattern_ == "*.VE3" ? ws_.DatTitel : std::string();
    if (title.empty()) return;
    const auto found = files_->findItems(qstr(title), Qt::MatchFixedString);
    if (found.isEmpty()) return;
    if (files_->currentItem() == found.first()) preview(found.first());
    else files_->setCurrentItem(found.first());  // previews it
}

FileOpenResult FileOpenDialogWindow::ShowFileOpenDialog(const FileOpenRequest& r) {
    setWindowTitle(qstr(r.caption));
    pattern_ = r.pattern.empty() ? QString("*.*") : qstr(r.pattern).toUpper();
    if (!r.folder.empty()) setFolder(qstr(r.folder));
    else refreshFiles();
    const std::string preset = StripPath(r.presetPath);
    txtOpenFile_->setText(preset.empty() ? pattern_ : qstr(preset).toUpper());
    accepted_ = false;
    exec();
    FileOpenResult out;
    if (!accepted_) return out;
    out.cancelled = false;
    out.fileName = str(txtOpenFile_->text());
    out.folder = str(folder_);
    out.fullPath = str(joinPath(folder_, txtOpenFile_->text()));
    return out;
}

} // namespace vel
