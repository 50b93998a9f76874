/*
 * absolute_url: makes a reference found in a document usable on its own by
 * putting in front of it the part of the document's base URL that it leaves
 * out (the scheme, the scheme and host, or the directory).
 */
#ifndef ABSOLUTE_URL_H
#define ABSOLUTE_URL_H

/* The one symbol a shared build exports; a user of the shared library on
 * Windows is built with ABSOLUTE_URL_SHARED defined (CMake and pkg-config
 * say so). */
#if defined(_WIN32) && defined(ABSOLUTE_URL_SHARED)
#ifdef ABSOLUTE_URL_BUILDING
#define ABSOLUTE_URL_API __declspec(dllexport)
#else
#define ABSOLUTE_URL_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define ABSOLUTE_URL_API __attribute__((visibility("default")))
#else
#define ABSOLUTE_URL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Resolves the reference `url` against the base URL `base`; both must be
 * non-null NUL-terminated byte strings, and neither is changed or kept.
 *
 * Returns a new string that the caller owns and releases with free(): the
 * kept prefix of `base` followed by `url` less the colons at its start, or an
 * unchanged copy of `url` when it is scheme-qualified ("http://...") or when
 * the base cannot supply what it needs. Returns NULL only when even that copy
 * cannot be allocated.
 *
 * Failures are not reported to the caller: an unusable base or a failed
 * allocation prints one Japanese diagnostic line on standard output, in the
 * narrow encoding in force, and the answer is the copy of `url`.
 *
 * It splices text and nothing more: no removal of "." and ".." segments, no
 * percent-decoding or -encoding, no case folding, no fragment handling, no
 * treatment of backslashes or blanks, no validation of host or port.
 */
ABSOLUTE_URL_API char *absoluteURL(const char *url, const char *base);

#ifdef __cplusplus
}
#endif

#endif /* ABSOLUTE_URL_H */
