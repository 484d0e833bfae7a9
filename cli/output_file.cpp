#include "output_file.h"

#include <cerrno>

#include "platform.h"

namespace vandrel::cli {
namespace {

using WriteAllTo = std::function<int(int fd)>;

// Writes to `fd`, which this function owns from here on.
int WriteAndClose(int fd, const WriteAllTo& writeAll) {
    const int error = writeAll(fd);
    platform::Close(fd);
    return error;
}

// As `>` writes: opens `path` creating and emptying it, with `>`'s refusals.
int WriteDirectly(const std::string& path, const WriteAllTo& writeAll) {
    const int fd = platform::OpenForWriting(path, false);
    if (fd < 0) {
        return errno;
    }
    return WriteAndClose(fd, writeAll);
}

int WriteToDescriptor(int fd, const WriteAllTo& writeAll) {
    const int duplicate = platform::Duplicate(fd);
    if (duplicate < 0) {
        return errno;
    }
    return WriteAndClose(duplicate, writeAll);
}

// Empties the file open as `existing` and writes it, as `>` does.
int WriteInPlace(int existing, const WriteAllTo& writeAll) {
    if (const int error = platform::Truncate(existing); error != 0) {
        platform::Close(existing);
        return error;
    }
    return WriteAndClose(existing, writeAll);
}

// Writes `temporary` whole, then puts it in the place of `path`.
int WriteAndCommit(platform::TemporaryFile& temporary, const std::string& path,
                   const WriteAllTo& writeAll) {
    if (const int error = writeAll(temporary.fd); error != 0) {
        platform::DiscardTemporary(temporary);
        return error;
    }
    return platform::CommitTemporary(temporary, path);
}

int WriteNewFile(const std::string& path, const WriteAllTo& writeAll) {
    platform::TemporaryFile temporary = platform::CreateTemporaryBeside(path, true);
    if (temporary.fd < 0) {
        // The directory is missing or closed to us: `>` fails for the same reason.
        return errno;
    }
    return WriteAndCommit(temporary, path, writeAll);
}

int ReplaceRegularFile(const std::string& path, unsigned long links, const WriteAllTo& writeAll) {
    // Opened first so that a file `>` may not write is refused before anything is made.
    const int existing = platform::OpenForWriting(path, true);
    if (existing < 0) {
        return errno;
    }
    if (links > 1) {
        // A new file would take the place of one name only, parting it from the others.
        return WriteInPlace(existing, writeAll);
    }
    platform::TemporaryFile temporary = platform::CreateTemporaryBeside(path, false);
    if (temporary.fd < 0) {
        return WriteInPlace(existing, writeAll);
    }
    if (platform::CarryOverAttributes(existing, temporary.fd) != 0) {
        platform::DiscardTemporary(temporary);
        return WriteInPlace(existing, writeAll);
    }
    platform::Close(existing);
    return WriteAndCommit(temporary, path, writeAll);
}

}  // namespace

int WriteOutputFile(const std::string& target, const std::function<int(int fd)>& writeAll) {
    // "dir/" names a directory, which `>` refuses with its own reason.
    if (target.ends_with('/')) {
        return WriteDirectly(target, writeAll);
    }
    const std::string path = platform::FollowSymbolicLinks(target);
    if (const int fd = platform::DescriptorNamed(path); fd >= 0) {
        return WriteToDescriptor(fd, writeAll);
    }
    const platform::PathFacts facts = platform::Inspect(path);
    switch (facts.kind) {
        case platform::PathFacts::Kind::kMissing:
            return WriteNewFile(path, writeAll);
        case platform::PathFacts::Kind::kRegular:
            return ReplaceRegularFile(path, facts.links, writeAll);
        case platform::PathFacts::Kind::kOther:
            break;
    }
    return WriteDirectly(path, writeAll);
}

}  // namespace vandrel::cli
