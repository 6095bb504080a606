#pragma once
// The program's live windows by name, so that "is window X loaded" and "which
// simulation window is open" can be answered without creating a window. Each
// program owns one registry; a window registers itself when it is created and
// drops out by itself when it is destroyed (close it with WA_DeleteOnClose to
// unload it; a hidden window stays loaded).
#include "platform/windows.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

namespace plat {

class WindowRegistry : public QObject, public WindowQuery {
    Q_OBJECT
public:
    explicit WindowRegistry(QObject* parent = nullptr) : QObject(parent) {}

    /** Registers a live window under its name ("frmBatch", ...). */
    void registerForm(std::string_view name, QWidget* window);
    /** Forgets a window before it is destroyed (destroyed windows are forgotten anyway). */
    void unregisterForm(const QWidget* window);

    /** True while a window of this name is registered and alive. */
    bool IsFormLoaded(std::string_view name) const override;
    /** True while this very window is registered and alive. */
    bool IsFormLoaded(const QWidget* window) const;

    /** The live window of this name (the earliest registered), or nullptr; never creates one. */
    QWidget* form(std::string_view name) const;
    template <class W>
    W* formAs(std::string_view name) const { return qobject_cast<W*>(form(name)); }

    /** The first loaded simulation window in the order of kinds 1..6: kind gets
     *  its code and frm the window. When none is loaded, kind is 0 and frm keeps
     *  what it held. */
    void FindOpenSimForm(QWidget*& frm, int& kind) const;

private:
    struct Entry {
        std::string name;
        const QObject* id; // identity, valid for comparison even while being destroyed
        QPointer<QWidget> window;
    };
    void forget(const QObject* id);
    std::vector<Entry> entries_;
};

} // namespace plat
