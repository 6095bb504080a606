#include "shared/file_open.h"

#include "shared/data_file.h"
#include "shared/project_file.h"
#include "platform/run_error.h"
#include "platform/textfile.h"

namespace vel {

bool ViewExpFile(const std::string& path, std::string& comment, std::string& unit, int16_t& count,
                 plat::Messages& msgs) {
    try {
        parseFile(path, kDataFileLimit, [&](TextReader& in) {
            comment = in.lineInput();
            unit = in.item();
            in.lineInput();
            // The count as the loader takes it: none and a negative one are refused.
            in.refuseBlankLine();
            const int16_t n = in.integerItem();
            if (n < 0) raise(RunErrorCode::InvalidCall);
            count = n;
            return 0;
        });
        return true;
    } catch (const RunError& e) {
        msgs.msgBox(e.what(), plat::Critical, "Meldung von ViewExpFile");
        return false;
    }
}

bool ReadProjectInfo(const std::string& path, std::string& date, std::string& comment,
                     std::string& dataName, plat::Messages& msgs) {
    try {
        parseFile(path, kProjectFileLimit, [&](TextReader& in) {
            date = in.item();
            comment = in.lineInput();
            dataName = in.lineInput();
            return 0;
        });
        return true;
    } catch (const RunError& e) {
        msgs.msgBox(e.what(), plat::Critical, "FEHLER");
        return false;
    }
}

} // namespace vel
