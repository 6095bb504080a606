// libFuzzer target of the sum-formula parser: any text, any bytes.
#include "labcalc/sum_formula.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const dosmo::AtomTabelle atom = [] {
        dosmo::AtomTabelle a;
        dosmo::LiesAtomTabelle(a);
        return a;
    }();
    std::string formel(reinterpret_cast<const char*>(data), size);
    int16_t fehler = 1;
    const float m = dosmo::FuMolmasseAusFormel(atom, formel, fehler);
    if (fehler != 0 && fehler != -1) std::abort();
    // The cleaned text has no "-" and no blanks at either end.
    if (formel.find('-') != std::string::npos) std::abort();
    if (!formel.empty() && (formel.front() == ' ' || formel.back() == ' ')) std::abort();
    if (fehler == 0) {
        if (!std::isfinite(m) || m < 0) std::abort();
        // Cleaning twice changes nothing, and the same formula gives the same mass.
        std::string nochmal = formel;
        int16_t f2 = 1;
        const float m2 = dosmo::FuMolmasseAusFormel(atom, nochmal, f2);
        if (nochmal != formel || f2 != 0 || m2 != m) std::abort();
    }
    return 0;
}
