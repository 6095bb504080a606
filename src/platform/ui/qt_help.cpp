#include "platform/ui/qt_help.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include <algorithm>

// The pages built into the program live in a static library: their resource
// is registered explicitly (outside any namespace, as Qt requires).
static void registerHelpPages() { Q_INIT_RESOURCE(veloran_help); }

namespace plat {

namespace {

constexpr int kHelpWidth = 640, kHelpHeight = 560;

/** The help window: Esc closes it, as it closes every dialog of the program. */
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(e);
    }
};

/** Where a window's content lies on the screen: below a main window's menu and tool bars. */
QRect contentArea(QWidget* w) {
    if (auto* main = qobject_cast<QMainWindow*>(w); main && main->centralWidget()) {
        QWidget* c = main->centralWidget();
        return QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
    }
    return w->frameGeometry();
}

// At the right of the asking window's content, kept on its screen: the help
// stands beside what it explains and leaves the menu free.
void placeBeside(QWidget* help, QWidget* asking) {
    QScreen* screen = asking ? asking->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    const QRect area = asking ? contentArea(asking) & avail : avail;
    help->winId(); // the frame's size is known once the window exists
    const int frameW = std::max(0, help->frameGeometry().width() - help->width());
    const int frameH = std::max(0, help->frameGeometry().height() - help->height());
    const QRect place = area.isEmpty() ? avail : area;
    const int w = std::min(kHelpWidth, avail.width() - frameW);
    const int h = std::max(100, std::min(kHelpHeight, place.height() - frameH));
    help->resize(w, h);
    const int x = std::clamp(place.right() + 1 - w - frameW, avail.left(), std::max(avail.left(), avail.right() + 1 - w - frameW));
    const int y = std::clamp(place.top(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - h - frameH));
    help->move(x, y);
}

} // namespace

QtHelp::QtHelp(std::string helpFolder, Messages* msgs) : folder_(std::move(helpFolder)), msgs_(msgs) {
    registerHelpPages();
}

QtHelp::~QtHelp() { closeAll(); }

std::string QtHelp::topicFile(int contextId) const {
    const QString name = QString::number(contextId) + ".html";
    if (!folder_.empty()) {
        const QString path = QString::fromStdString(folder_) + "/" + name;
        if (QFileInfo(path).isFile()) return path.toStdString();
    }
    const QString builtIn = ":/help/" + name;
    return QFileInfo::exists(builtIn) ? builtIn.toStdString() : std::string();
}

void QtHelp::showTopic(int contextId) {
    const std::string file = topicFile(contextId);
    if (file.empty()) {
        if (msgs_)
            msgs_->msgBox("Zu diesem Thema (Hilfe-Nr. " + std::to_string(contextId) + ") gibt es noch keine Hilfeseite.",
                          Information, "Hilfe");
        return;
    }
    if (!browser_) {
        QWidget* asking = QApplication::activeWindow();
        // A window of its own that stays above the main window and goes with it.
        browser_ = new HelpBrowser(owner_);
        browser_->setWindowFlag(Qt::Window);
        browser_->setAttribute(Qt::WA_DeleteOnClose);
        browser_->setWindowTitle("VELORAN - Hilfe");
        browser_->setOpenExternalLinks(false);
        placeBeside(browser_, asking ? asking : owner_.data());
    }
    const QString f = QString::fromStdString(file);
    browser_->setSource(f.startsWith(":") ? QUrl("qrc" + f) : QUrl::fromLocalFile(f));
    browser_->show();
    browser_->raise();
    browser_->activateWindow();
}

void QtHelp::closeAll() {
    if (browser_) browser_->close();
}

bool QtProgramStarter::startDetached(const std::string& programFile) {
    const QString path = QString::fromStdString(programFile);
    if (!QFileInfo(path).isFile()) return false;
    qint64 pid = 0;
    // no arguments: nothing of ours reaches the other program's command line
    return QProcess::startDetached(path, {}, QString(), &pid) && pid != 0;
}

} // namespace plat
