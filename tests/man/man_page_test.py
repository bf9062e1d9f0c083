#!/usr/bin/env python3
"""A manual page as man shows it: groff renders it without a single warning, man-db reads its NAME
line (what whatis and apropos list), and its OPTIONS name exactly the options that the program's
--help lists, no more and no fewer.

man_page_test.py PAGE [PROGRAM]   (without PROGRAM only the page itself is checked)
"""
import os
import re
import shutil
import subprocess
import sys

# An option as help texts and pages write it: "-p", "--page-size" (of "--page-size=N"), or "--".
OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z0-9-]*|-[A-Za-z0-9]|--)(?![\w-])")


def fail(message):
    print(message)
    sys.exit(1)


def check_renders(page):
    env = dict(os.environ, LC_ALL="C.UTF-8")
    for device in ("utf8", "ascii"):
        run = subprocess.run(["groff", "-man", "-T" + device, "-ww", "-z", page],
                             capture_output=True, text=True, env=env)
        if run.returncode != 0 or run.stderr:
            fail(f"groff -T{device} on {page}: status {run.returncode}\n{run.stderr}")
    if shutil.which("lexgrog"):
        run = subprocess.run(["lexgrog", page], capture_output=True, text=True, env=env)
        if run.returncode != 0:
            fail(f"lexgrog cannot read the NAME line of {page}:\n{run.stdout}{run.stderr}")


def page_options(page):
    """The options in the tags of the page's OPTIONS section (the line after each .TP)."""
    with open(page, encoding="utf-8") as source:
        lines = source.read().splitlines()
    options, in_section, tag_next = set(), False, False
    for line in lines:
        if line.startswith(".SH"):
            in_section = line.split(None, 1)[1:] == ["OPTIONS"]
            continue
        if not in_section:
            continue
        if line.startswith(".TP"):
            tag_next = True
            continue
        if tag_next:
            tag = re.sub(r"\\f[BIRP]|\\c", "", line.replace("\\-", "-"))
            tag = re.sub(r"^\.[A-Z]+\s*", "", tag)
            options.update(OPTION.findall(tag))
            tag_next = False
    return options


def help_options(program):
    """The options that --help lists: the first column of the lines that begin with blanks and a
    dash."""
    run = subprocess.run([program, "--help"], capture_output=True, text=True,
                         env=dict(os.environ, LC_ALL="C.UTF-8"))
    if run.returncode != 0:
        fail(f"{program} --help ended with {run.returncode}")
    options = set()
    for line in run.stdout.splitlines():
        if re.match(r"^\s+-", line):
            options.update(OPTION.findall(re.split(r"\s{2,}", line.strip())[0]))
    if not options:
        fail(f"{program} --help lists no options")
    return options


def main():
    if len(sys.argv) not in (2, 3):
        fail(__doc__)
    page = sys.argv[1]
    check_renders(page)
    if len(sys.argv) == 2:
        print(f"{page}: renders; no program to hold it against")
        return
    in_page, in_help = page_options(page), help_options(sys.argv[2])
    missing, extra = sorted(in_help - in_page), sorted(in_page - in_help)
    if missing or extra:
        fail(f"{page}: --help lists {missing or 'nothing'} that the page lacks; "
             f"the page lists {extra or 'nothing'} that --help lacks")
    print(f"{page}: renders, and names the options {sorted(in_page)} as --help does")


if __name__ == "__main__":
    main()
