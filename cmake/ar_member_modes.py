#!/usr/bin/env python3
"""Sets the mode of every member of an ar archive (a .deb) to 0644, in place.

    python3 cmake/ar_member_modes.py ARCHIVE
"""
import sys

MAGIC = b"!<arch>\n"
HEADER_SIZE = 60
MODE_FIELD = slice(40, 48)
SIZE_FIELD = slice(48, 58)


def main(path):
    with open(path, "r+b") as archive:
        data = bytearray(archive.read())
        if not data.startswith(MAGIC):
            sys.exit(f"{path}: not an ar archive")
        offset = len(MAGIC)
        while offset + HEADER_SIZE <= len(data):
            header = data[offset:offset + HEADER_SIZE]
            if header[58:60] != b"`\n":
                sys.exit(f"{path}: damaged member header at byte {offset}")
            header[MODE_FIELD] = b"100644".ljust(8)
            data[offset:offset + HEADER_SIZE] = header
            size = int(header[SIZE_FIELD])
            # Members start on even offsets.
            offset += HEADER_SIZE + size + size % 2
        archive.seek(0)
        archive.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
