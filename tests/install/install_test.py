#!/usr/bin/env python3
"""`cmake --install` of a built tree into a scratch DESTDIR puts in place exactly: the programs
(each runs and tells its version), one compressed manual page for each, the README, and the demo
set as the sources hold it, with the GLOSSARY.IDX that the build made. Prints the tree.

install_test.py BUILD_DIR PREFIX DEMO_SOURCE_DIR VERSION PROGRAM...
"""
import gzip
import os
import stat
import subprocess
import sys
import tempfile

# What the demo folder of the sources holds besides the set: its build rules and the generators of
# the title screen and the pictures. The glossary folder's text is installed beside START.TXT.
NOT_SHIPPED = {"CMakeLists.txt", "make_pictures.py", "make_screen.py", "glossary/CMakeLists.txt"}

problems = []


def expect(condition, message):
    if not condition:
        problems.append(message)


def files_under(root):
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            found[os.path.relpath(path, root)] = path
    return found


def read(path):
    with open(path, "rb") as f:
        return f.read()


def shipped_demo(demo_source):
    shipped = {}
    for relative, path in files_under(demo_source).items():
        parts = relative.split(os.sep)
        if relative in NOT_SHIPPED or any(p.startswith(".") or p == "__pycache__" for p in parts):
            continue
        if relative.endswith("~"):
            continue
        shipped[parts[-1] if parts[0] == "glossary" else relative] = read(path)
    return shipped


def check_programs(tree, prefix, version, programs):
    bin_dir = os.path.join(tree, "bin")
    expect(sorted(os.listdir(bin_dir)) == sorted(programs), f"bin holds {sorted(os.listdir(bin_dir))}")
    for program in programs:
        path = os.path.join(bin_dir, program)
        mode = os.stat(path).st_mode
        expect(stat.S_ISREG(mode) and mode & 0o111 == 0o111, f"bin/{program} is not executable by all")
        run = subprocess.run([path, "--version"], capture_output=True, text=True)
        expect(run.returncode == 0 and version in run.stdout,
               f"bin/{program} --version: status {run.returncode}, {run.stdout!r}")


def check_pages(tree, build, programs):
    man1 = os.path.join(tree, "share", "man", "man1")
    pages = sorted(os.listdir(man1))
    expect(pages == sorted(p + ".1.gz" for p in programs), f"man1 holds {pages}")
    for program in programs:
        page = os.path.join(man1, program + ".1.gz")
        if os.path.exists(page):
            expect(gzip.decompress(read(page)) == read(os.path.join(build, "man", program + ".1")),
                   f"{program}.1.gz is not the page that the build made")


def check_demo(tree, build, demo_source):
    demo = os.path.join(tree, "share", "pagewalk", "demo")
    installed = files_under(demo)
    expected = shipped_demo(demo_source)
    expected["GLOSSARY.IDX"] = read(os.path.join(build, "demo", "GLOSSARY.IDX"))
    expect(sorted(installed) == sorted(expected),
           f"the demo set differs: missing {sorted(set(expected) - set(installed))}, "
           f"extra {sorted(set(installed) - set(expected))}")
    for relative, path in installed.items():
        expect(relative not in expected or read(path) == expected[relative],
               f"demo/{relative} differs from its source")
        expect(stat.S_IMODE(os.stat(path).st_mode) == 0o644, f"demo/{relative} is not mode 644")


def main():
    if len(sys.argv) < 6:
        print(__doc__)
        return 1
    build, prefix, demo_source, version, programs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
    with tempfile.TemporaryDirectory() as destdir:
        run = subprocess.run(["cmake", "--install", build], capture_output=True, text=True,
                             env=dict(os.environ, DESTDIR=destdir))
        if run.returncode != 0:
            print(run.stdout + run.stderr)
            return 1
        tree = destdir + prefix
        everything = files_under(destdir)
        outside = [r for r in everything if not os.path.join(destdir, r).startswith(tree + os.sep)]
        expect(not outside, f"installed outside {prefix}: {outside}")
        for relative in sorted(everything):
            print(relative)
        check_programs(tree, prefix, version, programs)
        check_pages(tree, build, programs)
        check_demo(tree, build, demo_source)
        readme = os.path.join(tree, "share", "doc", "pagewalk", "README.md")
        expect(os.path.isfile(readme), "share/doc/pagewalk/README.md is missing")
    for problem in problems:
        print("FAULT:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
