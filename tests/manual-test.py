#!/usr/bin/env python3
"""Runs every example of the manual and checks its page layout.

Usage: manual-test.py QUORBIAN QUORPLOT SOURCE_DIR

docs/QUORBIAN.DOC is read as plain text. An example is a block of lines
indented by four blanks (blank lines may stand inside it; a line at the
margin ends it) whose first line begins with "$ " or with QUORBIAN's prompt
"Select command -":

- "$ " blocks are shell sessions: each "$ " line (with the "> " lines that
  follow it, as the shell's continuation prompt shows them) is run by sh,
  and what it writes to standard output and standard error must be the lines
  that follow, up to the next "$ ".
- "Select command -" blocks are typed at QUORBIAN in line mode: the program
  is started with no argument and the lines a user types are found one at a
  time, by running it on the lines found so far followed by a marker line and
  seeing after which prompt the marker is echoed. What it prints from its
  first prompt on must be the block, line for line.
- A block whose first line is "..." goes on with the session of the block
  before it: the same program run, typed on.

All blocks run in order in one directory that holds a copy of examples/, with
both programs first on PATH, so a file an example writes is there for the
examples after it. Lines are compared without their trailing blanks, and the
blank lines that end a block or an output are not compared.

Besides: the manual's lines are at most 80 columns, without tabs or trailing
blanks; the commands of chapter 6 (headings "6.n <Help line>") and of the
manual page quorbian(1) (".TP" then '.B "<Help line>"') are the rows of
QUORBIAN's Help listing, in its order; every command file of examples/ is
named in the manual and runs to the end without an error.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

PROMPT = "Select command -  "
MARK = "@@@ end of the example's lines @@@"
INDENT = "    "

failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")


def lines_of(text):
    lines = [line.rstrip() for line in text.split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    return lines


def blocks_of(doc_lines):
    """(line number, kind, lines) for each example block."""
    blocks = []
    i = 0
    while i < len(doc_lines):
        line = doc_lines[i]
        body = line[len(INDENT):] if line.startswith(INDENT) else None
        if body is not None and (body.startswith("$ ") or body.startswith(PROMPT.rstrip()) or body == "..."):
            start = i
            block = []
            while i < len(doc_lines) and (doc_lines[i] == "" or doc_lines[i].startswith(INDENT)):
                block.append(doc_lines[i][len(INDENT):])
                i += 1
            while block and not block[-1]:
                block.pop()
            kind = "shell" if body.startswith("$ ") else "continued" if body == "..." else "session"
            blocks.append((start + 1, kind, block[1:] if kind == "continued" else block))
        else:
            i += 1
    return blocks


def difference(want, got):
    for n in range(max(len(want), len(got))):
        w = want[n] if n < len(want) else "(nothing)"
        g = got[n] if n < len(got) else "(nothing)"
        if w != g:
            return f"line {n + 1} of the example:\n    manual:  {w!r}\n    program: {g!r}"
    return "no difference"


def run_shell(where, block, work, env):
    commands = []  # (command, expected lines)
    for line in block:
        if line.startswith("$ "):
            commands.append([line[2:], []])
        elif line.startswith("> ") and commands and not commands[-1][1]:
            commands[-1][0] += "\n" + line[2:]
        else:
            commands[-1][1].append(line)
    for command, want in commands:
        result = subprocess.run(["sh", "-c", command], cwd=work, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        got = lines_of(result.stdout.decode("latin-1"))
        want = lines_of("\n".join(want))
        if got != want:
            fail(where, f"$ {command}\n  {difference(want, got)}")
            return


class Session:
    """One run of QUORBIAN typed at, over one or more blocks. Every attempt
    runs in a fresh copy of the folder as it was when the session began, so
    that the files an attempt writes (Output appends, Log) do not reach the
    next; the folder is then left as the whole session leaves it."""

    def __init__(self, root, work, env, quorbian):
        self.root, self.work, self.env, self.quorbian = root, work, env, quorbian
        self.base = os.path.join(root, "session-base")
        shutil.rmtree(self.base, ignore_errors=True)
        shutil.copytree(work, self.base, symlinks=True)
        self.typed, self.shown = [], []

    def run(self, lines):
        trial = os.path.join(self.root, "session-trial")
        shutil.rmtree(trial, ignore_errors=True)
        shutil.copytree(self.base, trial, symlinks=True)
        feed = "".join(line + "\n" for line in lines)
        result = subprocess.run([self.quorbian], cwd=trial, env=self.env, input=feed.encode("latin-1"),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        return trial, result.stdout.decode("latin-1")

    def finish(self):
        trial, _ = self.run(self.typed)
        shutil.rmtree(self.work)
        shutil.copytree(trial, self.work, symlinks=True)
        return True

    def go_on(self, where, block):
        """Types the lines the block shows after the lines typed so far;
        False when the program shows something else."""
        want = self.shown + lines_of("\n".join(block))
        while len(self.typed) <= len(want):
            _, out = self.run(self.typed + [MARK])
            out = out[out.find(PROMPT):] if PROMPT in out else out
            at = out.find(MARK)
            if at < 0:  # the session ended by itself (Quit)
                got = lines_of(out)
                if got != want:
                    fail(where, difference(want, got))
                    return False
                self.shown = want
                return self.finish()
            shown = out[:at].split("\n")
            done, partial = [line.rstrip() for line in shown[:-1]], shown[-1]
            if partial == PROMPT and lines_of("\n".join(done)) == want:
                self.shown = want
                return self.finish()
            n = len(done)
            if done[:len(want)] != want[:n] or n >= len(want):
                fail(where, difference(want, lines_of("\n".join(done + [partial]))))
                return False
            if not want[n].startswith(partial.rstrip()):
                fail(where, f"line {n + 1}: the program asks {partial!r}, the manual shows {want[n]!r}")
                return False
            self.typed.append(want[n][len(partial):])
        fail(where, "the program asks for more lines than the example shows")
        return False


def compare_lists(where, rows, listed):
    """The commands listed must be the Help listing's rows, in its order."""
    for row in rows:
        if row not in listed:
            fail(where, f"no entry for the command {row!r}")
    for entry in listed:
        if entry not in rows:
            fail(where, f"{entry!r} is not a row of the Help listing")
    if sorted(rows) == sorted(listed) and rows != listed:
        fail(where, "the commands are not in the Help listing's order")


