#pragma once

#include <functional>
#include <string>

// -o FILE: the draw written to FILE as the shell's `>` would write it, but through a new
// file that takes FILE's place only once complete, wherever that keeps FILE as it was.
namespace vandrel::cli {

// Writes to `target` through `writeAll`, which writes everything to the descriptor it is
// given and returns 0 or the errno value of its failure.
// - A descriptor's name (/dev/stdout, /dev/stderr, /dev/fd/N, a process substitution) is
//   written through that descriptor, whatever it refers to (a pipe, a socket, a terminal,
//   a file), as the program writes its standard output: nothing is emptied or replaced,
//   since the descriptor's owner decided where it points and where writing starts.
// - A symbolic link is followed: its target is written, the link kept.
// - A regular file is replaced by a new file in its directory, given its mode, owner and
//   group, made durable and renamed over it. When that is impossible (the file has more
//   than one hard link, its owner or group cannot be given to a new file, or no new file
//   can be made in its directory) it is emptied and written in place, as `>` does.
// - Anything else (a FIFO, a device, a directory) is opened as `>` opens it, so that it is
//   written directly or refused with `>`'s reason.
// Returns 0 or the errno value of the failure; on failure a replaced file is as it was.
int WriteOutputFile(const std::string& target, const std::function<int(int fd)>& writeAll);

}  // namespace vandrel::cli
