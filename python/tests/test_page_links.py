# SPDX-License-Identifier: MIT
"""The saved-page recipe: the splice for the references it serves, every
other link as it stands."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "examples"))
from page_links import page_links  # noqa: E402

PAGE = """<!doctype html><html><head>
<link rel="stylesheet" href="css/site.css"><script src="//cdn.example.net/x.js"></script>
</head><body>
<a href="../guide/">up</a> <a href="/about">about</a> <a href="https://other.org/x">other</a>
<a href="mailto:me@example.com">mail</a> <a href="javascript:void(0)">js</a> <a href="tel:+1234">call</a>
<a href="#top">top</a> <a href="?page=2">next</a> <a href="">self</a> <a href=" img/a.png ">pad</a>
<a href="\t&nbsp;nb.html\n">no-break space</a>
<a href="h2://x/y">h2</a> <a name="no-link">anchor</a> <img src="caf&eacute;.png">
<base href=" /other/dir/ "><a href="after-base.html">after</a>
</body></html>"""


def test_each_link_is_spliced_or_left_as_it_stands():
    assert page_links(PAGE, "https://example.com/docs/page.html") == [
        "https://example.com/docs/css/site.css",
        "https://cdn.example.net/x.js",
        "https://example.com/docs/../guide/",
        "https://example.com/about",
        "https://other.org/x",
        "mailto:me@example.com",
        "javascript:void(0)",
        "tel:+1234",
        "#top",
        "?page=2",
        "",
        "https://example.com/docs/img/a.png",
        "https://example.com/docs/\u00a0nb.html",  # not an ASCII blank: kept, as browsers keep it
        "h2://x/y",
        "https://example.com/docs/café.png",
        "https://example.com/other/dir/after-base.html",
    ]


def test_a_base_that_cannot_lend_raises():
    import absolute_url
    try:
        page_links('<a href="/x">', "saved/page.html")
    except absolute_url.NoHostError as error:
        assert error.reference == "/x"
    else:
        raise AssertionError("a host-relative link on a page without a host resolved")
