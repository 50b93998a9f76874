#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The links of a saved HTML page: prints one line per href or src, made
usable on its own where the splice serves it and as it stands otherwise.

The splice puts a base's scheme, host or directory in front of a reference;
it is the right tool for relative paths, absolute paths and network paths.
Other references mean something else to a browser, so they are left as they
stand.

Usage: page_links.py PAGE_URL < page.html
"""
import sys
from html.parser import HTMLParser

import absolute_url

# What browsers strip around a link before they follow it: ASCII blanks only.
BLANKS = " \t\n\f\r"


def usable(reference, base):
    """`reference` with the base put in front where the splice serves it as a
    browser follows it; as it stands otherwise: the page itself ("", "#top",
    "?page=2") or a scheme of its own (mailto:, javascript:, tel:, data:...)."""
    return absolute_url.resolve(reference, base) if absolute_url.serves(reference) else reference


class Links(HTMLParser):
    """Collects href and src values in document order; a <base href> changes
    the base of the links that follow it."""

    def __init__(self, page):
        super().__init__()
        self.base, self.links = page, []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if value is None:
                continue  # an attribute without a value names no link
            if tag == "base" and name == "href" and value.strip(BLANKS):
                self.base = usable(value.strip(BLANKS), self.base)
            elif name in ("href", "src"):
                self.links.append(usable(value.strip(BLANKS), self.base))


def page_links(html, page):
    parser = Links(page)
    parser.feed(html)
    parser.close()
    return parser.links


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.splitlines()[-1])
    for link in page_links(sys.stdin.read(), sys.argv[1]):
        print(link)
