"""The Debian package as apt would install it: Debian's own checkers find nothing wrong, it holds
the programs with their desktop entry, icons, metainfo, manual pages and copyright and nothing
else, its dependencies come from the programs' libraries, and its veltrane-batch computes the
example the README shows.

Usage: deb_package_test.py PACKAGE.deb README.md
"""
import configparser
import gzip
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

PACKAGE = Path(sys.argv[1])
README = Path(sys.argv[2])
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"
METAINFO = "usr/share/metainfo/invalid.veltrane.Veltrane.metainfo.xml"


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def setUpModule():
    global unpacked, unpacked_folder
    if not PACKAGE.is_file():
        raise FileNotFoundError(f"{PACKAGE} is missing: `make dist` writes it")
    unpacked_folder = tempfile.TemporaryDirectory()
    unpacked = Path(unpacked_folder.name)
    subprocess.run(["dpkg-deb", "-x", PACKAGE, unpacked], check=True)


def tearDownModule():
    unpacked_folder.cleanup()


def field(name):
    return run("dpkg-deb", "-f", PACKAGE, name, check=True).stdout.strip()


class DebianCheckersTest(unittest.TestCase):
    def test_lintian_finds_neither_errors_nor_warnings(self):
        result = run("lintian", "--fail-on", "error,warning", "--no-tag-display-limit", PACKAGE)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_desktop_entry_is_valid(self):
        result = run("desktop-file-validate", unpacked / "usr/share/applications/veltrane.desktop")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout + result.stderr, "")

    def test_metainfo_is_valid(self):
        result = run("appstreamcli", "validate", "--no-net", unpacked / METAINFO)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


