"""The Windows installer under Wine, in a 32-bit prefix of its own and with the code page of a
Chinese Windows: a silent install puts the programs and their note 说明.txt, the Start-menu
shortcuts to the window and to the note, and the entry under Programs and Features in place;
the program starts from its shortcut and shows its window, the note opens from its own; a
silent uninstall, run as Programs and Features runs it, takes all of it away and nothing else.

Usage: windows_installer_test.py SETUP.exe PROGRAM.exe BATCH.exe NOTE.txt WINE_PREFIX
(on a display: make dist-test runs it under xvfb-run)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from Xlib import X, display, error, protocol

SETUP, PROGRAM, BATCH, NOTE, PREFIX = (Path(argument).resolve() for argument in sys.argv[1:6])
WINE_RUN = Path(__file__).resolve().parents[2] / "tools/wine-run"
VERSION = re.fullmatch(r"Veltrane-(.+)-setup\.exe", SETUP.name).group(1)
WINDOW_TITLE = "堆石棱体排水土石坝Veltrane程序"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Veltrane"
WINDOWS_FOLDER = r"C:\Program Files\Veltrane"

DRIVE_C = PREFIX / "drive_c"
INSTALL_FOLDER = DRIVE_C / "Program Files/Veltrane"
START_MENU = DRIVE_C / "ProgramData/Microsoft/Windows/Start Menu/Programs"
SHORTCUT = START_MENU / "Veltrane.lnk"
NOTE_SHORTCUT = START_MENU / "Veltrane 说明.lnk"
BATCH_SHORTCUT = START_MENU / "Veltrane 批量计算.lnk"
# Wine as on a Chinese Windows (code page 936), and with its menu builder off: shortcuts stay in
# the prefix instead of reaching this machine's own menus.
WINE_ENVIRONMENT = dict(os.environ, WINEPREFIX=str(PREFIX), WINEARCH="win32", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=", LC_ALL="zh_CN.UTF-8")
WAIT_SECONDS = 120


def wine(*arguments):
    # No pipes: a program started from here would hold them open for as long as it runs.
    return subprocess.run([WINE_RUN, *arguments], env=WINE_ENVIRONMENT, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=WAIT_SECONDS)


def wait_until_wine_is_done():
    # The uninstaller hands over to a copy of itself and returns at once: wait for every
    # program of the prefix to end.
    subprocess.run(["wineserver", "-w"], env=WINE_ENVIRONMENT, check=True, timeout=WAIT_SECONDS)


def install():
    result = wine(str(SETUP), "/S")
    wait_until_wine_is_done()
    return result.returncode


def uninstall(command):
    # The uninstall string as Programs and Features runs it, quiet.
    program = re.fullmatch(r'"(.+)"', command).group(1)
    wine(program, "/S")
    wait_until_wine_is_done()


def uninstall_entry():
    """The values under the program's uninstall key, or None without the key."""
    with tempfile.TemporaryDirectory() as folder:
        exported = Path(folder, "entry.reg")
        if wine("reg", "export", UNINSTALL_KEY, "Z:" + str(exported).replace("/", "\\"), "/y").returncode != 0:
            return None
        text = exported.read_text(encoding="utf-16")
    values = {}
    for name, value in re.findall(r'^"([^"]+)"=(.*)$', text, re.M):
        if value.startswith("dword:"):
            values[name] = int(value.removeprefix("dword:"), 16)
        else:
            values[name] = re.sub(r"\\(.)", r"\1", value[1:-1])
    return values


def files_on_drive_c():
    # Temp holds the uninstaller's own copy until the next start of Windows, as on Windows.
    return {str(path.relative_to(DRIVE_C)) for path in DRIVE_C.rglob("*")
            if "Temp" not in path.relative_to(DRIVE_C).parts}


class Screen:
    def __init__(self):
        self.display = display.Display()
        self.root = self.display.screen().root
        self.name_atom = self.display.intern_atom("_NET_WM_NAME")
        self.utf8_atom = self.display.intern_atom("UTF8_STRING")

    def window_ids(self):
        return {window.id for window in self.root.query_tree().children}

    def new_shown_window(self, title, earlier_ids, whole_title=True):
        """A top-level window with this title (or one that holds it), shown, that was not there before."""
        for window in self.root.query_tree().children:
            if window.id in earlier_ids:
                continue
            try:
                name = window.get_full_property(self.name_atom, self.utf8_atom)
                shown_title = name.value.decode() if name else ""
                matches = shown_title == title if whole_title else title in shown_title
                if matches and window.get_attributes().map_state == X.IsViewable:
                    return window
            except error.BadWindow:  # gone while we looked
                continue
        return None

    def wait_for(self, condition):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            result = condition()
            if result:
                return result
            time.sleep(0.2)
        return None

    def close(self, window):
        # What a window manager's close button sends.
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.display.flush()


def end_wine():
    subprocess.run(["wineserver", "-k"], env=WINE_ENVIRONMENT, stderr=subprocess.DEVNULL)


