// The house scripts on scratch trees of their own: the layer check refuses an
// include that reaches up, in every form an include can take and from every
// kind of C++ file, and a core room that includes a window room, and it ends
// on every tree; the start command builds the two programs and not the tests;
// the dependency script generates the German locale the tests run in.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;
namespace fs = std::filesystem;

namespace {

const std::string kScripts = VELORAN_SCRIPTS_DIR;

struct Shell {
    int status = -1;
    std::string output;
};

/** Runs a shell command line; its output and error text together. */
Shell run(const std::string& command) {
    Shell r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), int(buf.size()), p)) r.output += buf.data();
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string inQuotes(const fs::path& p) { return "'" + p.string() + "'"; }

/** A small tree of rooms, every include of it looking down. */
struct ScratchTree {
    TempDir dir;
    fs::path src = dir.path() / "src";

    ScratchTree() {
        for (const char* f : {"platform/numbers.h", "platform/ui/box.h", "shared/files.h", "engine/rates.h",
                              "reactors/calc.h", "reactors/ui/frm_batch.h", "mainwindow/ui/main.cpp"})
            put(f, "");
        put("shared/files.cpp", "#include \"shared/files.h\"\n#include \"platform/numbers.h\"\n#include <vector>\n");
        put("reactors/calc.cpp", "#include \"calc.h\"\n#include <engine/rates.h>\n#include \"../shared/files.h\"\n");
        put("reactors/ui/frm_batch.cpp",
            "#include \"frm_batch.h\"\n#include \"../calc.h\"\n#include \"platform/ui/box.h\"\n#include <QWidget>\n");
    }
    void put(const std::string& file, const std::string& text) const {
        fs::create_directories((src / file).parent_path());
        writeBytes((src / file).string(), text);
    }
    /** The layer check on the tree; one that runs a minute is ended (status 124). */
    Shell check() const {
        return run("timeout 60 bash " + inQuotes(kScripts + "/check_layers.sh") + " " + inQuotes(src));
    }
};

} // namespace

TEST(LayerCheck, PassesATreeWhoseIncludesLookDown) {
    ScratchTree tree;
    const Shell r = tree.check();
    EXPECT_EQ(r.status, 0) << r.output;
}

// Each form names its file and line; the forms a compiler resolves beside
// the including file are found there.
TEST(LayerCheck, RefusesEveryFormOfAnIncludeThatLooksUp) {
    const struct {
        const char* file;
        const char* include;
        const char* said;
    } cases[] = {
        {"shared/up.h", "#include \"reactors/calc.h\"", "room reactors stands above room shared"},
        {"shared/up.h", "#include <reactors/calc.h>", "room reactors stands above room shared"},
        {"shared/up.h", "#include \"../reactors/calc.h\"", "room reactors stands above room shared"},
        {"shared/up.h", "  #  include   \"reactors/calc.h\"", "room reactors stands above room shared"},
        {"engine/deep/up.cpp", "#include \"../../reactors/calc.h\"", "room reactors stands above room engine"},
        {"reactors/ui/up.cpp", "#include <mainwindow/ui/main.cpp>", "room mainwindow/ui stands above room reactors/ui"},
        // a core room never includes a window room, whatever the order says of them
        {"shared/core.cpp", "#include \"platform/ui/box.h\"", "the core room shared includes the window room platform/ui"},
        {"shared/core.cpp", "#include <platform/ui/box.h>", "the core room shared includes the window room platform/ui"},
        {"reactors/core.cpp", "#include \"ui/frm_batch.h\"", "the core room reactors includes the window room reactors/ui"},
        {"reactors/core.cpp", "#include \"../reactors/ui/frm_batch.h\"",
         "the core room reactors includes the window room reactors/ui"},
        {"engine/core.cpp", "#include \"../reactors/ui/frm_batch.h\"",
         "the core room engine includes the window room reactors/ui"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.include);
        ScratchTree tree;
        tree.put(c.file, std::string("// above it\n") + c.include + "\n");
        const Shell r = tree.check();
        EXPECT_EQ(r.status, 1) << r.output;
        const std::string where = (tree.src / c.file).string() + ":2: includes ";
        EXPECT_NE(r.output.find(where), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
}

// Whatever the includes of a file are, the check reads each file once and ends.
TEST(LayerCheck, EndsOnAFileThatIncludesItselfAndOnACircleOfIncludes) {
    ScratchTree tree;
    tree.put("reactors/calc.h", "#pragma once\n#include \"calc.h\"\n#include \"reactors/calc.h\"\n");
    tree.put("shared/a.h", "#pragma once\n#include \"b.h\"\n");
    tree.put("shared/b.h", "#pragma once\n#include \"shared/c.h\"\n");
    tree.put("shared/c.h", "#pragma once\n#include \"../shared/a.h\"\n");
    Shell r = tree.check();
    EXPECT_EQ(r.status, 0) << r.output;

    // and still names what looks up, after the circle
    tree.put("shared/c.h", "#pragma once\n#include \"a.h\"\n#include \"reactors/calc.h\"\n");
    r = tree.check();
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find((tree.src / "shared/c.h").string() + ":3: includes reactors/calc.h"), std::string::npos)
        << r.output;
}

TEST(LayerCheck, ReadsEveryKindOfCppFile) {
    for (const char* kind : {".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".tpp", ".cc", ".cpp", ".cxx", ".c++"}) {
        SCOPED_TRACE(kind);
        ScratchTree tree;
        const std::string file = std::string("shared/up") + kind;
        tree.put(file, "#include <reactors/calc.h>\n");
        const Shell r = tree.check();
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find((tree.src / file).string() + ":1: includes reactors/calc.h"), std::string::npos)
            << r.output;
    }
}

TEST(LayerCheck, NamesARoomThatHasNoPlaceInTheOrder) {
    ScratchTree tree;
    tree.put("attic/thing.h", "");
    const Shell r = tree.check();
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("room attic has no place in the order"), std::string::npos) << r.output;
}

