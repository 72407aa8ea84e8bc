"""The portable zip for Windows: exactly the two programs and the note, the programs the very
files the build made, names a Chinese Windows shows as written, the note readable in Notepad,
and the batch program running on its own from the unpacked folder.

Usage: windows_zip_test.py ZIP PROGRAM.exe BATCH.exe
"""
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

ZIP, PROGRAM, BATCH = (Path(argument) for argument in sys.argv[1:4])
NOTE = "说明.txt"
WINE_RUN = Path(__file__).resolve().parents[2] / "tools/wine-run"
UTF8_NAME_FLAG = 0x800


def setUpModule():
    global archive
    if not ZIP.is_file():
        raise FileNotFoundError(f"{ZIP} is missing: `make dist` writes it")
    archive = zipfile.ZipFile(ZIP)


def tearDownModule():
    archive.close()


class ContentsTest(unittest.TestCase):
    def test_holds_exactly_the_two_programs_and_the_note(self):
        self.assertEqual(sorted(archive.namelist()), sorted([PROGRAM.name, BATCH.name, NOTE]))

    def test_programs_are_the_built_files_byte_for_byte(self):
        for built in (PROGRAM, BATCH):
            with self.subTest(program=built.name):
                self.assertFalse(built.is_symlink(), "the built program is a link, not a file")
                self.assertEqual(archive.read(built.name), built.read_bytes())

    def test_names_are_marked_as_utf8(self):
        # Without the mark, Windows reads the names in the local code page: 程序 and 说明 garbled.
        for entry in archive.infolist():
            if not entry.filename.isascii():
                with self.subTest(name=entry.filename):
                    self.assertTrue(entry.flag_bits & UTF8_NAME_FLAG)


class NoteTest(unittest.TestCase):
    def setUp(self):
        self.raw = archive.read(NOTE)

    def test_is_utf8_with_byte_order_mark_and_windows_line_ends(self):
        self.assertTrue(self.raw.startswith(b"\xef\xbb\xbf"))
        self.raw.decode("utf-8")
        self.assertIn(b"\r\n", self.raw)
        self.assertEqual(self.raw.count(b"\n"), self.raw.count(b"\r\n"))
        self.assertEqual(self.raw.count(b"\r"), self.raw.count(b"\r\n"))

    def test_says_what_each_program_is_and_how_to_call_the_batch(self):
        text = self.raw.decode("utf-8-sig")
        self.assertIn(PROGRAM.name, text)
        self.assertIn(BATCH.name, text)
        self.assertIn("veltrane-batch 工况.csv -o 结果.csv", text)
        self.assertNotIn("@", text, "a name left unfilled")

    def test_says_what_sheet_dropping_and_an_empty_box_do(self):
        # The sheet, the table dropped onto the program, and where the window and the batch
        # read a box differently, so that "the same results" is not misread.
        text = self.raw.decode("utf-8-sig")
        for part in ("--sheet 计算书.html", "拖到 veltrane-batch.exe", "表名-结果.csv", "按任意键关闭窗口",
                     "空着的框或不是数的内容当作 0", "同样的数，\r\n得到同样的结果"):
            with self.subTest(part=part):
                self.assertIn(part, text)


class UnpackedTest(unittest.TestCase):
    def test_batch_program_runs_from_the_unpacked_folder_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            archive.extractall(folder)
            cases = "H1,H2,Hd,m1,m2,h,m,b,k,L\r\n30,5,33,3,2.5,8,1.5,2,100,200\r\n"
            Path(folder, "工况.csv").write_text(cases, newline="")
            result = subprocess.run([WINE_RUN, BATCH.name, "工况.csv"], cwd=folder, capture_output=True,
                                    env=dict(os.environ, LC_ALL="C.UTF-8"), timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        self.assertEqual(result.stdout.decode().splitlines()[1].split(",")[-2], "100631.7736")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
