-- The function in a generated column, an index and its plan; how it is
-- declared.
SELECT p.oid::regprocedure AS function, provolatile, proparallel, proisstrict
FROM pg_proc p WHERE proname = 'absolute_url' ORDER BY 1::text;
CREATE TABLE links (page text, href text,
    absolute text GENERATED ALWAYS AS (absolute_url(href, page, fallback => true)) STORED);
INSERT INTO links (page, href)
SELECT 'http://example.com/dir/' || i || '.html', CASE i % 3 WHEN 0 THEN 'a' || i
    WHEN 1 THEN '/b' || i ELSE '//c' || i END
FROM generate_series(1, 3000) AS i;
INSERT INTO links (page, href) VALUES ('xx', '//a');
CREATE INDEX links_absolute ON links (absolute_url(href, page, true));
ANALYZE links;
SELECT page, href, absolute FROM links WHERE href IN ('a3', '/b1', '//c2', '//a') ORDER BY href;
SELECT count(*) AS generated_as_called FROM links WHERE absolute = absolute_url(href, page, true);
EXPLAIN (COSTS OFF) SELECT href FROM links WHERE absolute_url(href, page, true) = 'http://b1';
SET enable_seqscan = off;
SELECT href FROM links WHERE absolute_url(href, page, true) = 'http://example.com/b1';
SELECT href FROM links WHERE absolute_url(href, page, true) = '//a';
RESET enable_seqscan;
