#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Real links: every href and src of the HTML pages under a documentation tree.

Writes one "base TAB reference" line for each, pages in sorted path order and
each page's references in the order they stand. A page's base is its <base
href> when it has one, otherwise its file:// address. A reference holding a
tab, a line break or a NUL cannot stand on such a line and is left out.

usage: doc_links.py [DIRECTORY] > pairs.tsv      (DIRECTORY: /usr/share/doc)
"""
import html.parser
import os
import sys
import urllib.parse

PAGE_SUFFIXES = (".html", ".htm")
UNFIT = ("\t", "\n", "\r", "\0")


class Links(html.parser.HTMLParser):
    """The <base href> and the href and src values of one page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.base = None
        self.references = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if value is None:
                continue
            if tag == "base" and name == "href" and self.base is None:
                self.base = value
            elif name in ("href", "src"):
                self.references.append(value)

    handle_startendtag = handle_starttag


def pages(top):
    """The HTML files under top, in sorted path order, symbolic links left out."""
    for directory, subdirectories, files in os.walk(top):
        subdirectories.sort()
        for name in sorted(files):
            path = os.path.join(directory, name)
            if name.lower().endswith(PAGE_SUFFIXES) and not os.path.islink(path):
                yield path


def pairs(path):
    """The (base, reference) pairs of one page."""
    with open(path, encoding="utf-8", errors="surrogateescape") as page:
        text = page.read()
    links = Links()
    links.feed(text)
    links.close()
    base = links.base
    if base is None or any(c in base for c in UNFIT):
        base = "file://" + urllib.parse.quote(os.path.abspath(path), errors="surrogateescape")
    for reference in links.references:
        if not any(c in reference for c in UNFIT):
            yield base, reference


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/doc"
    out = open(sys.stdout.fileno(), "w", encoding="utf-8", errors="surrogateescape",
               newline="\n", closefd=False)
    count = pages_read = 0
    for path in pages(top):
        pages_read += 1
        for base, reference in pairs(path):
            out.write(base + "\t" + reference + "\n")
            count += 1
    out.flush()
    print(f"{count} links from {pages_read} pages", file=sys.stderr)


if __name__ == "__main__":
    main()
