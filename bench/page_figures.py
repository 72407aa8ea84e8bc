#!/usr/bin/env python3
"""The page's figures: what the one file weighs, gzipped as a static host sends it, and what
most of it is; how soon after opening it is ready to compute; how long a click of 计算 takes
until Q stands in its box; how many rows a second 批量计算 runs. Measured in headless Chromium
from disk, the quickest of a few tries, as the page test measures its budgets.

Usage: page_figures.py PAGE.html"""
import gzip
import os
import re
import sys
import shutil
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from page_test import INPUT_BOXES, WORKED_EXAMPLE, click_cost, seeded_table, start_chromium  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402


def packed(data):
    return len(gzip.compress(data, 9))


def parts(page):
    """The page cut into what it carries: each part's text, by name."""
    text = page.decode("utf-8")
    found = {}

    def cut(name, pattern):
        nonlocal text
        match = re.search(pattern, text, re.DOTALL)
        if match:
            found[name] = match.group(1)
            text = text[:match.start(1)] + text[match.end(1):]

    cut("the WebAssembly module (base64)", r'<script type="application/wasm" id="EngineModule">(.*?)</script>')
    cut("the photograph (JPEG, base64)", r"url\((data:image/jpeg;base64,[^)]*)\)")
    cut("the icon (base64)", r'href="(data:image/x-icon;base64,[^"]*)"')
    cut("the engine's script", r'<script id="Engine">(.*?)</script>')
    cut("the table worker's script", r'<script type="text/plain" id="TableWorker">(.*?)</script>')
    cut("the page's script", r"<script>(.*?)</script>")
    cut("the style", r"<style>(.*?)</style>")
    found["the rest: markup and policy"] = text
    return {name: part.encode("utf-8") for name, part in found.items()}


def timings(page):
    profile = tempfile.mkdtemp(prefix="veltrane-page-bench-")
    browser = start_chromium(profile)
    try:
        url = "file://" + os.path.abspath(page)
        ready = []
        for _ in range(5):
            browser.get(url)
            WebDriverWait(browser, 10).until(lambda b: b.execute_script("return document.body.dataset.ready"))
            ready.append(browser.execute_script("return Number(document.body.dataset.readyAt)"))
        for name, text in zip(INPUT_BOXES, WORKED_EXAMPLE):
            browser.find_element(By.ID, name).send_keys(text)
        click = click_cost(browser)
        rows = 100000
        table = os.path.join(profile, "表.csv")
        with open(table, "wb") as f:
            f.write(seeded_table(rows, 1))
        browser.find_element(By.ID, "TablePicker").send_keys(table)
        started = time.monotonic()
        WebDriverWait(browser, 300).until(lambda b: not b.find_element(By.ID, "TableStop").is_displayed())
        run = time.monotonic() - started
        return min(ready), click, rows / run
    finally:
        browser.quit()
        shutil.rmtree(profile, ignore_errors=True)


def main(page):
    with open(page, "rb") as f:
        data = f.read()
    print(f"The page, {page}: {len(data):,} bytes, {packed(data):,} gzipped (budget: 1,048,576)")
    for name, part in sorted(parts(data).items(), key=lambda item: -packed(item[1])):
        print(f"  {packed(part):>9,} gzipped ({len(part):>9,} bytes)  {name}")
    ready, click, rows_per_second = timings(page)
    print(f"Ready to compute {ready:.0f} ms after opening (budget: 1000 ms)")
    print(f"A click of 计算 until Q stands in its box: {click * 1000:.1f} µs (budget: 1 ms)")
    print(f"批量计算 in the worker: {rows_per_second:,.0f} rows a second (100,000 rows, result table only)")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
