#pragma once
// plat::Forms over the window registry: a loaded window is reached by name
// when it implements FormControls (every simulation window does, through
// SimForm); asking never creates a window.
#include "platform/forms.h"
#include "platform/ui/window_registry.h"

namespace plat {

class RegistryForms : public Forms {
public:
    explicit RegistryForms(WindowRegistry& registry) : registry_(registry) {}
    bool IsFormLoaded(std::string_view name) const override { return registry_.IsFormLoaded(name); }
    FormControls* loadedForm(std::string_view name) override {
        return dynamic_cast<FormControls*>(registry_.form(name));
    }

private:
    WindowRegistry& registry_;
};

} // namespace plat
