#!/usr/bin/env python3
"""The page in real, headless Chromium, opened from a static server on 127.0.0.1 and straight
from disk: the window's layout, captions and names, the worked example, the keys, the error box,
a narrow screen, that nothing is asked of any other origin, the sheet of the case in a tab of its
own, and tables run by 批量计算 giving the very files the native veltrane-batch writes; zoomed
to 200 % and 400 % and on a phone; the case remembered and shared by a link; a console without
errors throughout; and axe-core's audit (tests/web/node_modules, from tools/install-deps) at
four moments. Prints what the budgets measure.

Usage: page_test.py PAGE.html NATIVE_VELTRANE_BATCH [SCREENSHOT.png]
SCREENSHOT.png: where to put the window after the worked example; beside it, SCREENSHOT-options.png,
计算书选项 refusing a value."""
import base64
import contextlib
import functools
import gzip
import http.server
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PAGE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 2 else None
NATIVE_BATCH = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
SCREENSHOT = sys.argv[3] if len(sys.argv) > 3 else None

# The published places in pixels (left, top, width, height) inside the parent's inner area,
# the captions as the window shows them, and the tab indexes.
CONTROLS = {
    "Picture1": ((0, 0, 705, 497), None, 0),
    "Text11": ((480, 280, 65, 25), None, 24),
    "Text1": ((160, 104, 65, 25), None, 17),
    "Text2": ((160, 144, 65, 25), None, 16),
    "Text3": ((160, 192, 65, 25), None, 15),
    "Text4": ((160, 240, 65, 25), None, 14),
    "Text5": ((160, 280, 65, 25), None, 13),
    "Command1": ((64, 376, 137, 33), "计算", 10),
    "Text10": ((448, 376, 137, 33), None, 9),
    "Text9": ((480, 240, 65, 25), None, 7),
    "Text8": ((480, 192, 65, 25), None, 6),
    "Text7": ((480, 144, 65, 25), None, 5),
    "Text6": ((480, 104, 65, 25), None, 4),
    "Label12": ((352, 280, 89, 25), "坝体总长L", 23),
    "Label1": ((64, 104, 65, 25), "上游水深H1", 22),
    "Label2": ((64, 144, 65, 25), "下游水深H2", 21),
    "Label3": ((64, 192, 65, 25), "坝高Hd", 20),
    "Label4": ((64, 240, 65, 25), "上游坝坡m1", 19),
    "Label5": ((64, 280, 65, 25), "下游坝坡m2", 18),
    "Label11": ((176, 24, 329, 25), "堆石棱体排水土石坝Veltrane程序 ", 12),
    "Label9": ((256, 376, 137, 33), "渗流量 Q 10^(-8)m^3/s", 11),
    "Label10": ((352, 240, 89, 25), "k*10^(-8) m/s", 8),
    "Label8": ((352, 192, 89, 25), "坝顶宽度b", 3),
    "Label7": ((352, 144, 89, 25), "堆石棱体排水体上游坡度m", 2),
    "Label6": ((352, 104, 89, 25), "堆石棱体排水高h", 1),
}
# Each box and the label that names it.
BOX_LABELS = {"Text1": "Label1", "Text2": "Label2", "Text3": "Label3", "Text4": "Label4", "Text5": "Label5",
              "Text6": "Label6", "Text7": "Label7", "Text8": "Label8", "Text9": "Label10", "Text10": "Label9",
              "Text11": "Label12"}
INPUT_BOXES = ["Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text11"]
WORKED_EXAMPLE = ["30", "5", "33", "3", "2.5", "8", "1.5", "2", "100", "200"]
TAB_ORDER = ["Text6", "Text7", "Text8", "Text9", "Text10", "Command1", "Text5", "Text4", "Text3", "Text2", "Text1",
             "Text11"]


def worked_example_row():
    return ",".join(WORKED_EXAMPLE)


HEADER = "H1,H2,Hd,m1,m2,h,m,b,k,L"
FAILING_ROW = "30,5,33,-0.5,2.5,8,1.5,2,100,200"


def seeded_table(rows, seed):
    """A table of rows named cases with seeded numbers, some of which fail."""
    chance = random.Random(seed)
    lines = ["工况," + HEADER]
    for i in range(rows):
        m1 = chance.choice(["3", "2.5", "-0.5", "x"])
        lines.append(f"坝{i},{chance.uniform(20, 40):.3f},{chance.uniform(1, 8):.2f},{chance.uniform(41, 50):.1f},{m1},"
                     f"2.5,{chance.uniform(8, 10):.1f},1.5,2,{chance.choice(['100', '1e13'])},200")
    return ("\n".join(lines) + "\n").encode("utf-8")


# Tables 批量计算 is given, by name, and the files veltrane-batch writes for each.
TABLES = {
    "工况.csv": ("\ufeff名称," + HEADER + "\r\n一号坝," + worked_example_row() + "\r\n\"二号坝, 右岸\"," + FAILING_ROW +
                "\r\n,1e2,5,33,3,2.5,8,1.5,2,100,200\r\n").encode("utf-8"),
    "gbk表.csv": ("坝名," + HEADER + "\n一号坝," + worked_example_row() + "\n溢洪道旁," + FAILING_ROW + "\n").encode("gbk"),
    "制表.tsv": ("坝名\t" + HEADER.replace(",", "\t") + "\n甲\t" + worked_example_row().replace(",", "\t") + "\n乙\t" +
               FAILING_ROW.replace(",", "\t") + "\n").encode("utf-8"),
    "多.csv": seeded_table(2001, 18),
}


def run_native_batch(folder, name, table, sheet=True, fem=False, readings=None):
    """What veltrane-batch writes for the table: its status, the result table, the sheet (None
    when it writes none) and what it says on standard error; with fem, each case's
    finite-element check in both; with readings (a file's name and bytes), the piezometers'
    readings of its cases."""
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(table)
    result, sheet_path = path + ".out.csv", path + ".out.html"
    for written in (result, sheet_path):
        if os.path.exists(written):
            os.remove(written)
    arguments = [NATIVE_BATCH, path, "-o", result] + (["--sheet", sheet_path] if sheet else [])
    if name.endswith(".tsv"):
        arguments.append("--tsv")
    if fem:
        arguments.append("--fem")
    if readings:
        readings_path = os.path.join(folder, readings[0])
        with open(readings_path, "wb") as f:
            f.write(readings[1])
        arguments += ["--observed", readings_path]
    run = subprocess.run(arguments, capture_output=True)
    return run.returncode, read_if_there(result), read_if_there(sheet_path), run.stderr.decode("utf-8")


def read_if_there(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def click_cost(browser):
    """Milliseconds from a click of 计算 to Q in its box, the quickest of ten rounds of 200
    clicks: what a click costs when nothing else on this shared machine takes the processor
    meanwhile."""
    return browser.execute_script("""
        const button = document.getElementById('Command1');
        let best = Infinity;
        for (let round = 0; round < 10; ++round) {
            const clicks = 200, start = performance.now();
            for (let i = 0; i < clicks; ++i) button.click();
            best = Math.min(best, (performance.now() - start) / clicks);
        }
        return best;""")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@contextlib.contextmanager
def static_server(folder):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}"
    finally:
        server.shutdown()
        server.server_close()


AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core", "axe.min.js")


def start_chromium(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--hide-scrollbars", "--force-device-scale-factor=1", "--lang=zh-CN",
                 f"--user-data-dir={profile}", "--window-size=760,640"]:
        options.add_argument(flag)
    # The console, the page's and its workers', for the tests to read.
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class PageTest:
    """The checks, run once over HTTP and once from disk (see the two subclasses)."""

    url = None
    browser = None

    def setUp(self):
        self.browser.set_window_size(760, 640)
        self.open_page()
        # Each test starts from an empty window: nothing remembered from the one before.
        self.browser.execute_script("localStorage.clear()")
        self.open_page()
        self.browser.get_log("browser")
        self.expected_console_errors = []
        self.addCleanup(self.check_the_console)

    def open_page(self, url=None):
        self.browser.get(url or self.url)
        WebDriverWait(self.browser, 10).until(lambda b: b.execute_script("return document.body.dataset.ready"))

    def expect_console_error(self, text):
        """A console error the test provokes on purpose, told by a part of its text."""
        self.expected_console_errors.append(text)

    def check_the_console(self):
        """Nothing the page or its workers did wrote an error to the console."""
        errors = [entry["message"] for entry in self.browser.get_log("browser") if entry["level"] == "SEVERE"]
        unexpected = [e for e in errors if not any(text in e for text in self.expected_console_errors)]
        self.assertEqual(unexpected, [], "console errors")

    def box(self, name):
        return self.browser.find_element(By.ID, name)

    def value(self, name):
        return self.box(name).get_attribute("value")

    def type_inputs(self, texts):
        for name, text in zip(INPUT_BOXES, texts):
            self.box(name).send_keys(text)

    def active_id(self):
        return self.browser.execute_script("return document.activeElement.id")

    def place(self, name):
        """The control's place in its parent's inner area, and its size."""
        return tuple(self.browser.execute_script("""
            const element = document.getElementById(arguments[0]);
            const parent = element.parentElement, own = element.getBoundingClientRect();
            const outer = parent.getBoundingClientRect();
            return [own.left - outer.left - parent.clientLeft, own.top - outer.top - parent.clientTop,
                    own.width, own.height].map(Math.round);""", name))

    def test_every_control_at_its_place_with_its_caption(self):
        self.assertEqual(self.browser.execute_script("return document.documentElement.lang"), "zh-CN")
        self.assertEqual(self.browser.title, "堆石棱体排水土石坝Veltrane程序")
        client = self.box("Form1")
        self.assertEqual((client.size["width"], client.size["height"]), (702, 492))
        for name, (place, caption, _) in CONTROLS.items():
            with self.subTest(control=name):
                self.assertEqual(self.place(name), place)
                element = self.box(name)
                if caption is not None:
                    self.assertEqual(element.get_property("textContent"), caption)
                self.assertEqual(element.get_property("tabIndex"), -1 if name.startswith("Label") else 0)
        for name in INPUT_BOXES + ["Text10"]:
            self.assertEqual(self.value(name), "", name)
        # The controls stand in the page in the order of their tab indexes, so that Tab and a
        # screen reader meet them in that order.
        in_page = self.browser.execute_script(
            "return Array.from(document.querySelectorAll('#Form1 [id]'), element => element.id)")
        self.assertEqual(in_page, sorted(CONTROLS, key=lambda name: CONTROLS[name][2]))
        heading = self.browser.find_element(By.TAG_NAME, "h1")
        self.assertEqual(heading.get_property("textContent"), "堆石棱体排水土石坝Veltrane程序")
        self.assertEqual(len(self.browser.find_elements(By.TAG_NAME, "h1")), 1)

    def test_each_box_is_named_by_its_label(self):
        for box, label in BOX_LABELS.items():
            with self.subTest(box=box):
                self.assertEqual(self.box(box).get_attribute("aria-labelledby"), label)
                self.assertEqual(self.box(box).accessible_name, CONTROLS[label][1].strip())

    def test_the_worked_example(self):
        self.type_inputs(WORKED_EXAMPLE)
        self.box("Command1").click()
        self.assertEqual(self.value("Text10"), "100631.7736")
        self.assertEqual([self.value(name) for name in INPUT_BOXES], WORKED_EXAMPLE)
        if SCREENSHOT and self.url.startswith("http"):
            # The page as it opens in a browser, the focus left on 计算 after the click, 计算书 and
            # 批量计算 below the window.
            self.browser.set_window_size(740, 760)
            self.browser.execute_script("window.scrollTo(0, 0)")
            self.browser.save_screenshot(SCREENSHOT)

    def test_boxes_rewritten_with_the_numbers_read_and_the_length_kept_as_typed(self):
        self.type_inputs([" 30 ", "5.0", "3.3e1", "+3", "2.50", "8", "1.5", "2", "1e2", " 2e2 m"])
        self.box("Command1").click()
        self.assertEqual(self.value("Text10"), "100631.7736")
        self.assertEqual([self.value(name) for name in INPUT_BOXES],
                         ["30", "5", "33", "3", "2.5", "8", "1.5", "2", "100", " 2e2 m"])

    def test_enter_in_a_box_computes_nothing_enter_and_space_on_the_button_do(self):
        self.type_inputs(WORKED_EXAMPLE)
        for name in INPUT_BOXES:
            self.box(name).send_keys(Keys.ENTER)
        self.assertEqual(self.value("Text10"), "")
        self.box("Command1").send_keys(Keys.ENTER)
        self.assertEqual(self.value("Text10"), "100631.7736")
        self.box("Text10").clear()
        self.box("Command1").send_keys(Keys.SPACE)
        self.assertEqual(self.value("Text10"), "100631.7736")

    def test_tab_order(self):
        self.assertEqual(self.active_id(), "Picture1")  # no box shows a caret at first
        seen = []
        for _ in TAB_ORDER:
            webdriver.ActionChains(self.browser).send_keys(Keys.TAB).perform()
            seen.append(self.active_id())
        self.assertEqual(seen, TAB_ORDER)
        back = []
        for _ in TAB_ORDER:
            webdriver.ActionChains(self.browser).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
            back.append(self.active_id())
        self.assertEqual(back, list(reversed(TAB_ORDER))[1:] + ["Picture1"])

    def error_box(self):
        return self.box("ErrorBox")

    def test_a_failing_step_shows_the_error_box_and_leaves_the_boxes(self):
        typed = ["30", "5", "33", "-0.5", "2.5", "8", "1.5", "2", "100", "200"]
        self.type_inputs(typed)
        self.box("Text10").send_keys("earlier")
        self.box("Command1").click()
        box = self.error_box()
        self.assertTrue(box.is_displayed())
        self.assertEqual(box.get_attribute("role"), "alertdialog")
        self.assertTrue(self.browser.execute_script("return arguments[0].matches(':modal')", box))
        self.assertEqual(box.accessible_name, "Veltrane")
        self.assertEqual(self.box("ErrorBoxMessage").get_property("textContent"), "运行时错误 '11':\n\n除数为零")
        self.assertEqual(self.active_id(), "ErrorBoxOk")
        self.assertEqual(self.box("ErrorBoxOk").text, "确定")
        # The rest of the page takes no click while the box is open: the box and its backdrop
        # cover it.
        self.assertEqual(self.browser.execute_script(
            "const r = document.getElementById('Command1').getBoundingClientRect();"
            "return document.elementFromPoint(r.left + 5, r.top + 5).id"), "ErrorBox")
        self.assertEqual([self.value(name) for name in INPUT_BOXES], typed)
        self.assertEqual(self.value("Text10"), "earlier")
        self.box("ErrorBoxOk").click()
        self.assertFalse(box.is_displayed())
        self.assertEqual(self.active_id(), "Command1")
        # The window goes on: the next case computes.
        self.box("Text4").clear()
        self.box("Text4").send_keys("3")
        self.box("Command1").click()
        self.assertEqual(self.value("Text10"), "100631.7736")

    def test_q_beyond_the_currency_range_is_an_overflow(self):
        self.type_inputs(["30", "5", "33", "3", "2.5", "8", "1.5", "2", "1e13", "200"])
        self.box("Command1").click()
        self.assertEqual(self.box("ErrorBoxMessage").get_property("textContent"), "运行时错误 '6':\n\n溢出")
        self.assertEqual(self.value("Text9"), "1e13")
        self.assertEqual(self.value("Text10"), "")

    def open_on_screen(self, width, height, scale, mobile=False):
        """The page opened anew on a screen of width × height CSS pixels at scale device pixels
        each: browser zoom (200 % on a 1366 × 768 screen is 683 × 384 at 2), or a phone."""
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        self.addCleanup(self.browser.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})
        self.open_page()
        self.assertEqual(self.browser.execute_script("return [innerWidth, devicePixelRatio]"), [width, scale])

    def in_sight(self, name):
        return self.browser.execute_script("""
            const r = document.getElementById(arguments[0]).getBoundingClientRect();
            return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;""", name)

    def assert_window_at_one_to_one_and_usable(self):
        """The window at its own size in CSS pixels, opened at the top with its title bar in
        sight, every control reached by Tab and brought into sight, and the worked example
        computed."""
        frame = self.browser.execute_script("""
            const frame = document.getElementById('WindowFrame'), r = frame.getBoundingClientRect();
            return [r.width, r.height, frame.offsetWidth, frame.offsetHeight, r.top, scrollX, scrollY];""")
        self.assertEqual(frame[:2], frame[2:4])  # drawn as laid out: nothing scaled
        self.assertEqual(self.box("Form1").size, {"width": 702, "height": 492})
        self.assertGreaterEqual(frame[4], 0)
        self.assertEqual(frame[5:], [0, 0])
        self.assertTrue(self.in_sight("WindowCaption"))
        # The text grows with the zoom: the window font's CSS size stays, so each of its
        # pixels is scale device pixels.
        self.assertEqual(self.browser.execute_script("return getComputedStyle(document.getElementById('Label1')).fontSize"),
                         "12px")
        for name in TAB_ORDER:
            webdriver.ActionChains(self.browser).send_keys(Keys.TAB).perform()
            self.assertEqual(self.active_id(), name)
            self.assertTrue(self.in_sight(name), name)
        for name, text in zip(INPUT_BOXES, WORKED_EXAMPLE):
            self.box(name).click()
            self.box(name).send_keys(text)
        self.box("Command1").click()
        self.assertEqual(self.value("Text10"), "100631.7736")

    def test_zoomed_to_200_and_400_percent_the_window_grows_and_the_page_scrolls(self):
        for width, height, scale in [(683, 384, 2), (341, 192, 4)]:
            with self.subTest(zoom=f"{scale * 100} %"):
                self.open_on_screen(width, height, scale)
                self.browser.execute_script("localStorage.clear()")
                self.open_page()
                self.assertTrue(self.browser.execute_script(
                    "return document.documentElement.scrollWidth > innerWidth"))
                self.assert_window_at_one_to_one_and_usable()

    def test_a_phone_shows_the_window_at_one_to_one_and_scrolls(self):
        self.open_on_screen(390, 844, 3, mobile=True)
        # Every box and the button at least 24 × 24 CSS pixels, as on the desktop.
        for name in INPUT_BOXES + ["Text10", "Command1"]:
            size = self.box(name).size
            self.assertGreaterEqual(min(size["width"], size["height"]), 24, name)
        # The buttons below the window wrap into the phone's width.
        for name in ["SheetButton", "TableButton", "LinkButton"]:
            self.assertTrue(self.in_sight(name), name)
        self.assert_window_at_one_to_one_and_usable()

    # What a screen reader is told.

    def announced(self):
        return self.box("Announcement").get_property("textContent")

    def test_q_is_read_out_after_each_calculation(self):
        region = self.box("Announcement")
        self.assertEqual(region.get_attribute("aria-live"), "polite")
        self.assertEqual(region.get_attribute("role"), "status")
        self.assertEqual(self.announced(), "")
        self.type_inputs(WORKED_EXAMPLE)
        self.box("Command1").click()
        self.assertEqual(self.announced(), "渗流量 Q = 100631.7736 10^-8 m^3/s")
        # The same Q again is a new announcement, a new element in the region.
        self.browser.execute_script("window.firstLine = arguments[0].firstElementChild", region)
        self.box("Command1").click()
        self.assertEqual(self.announced(), "渗流量 Q = 100631.7736 10^-8 m^3/s")
        self.assertFalse(self.browser.execute_script("return firstLine.isConnected"))
        # A calculation that fails says so in its error box, and the old Q is no longer read.
        self.box("Text4").clear()
        self.box("Text4").send_keys("-0.5")
        self.box("Command1").click()
        self.assertTrue(self.error_box().is_displayed())
        self.assertEqual(self.announced(), "")
        self.box("ErrorBoxOk").click()
        self.box("Text4").clear()
        self.box("Text4").send_keys("2")
        self.box("Command1").click()
        self.assertEqual(self.announced(), f"渗流量 Q = {self.value('Text10')} 10^-8 m^3/s")
        self.assertNotEqual(self.value("Text10"), "100631.7736")

    # The case remembered, and shared by a link.

    def test_the_last_case_comes_back_after_a_reload(self):
        typed = ["30", "5", "33", "3", "2.5", "8", "1.5", "2", "100", " 2e2 m"]
        self.type_inputs(typed)
        self.browser.refresh()
        WebDriverWait(self.browser, 10).until(lambda b: b.execute_script("return document.body.dataset.ready"))
        self.assertEqual([self.value(name) for name in INPUT_BOXES], typed)
        self.assertEqual(self.value("Text10"), "")
        # What 计算 writes back into the boxes is what comes back.
        self.box("Text1").clear()
        self.box("Text1").send_keys("3e1")
        self.box("Command1").click()
        self.browser.refresh()
        WebDriverWait(self.browser, 10).until(lambda b: b.execute_script("return document.body.dataset.ready"))
        self.assertEqual(self.value("Text1"), "30")
        self.box("Command1").click()
        self.assertEqual(self.value("Text10"), "100631.7736")

    def test_a_link_carries_the_case_and_gives_it_back(self):
        typed = ["30", "5", "33", "3", "2.5", "8", "1.5", "2", "100", "2e2 m&x=1"]
        self.type_inputs(typed)
        self.box("LinkButton").click()
        address = self.browser.current_url
        self.assertTrue(address.startswith(self.url + "#H1=30&H2=5&Hd=33&m1=3&m2=2.5&h=8&m=1.5&b=2&k=100&L="), address)
        self.assertIn(self.box("LinkNote").text, ["链接已复制，地址栏中也是它。", "链接已写入地址栏，可从地址栏复制。"])
        # Opened elsewhere, where nothing is remembered, the link gives the case back.
        self.browser.execute_script("localStorage.clear()")
        self.open_page(self.url)
        self.assertEqual([self.value(name) for name in INPUT_BOXES], [""] * 10)
        self.open_page(address)
        self.assertEqual([self.value(name) for name in INPUT_BOXES], typed)
        self.box("Command1").click()
        self.assertEqual(self.value("Text10"), "100631.7736")
        # A link comes before what was remembered; the quantities it does not name stay empty.
        self.open_page(self.url + "#H1=40&k=50")
        self.assertEqual([self.value(name) for name in INPUT_BOXES], ["40"] + [""] * 7 + ["50", ""])
        # A link changed in the address bar of the open page gives its case too.
        self.browser.execute_script("location.hash = 'H2=6'")
        WebDriverWait(self.browser, 5).until(lambda b: self.value("Text2") == "6")
        self.assertEqual(self.value("Text1"), "")
        # An address that names no quantity leaves the boxes as they are.
        self.browser.execute_script("location.hash = 'top'")
        self.open_page(self.url + "#top")
        self.assertEqual(self.value("Text2"), "6")

    # axe-core's audit.

    def audit(self):
        """axe-core's findings on the page as it stands: (rule, impact, elements) each."""
        if not self.browser.execute_script("return typeof axe != 'undefined'"):
            if not os.path.exists(AXE):
                self.fail(f"{AXE} is missing: tools/install-deps installs it")
            with open(AXE, encoding="utf-8") as f:
                self.browser.execute_script(f.read())
        found = self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, { resultTypes: ["violations"] }).then(
                (results) => done(results.violations.map(v => [v.id, v.impact, v.nodes.map(n => n.target.join(" "))])),
                (error) => done([["axe failed", "critical", [String(error)]]]));""")
        return [tuple(finding) for finding in found]

    def assert_audit_passes(self, moment):
        found = self.audit()
        for rule, impact, where in found:
            print(f"\n{self.__class__.__name__}, axe-core {moment}: {impact} {rule} at {where}", file=sys.stderr)
        self.assertEqual([f for f in found if f[1] in ("serious", "critical")], [], moment)

    def test_axe_core_finds_nothing_serious(self):
        self.assert_audit_passes("at load")
        self.type_inputs(WORKED_EXAMPLE)
        self.box("Command1").click()
        self.assertEqual(self.value("Text10"), "100631.7736")
        self.assert_audit_passes("after the worked example")
        self.box("Text4").clear()
        self.box("Text4").send_keys("-0.5")
        self.box("Command1").click()
        self.assertTrue(self.error_box().is_displayed())
        self.assert_audit_passes("with the error box open")
        self.box("ErrorBoxOk").click()
        self.make_work_folder()
        name = "工况.csv"
        with open(os.path.join(self.work, name), "wb") as f:
            f.write(TABLES[name])
        self.box("TablePicker").send_keys(os.path.join(self.work, name))
        self.wait_for_the_run()
        self.assertTrue(self.box("ResultDownload").is_displayed())
        self.assert_audit_passes("after a table run")
        self.box("SheetButton").click()
        self.box("SheetOption-grade").send_keys("6")
        self.box("SheetOptionsOk").click()
        self.assertEqual(self.option_reasons(), {"grade": "应为 1～5 的整数"})
        self.assert_audit_passes("with 计算书选项 open, a value refused")

    def test_nothing_from_any_other_origin_and_nothing_stored(self):
        self.type_inputs(WORKED_EXAMPLE)
        self.box("Command1").click()
        origin = self.browser.execute_script("return location.origin")
        requests = self.browser.execute_script(
            "return performance.getEntriesByType('resource').map(entry => entry.name)")
        for name in requests:
            self.assertTrue(origin != "null" and name.startswith(origin + "/"), name)
        self.assertEqual(self.browser.execute_script("return document.cookie"), "")
        # Stored: the case in the window, and nothing else.
        self.assertEqual(self.browser.execute_script(
            "return [Object.keys(localStorage), sessionStorage.length]"), [["veltrane.case"], 0])
        # The page's own policy refuses a request even to the place it came from.
        self.expect_console_error("http://127.0.0.1:9/x")
        blocked = self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const refused = [];
            document.addEventListener('securitypolicyviolation', e => refused.push(e.effectiveDirective));
            fetch('http://127.0.0.1:9/x').catch(() => {}).finally(() => setTimeout(() => done(refused), 100));""")
        self.assertEqual(blocked, ["connect-src"])
        policy = self.browser.execute_script(
            "return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
        self.assertIn("default-src 'none'", policy)

    def test_budgets(self):
        # The quickest of three openings, as with the clicks below.
        openings = []
        for _ in range(3):
            self.setUp()
            openings.append(self.browser.execute_script("return Number(document.body.dataset.readyAt)"))
        ready = min(openings)
        self.type_inputs(WORKED_EXAMPLE)
        per_click = click_cost(self.browser)
        self.assertEqual(self.value("Text10"), "100631.7736")
        print(f"\n{self.__class__.__name__}: ready {ready:.0f} ms after opening; a click {per_click * 1000:.1f} µs",
              file=sys.stderr)
        self.assertLess(ready, 1000)
        self.assertLess(per_click, 1.0)

    # 计算书 and 批量计算 below the window.

    def keep_created_blobs(self):
        self.browser.execute_script("""
            window.createdBlobs = [];
            const create = URL.createObjectURL;
            URL.createObjectURL = (blob) => { createdBlobs.push(blob); return create.call(URL, blob); };""")

    def created_blobs(self, type):
        """The bytes of each blob of the type the page made."""
        encoded = self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            Promise.all(createdBlobs.filter(blob => blob.type == arguments[0]).map(blob => new Promise(resolve => {
                const reader = new FileReader();
                reader.onload = () => resolve(reader.result.split(",")[1]);
                reader.readAsDataURL(blob);
            }))).then(done);""", type)
        return [base64.b64decode(text) for text in encoded]

    def ask_for_the_sheet(self, options=None):
        """计算书, then 确定 on 计算书选项 with these texts typed into its fields (by name)."""
        self.box("SheetButton").click()
        self.assertTrue(self.box("SheetOptions").is_displayed())
        self.assertEqual(self.active_id(), "SheetOption-project")
        for name, text in (options or {}).items():
            self.box("SheetOption-" + name).clear()
            self.box("SheetOption-" + name).send_keys(text)
        self.box("SheetOptionsOk").click()

    def option_reasons(self):
        """The reasons said beside the fields of 计算书选项, by the field's name."""
        return self.browser.execute_script("""
            return Object.fromEntries(Array.from(document.querySelectorAll('#SheetOptionFields input'))
                .map(box => [box.name, document.getElementById(box.id + '-reason')])
                .filter(([, reason]) => !reason.hidden).map(([name, reason]) => [name, reason.textContent]));""")

    def test_the_sheet_options_are_labelled_checked_remembered_and_cleared(self):
        self.type_inputs(WORKED_EXAMPLE)
        self.box("SheetButton").click()
        dialog = self.box("SheetOptions")
        self.assertEqual(dialog.accessible_name, "计算书选项")
        # Below the window, in the page.
        self.assertGreater(dialog.rect["y"], self.box("WindowFrame").rect["y"] + self.box("WindowFrame").rect["height"])
        fields = self.browser.execute_script(
            "return Array.from(document.querySelectorAll('#SheetOptionFields input'), box => box.name)")
        self.assertEqual(fields, ["project", "label", "grade", "levelCase", "operation", "region", "Gs", "n",
                                  "safetyFactor", "kLow", "kHigh", "frostDepth", "foundationElevation",
                                  "measuredDischarge"])
        self.assertEqual(self.box("SheetOption-grade").accessible_name, "级别")
        self.assertEqual(self.box("SheetOption-frostDepth").accessible_name, "冻结深度")
        # Tab goes through the fields in order, then the buttons.
        for name in fields[1:]:
            webdriver.ActionChains(self.browser).send_keys(Keys.TAB).perform()
            self.assertEqual(self.active_id(), "SheetOption-" + name)
        # Values the batch refuses: each reason beside its field, the batch's own, and no sheet.
        self.keep_created_blobs()
        for name, text in {"grade": "6", "Gs": "x", "kLow": "200", "kHigh": "50"}.items():
            self.box("SheetOption-" + name).send_keys(text)
        self.box("SheetOptionsOk").click()
        self.assertEqual(self.option_reasons(),
                         {"grade": "应为 1～5 的整数", "Gs": "不是数字", "kHigh": "k下限 大于 k上限"})
        self.assertEqual(self.box("SheetOption-grade").get_attribute("aria-invalid"), "true")
        self.assertEqual(self.active_id(), "SheetOption-grade")
        if SCREENSHOT and self.url.startswith("http"):
            self.box("SheetOption-project").send_keys("某水库")
            self.browser.set_window_size(760, 1400)
            dialog.screenshot(SCREENSHOT.removesuffix(".png") + "-options.png")
            self.box("SheetOption-project").clear()
        self.assertTrue(dialog.is_displayed())
        self.assertFalse(self.box("SheetBusy").is_displayed())
        self.assertEqual(len(self.browser.window_handles), 1)
        # Mended or cleared, they go.
        self.box("SheetOption-grade").clear()
        self.box("SheetOption-grade").send_keys("3")
        self.box("SheetOption-Gs").clear()
        self.box("SheetOption-kLow").clear()
        self.box("SheetOption-kLow").send_keys("20")
        self.box("SheetOption-project").send_keys("某水库")
        self.box("SheetOptionsCancel").click()
        self.assertFalse(dialog.is_displayed())
        self.assertEqual(self.active_id(), "SheetButton")
        self.assertEqual(self.created_blobs("text/html"), [])
        # 取消 kept nothing: the dialog opens as it was last accepted (never, so empty).
        self.box("SheetButton").click()
        self.assertEqual(self.value("SheetOption-project"), "")
        self.assertEqual(self.option_reasons(), {})
        typed = {"project": "某水库", "grade": "3", "kLow": "20", "kHigh": "500"}
        for name, text in typed.items():
            self.box("SheetOption-" + name).send_keys(text)
        window = self.browser.current_window_handle
        self.box("SheetOptionsOk").click()
        WebDriverWait(self.browser, 30).until(lambda b: len(b.window_handles) == 2)
        self.browser.switch_to.window([h for h in self.browser.window_handles if h != window][0])
        self.browser.close()
        self.browser.switch_to.window(window)
        # Remembered across a reload; 清空 empties the fields and forgets them.
        self.open_page()
        self.box("SheetButton").click()
        self.assertEqual({name: self.value("SheetOption-" + name) for name in typed}, typed)
        self.box("SheetOptionsClear").click()
        self.assertEqual([self.value("SheetOption-" + name) for name in fields], [""] * len(fields))
        self.box("SheetOptionsCancel").click()
        self.open_page()
        self.box("SheetButton").click()
        self.assertEqual(self.value("SheetOption-project"), "")
        # Escape closes it as 取消 does.
        webdriver.ActionChains(self.browser).send_keys(Keys.ESCAPE).perform()
        self.assertFalse(self.box("SheetOptions").is_displayed())

    def test_the_sheet_with_its_options_carries_the_checks_as_the_batch_writes_them(self):
        self.type_inputs(WORKED_EXAMPLE)
        self.keep_created_blobs()
        window = self.browser.current_window_handle
        options = {"project": "某水库", "label": "一号坝", "grade": "3", "operation": "正常", "Gs": "2.65", "n": "0.4",
                   "safetyFactor": "2", "kLow": "50", "kHigh": "200", "frostDepth": "1.2",
                   "foundationElevation": "100"}
        self.ask_for_the_sheet(options)
        WebDriverWait(self.browser, 30).until(lambda b: len(b.window_handles) == 2)
        columns = "名称,工程," + HEADER + ",级别,运用,Gs,n,安全系数,k下限,k上限,冻深,底高程"
        row = ",".join([options["label"], options["project"]] + WORKED_EXAMPLE + [
            options[name] for name in ["grade", "operation", "Gs", "n", "safetyFactor", "kLow", "kHigh", "frostDepth",
                                       "foundationElevation"]])
        with tempfile.TemporaryDirectory() as folder:
            _, _, reference, said = run_native_batch(folder, "one.csv", (columns + "\n" + row + "\n").encode(), fem=True)
        self.assertIsNotNone(reference, said)
        [sheet] = self.created_blobs("text/html")
        self.assertEqual(sheet, reference)
        text = sheet.decode("utf-8")
        self.assertIn("某水库", text)
        self.assertIn("一号坝", text)
        self.browser.switch_to.window([h for h in self.browser.window_handles if h != window][0])
        checks = self.browser.find_element(By.TAG_NAME, "body").text
        self.browser.close()
        self.browser.switch_to.window(window)
        self.assertNotIn("未校核", checks)

    def test_the_sheet_of_the_case_in_a_tab_of_its_own_as_the_desktop_writes_it(self):
        self.type_inputs(WORKED_EXAMPLE)
        self.keep_created_blobs()
        window = self.browser.current_window_handle
        self.ask_for_the_sheet()
        WebDriverWait(self.browser, 30).until(lambda b: len(b.window_handles) == 2)
        # The window's sheet carries the case's finite-element check, as --fem adds it to a row's.
        with tempfile.TemporaryDirectory() as folder:
            _, _, reference, _ = run_native_batch(
                folder, "one.csv", (HEADER + "\n" + worked_example_row() + "\n").encode(), fem=True)
        self.assertEqual(self.created_blobs("text/html"), [reference])
        # The window's boxes are read, none written.
        self.assertEqual(self.value("Text10"), "")
        self.assertFalse(self.box("SheetNote").is_displayed())
        try:
            self.browser.switch_to.window([h for h in self.browser.window_handles if h != window][0])
            WebDriverWait(self.browser, 10).until(lambda b: b.execute_script("return document.readyState") == "complete")
            self.assertTrue(self.browser.current_url.startswith("blob:"))
            self.assertEqual(self.browser.title, "堆石棱体排水土石坝渗流计算书")
            body = self.browser.find_element(By.TAG_NAME, "body").text
            self.assertIn("100631.7736", body)
            self.assertIn("数值校核（有限元）", body)
            # Its style sheet, the finite-element check's styles with it, is let in by the policy
            # the tab inherits from the page.
            self.assertGreater(self.browser.execute_script("return document.styleSheets[0].cssRules.length"), 10)
            self.assertEqual(self.browser.execute_script(
                "return getComputedStyle(document.querySelector('svg .fem-surface')).stroke"), "rgb(29, 78, 216)")
        finally:
            self.browser.close()
            self.browser.switch_to.window(window)

    def test_a_case_that_fails_shows_the_error_box_instead_of_a_sheet(self):
        typed = ["30", "5", "33", "-0.5", "2.5", "8", "1.5", "2", "100", "200"]
        self.type_inputs(typed)
        self.ask_for_the_sheet()
        self.assertTrue(self.error_box().is_displayed())
        self.assertEqual(self.box("ErrorBoxMessage").get_property("textContent"), "运行时错误 '11':\n\n除数为零")
        self.assertEqual(len(self.browser.window_handles), 1)
        self.box("ErrorBoxOk").click()
        self.assertEqual(self.active_id(), "SheetButton")
        self.assertEqual([self.value(name) for name in INPUT_BOXES], typed)

    def hold_the_check(self, body):
        """The worker's check as a slow or failing one behaves: the engine's export that makes the
        sheet runs body (JavaScript with `real`, the export, and `inputs`) in its place."""
        self.browser.execute_script("""
            document.getElementById('TableWorker').textContent += `
                const readyBefore = Module.onRuntimeInitialized;
                Module.onRuntimeInitialized = function () {
                    const real = Module._veltrane_sheet_of_inputs;
                    Module._veltrane_sheet_of_inputs = (...inputs) => { ${arguments[0]} };
                    readyBefore.call(this);
                };`;""", body)

    def test_while_the_check_runs_the_page_says_so_and_the_window_computes(self):
        self.type_inputs(WORKED_EXAMPLE)
        self.keep_created_blobs()
        window = self.browser.current_window_handle
        self.hold_the_check("const until = Date.now() + 3000; while (Date.now() < until); return real(...inputs);")
        self.ask_for_the_sheet()
        busy = self.box("SheetBusy")
        self.assertTrue(busy.is_displayed())
        self.assertEqual(busy.text, "正在做有限元校核…")
        self.assertFalse(self.box("SheetButton").is_enabled())
        # The window computes while the check runs, and no second sheet starts.
        self.box("Command1").click()
        self.assertEqual(self.value("Text10"), "100631.7736")
        self.assertTrue(busy.is_displayed(), "the check ended before the window was used")
        WebDriverWait(self.browser, 30).until(lambda b: len(b.window_handles) == 2)
        self.assertFalse(busy.is_displayed())
        self.assertTrue(self.box("SheetButton").is_enabled())
        with tempfile.TemporaryDirectory() as folder:
            _, _, reference, _ = run_native_batch(
                folder, "one.csv", (HEADER + "\n" + worked_example_row() + "\n").encode(), fem=True)
        self.assertEqual(self.created_blobs("text/html"), [reference])
        self.browser.switch_to.window([h for h in self.browser.window_handles if h != window][0])
        self.browser.close()
        self.browser.switch_to.window(window)

    def test_a_check_that_stops_shows_the_error_box_and_keeps_the_boxes(self):
        # What the page saw of a check that ran out of memory: the engine thrown out of the
        # worker with a bare number ("Uncaught 5339696").
        self.type_inputs(WORKED_EXAMPLE)
        self.hold_the_check("throw 5339696;")
        self.ask_for_the_sheet()
        WebDriverWait(self.browser, 30).until(lambda b: self.error_box().is_displayed())
        said = self.box("ErrorBoxMessage").get_property("textContent")
        self.assertTrue(said.startswith("计算书未能生成：有限元校核在浏览器中意外中止"), said)
        self.assertTrue(said.endswith("窗口中输入的数值未受影响。"), said)
        self.assertFalse(self.box("SheetBusy").is_displayed())
        self.assertEqual(len(self.browser.window_handles), 1)
        self.box("ErrorBoxOk").click()
        self.assertEqual(self.active_id(), "SheetButton")
        self.assertTrue(self.box("SheetButton").is_enabled())
        self.assertEqual([self.value(name) for name in INPUT_BOXES], WORKED_EXAMPLE)
        self.assertEqual(self.value("Text10"), "")

    def table_status(self):
        return self.box("TableStatus").get_property("textContent")

    def wait_for_the_run(self, seconds=60):
        WebDriverWait(self.browser, seconds).until(lambda b: not self.box("TableStop").is_displayed())
        return self.table_status()

    def downloaded(self, link):
        """Clicks the download link and returns the file's name and bytes as the browser saved them."""
        folder = tempfile.mkdtemp(prefix="veltrane-page-downloads-", dir=self.work)
        self.browser.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
        self.box(link).click()
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            names = os.listdir(folder)
            if len(names) == 1 and not names[0].endswith(".crdownload"):
                with open(os.path.join(folder, names[0]), "rb") as f:
                    return names[0], f.read()
            time.sleep(0.05)
        self.fail(f"{link}: nothing downloaded")

    def make_work_folder(self):
        self.work = tempfile.mkdtemp(prefix="veltrane-page-tables-")
        self.addCleanup(shutil.rmtree, self.work, True)

    def test_a_table_gives_the_bytes_veltrane_batch_writes(self):
        self.make_work_folder()
        for name, table in TABLES.items():
            with self.subTest(table=name):
                status, result, sheet, said = run_native_batch(self.work, name, table)
                self.box("TablePicker").send_keys(os.path.join(self.work, name))
                shown = self.wait_for_the_run()
                self.assertEqual(self.box("TableName").text, name)
                base, extension = name.rsplit(".", 1)
                self.assertRegex(shown, r"^已计算 [0-9]+ 个工况，[0-9]+ 个未能计算。\n\n未能计算的工况：\n第 ")
                self.assertIn(f"\n\n结果表：{base}-结果.{extension}\n", shown)
                if sheet is None:
                    # Too many cases for a sheet: veltrane-batch refuses the run, the page (as the
                    # windows) gives the result table alone and says why.
                    self.assertIn("表中工况超过 2000 个", said)
                    status, result, _, _ = run_native_batch(self.work, name, table, sheet=False)
                    self.assertTrue(shown.endswith("\n表中工况超过 2000 个，没有生成计算书。"), shown)
                    self.assertFalse(self.box("SheetDownload").is_displayed())
                else:
                    self.assertTrue(shown.endswith(f"\n计算书：{base}-计算书.html"), shown)
                    self.assertEqual(self.downloaded("SheetDownload"), (base + "-计算书.html", sheet))
                self.assertEqual(status, 1)  # some rows fail
                self.assertEqual(self.downloaded("ResultDownload"), (f"{base}-结果.{extension}", result))

    def test_a_workbook_gives_the_bytes_veltrane_batch_writes(self):
        # The browser inflates the workbook's parts; the engine reads them as veltrane-batch does.
        self.make_work_folder()
        workbooks = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "batch", "workbooks")
        for name, sheet_name in [("openpyxl.xlsx", "工况"), ("libreoffice.xlsx", "cases"), ("cell-kinds.xlsx", "工况")]:
            with self.subTest(workbook=name):
                with open(os.path.join(workbooks, name), "rb") as f:
                    table = f.read()
                status, result, sheet, _ = run_native_batch(self.work, name, table)
                self.box("TablePicker").send_keys(os.path.join(self.work, name))
                shown = self.wait_for_the_run()
                self.assertTrue(shown.startswith(f"读的是工作簿中的工作表“{sheet_name}”。已计算 "), repr(shown))
                self.assertEqual(status, 1)
                base = name.rsplit(".", 1)[0]
                self.assertEqual(self.downloaded("ResultDownload"), (f"{base}-结果.csv", result))
                self.assertEqual(self.downloaded("SheetDownload"), (f"{base}-计算书.html", sheet))

    def test_a_hostile_workbook_is_refused_with_veltrane_batchs_reason(self):
        self.make_work_folder()
        workbooks = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "batch", "workbooks")
        for name in ["bomb.xlsx", "lying-bomb.xlsx", "old.xls", "long-cell.xlsx"]:
            with self.subTest(workbook=name):
                with open(os.path.join(workbooks, name.removeprefix("lying-")), "rb") as f:
                    table = bytearray(f.read())
                if name.startswith("lying-"):
                    # The directory says the sheet unpacks to one byte: the browser's inflating
                    # stops at the limit.
                    entry = table.find(b"xl/worksheets/sheet1.xml", table.find(b"PK\x01\x02")) - 46
                    table[entry + 24:entry + 28] = (1).to_bytes(4, "little")
                table = bytes(table)
                status, result, sheet, said = run_native_batch(self.work, name, table)
                self.assertEqual((status, result, sheet), (2, None, None))
                self.box("TablePicker").send_keys(os.path.join(self.work, name))
                self.assertEqual(self.wait_for_the_run(),
                                 "批量计算未能完成，没有写入任何文件。\n\n" + said.removeprefix("veltrane-batch: ").strip())
                self.assertFalse(self.box("ResultDownload").is_displayed())

    def test_a_refused_table_shows_veltrane_batchs_reason(self):
        self.make_work_folder()
        table = ("H1,H2,Hd,m1,m2,h,m,b,k\n1,2,3,4,5,6,7,8,9\n").encode()
        status, result, sheet, said = run_native_batch(self.work, "缺列.csv", table)
        self.assertEqual((status, result, sheet), (2, None, None))
        self.box("TablePicker").send_keys(os.path.join(self.work, "缺列.csv"))
        self.assertEqual(self.wait_for_the_run(),
                         "批量计算未能完成，没有写入任何文件。\n\n" + said.removeprefix("veltrane-batch: ").strip())
        self.assertFalse(self.box("ResultDownload").is_displayed())
        self.assertFalse(self.box("SheetDownload").is_displayed())
        # The window goes on.
        self.type_inputs(WORKED_EXAMPLE)
        self.box("Command1").click()
        self.assertEqual(self.value("Text10"), "100631.7736")

    def choose_readings(self, name, readings):
        with open(os.path.join(self.work, name), "wb") as f:
            f.write(readings)
        self.box("ReadingsPicker").send_keys(os.path.join(self.work, name))
        self.assertTrue(self.box("ReadingsLine").is_displayed())
        self.assertEqual(self.box("ReadingsName").text, name)

    def test_readings_beside_a_table_give_the_bytes_veltrane_batch_writes_with_them(self):
        self.make_work_folder()
        # The two tables docs/ shows, the readings in GBK as a Windows spreadsheet saves them.
        docs = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs")
        with open(os.path.join(docs, "cases-observed.csv"), "rb") as f:
            cases = f.read()
        with open(os.path.join(docs, "readings.csv"), "rb") as f:
            readings = f.read().decode("utf-8").encode("gbk")
        status, result, sheet, _ = run_native_batch(self.work, "实测.csv", cases, fem=True,
                                                    readings=("测压管.csv", readings))
        self.assertEqual(status, 0)
        self.assertIn(b"\xe5\xae\x9e\xe6\xb5\x8b\xe5\xaf\xb9\xe6\xaf\x94", sheet)  # 实测对比
        self.choose_readings("测压管.csv", readings)
        self.box("TablePicker").send_keys(os.path.join(self.work, "实测.csv"))
        shown = self.wait_for_the_run(120)
        self.assertEqual(self.box("TableName").text, "实测.csv（测点读数表：测压管.csv）")
        self.assertTrue(shown.startswith("全部 1 个工况均已计算。有限元校核均已做完。\n"), shown)
        self.assertEqual(self.downloaded("ResultDownload"), ("实测-结果.csv", result))
        self.assertEqual(self.downloaded("SheetDownload"), ("实测-计算书.html", sheet))

        # A reading of a case the table does not have stops the run, as veltrane-batch says.
        wrong = readings + "校核洪水位,P9,95,,20\n".encode("gbk")
        status, result, sheet, said = run_native_batch(self.work, "实测.csv", cases, fem=True,
                                                       readings=("测压管.csv", wrong))
        self.assertEqual((status, result, sheet), (2, None, None))
        # Changed since it was chosen, the file is not read stale: the page asks for it again.
        self.box("TablePicker").send_keys(os.path.join(self.work, "实测.csv"))
        self.assertEqual(self.wait_for_the_run(),
                         "读不出 测压管.csv。它在选定之后改动过或移走了，请用“测点读数表…”重新选定。")
        self.choose_readings("测压管.csv", wrong)
        self.box("TablePicker").send_keys(os.path.join(self.work, "实测.csv"))
        # The page knows the file by its name alone, veltrane-batch by the path it was given.
        reason = said.removeprefix("veltrane-batch: ").strip().replace(self.work + os.sep, "")
        self.assertEqual(self.wait_for_the_run(120), "批量计算未能完成，没有写入任何文件。\n\n" + reason)
        self.assertFalse(self.box("ResultDownload").is_displayed())

        # Let go, the readings no longer go with the table: no check, no comparison.
        self.box("ReadingsClear").click()
        self.assertFalse(self.box("ReadingsLine").is_displayed())
        self.assertEqual(self.active_id(), "ReadingsButton")
        _, result, _, _ = run_native_batch(self.work, "实测.csv", cases)
        self.box("TablePicker").send_keys(os.path.join(self.work, "实测.csv"))
        self.wait_for_the_run()
        self.assertEqual(self.box("TableName").text, "实测.csv")
        self.assertEqual(self.downloaded("ResultDownload"), ("实测-结果.csv", result))

    def drop(self, *files):
        """Drags the files (names and bytes) onto the window and lets go."""
        self.browser.execute_script("""
            const carried = new DataTransfer();
            for (const [name, text] of arguments[0])
                carried.items.add(new File([Uint8Array.from(atob(text), c => c.charCodeAt(0))], name, { type: "text/csv" }));
            const target = document.getElementById("Label11");
            for (const type of ["dragenter", "dragover", "drop"])
                target.dispatchEvent(new DragEvent(type, { dataTransfer: carried, bubbles: true, cancelable: true }));""",
            [[name, base64.b64encode(table).decode()] for name, table in files])

    def test_a_table_dropped_on_the_page(self):
        self.make_work_folder()
        name, table = "拖入.csv", TABLES["工况.csv"]
        _, result, _, _ = run_native_batch(self.work, name, table)
        self.drop((name, table))
        self.wait_for_the_run()
        self.assertFalse(self.box("DropCover").is_displayed())
        self.assertEqual(self.downloaded("ResultDownload"), ("拖入-结果.csv", result))
        # Two tables at once: which holds the cases is not guessed; nothing runs, the last
        # run's files are let go.
        self.drop((name, table), ("测压管.csv", "工况,测点,x,水位高\n一号坝,P1,95,20\n".encode()))
        self.assertEqual(self.box("TableName").text, "拖入.csv、测压管.csv")
        self.assertEqual(self.table_status(), "一次只能拖入一张工况表，没有计算。测点读数表请用“测点读数表…”选定，再拖入工况表。")
        self.assertFalse(self.box("ResultDownload").is_displayed())
        self.assertTrue(self.box("TableButton").is_enabled())

    def test_a_long_table_shows_its_progress_and_the_window_keeps_working(self):
        self.make_work_folder()
        table = seeded_table(100000, 7)
        _, result, _, _ = run_native_batch(self.work, "长表.csv", table, sheet=False)
        self.type_inputs(WORKED_EXAMPLE)
        # Every 20 ms the page notes the bar and how late its timer came: a page whose thread
        # is busy comes late.
        self.browser.execute_script("""
            window.seen = { values: [], texts: [], late: [] };
            let last = performance.now();
            window.watching = setInterval(() => {
                const now = performance.now();
                seen.late.push(now - last - 20);
                last = now;
                const bar = document.getElementById('TableProgress');
                if (!bar.hidden) { seen.values.push(bar.value / bar.max); seen.texts.push(document.getElementById('TableStatus').textContent); }
            }, 20);""")
        started = time.monotonic()
        self.box("TablePicker").send_keys(os.path.join(self.work, "长表.csv"))
        WebDriverWait(self.browser, 30).until(lambda b: "已读入" in self.table_status())
        # The window computes while the table runs.
        self.box("Command1").click()
        self.assertEqual(self.value("Text10"), "100631.7736")
        self.assertTrue(self.box("TableStop").is_displayed())
        shown = self.wait_for_the_run(120)
        took = (time.monotonic() - started) * 1000
        seen = self.browser.execute_script("clearInterval(watching); return seen")
        between = sorted(set(v for v in seen["values"] if 0 < v < 1))
        self.assertGreaterEqual(len(between), 3, seen["values"])
        self.assertTrue(any(text.startswith("已读入 ") and "%，正在计算" in text for text in seen["texts"]), seen["texts"])
        # The run took seconds; the page's thread was never kept from its timer for more than
        # a small part of them (a page that ran the table itself would miss it for the whole
        # run; on this shared machine other programs may take the processor for a second),
        # and nearly always came on time.
        late = sorted(seen["late"])
        print(f"\n{self.__class__.__name__}: a table of 100,000 rows in {took:.0f} ms; the page's timer at most "
              f"{late[-1]:.0f} ms late, 90 % of the time {late[len(late) * 9 // 10]:.0f} ms", file=sys.stderr)
        self.assertLess(late[-1], took / 4)
        self.assertLess(late[len(late) * 9 // 10], 100)
        self.assertIn("表中工况超过 2000 个，没有生成计算书。", shown)
        self.assertEqual(self.downloaded("ResultDownload"), ("长表-结果.csv", result))

    def test_stop_ends_a_run(self):
        self.make_work_folder()
        with open(os.path.join(self.work, "长表.csv"), "wb") as f:
            f.write(seeded_table(100000, 8))
        self.box("TablePicker").send_keys(os.path.join(self.work, "长表.csv"))
        WebDriverWait(self.browser, 30).until(lambda b: "已读入" in self.table_status())
        self.box("TableStop").click()
        self.assertEqual(self.table_status(), "已停止，没有结果。")
        self.assertFalse(self.box("ResultDownload").is_displayed())
        self.assertTrue(self.box("TableButton").is_enabled())


class OverHttp(PageTest, unittest.TestCase):
    pass


class FromDisk(PageTest, unittest.TestCase):
    pass


class TheFile(unittest.TestCase):
    def test_one_file_under_a_mebibyte_gzipped(self):
        with open(PAGE, "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        print(f"\nthe page: {len(data)} bytes, {packed} gzipped", file=sys.stderr)
        self.assertLess(packed, 1 << 20)
        self.assertNotIn(b"src=\"http", data)
        self.assertNotIn(b"href=\"http", data)


def main():
    if not PAGE:
        sys.exit(__doc__)
    profile = tempfile.mkdtemp(prefix="veltrane-page-test-")
    served = tempfile.mkdtemp(prefix="veltrane-page-served-")
    shutil.copy(PAGE, os.path.join(served, "veltrane.html"))
    browser = start_chromium(profile)
    try:
        with static_server(served) as address:
            PageTest.browser = browser
            OverHttp.url = address + "/veltrane.html"
            FromDisk.url = "file://" + PAGE
            result = unittest.main(argv=[sys.argv[0], "-v"] + os.environ.get("PAGE_TESTS", "").split(), exit=False).result
    finally:
        browser.quit()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(served, ignore_errors=True)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
