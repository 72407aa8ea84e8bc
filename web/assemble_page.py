#!/usr/bin/env python3
"""Puts the page together as one file: the template with its style, the photograph, the icon,
the page's script and the engine (script with the WebAssembly inside) all written into it, and
a Content-Security-Policy that lets in exactly these two scripts and this one style sheet and
nothing from anywhere else."""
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


def main(template, style, page_script, engine_script, photograph, icon, version, out):
    style_text = read_text(style).replace("@PHOTOGRAPH@", read_base64(photograph))
    scripts = [read_text(page_script), read_text(engine_script)]
    for text in scripts:
        if re.search(r"</script", text, re.IGNORECASE):
            sys.exit(f"assemble_page: a script contains </script and would end its element early")
    policy = "; ".join([
        "default-src 'none'",
        "script-src " + " ".join(source_hash(text) for text in scripts) + " 'wasm-unsafe-eval'",
        "style-src " + source_hash(style_text),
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
    }
    # One pass, so that nothing inserted is read as a marker.
    page = re.sub(r"@([A-Z_]+)@", lambda m: values[m.group(1)], read_text(template))
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 9:
        sys.exit("usage: assemble_page.py TEMPLATE STYLE PAGE_SCRIPT ENGINE_SCRIPT PHOTOGRAPH ICON VERSION OUT")
    main(*sys.argv[1:])