def check_example_file(name, doc, work, env, quorbian):
    """examples/NAME is named in the manual and runs without an error."""
    if name not in doc:
        fail("QUORBIAN.DOC", f"examples/{name} is not named")
    result = subprocess.run([quorbian, "examples/" + name, "/I"], cwd=work, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    out = result.stdout.decode("latin-1")
    if result.returncode != 0 or "Error:" in out:
        error = next((line for line in out.split("\n") if "Error:" in line), "")
        fail(f"examples/{name}", f"exit status {result.returncode} {error}")


def command_rows(quorbian, work, env):
    """The Help listing's rows, as the program prints them."""
    result = subprocess.run([quorbian], cwd=work, env=env, input=b"", stdout=subprocess.PIPE, timeout=60)
    listing = result.stdout.decode("latin-1").split(PROMPT)[0]
    rows = []
    for line in listing.split("\n"):
        if len(line) in (38, 76):
            rows += [half.strip() for half in (line[:38], line[38:]) if half.strip()]
    return rows


def main():
    quorbian, quorplot, source = (os.path.abspath(a) for a in sys.argv[1:4])
    doc_path = os.path.join(source, "docs", "QUORBIAN.DOC")
    with open(doc_path, encoding="utf-8") as f:
        doc = f.read()
    doc_lines = doc.split("\n")
    for n, line in enumerate(doc_lines, 1):
        if len(line) > 80:
            fail(f"QUORBIAN.DOC:{n}", f"{len(line)} columns")
        if "\t" in line or line != line.rstrip():
            fail(f"QUORBIAN.DOC:{n}", "a tab or trailing blanks")

    root = tempfile.mkdtemp(prefix="quor-manual.")
    try:
        work = os.path.join(root, "work")
        os.mkdir(work)
        shutil.copytree(os.path.join(source, "examples"), os.path.join(work, "examples"))
        bin_dir = os.path.join(root, "bin")
        os.mkdir(bin_dir)
        os.symlink(quorbian, os.path.join(bin_dir, "quorbian"))
        os.symlink(quorplot, os.path.join(bin_dir, "quorplot"))
        env = {k: v for k, v in os.environ.items() if k not in ("FG_DISPLAY", "DISPLAY", "WAYLAND_DISPLAY")}
        env["PATH"] = bin_dir + os.pathsep + env.get("PATH", "/usr/bin:/bin")
        env["TERM"] = "dumb"

        rows = command_rows(quorbian, work, env)
        if len(rows) < 30:
            fail("Help", f"only {len(rows)} rows read from the listing")
        headings = [m.group(1) for m in (re.match(r"6\.\d+ (.*)$", line) for line in doc_lines) if m]
        compare_lists("QUORBIAN.DOC, chapter 6", rows, headings)
        with open(os.path.join(source, "docs", "quorbian.1"), encoding="utf-8") as f:
            man_lines = f.read().split("\n")
        entries = [m.group(1) for n, m in ((n, re.match(r'\.B "(.*)"$', line)) for n, line in enumerate(man_lines))
                   if m and n > 0 and man_lines[n - 1] == ".TP"]
        compare_lists("quorbian.1", rows, entries)

        blocks = blocks_of(doc_lines)
        session = None  # the session a "..." block goes on with
        for number, kind, block in blocks:
            where = f"QUORBIAN.DOC:{number}"
            if kind == "shell":
                run_shell(where, block, work, env)
            elif kind == "session":
                session = Session(root, work, env, quorbian)
                if not session.go_on(where, block):
                    session = None
            elif session is None:
                fail(where, "a session continued (...) after no session, or after one that failed")
            elif not session.go_on(where, block):
                session = None

        # The command files of examples/, each in a fresh copy of the folder.
        for name in sorted(os.listdir(os.path.join(source, "examples"))):
            if name.endswith(".cmd"):
                run_dir = os.path.join(root, "run-" + name)
                shutil.copytree(os.path.join(source, "examples"), os.path.join(run_dir, "examples"))
                check_example_file(name, doc, run_dir, env, quorbian)
    finally:
        shutil.rmtree(root, ignore_errors=True)

    for f in failures:
        print("FAIL " + f)
    print(f"{len(blocks)} examples and {len(rows)} commands checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
