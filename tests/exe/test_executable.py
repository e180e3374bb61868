#!/usr/bin/env python3
"""The built executable, read back from the file itself: a 32-bit GUI program that imports only
DLLs every Windows ships, hardened (ASLR, DEP, no section both writable and executable), with the
program icon group and its images, the manifest (its XML read as Windows reads it) and the
version.

    python3 test_executable.py WindowHider.exe 1.0.0.0
"""
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
from exe_checks import check, summary


class Pe:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        self.machine, sections, _, _, _, opt_size, self.characteristics = struct.unpack_from(
            "<HHIIIHH", data, pe + 4)
        opt = pe + 24
        self.magic = struct.unpack_from("<H", data, opt)[0]
        self.subsystem, self.dll_characteristics = struct.unpack_from("<HH", data, opt + 68)
        dirs = opt + 96  # PE32: the data directories start here
        self.import_rva = struct.unpack_from("<I", data, dirs + 1 * 8)[0]
        self.resource_rva, self.resource_size = struct.unpack_from("<II", data, dirs + 2 * 8)
        self.reloc_rva, self.reloc_size = struct.unpack_from("<II", data, dirs + 5 * 8)
        self.image_base = struct.unpack_from("<I", data, opt + 28)[0]
        self.tls_rva = struct.unpack_from("<I", data, dirs + 9 * 8)[0]
        self.sections = []
        at = opt + opt_size
        for k in range(sections):
            name, vsize, va, rsize, raw = struct.unpack_from("<8sIIII", data, at + 40 * k)
            flags = struct.unpack_from("<I", data, at + 40 * k + 36)[0]
            self.sections.append((name.rstrip(b"\0").decode(), va, vsize, raw, rsize, flags))

    def offset(self, rva):
        for _, va, vsize, raw, rsize, _ in self.sections:
            if va <= rva < va + max(vsize, rsize):
                return raw + rva - va
        raise ValueError("rva 0x%x outside every section" % rva)

    def section_at(self, rva):
        for section in self.sections:
            if section[1] <= rva < section[1] + section[2]:
                return section
        return None

    def imports(self):
        names = []
        at = self.offset(self.import_rva)
        while True:
            name_rva = struct.unpack_from("<I", self.data, at + 12)[0]
            if name_rva == 0:
                return names
            start = self.offset(name_rva)
            names.append(self.data[start:self.data.index(b"\0", start)].decode().lower())
            at += 20

    def imported_functions(self):
        """The functions imported by name, from every DLL's lookup table."""
        names = []
        at = self.offset(self.import_rva)
        while struct.unpack_from("<I", self.data, at + 12)[0] != 0:
            lookup = struct.unpack_from("<I", self.data, at)[0] or \
                struct.unpack_from("<I", self.data, at + 16)[0]
            entry = self.offset(lookup)
            while True:
                thunk = struct.unpack_from("<I", self.data, entry)[0]
                if thunk == 0:
                    break
                if not thunk & 0x80000000:  # by name: a hint, then the name
                    start = self.offset(thunk) + 2
                    names.append(self.data[start:self.data.index(b"\0", start)].decode())
                entry += 4
            at += 20
        return names

    def resources(self):
        """{type: {name: {language: bytes}}}; names are ints or strings."""
        base = self.offset(self.resource_rva)

        def directory(at):
            named, ids = struct.unpack_from("<HH", self.data, at + 12)
            for k in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, at + 16 + 8 * k)
                if name & 0x80000000:
                    s = base + (name & 0x7FFFFFFF)
                    n = struct.unpack_from("<H", self.data, s)[0]
                    name = self.data[s + 2:s + 2 + 2 * n].decode("utf-16-le")
                yield name, target

        tree = {}
        for rtype, t in directory(base):
            for name, n in directory(base + (t & 0x7FFFFFFF)):
                for lang, leaf in directory(base + (n & 0x7FFFFFFF)):
                    rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    start = self.offset(rva)
                    tree.setdefault(rtype, {}).setdefault(name, {})[lang] = self.data[start:start + size]
        return tree


