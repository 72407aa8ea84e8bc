#!/usr/bin/env python3
"""Puts the page together as one file: the template with its style, the photograph, the icon,
the page's script, the table worker's script, the engine's script and its WebAssembly module
(base64, in a data block the page compiles itself: the page's policy lets no fetch() load it)
all written into it, and a Content-Security-Policy that lets in exactly these two
scripts, this one style sheet, the sheet's style sheet (a sheet the page opens in a tab of its
own lives under the page's policy), a worker the page makes of its own scripts, and nothing
from anywhere else."""
import base64
import hashlib
import re
import sys


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def read_base64(path):
    with open(path, "rb") as f:
        return base64.b64encode(f.read()).decode("ascii")


def source_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def main(template, style, page_script, worker_script, engine_script, engine_module, sheet_sample, photograph, icon, version,
         out):
    style_text = read_text(style).replace("@PHOTOGRAPH@", read_base64(photograph))
    scripts = [read_text(page_script), read_text(engine_script)]
    worker_text = read_text(worker_script)
    for text in scripts + [worker_text]:
        if re.search(r"</script", text, re.IGNORECASE):
            sys.exit(f"assemble_page: a script contains </script and would end its element early")
    sheet_styles = re.findall(r"<style>(.*?)</style>", read_text(sheet_sample), re.DOTALL)
    if not sheet_styles:
        sys.exit("assemble_page: the sample sheet has no style sheet")
    policy = "; ".join([
        "default-src 'none'",
        "script-src " + " ".join(source_hash(text) for text in scripts) + " 'wasm-unsafe-eval'",
        "worker-src blob:",
        "style-src " + " ".join(source_hash(text) for text in [style_text] + sheet_styles),
        "img-src data:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    values = {
        "CONTENT_SECURITY_POLICY": policy,
        "VERSION": version,
        "ICON": read_base64(icon),
        "STYLE": style_text,
        "PAGE_SCRIPT": scripts[0],
        "ENGINE_SCRIPT": scripts[1],
        "WORKER_SCRIPT": worker_text,
        "ENGINE_MODULE": read_base64(engine_module),
    }
    # One pass, so that nothing inserted is read as a marker.
    page = re.sub(r"@([A-Z_]+)@", lambda m: values[m.group(1)], read_text(template))
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 12:
        sys.exit("usage: assemble_page.py TEMPLATE STYLE PAGE_SCRIPT WORKER_SCRIPT ENGINE_SCRIPT ENGINE_MODULE SHEET_SAMPLE"
                 " PHOTOGRAPH ICON VERSION OUT")
    main(*sys.argv[1:])
