// vandrel-cli over the shared table of rosters in several scripts: it prints each one's
// pairing text for seed 0 exactly as the table has it, and the Windows tests expect the
// same text of the Windows program given tick count 0, so both front ends draw alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/app.h"
#include "unicode_rosters.h"

namespace {

// A temporary file, removed when closed.
class TempFile {
public:
    TempFile() : file_(std::tmpfile()) {}
    ~TempFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int Descriptor() const { return fileno(file_); }

    void Write(std::string_view bytes) {
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        std::fflush(file_);
        std::rewind(file_);
    }

    std::string ReadAll() {
        std::rewind(file_);
        std::string bytes;
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof(buffer), file_)) > 0;) {
            bytes.append(buffer, got);
        }
        return bytes;
    }

private:
    std::FILE* file_;
};

class UnicodeRoster : public ::testing::TestWithParam<vandrel::testing::UnicodeRoster> {};

TEST_P(UnicodeRoster, CliPrintsThePairingTextTheWindowsProgramShows) {
    TempFile in;
    TempFile out;
    TempFile err;
    ASSERT_GE(in.Descriptor(), 0);
    in.Write(GetParam().text);
    const std::string_view arguments[] = {"--seed", "0", "--crlf"};
    EXPECT_EQ(vandrel::cli::Run(arguments, {in.Descriptor(), out.Descriptor(), err.Descriptor()}),
              vandrel::cli::kExitSuccess)
        << err.ReadAll();
    EXPECT_EQ(out.ReadAll(), GetParam().pairingText);
}

INSTANTIATE_TEST_SUITE_P(Scripts, UnicodeRoster,
                         ::testing::ValuesIn(vandrel::testing::kUnicodeRosters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
