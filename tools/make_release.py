#!/usr/bin/env python3
"""Makes the release archive and its checksum file:

    python3 make_release.py OUT.zip WindowHider.exe LICENSE README.md [README.en.md ...]

OUT.zip holds the files flat, in the order given, and OUT.zip.sha256 beside it is in the form
`sha256sum -c` reads. The same inputs give the same bytes: every entry has one fixed time, one
fixed mode and the same compression, and nothing of the machine or the build path goes in.
"""
import hashlib
import os
import sys
import zipfile

STAMP = (1980, 1, 1, 0, 0, 0)  # the earliest time a zip entry can hold
MODE = 0o100644  # a regular file, rw-r--r--
UNIX = 3  # "made by" system: Unix, so that the mode above is read


def entry(name):
    info = zipfile.ZipInfo(name, date_time=STAMP)
    info.create_system = UNIX
    info.external_attr = MODE << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out, files = argv[0], argv[1:]
    names = [os.path.basename(f) for f in files]
    if len(set(names)) != len(names):
        print("make_release: two files named alike in %r" % names, file=sys.stderr)
        return 2
    partial = out + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        for path, name in zip(files, names):
            with open(path, "rb") as f:
                archive.writestr(entry(name), f.read(), compresslevel=9)
    os.replace(partial, out)
    with open(out, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(out + ".sha256", "w", newline="\n") as f:
        f.write("%s  %s\n" % (digest, os.path.basename(out)))
    print("%s: %s" % (os.path.basename(out), ", ".join(names)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
