#pragma once
// Help by context number and the start of another program of the program
// folder, as the windows call them; the GUI implements them over Qt, tests
// record the calls.
#include <string>

namespace plat {

class Help {
public:
    virtual ~Help() = default;
    /** Shows the help topic of this context number; nothing when the help
     *  pages or the topic are missing. */
    virtual void showTopic(int contextId) = 0;
    /** Closes every help window the program opened. */
    virtual void closeAll() {}
};

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    /** Starts the program file as an independent process without arguments
     *  and without waiting; false when no process was started. */
    virtual bool startDetached(const std::string& programFile) = 0;
};

} // namespace plat
