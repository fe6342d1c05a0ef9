#!/usr/bin/env python3
"""The committed content is what its generators write today.

Levels, vehicles, menus, textures, the icon and the test assets are written by Python tools and
committed; a change to a tool that is not followed by a run of it leaves the game loading stale
files (a menu whose copied rider pointed at targets it no longer had did exactly that). This test
copies the tracked tree to a scratch folder, runs every generator there and fails on any file the
run changed or added. The music and sound generator is left out: its Ogg encoder stamps each
stream with a random serial number, so its output differs byte for byte on every run.
"""
import os
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# In the order a designer runs them: textures and the icon first, then what places them.
GENERATORS = [
    ("tools/textures/make_textures.py", "."),
    ("tools/icon/make_icon.py", "."),
    ("frontend/make_frontend_assets.py", "."),
    ("tools/city/make_city.py", "."),
    ("menu/make_arcade_menu.py", "."),
    ("tests/assets/bus/make_assets.py", "tests/assets/bus"),
    ("tests/assets/hud/make_hud.py", "."),
]


def git(*args, cwd):
    return subprocess.run(["git", *args], cwd=cwd, check=True, capture_output=True, text=True).stdout


def main():
    if shutil.which("git") is None or not os.path.exists(os.path.join(REPO, ".git")):
        print("not a git checkout: skipped")
        return 0
    with tempfile.TemporaryDirectory() as scratch:
        for name in git("ls-files", "-z", cwd=REPO).split("\0"):
            if not name or not os.path.isfile(os.path.join(REPO, name)):
                continue
            os.makedirs(os.path.join(scratch, os.path.dirname(name)), exist_ok=True)
            shutil.copy2(os.path.join(REPO, name), os.path.join(scratch, name))
        git("init", "-q", cwd=scratch)
        git("add", "-A", cwd=scratch)
        git("-c", "user.name=check", "-c", "user.email=check@localhost", "commit", "-qm", "tree", cwd=scratch)
        failed = False
        for script, where in GENERATORS:
            run = subprocess.run([sys.executable, os.path.join(scratch, script)], cwd=os.path.join(scratch, where),
                                 capture_output=True, text=True)
            if run.returncode != 0:
                print(f"{script} failed ({run.returncode}):\n{run.stderr[-2000:]}")
                failed = True
        changed = git("status", "--porcelain", cwd=scratch).splitlines()
        if changed:
            print("the generators change these committed files (run them and commit the result):")
            print("\n".join("  " + line for line in changed[:40]))
            failed = True
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
