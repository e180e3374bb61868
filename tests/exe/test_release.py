#!/usr/bin/env python3
"""The release archive as the `package` target leaves it: the built executable byte for byte, the
licence and every README*.md of the source root, flat, with fixed times and modes, and a checksum
file that `sha256sum -c` accepts.

    python3 test_release.py CMAKE BUILD_DIR SOURCE_DIR WindowHider.exe VERSION
"""
import glob
import os
import subprocess
import sys
import zipfile

from exe_checks import check, summary


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_entries(archive, sources):
    """sources: {entry name: the file it must equal}, in the archive's order."""
    infos = archive.infolist()
    names = [info.filename for info in infos]
    check(names == list(sources), "entries %r, expected %r in that order" % (names, list(sources)))
    for info in infos:
        if info.filename not in sources:
            continue
        data = archive.read(info)
        check(data == read(sources[info.filename]), "%s: %d bytes, the same as %s"
              % (info.filename, len(data), sources[info.filename]))
        check(info.date_time == (1980, 1, 1, 0, 0, 0),
              "%s: time %r is the fixed one" % (info.filename, info.date_time))
        mode = info.external_attr >> 16
        check(info.create_system == 3 and mode == 0o100644,
              "%s: made on system %d with mode %o, expected 3 and 100644"
              % (info.filename, info.create_system, mode))
    check(archive.testzip() is None, "every entry reads back with a good CRC")


def check_checksum(zip_path):
    folder, name = os.path.split(zip_path)
    lines = read(zip_path + ".sha256").decode().splitlines()
    check(len(lines) == 1 and lines[0].endswith("  " + name),
          "the checksum file is one line naming %s: %r" % (name, lines))
    run = subprocess.run(["sha256sum", "-c", name + ".sha256"], cwd=folder,
                         capture_output=True, timeout=60)
    check(run.returncode == 0, "sha256sum -c in %s: exit %d, %s"
          % (folder, run.returncode, run.stdout.decode().strip() or run.stderr.decode().strip()))


def main():
    cmake, build_dir, source_dir, exe, version = sys.argv[1:6]
    built = subprocess.run([cmake, "--build", build_dir, "--target", "package"],
                           capture_output=True, timeout=600)
    if not check(built.returncode == 0, "the package target builds (exit %d)" % built.returncode):
        print(built.stdout.decode(errors="replace") + built.stderr.decode(errors="replace"))
        return 1
    zip_path = os.path.join(build_dir, "WindowHider-%s-win32.zip" % version)
    if not check(os.path.isfile(zip_path), "the archive %s is there" % zip_path):
        return 1
    sources = {"WindowHider.exe": exe, "LICENSE": os.path.join(source_dir, "LICENSE")}
    for readme in sorted(glob.glob(os.path.join(source_dir, "README*.md"))):
        sources[os.path.basename(readme)] = readme
    check("README.md" in sources, "the source root has a README.md")
    with zipfile.ZipFile(zip_path) as archive:
        check_entries(archive, sources)
    check_checksum(zip_path)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