def version_info(block):
    """(fixed file info words, {string name: value}) of a VS_VERSIONINFO resource."""
    def node(at):
        length, value_length, kind = struct.unpack_from("<HHH", block, at)
        end_key = at + 6
        while block[end_key:end_key + 2] != b"\0\0":
            end_key += 2
        key = block[at + 6:end_key].decode("utf-16-le")
        value_at = (end_key + 2 + 3) & ~3
        value_bytes = value_length * 2 if kind == 1 else value_length
        children_at = (value_at + value_bytes + 3) & ~3
        return key, block[value_at:value_at + value_bytes], children_at, at + length

    def children(start, end):
        at = start
        while at < end:
            key, value, inner, after = node(at)
            yield key, value, inner, after
            at = (after + 3) & ~3

    key, fixed, inner, end = node(0)
    if key != "VS_VERSION_INFO":
        raise ValueError("version resource key %r" % key)
    words = struct.unpack_from("<13I", fixed)
    strings = {}
    for k, _, table_start, table_end in children(inner, end):
        if k == "StringFileInfo":
            for _, _, entries_start, entries_end in children(table_start, table_end):
                for name, value, _, _ in children(entries_start, entries_end):
                    strings[name] = value.decode("utf-16-le").rstrip("\0")
    return words, strings


def check_hardening(pe):
    dynamic_base, nx_compat = 0x40, 0x100
    check(pe.dll_characteristics & dynamic_base,
          "DllCharacteristics 0x%x marks ASLR (dynamic base)" % pe.dll_characteristics)
    check(pe.dll_characteristics & nx_compat,
          "DllCharacteristics 0x%x marks DEP (NX compatible)" % pe.dll_characteristics)
    # A dynamic base without relocations cannot be moved, and old linkers dropped them.
    check(pe.reloc_rva != 0 and pe.reloc_size > 0,
          "base relocations at 0x%x, %d bytes" % (pe.reloc_rva, pe.reloc_size))
    check(not pe.characteristics & 0x0001,
          "characteristics 0x%x: relocations not stripped" % pe.characteristics)
    write, execute = 0x80000000, 0x20000000
    both = [name for name, _, _, _, _, flags in pe.sections if flags & write and flags & execute]
    check(not both, "sections both writable and executable: %r" % both)


def check_tls(pe):
    """The linker script moves the thread-local template and the runtime's callback lists
    into .data: the loader must still find them where the TLS directory says."""
    check(pe.tls_rva != 0, "a TLS directory at 0x%x" % pe.tls_rva)
    if not pe.tls_rva:
        return
    start, end, _, callbacks = (address - pe.image_base for address in
                                struct.unpack_from("<IIII", pe.data, pe.offset(pe.tls_rva)))
    where = pe.section_at(start)
    check(where is not None and where is pe.section_at(end - 1) and start < end,
          "the TLS template 0x%x..0x%x lies in one section (%s)" %
          (start, end, where[0] if where else "none"))
    execute = 0x20000000
    listed = pe.section_at(callbacks)
    check(listed is not None and not listed[5] & execute,
          "the TLS callback list at 0x%x is in data (%s)" %
          (callbacks, listed[0] if listed else "none"))
    functions = []
    at = pe.offset(callbacks)
    while len(functions) < 16:
        function = struct.unpack_from("<I", pe.data, at + 4 * len(functions))[0]
        if function == 0:
            break
        functions.append(function - pe.image_base)
    code = [pe.section_at(f) for f in functions]
    check(functions and all(c is not None and c[5] & execute for c in code),
          "TLS callbacks %s are code" % ["0x%x" % f for f in functions])


