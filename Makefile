# `make run` opens the window; `make test` builds everything and runs every test.
# Both first install whatever Debian packages are missing (as root, through apt-get).
.PHONY: deps format format-check linux windows web sanitize fuzz-build test test-linux test-windows test-web test-sanitize test-fuzz fuzz bench run run-windows run-web screenshot screenshot-web clean assets dist dist-test sheet

SHELL := /bin/bash
.SHELLFLAGS := -eo pipefail -c
FUZZ_SECONDS ?= 20
CTEST_LOGS = build/linux/ctest.log build/sanitize/ctest.log build/windows/ctest.log build/web/ctest.log \
             build/linux/dist-ctest.log build/windows/dist-ctest.log

deps:
	@tools/install-deps

# The house layout: format-check fails on any C++ file that differs from .clang-format;
# format rewrites them.
format-check: deps
	tools/check-format

format: deps
	tools/check-format --fix

linux: deps
	cmake --preset linux >/dev/null
	cmake --build --preset linux

windows: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows

# The page, build/web/veltrane.html: one file with the engine compiled to WebAssembly inside.
web: deps
	cmake --preset web >/dev/null
	cmake --build --preset web

sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize

fuzz-build: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

test-linux: linux
	QT_QPA_PLATFORM=offscreen ctest --preset linux | tee build/linux/ctest.log

test-sanitize: sanitize
	ctest --preset sanitize | tee build/sanitize/ctest.log

# Windows programs run under Wine, on a virtual display of their own; their digits are
# compared with the native digits program's, which comes from the linux preset.
test-windows: windows
	cmake --preset linux >/dev/null
	cmake --build --preset linux --target digits_table
	xvfb-run -a -s "-screen 0 1280x1024x24" tools/windows-tests | tee build/windows/ctest.log

# The unit tests as WebAssembly under Node, the page in headless Chromium (with axe-core's
# audit, which `deps` installs from npm), and the digits of both builds compared (the native digits program and veltrane-batch, whose files the page's
# tables must match, come from the linux preset).
test-web: web
	cmake --preset linux >/dev/null
	cmake --build --preset linux --target digits_table veltrane-batch
	ctest --preset web | tee build/web/ctest.log

test-fuzz: fuzz-build
	tools/run-fuzzers build/fuzz $(FUZZ_SECONDS)

# What users install, written into dist/: the .deb, the Windows zip, the Windows installer and
# the page's zip.
dist: linux windows web
	cmake --build --preset linux --target dist
	cmake --build --preset windows --target dist
	cmake --build --preset web --target dist

# The packages checked as users get them: Debian's own checkers, then the zip and the
# installer under Wine on a virtual display.
dist-test: dist
	ctest --preset dist-linux | tee build/linux/dist-ctest.log
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset dist-windows | tee build/windows/dist-ctest.log

test: format-check test-fuzz test-sanitize test-linux test-windows test-web dist-test
	@tools/sum-ctest $(CTEST_LOGS)

fuzz: fuzz-build
	tools/run-fuzzers build/fuzz 300

bench: linux web
	build/linux/bench/veltrane_bench
	build/linux/bench/fem_first_call 50
	build/linux/bench/fem_extremes
	node build/web/bench/fem_first_call.js 200
	build/linux/bench/batch_throughput
	build/linux/bench/batch_memory build/linux/batch/veltrane-batch
	/usr/bin/python3 bench/page_figures.py build/web/veltrane.html

# The window needs a desktop; without one, `make screenshot` shows what it looks like.
run: linux
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "make run: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open." >&2; \
	  echo "Run 'make screenshot' to draw it into docs/screenshot-linux.png instead." >&2; \
	  exit 1; \
	fi
	build/linux/app/linux/veltrane

# The page in the desktop's browser (xdg-open), straight from disk.
run-web: web
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "make run-web: there is no display, so no browser can open the page." >&2; \
	  echo "Open build/web/veltrane.html in any browser." >&2; \
	  exit 1; \
	fi
	xdg-open build/web/veltrane.html

# The page after the worked example, and its 计算书选项 refusing a value, drawn by headless
# Chromium while the page test runs.
screenshot-web: web
	cmake --preset linux >/dev/null
	cmake --build --preset linux --target veltrane-batch
	/usr/bin/python3 tests/web/page_test.py build/web/veltrane.html build/linux/batch/veltrane-batch docs/screenshot-web.png

# The window after the worked example, then with a run-time error's box, then with the menu of a right
# click on the photograph, then with the summary of 批量计算… over docs/cases.csv, then with 计算书选项,
# drawn on a virtual display.
screenshot: linux
	mkdir -p docs
	xvfb-run -a -s "-screen 0 1024x768x24" build/linux/tools/screenshot/veltrane_screenshot docs/screenshot-linux.png docs/screenshot-linux-error.png docs/screenshot-linux-menu.png docs/screenshot-linux-table.png docs/cases.csv docs/screenshot-linux-options.png
	@echo "Wrote docs/screenshot-linux.png, docs/screenshot-linux-error.png, docs/screenshot-linux-menu.png, docs/screenshot-linux-table.png and docs/screenshot-linux-options.png"

# The calculation sheet of docs/cases.csv, printed by headless Chromium; its first case's page as docs/sheet.png.
sheet: linux
	tools/check-sheet-in-browser build/linux/batch/veltrane-batch docs/cases.csv build/linux/sheet-of-cases docs/sheet.png

# Renders the photograph and writes the icon anew into assets/ (both are committed).
assets: linux
	cmake --build --preset linux --target assets

.PHONY: screenshot-windows

# The Windows program under Wine, on the desktop this shell runs in.
run-windows: windows
	@if [ -z "$${DISPLAY:-}" ]; then \
	  echo "make run-windows: there is no display (DISPLAY is not set), so Wine cannot open the window." >&2; \
	  echo "Run 'make screenshot-windows' to draw it into docs/screenshot-windows.png instead." >&2; \
	  exit 1; \
	fi
	tools/wine-run --init
	tools/wine-run "build/windows/app/windows/Veltrane程序1.1版本.exe"

# The Windows window after the worked example, the menu on its photograph, the summary box
# of docs/cases.csv run from the window and 计算书选项, drawn under Wine on a virtual display. The table is
# copied first into C:\工程 of the Wine prefix: its results are written beside it.
screenshot-windows: windows
	tools/wine-run --init
	mkdir -p docs
	table="$${WINEPREFIX:-build/wine-prefix}/drive_c/工程" && rm -rf "$$table" && mkdir -p "$$table" && \
	  cp docs/cases.csv "$$table/工况.csv" && \
	  xvfb-run -a -s "-screen 0 1280x1024x24" tools/wine-run build/windows/app/windows/veltrane_screenshot.exe \
	    docs/screenshot-windows.png docs/screenshot-windows-menu.png docs/screenshot-windows-summary.png \
	    'C:\工程\工况.csv' docs/screenshot-windows-options.png
	@echo "Wrote docs/screenshot-windows.png, docs/screenshot-windows-menu.png, docs/screenshot-windows-summary.png and docs/screenshot-windows-options.png"
