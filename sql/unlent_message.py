# SPDX-License-Identifier: MIT
"""The message that names a reference its base cannot serve, as the library
writes it (absoluteURLMessage), for the SQL tests to compare with: the
extensions take it from the library; this is the tests' own reading of its
rule, held to literal messages in the tests too.
"""
SHOWN = 100
WHAT = {"NoScheme": "the base has no scheme to lend to the network-path reference",
        "NoHost": "the base has no host to lend to the absolute-path reference"}


def _character(reference, at):
    """The well-formed UTF-8 character at `at`, or None."""
    for size in (1, 2, 3, 4):
        try:
            text = reference[at:at + size].decode("utf-8")
        except UnicodeDecodeError:
            continue
        return text if len(text) == 1 else None
    return None


def _printable(character):
    code = ord(character)
    return not (code < 0x20 or 0x7F <= code < 0xA0 or code in (0x2028, 0x2029))


def unlent_message(status, reference):
    """The message for bytes `reference` and status NoScheme or NoHost."""
    name, used = [], 0
    while used < len(reference):
        character = _character(reference, used)
        size = 1 if character is None else len(character.encode("utf-8"))
        if used + size > SHOWN:
            break
        if character is not None and _printable(character):
            name.append("\\" + character if character in "\"\\" else character)
        else:
            name.extend(f"\\x{byte:02x}" for byte in reference[used:used + size])
        used += size
    cut = f"... ({len(reference)} bytes)" if used < len(reference) else ""
    return f'{WHAT[status]} "{"".join(name)}"{cut}'
