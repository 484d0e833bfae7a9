/*
 * Gathers small writes into blocks of up to 64 KiB for a file descriptor and holds on to the first
 * error. Callers must end with Flush, since destroying the writer sends nothing.
 */
#include "output.h"

#include <cerrno>

#include "platform.h"

namespace vandrel::cli {
namespace {

constexpr std::size_t kWriteSize = std::size_t{64} * 1024;

}  // namespace

int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const long long written = platform::WriteSome(fd, text.data(), text.size());
        if (written < 0) {
            return errno;
        }
        // The system may accept only part of the text, so the rest is offered again.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

BufferedWriter::BufferedWriter(int fd) : fd_(fd) { buffer_.reserve(kWriteSize); }

void BufferedWriter::Write(std::string_view text) {
    if (error_ != 0) {
        return;
    }
    if (buffer_.size() + text.size() > kWriteSize) {
        // A failed flush ends the writing: the text after it would leave a hole behind.
        if (Flush() != 0) {
            return;
        }
        // Text this large skips the buffer, which is already empty here, so order is kept.
        if (text.size() >= kWriteSize) {
            error_ = WriteAll(fd_, text);
            return;
        }
    }
    buffer_.append(text);
}

int BufferedWriter::Flush() {
    if (error_ == 0 && !buffer_.empty()) {
        error_ = WriteAll(fd_, buffer_);
    }
    buffer_.clear();
    return error_;
}

}  // namespace vandrel::cli
