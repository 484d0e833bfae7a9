/*
 * Prepares the process, then passes Run views into `arguments`, which must outlive the call, and
 * returns its result as the exit status.
 */
#include <string>
#include <string_view>
#include <vector>

#include "cli/app.h"
#include "platform.h"

int main(int argc, char** argv) {
    vandrel::cli::platform::UseBinaryStandardStreams();
    vandrel::cli::platform::ReportFileSizeLimitAsError();
    const std::vector<std::string> arguments = vandrel::cli::platform::Arguments(argc, argv);
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    return vandrel::cli::Run(views);
}
