#pragma once
// Which of the program's windows are loaded, as the core may ask it. Windows
// are created on demand, so a window is known by its name ("frmBatch", ...)
// and "loaded" means it exists now; asking never creates one.
#include <array>
#include <string_view>

namespace plat {

// Names of the simulation windows, in the order of their kind codes 1..6.
inline constexpr std::string_view frmPrepareTimeDiagram = "frmPrepareTimeDiagram";
inline constexpr std::string_view frmRKconti = "frmRKconti";
inline constexpr std::string_view frmBatch = "frmBatch";
inline constexpr std::string_view frmRohrreaktor = "frmRohrreaktor";
inline constexpr std::string_view frmKaskade = "frmKaskade";
inline constexpr std::string_view frmVFitting = "frmVFitting";

// Kind codes of the open simulation window; SimNone when none is loaded.
enum SimKind : int {
    SimNone = 0,
    SimTimeDiagram = 1,
    SimRKconti = 2,
    SimBatch = 3,
    SimRohrreaktor = 4,
    SimKaskade = 5,
    SimVFitting = 6,
};

inline constexpr std::array<std::string_view, 6> simFormNames = {
    frmPrepareTimeDiagram, frmRKconti, frmBatch, frmRohrreaktor, frmKaskade, frmVFitting};

class WindowQuery {
public:
    virtual ~WindowQuery() = default;
    /** True while a window of this name exists; never creates one. */
    virtual bool IsFormLoaded(std::string_view name) const = 0;
};

/** Kind code (SimKind) of the first loaded simulation window in the order
 *  1..6, SimNone when none is loaded. */
inline int findOpenSimKind(const WindowQuery& windows) {
    for (std::size_t i = 0; i < simFormNames.size(); ++i)
        if (windows.IsFormLoaded(simFormNames[i])) return static_cast<int>(i) + 1;
    return SimNone;
}

} // namespace plat