class ContentsTest(unittest.TestCase):
    def test_holds_the_programs_and_what_describes_them_and_nothing_else(self):
        # dpkg-deb -c lists like ls -l: the type and modes first, the path last.
        listing = run("dpkg-deb", "-c", PACKAGE, check=True).stdout.splitlines()
        files = [line.split()[-1].removeprefix("./") for line in listing if line.startswith("-")]
        self.assertEqual(sorted(files), sorted([
            "usr/bin/veltrane",
            "usr/bin/veltrane-batch",
            "usr/share/applications/veltrane.desktop",
            "usr/share/icons/hicolor/16x16/apps/veltrane.png",
            "usr/share/icons/hicolor/32x32/apps/veltrane.png",
            METAINFO,
            "usr/share/man/man1/veltrane.1.gz",
            "usr/share/man/man1/veltrane-batch.1.gz",
            "usr/share/doc/veltrane/copyright",
            "usr/share/doc/veltrane/changelog.gz",
        ]))

    def test_icons_are_as_large_as_their_folders_say(self):
        for size in (16, 32):
            with self.subTest(size=size):
                png = (unpacked / f"usr/share/icons/hicolor/{size}x{size}/apps/veltrane.png").read_bytes()
                self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", png[16:24]), (size, size))

    def test_desktop_entry_starts_the_program_with_its_icon_and_chinese_names(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(unpacked / "usr/share/applications/veltrane.desktop", encoding="utf-8")
        desktop = entry["Desktop Entry"]
        self.assertTrue((unpacked / "usr/bin" / desktop["Exec"]).is_file())
        self.assertEqual(desktop["Icon"], "veltrane")
        for key in ("Name", "Comment"):
            with self.subTest(key=key):
                self.assertRegex(desktop[f"{key}[zh_CN]"], "[\u4e00-\u9fff]")
                self.assertNotEqual(desktop[f"{key}[zh_CN]"], desktop[key])

    def test_metainfo_describes_this_release_in_english_and_chinese(self):
        component = ElementTree.parse(unpacked / METAINFO).getroot()
        self.assertEqual(component.find("launchable").text, "veltrane.desktop")
        self.assertEqual([r.get("version") for r in component.iter("release")], [field("Version")])
        self.assertEqual(component.find("project_license").text, "MIT")
        for element in ("summary", "description/p", "screenshots/screenshot/caption"):
            with self.subTest(element=element):
                languages = {e.get(XML_LANG) for e in component.findall(element)}
                self.assertEqual(languages, {None, "zh_CN"})
        self.assertRegex(component.find("screenshots/screenshot/image").text, r"^https://.+\.png$")

    def test_manual_page_for_each_program(self):
        for program in ("veltrane", "veltrane-batch"):
            with self.subTest(program=program):
                page = gzip.decompress((unpacked / f"usr/share/man/man1/{program}.1.gz").read_bytes()).decode()
                self.assertIn(f'"Veltrane {field("Version")}"', page.splitlines()[0])
                rendered = run("man", "--warnings", "-l", "-", input=page, env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
                self.assertEqual(rendered.stderr, "")
                self.assertIn("NAME", rendered.stdout)

    def test_copyright_is_the_mit_licence_of_the_maker(self):
        copyright = (unpacked / "usr/share/doc/veltrane/copyright").read_text()
        self.assertIn("Copyright: 2026 Veltrane 开发组", copyright)
        self.assertIn("License: Expat", copyright)
        licence = README.with_name("LICENSE").read_text()
        self.assertIn("Permission is hereby granted", licence)
        terms = licence[licence.index("Permission"):].split()
        self.assertEqual(copyright[copyright.index(" Permission"):].replace(" .\n", "\n").split(), terms)

    def test_control_names_the_package_its_version_and_architecture(self):
        self.assertEqual(field("Package"), "veltrane")
        self.assertEqual(PACKAGE.name, f'veltrane_{field("Version")}_{field("Architecture")}.deb')
        self.assertEqual(field("Architecture"), run("dpkg", "--print-architecture", check=True).stdout.strip())


class DependenciesTest(unittest.TestCase):
    """What apt pulls in on a fresh Debian 12: the libraries found in the programs, the Qt plugin
    that opens windows on the desktop, and a font with Chinese glyphs."""

    def setUp(self):
        self.depends = [alternatives.split(" | ") for alternatives in field("Depends").split(", ")]
        self.names = [[re.sub(r" \(.*\)$", "", a) for a in alternatives] for alternatives in self.depends]

    def test_libraries_the_programs_link_with_their_versions(self):
        versioned = {re.sub(r" \(.*\)$", "", a): a for alternatives in self.depends for a in alternatives}
        for library in ("libc6", "libstdc++6", "libgcc-s1", "libqt6core6", "libqt6gui6", "libqt6widgets6"):
            with self.subTest(library=library):
                self.assertIn(library, versioned)
                self.assertRegex(versioned[library], r"\(>= [^)]+\)$")

    def test_platform_plugin_chinese_font_and_qt_texts_in_chinese(self):
        self.assertIn(["qt6-qpa-plugins"], self.names)
        self.assertIn("fonts-wqy-microhei", [a for alternatives in self.names for a in alternatives])
        # Recommended, which apt installs too: without it Qt's own texts stay in English.
        self.assertIn("qt6-translations-l10n", field("Recommends").split(", "))


class BatchProgramTest(unittest.TestCase):
    def test_computes_the_readme_example(self):
        # The README's session: `$ cat cases.csv`, the table, `$ veltrane-batch cases.csv`, the
        # result, `$ echo $?`, the exit status.
        session = re.search(r"^\$ cat cases\.csv\n(.*?)^\$ veltrane-batch cases\.csv\n(.*?)^\$ echo \$\?\n(\d+)\n",
                            README.read_text(), re.S | re.M)
        self.assertIsNotNone(session, "the README's example session is not where it was")
        cases, expected, status = session.groups()
        with tempfile.TemporaryDirectory() as folder:
            (Path(folder) / "cases.csv").write_text(cases)
            result = run(unpacked / "usr/bin/veltrane-batch", "cases.csv", cwd=folder)
        # The rows on standard output, then the summary on standard error, as the terminal shows them.
        self.assertEqual(result.stdout + result.stderr, expected)
        self.assertEqual(result.returncode, int(status), result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