def check_version(res, expected):
    versions = res.get(RT_VERSION, {})
    check(list(versions) == [1], "version resource ids %r" % list(versions))
    block = versions.get(1, {}).get(0)
    check(block is not None, "version resource is language neutral")
    if block is None:
        return
    words, strings = version_info(block)
    check(words[0] == 0xFEEF04BD, "fixed file info signature 0x%x" % words[0])
    numbers = tuple(int(n) for n in expected.split("."))
    file_version = (words[2] >> 16, words[2] & 0xFFFF, words[3] >> 16, words[3] & 0xFFFF)
    check(file_version == numbers, "file version %r is %s" % (file_version, expected))
    check(words[9] == 1, "file type %d is an application" % words[9])
    wanted = {"ProductName": "WindowHider", "FileVersion": expected, "ProductVersion": expected,
              "OriginalFilename": "WindowHider.exe"}
    for name, value in wanted.items():
        check(strings.get(name) == value, "%s is %r" % (name, strings.get(name)))
    description = strings.get("FileDescription", "")
    check("F1" in description and "F2" in description,
          "FileDescription %r says what the file does" % description)


ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
SUPPORTED_OS = [
    ("Vista", "{e2011457-1546-43c5-a5fe-008deee3d3f0}"),
    ("7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"),
    ("8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"),
    ("8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"),
    ("10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"),
]


def path(*steps):
    """An ElementTree path from (namespace, name) steps."""
    return "/".join("{%s}%s" % step for step in steps)


def check_manifest_xml(text):
    """The manifest as XML: the systems it declares, the execution level in the form XP takes,
    and the display-scale settings."""
    try:
        root = ElementTree.fromstring(text.encode("utf-8"))
    except ElementTree.ParseError as error:
        check(False, "manifest parses as XML: %s" % error)
        return
    check(root.tag == "{%s}assembly" % ASM_V1, "manifest root %s is asm.v1's assembly" % root.tag)
    declared = [e.get("Id") for e in root.findall(path(
        (COMPATIBILITY, "compatibility"), (COMPATIBILITY, "application"),
        (COMPATIBILITY, "supportedOS")))]
    print("manifest's supportedOS: %r" % declared)
    for system, guid in SUPPORTED_OS:
        check(guid in declared, "manifest declares Windows %s (%s)" % (system, guid))
    levels = [(e.get("level"), e.get("uiAccess")) for e in root.findall(path(
        (ASM_V3, "trustInfo"), (ASM_V3, "security"), (ASM_V3, "requestedPrivileges"),
        (ASM_V3, "requestedExecutionLevel")))]
    check(levels == [("asInvoker", "false")],
          "manifest requests (level, uiAccess) %r in asm.v3's trustInfo" % levels)
    # XP refuses a trustInfo without a namespace; XP SP2 without its fix restarts the machine on
    # one that declares a namespace twice.
    tags = re.findall(r"<(?:\w+:)?trustInfo\b[^>]*>", text)
    check(len(tags) == 1 and len(re.findall(r"\bxmlns(?::\w+)?=", tags[0])) == 1,
          "trustInfo declares one namespace: %r" % tags)
    settings = path((ASM_V3, "application"), (ASM_V3, "windowsSettings"))
    for name, namespace, expected in [("dpiAware", SETTINGS_2005, "true/pm"),
                                      ("dpiAwareness", SETTINGS_2016, "PerMonitorV2, PerMonitor")]:
        found = [e.text for e in root.findall(settings + "/" + path((namespace, name)))]
        check(found == [expected], "manifest's %s is %r" % (name, found))