def setUpModule():
    if not SETUP.is_file():
        raise FileNotFoundError(f"{SETUP} is missing: `make dist` writes it")
    end_wine()
    shutil.rmtree(PREFIX, ignore_errors=True)
    subprocess.run([WINE_RUN, "--init"], env=WINE_ENVIRONMENT, check=True, timeout=WAIT_SECONDS * 2)


def tearDownModule():
    end_wine()


class InstallerTest(unittest.TestCase):
    def setUp(self):
        self.assertIsNone(uninstall_entry(), "installed before the test")
        self.assertFalse(INSTALL_FOLDER.exists(), "installed before the test")
        self.addCleanup(self.remove_what_a_failed_test_left)

    @staticmethod
    def remove_what_a_failed_test_left():
        end_wine()
        shutil.rmtree(INSTALL_FOLDER, ignore_errors=True)
        SHORTCUT.unlink(missing_ok=True)
        NOTE_SHORTCUT.unlink(missing_ok=True)
        BATCH_SHORTCUT.unlink(missing_ok=True)
        wine("reg", "delete", UNINSTALL_KEY, "/f")

    def test_installs_silently_starts_and_uninstalls_without_a_trace(self):
        before = files_on_drive_c()
        self.assertEqual(install(), 0)

        self.assertEqual(sorted(path.name for path in INSTALL_FOLDER.iterdir()),
                         sorted([PROGRAM.name, BATCH.name, "说明.txt", "uninstall.exe"]))
        for built in (PROGRAM, BATCH, NOTE):
            self.assertEqual((INSTALL_FOLDER / built.name).read_bytes(), built.read_bytes(), built.name)
        self.assertTrue(SHORTCUT.is_file())
        self.assertTrue(NOTE_SHORTCUT.is_file())
        self.assertTrue(BATCH_SHORTCUT.is_file())
        # The console's shortcut: cmd in the user's documents, the program on its path, and the
        # line of usage (a shortcut keeps its texts in UTF-16).
        console = BATCH_SHORTCUT.read_bytes()
        for said in ("cmd.exe", r"%USERPROFILE%\Documents", "PATH=" + WINDOWS_FOLDER,
                     "用法：veltrane-batch 工况.csv -o 结果.csv --sheet 计算书.html"):
            with self.subTest(shortcut=said):
                self.assertTrue(said.encode("utf-16-le") in console or said.encode() in console)

        entry = uninstall_entry()
        self.assertIsNotNone(entry)
        expected = {
            "DisplayName": "Veltrane",
            "DisplayVersion": VERSION,
            "Publisher": "Veltrane 开发组",
            "DisplayIcon": rf"{WINDOWS_FOLDER}\{PROGRAM.name},0",
            "InstallLocation": WINDOWS_FOLDER,
            "UninstallString": rf'"{WINDOWS_FOLDER}\uninstall.exe"',
        }
        for name, value in expected.items():
            with self.subTest(value=name):
                self.assertEqual(entry.get(name), value)
        installed_kib = sum(path.stat().st_size for path in INSTALL_FOLDER.iterdir()) / 1024
        self.assertAlmostEqual(entry.get("EstimatedSize", 0), installed_kib, delta=3)

        # Started as from the Start menu: the shortcut leads to the program, which shows its
        # window; closing the window ends it.
        screen = Screen()
        earlier = screen.window_ids()
        wine("start", "/unix", str(SHORTCUT))
        window = screen.wait_for(lambda: screen.new_shown_window(WINDOW_TITLE, earlier))
        self.assertIsNotNone(window, "the installed program showed no window")
        geometry = window.get_geometry()
        self.assertGreater(geometry.width * geometry.height, 300 * 200)
        screen.close(window)
        self.assertTrue(screen.wait_for(lambda: window.id not in screen.window_ids()),
                        "the window stayed after it was closed")
        wait_until_wine_is_done()

        uninstall(entry["UninstallString"])
        self.assertFalse(INSTALL_FOLDER.exists())
        self.assertFalse(SHORTCUT.exists())
        self.assertFalse(NOTE_SHORTCUT.exists())
        self.assertFalse(BATCH_SHORTCUT.exists())
        self.assertIsNone(uninstall_entry())
        self.assertEqual(files_on_drive_c() - before, set(), "left behind")
        self.assertEqual(before - files_on_drive_c(), set(), "taken away")

    def test_uninstall_keeps_a_file_the_user_saved_in_the_folder(self):
        self.assertEqual(install(), 0)
        saved = INSTALL_FOLDER / "我的工况.csv"
        saved.write_text("H1,H2,Hd,m1,m2,h,m,b,k,L\n")
        uninstall(uninstall_entry()["UninstallString"])
        self.assertEqual(list(INSTALL_FOLDER.iterdir()), [saved])
        self.assertFalse(SHORTCUT.exists())
        self.assertFalse(NOTE_SHORTCUT.exists())
        self.assertFalse(BATCH_SHORTCUT.exists())
        self.assertIsNone(uninstall_entry())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
