#!/usr/bin/env python3
"""The cross toolchain file refuses what would build a wrong executable without a word: missing
tools stop the configure before a cache is written, and a build folder whose cache names other
tools or lost the size optimisation is refused with the command that makes it afresh.

    test_toolchain.py <cmake> <source dir>

Each case configures a temporary folder with WH_MINGW_PREFIX pointing elsewhere: at nothing, or at
stand-in tools that fail if run (no case gets as far as running one)."""
import os
import stat
import subprocess
import sys
import tempfile

TOOLS = ("gcc-posix", "g++-posix", "windres", "ar", "ranlib", "ld", "nm", "objcopy", "objdump",
         "strip", "dlltool", "readelf", "addr2line")
PREFIX = "i686-w64-mingw32-"


def stand_ins(folder):
    """Every tool of the toolchain, as programs that fail if run; gives the prefix."""
    os.makedirs(folder)
    for tool in TOOLS:
        path = os.path.join(folder, PREFIX + tool)
        with open(path, "w") as f:
            f.write("#!/bin/sh\necho stand-in >&2\nexit 1\n")
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return os.path.join(folder, PREFIX)


def case_table(work):
    tools = stand_ins(os.path.join(work, "tools"))
    ar = tools + "ar"
    # name, prefix, the cache written before the configure (the wrong entry last), texts the
    # output must hold
    return [
        ("missing tools", os.path.join(work, "nowhere", PREFIX), None,
         ["not installed", PREFIX + "ar", PREFIX + "windres", PREFIX + "g++-posix",
          "scripts/setup.sh"]),
        ("the host's archiver in the cache", tools, ["CMAKE_AR:FILEPATH=/usr/bin/ar"],
         ["another toolchain", "CMAKE_AR is /usr/bin/ar", "cmake --preset win32 --fresh"]),
        ("release flags lost", tools,
         ["CMAKE_AR:FILEPATH=" + ar, "CMAKE_BUILD_TYPE:STRING=MinSizeRel",
          "CMAKE_CXX_FLAGS_MINSIZEREL:STRING="],
         ["CMAKE_CXX_FLAGS_MINSIZEREL is ''", "-Os", "cmake --preset win32 --fresh"]),
    ]


def main():
    cmake, source = sys.argv[1], os.path.abspath(sys.argv[2])
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for k, (name, prefix, cache, texts) in enumerate(case_table(work)):
            build = os.path.join(work, "build%d" % k)
            os.makedirs(build)
            cache_file = os.path.join(build, "CMakeCache.txt")
            if cache is not None:
                with open(cache_file, "w") as f:
                    f.write("\n".join(["CMAKE_HOME_DIRECTORY:INTERNAL=" + source] + cache) + "\n")
            done = subprocess.run(
                [cmake, "-S", source, "-B", build, "-G", "Ninja",
                 "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(source, "cmake", "mingw-i686.cmake"),
                 "-DCMAKE_BUILD_TYPE=MinSizeRel", "-DWH_MINGW_PREFIX=" + prefix],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
            output = done.stdout.decode("utf-8", "replace")
            checks = [("the configure failed (exit %d)" % done.returncode, done.returncode != 0)]
            checks += [("it says %r" % text, text in output) for text in texts]
            if cache is None:
                checks.append(("no CMakeCache.txt was written", not os.path.exists(cache_file)))
            else:
                with open(cache_file) as f:
                    kept = f.read()
                checks.append(("the cache keeps %s: refused, not quietly changed" % cache[-1],
                               cache[-1] in kept))
            for what, ok in checks:
                print("%s: %s: %s" % ("ok" if ok else "FAILED", name, what))
                failures += not ok
            if not all(ok for _, ok in checks):
                print(output)
    print("%d failed" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