def main():
    data = open(sys.argv[1], "rb").read()
    check(len(data) <= 64 * 1024, "the file is %d bytes, at most 64 KiB" % len(data))
    pe = Pe(data)
    check(pe.machine == 0x14C, "machine 0x%x is Intel 80386" % pe.machine)
    check(pe.magic == 0x10B, "optional header magic 0x%x is PE32" % pe.magic)
    check(pe.subsystem == 2, "subsystem %d is the Windows GUI" % pe.subsystem)
    check_tls(pe)
    shipped = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll",
               "advapi32.dll"}
    imported = pe.imports()
    check(set(imported) <= shipped, "imports %r: only DLLs that Windows ships" % imported)
    # Functions Windows XP lacks are looked up at run time: imported by name, the program
    # would not start there. These are the ones the program uses, and those a runtime pulls in.
    newer = {"GetDpiForWindow", "GetDpiForMonitor", "SetThreadDpiAwarenessContext",
             "SetProcessDpiAwarenessContext", "DwmGetWindowAttribute", "SetDefaultDllDirectories",
             "SetProcessUserModeExceptionPolicy", "GetProcessUserModeExceptionPolicy",
             "QueryFullProcessImageNameW", "GetTickCount64", "InitializeSRWLock",
             "AcquireSRWLockExclusive", "InitOnceExecuteOnce", "InitializeConditionVariable",
             "SleepConditionVariableCS", "WakeConditionVariable", "CreateEventExW",
             "GetFileInformationByHandleEx", "CompareStringEx", "LCMapStringEx",
             "GetLocaleInfoEx", "FlsAlloc", "GetCurrentProcessorNumber", "ChangeWindowMessageFilter"}
    functions = pe.imported_functions()
    check(len(functions) > 50 and not newer & set(functions),
          "%d functions imported by name, none newer than Windows XP: %r"
          % (len(functions), sorted(newer & set(functions))))
    check_hardening(pe)
    res = pe.resources()
    check_version(res, sys.argv[2])

    groups = res.get(RT_GROUP_ICON, {})
    names = list(groups)
    check(names[:1] == ["DEFAULT_ICON"], "icon groups %r: DEFAULT_ICON is the first" % names)
    group = groups.get("DEFAULT_ICON", {})
    check(list(group) == [0], "DEFAULT_ICON languages %r: neutral only" % list(group))
    icons = res.get(RT_ICON, {})
    if 0 in group:
        g = group[0]
        reserved, gtype, count = struct.unpack_from("<HHH", g, 0)
        check((reserved, gtype, count) == (0, 1, 2), "group header %r" % ((reserved, gtype, count),))
        seen = []
        for k in range(count):
            w, h, colours, _, planes, bits, size, ident = struct.unpack_from("<BBBBHHIH", g, 6 + 14 * k)
            seen.append((w, h, bits, size))
            image = icons.get(ident, {}).get(0)
            check(image is not None and len(image) == size,
                  "icon %d (%dx%d) is there with %d bytes" % (ident, w, h, size))
            if image is not None:
                bi_size, bi_w, bi_h, _, bi_bits = struct.unpack_from("<IiiHH", image, 0)
                check((bi_w, bi_h, bi_bits) == (w, 2 * h, 32),
                      "icon %d header %dx%d, %d bits" % (ident, bi_w, bi_h, bi_bits))
                pixels = image[40:40 + 4 * w * h]
                check(all(pixels[i] == 255 for i in range(3, len(pixels), 4)),
                      "icon %d is fully opaque" % ident)
        check(sorted(seen) == [(16, 16, 32, 1128), (32, 32, 32, 4264)],
              "images (w, h, bits, bytes) %r" % sorted(seen))

    manifests = res.get(RT_MANIFEST, {})
    check(list(manifests) == [1], "manifest ids %r" % list(manifests))
    manifest = manifests.get(1, {})
    check(list(manifest) == [0], "manifest languages %r: neutral only" % list(manifest))
    text = manifest.get(0, b"").decode("utf-8", "replace")
    for needle in ['manifestVersion="1.0"', 'type="win32"', 'version="5.1.0.0"',
                   'processorArchitecture="x86"', 'name="Microsoft.Windows.Common-Controls"',
                   'version="6.0.0.0"', 'publicKeyToken="6595b64144ccf1df"', 'language="*"']:
        check(needle in text, "manifest has %s" % needle)
    check(text.lstrip().startswith('<?xml version="1.0" encoding="UTF-8"'), "manifest is UTF-8 XML")
    check_manifest_xml(text)

    return summary()


if __name__ == "__main__":
    sys.exit(main())
