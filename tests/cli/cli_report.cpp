// What a failed comparison of a contract test cannot show by itself: every run of
// vandrel-cli in the failing test, with its exit code, standard output and standard error.
// A comparison of standard output alone that fails once in many runs then says whether the
// child failed to start, crashed, or wrote its error elsewhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli_run.h"

namespace vandrel::testing {
namespace {

struct Run {
    std::vector<std::string> arguments;
    CliOutcome outcome;
};

std::vector<Run>& RunsOfThisTest() {
    static std::vector<Run> runs;
    return runs;
}

// Control characters and bytes beyond ASCII as \xHH, so that the report is one readable
// block whatever the child wrote.
std::string Visible(const std::string& bytes) {
    std::string shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (byte < 0x20 || byte >= 0x7F || c == '\\') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        } else {
            shown += c;
        }
    }
    return shown;
}

class ReportRuns final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override { RunsOfThisTest().clear(); }

    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed()) {
            return;
        }
        std::string report = "vandrel-cli runs of this test so far:\n";
        for (const Run& run : RunsOfThisTest()) {
            report += "  vandrel-cli";
            for (const std::string& argument : run.arguments) {
                report += " '" + Visible(argument) + "'";
            }
            report += "\n    exit " + std::to_string(run.outcome.exit) + "\n    stdout (" +
                      std::to_string(run.outcome.out.size()) +
                      " bytes): " + Visible(run.outcome.out.substr(0, 400)) + "\n    stderr (" +
                      std::to_string(run.outcome.err.size()) +
                      " bytes): " + Visible(run.outcome.err.substr(0, 400)) + "\n";
        }
        std::fputs(report.c_str(), stdout);
        std::fflush(stdout);
    }
};

// Registered before main runs the tests; gtest owns the listener from then on.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReportRuns);
    return true;
}();

}  // namespace

void NoteRun(const std::vector<std::string>& arguments, const CliOutcome& outcome) {
    RunsOfThisTest().push_back({arguments, outcome});
}

}  // namespace vandrel::testing
