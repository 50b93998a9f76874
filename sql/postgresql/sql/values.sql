-- NULLs, the kinds of value, the errors as a user sees them.
\set VERBOSITY default
SELECT absolute_url('img/a.png', 'http://example.com/dir/page.html');
SELECT absolute_url('/about', 'http://example.com/dir/page.html');
SELECT absolute_url('//cdn.example.net/x.js', 'http://example.com/dir/page.html');
SELECT absolute_url('::a', 'http://h/d/f'), absolute_url('', 'http://h/d/f?x/y'), absolute_url('', '');
SELECT absolute_url('é/€/😀', 'http://h/d/f');
SELECT absolute_url('\x2f2f61'::bytea, '\x687474703a2f2f78'::bytea);
SELECT absolute_url('\x61ff00'::bytea, '\x2f64ff2f66'::bytea);
-- NULL in, NULL out, with or without a fallback.
SELECT absolute_url(NULL, 'http://h/') IS NULL AS a, absolute_url('a', NULL) IS NULL AS b,
       absolute_url('//a', 'xx', NULL) IS NULL AS c, absolute_url(NULL::bytea, '\x'::bytea) IS NULL AS d,
       absolute_url('a'::bytea, NULL::bytea, true) IS NULL AS e;
-- A base that cannot lend: the error, or the reference with the fallback.
SELECT absolute_url('//a', 'xx');
SELECT absolute_url('/it''s', 'rel/x');
SELECT absolute_url('\x2f0a'::bytea, ''::bytea);
SELECT absolute_url('//a', 'xx', fallback => true), absolute_url('/b', 'rel/x', true),
       absolute_url('//a'::bytea, 'xx'::bytea, fallback => true);
SELECT absolute_url('//a', 'xx', fallback => false);
SELECT absolute_url(reference => '/b', base => 'http://h/x/y', fallback => false);
-- Long values, stored out of line and compressed, come through whole.
CREATE TABLE long_values (reference text, base text);
INSERT INTO long_values VALUES (repeat('seg/', 100000), 'http://h/d/f'),
    ('::' || repeat('x', 3000000), 'http://h/' || repeat('d/', 50000) || 'f'),
    (repeat('a', 5000) || '://z', 'http://h/');
SELECT length(absolute_url(reference, base)), md5(absolute_url(reference, base)) =
       md5(CASE WHEN reference LIKE '%://z' THEN reference
                ELSE left(base, length(base) - 1) || ltrim(reference, ':') END) AS as_spliced
FROM long_values;
-- A long base's last byte counts.
SELECT absolute_url('x', 'http://h/' || repeat('d', 300) || '/') = 'http://h/' || repeat('d', 300) || '/x' AS whole_base,
       absolute_url('x'::bytea, convert_to('/' || repeat('d', 300) || '/', 'UTF8'))
           = convert_to('/' || repeat('d', 300) || '/x', 'UTF8') AS whole_bytea_base;
