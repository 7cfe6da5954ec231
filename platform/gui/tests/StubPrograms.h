#pragma once

#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Programs standing in for the desktop's: small shell scripts in a
// temporary folder that is the whole PATH while the object lives, so no
// real desktop program can be reached. Every run of a stub records its
// argument vector, each argument whole in a file of its own (the arguments
// may hold line breaks), then runs the stub's own lines and exits with the
// code in TESSELO_STUB_EXIT (0 unless set).
class StubPrograms {
public:
    // One run of a stub: its name and its arguments.
    struct Run {
        std::string program;
        std::vector<std::string> arguments;
        bool operator==(const Run&) const = default;
    };

    StubPrograms() : path_("PATH", (folder_.path() / "bin").string()) {
        std::filesystem::create_directories(folder_.path() / "bin");
        std::filesystem::create_directories(folder_.path() / "runs");
    }

    // Adds the stub; lines (shell) run after the arguments are recorded.
    void add(const std::string& name, const std::string& lines = {}) {
        const std::filesystem::path script = folder_.path() / "bin" / name;
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "runs='" << (folder_.path() / "runs").string() << "'\n"
            << "n=1\n"
            << "while ! /bin/mkdir \"$runs/$n\" 2>/dev/null; do n=$((n + 1)); done\n"
            << "printf '%s' '" << name << "' > \"$runs/$n/program\"\n"
            << "i=0\n"
            << "for argument in \"$@\"; do i=$((i + 1)); printf '%s' \"$argument\" > \"$runs/$n/$i\"; done\n"
            << lines << "\n"
            << "exit \"${TESSELO_STUB_EXIT:-0}\"\n";
        out.close();
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // Every run so far, in order.
    std::vector<Run> runs() const {
        std::vector<Run> found;
        for (int n = 1;; ++n) {
            const std::filesystem::path run = folder_.path() / "runs" / std::to_string(n);
            if (!std::filesystem::exists(run))
                return found;
            Run made{testsupport::readFile(run / "program"), {}};
            for (int i = 1; std::filesystem::exists(run / std::to_string(i)); ++i)
                made.arguments.push_back(testsupport::readFile(run / std::to_string(i)));
            found.push_back(std::move(made));
        }
    }

    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    testsupport::TempDir folder_;
    testsupport::ScopedEnvironmentVariable path_;
};
