#include "platform/ui/window_registry.h"

#include <algorithm>

namespace plat {

void WindowRegistry::registerForm(std::string_view name, QWidget* window) {
    if (!window) return;
    for (const Entry& e : entries_)
        if (e.id == window && e.name == name) return;
    entries_.push_back({std::string(name), window, window});
    connect(window, &QObject::destroyed, this, [this](QObject* gone) { forget(gone); });
}

void WindowRegistry::unregisterForm(const QWidget* window) {
    if (!window) return;
    disconnect(window, nullptr, this, nullptr);
    forget(window);
}

void WindowRegistry::forget(const QObject* id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

QWidget* WindowRegistry::form(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name && e.window) return e.window.data();
    return nullptr;
}

bool WindowRegistry::IsFormLoaded(std::string_view name) const { return form(name) != nullptr; }

bool WindowRegistry::IsFormLoaded(const QWidget* window) const {
    if (!window) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [window](const Entry& e) { return e.id == window && e.window; });
}

void WindowRegistry::FindOpenSimForm(QWidget*& frm, int& kind) const {
    kind = findOpenSimKind(*this);
    if (kind != SimNone) frm = form(simFormNames[static_cast<std::size_t>(kind - 1)]);
}

} // namespace plat