// The start command builds VELORAN and Dosmo only; the test command builds
// everything. A stand-in cmake records what each asks for.
TEST(StartCommand, BuildsTheProgramsAndNotTheTests) {
    TempDir dir;
    const fs::path bin = dir.path() / "tools", build = dir.path() / "build", log = dir.path() / "calls.txt";
    fs::create_directories(bin);
    fs::create_directories(build / "bin");
    writeBytes((build / "CMakeCache.txt").string(), "");
    auto tool = [](const fs::path& p, const std::string& body) {
        writeBytes(p.string(), "#!/bin/sh\n" + body + "\n");
        fs::permissions(p, fs::perms::owner_all);
    };
    tool(bin / "cmake", "echo \"cmake $*\" >> " + inQuotes(log));
    tool(bin / "dpkg-query", "printf 'install ok installed'");  // every package is there
    tool(bin / "locale", "printf 'C\\nde_DE.utf8\\n'");           // and the German locale
    tool(build / "bin" / "veloran", "echo \"veloran $*\" >> " + inQuotes(log));
    const std::string env = "PATH=" + inQuotes(bin) + ":\"$PATH\" BUILD_DIR=" + inQuotes(build) + " QT_QPA_PLATFORM=offscreen ";

    const Shell start = run(env + "bash " + inQuotes(kScripts + "/run.sh") + " projekt.VC3");
    ASSERT_EQ(start.status, 0) << start.output;
    std::string calls = readBytes(log.string());
    EXPECT_NE(calls.find("--target veloran dosmo\n"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("cmake --build " + build.string() + " -j"), calls.rfind("cmake --build")) << "one build";
    EXPECT_NE(calls.find("veloran projekt.VC3\n"), std::string::npos) << calls;

    fs::remove(log);
    const Shell all = run(env + "bash " + inQuotes(kScripts + "/build.sh"));
    ASSERT_EQ(all.status, 0) << all.output;
    calls = readBytes(log.string());
    EXPECT_NE(calls.find("cmake --build " + build.string() + " -j"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("--target"), std::string::npos) << calls;
}

// The German test run needs the locale de_DE.UTF-8: the dependency script
// generates it where it is missing, once. Stand-ins list the locales and
// record what is generated.
TEST(DependencyScript, GeneratesTheGermanLocaleOnce) {
    TempDir dir;
    const fs::path bin = dir.path() / "tools", made = dir.path() / "made", log = dir.path() / "calls.txt";
    fs::create_directories(bin);
    auto tool = [](const fs::path& p, const std::string& body) {
        writeBytes(p.string(), "#!/bin/sh\n" + body + "\n");
        fs::permissions(p, fs::perms::owner_all);
    };
    tool(bin / "dpkg-query", "printf 'install ok installed'");
    tool(bin / "sudo", "\"$@\"");
    tool(bin / "locale", "printf 'C\\nPOSIX\\n'; [ -e " + inQuotes(made) + " ] && printf 'de_DE.utf8\\n'; exit 0");
    tool(bin / "localedef", "echo \"localedef $*\" >> " + inQuotes(log) + "; touch " + inQuotes(made));
    const std::string deps = "PATH=" + inQuotes(bin) + ":\"$PATH\" bash " + inQuotes(kScripts + "/deps.sh");

    const Shell first = run(deps);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(readBytes(log.string()), "localedef -i de_DE -f UTF-8 de_DE.UTF-8\n");
    const Shell again = run(deps);
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(readBytes(log.string()), "localedef -i de_DE -f UTF-8 de_DE.UTF-8\n") << "generated once";

    tool(bin / "localedef", "exit 4");  // fails and makes nothing
    fs::remove(made);
    const Shell failed = run(deps);
    EXPECT_NE(failed.status, 0) << failed.output;
    EXPECT_NE(failed.output.find("de_DE.UTF-8 could not be generated"), std::string::npos) << failed.output;
}
