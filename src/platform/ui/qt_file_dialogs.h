#pragma once
// The system's save and open dialogs over QFileDialog.
#include "platform/file_dialogs.h"

#include <QString>

class QWidget;

namespace plat {

class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<FileChoice> saveFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> openFile(const FileDialogRequest& request) override;

    /** "Datenfile (*.VE3)|*.VE3" as Qt name filters ("Datenfile (*.VE3)"). */
    static QString qtFilter(const std::string& filter);

private:
    std::optional<FileChoice> run(const FileDialogRequest& request, bool save);
    QWidget* parent_;
};

} // namespace plat
