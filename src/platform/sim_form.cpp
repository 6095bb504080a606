#include "platform/sim_form.h"

#include <cctype>

namespace plat {

std::string controlKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace plat
