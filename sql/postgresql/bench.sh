#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The extension's speed, run by check.sh inside the throw-away cluster: a
# million links through absolute_url, through concat (a built-in that also
# makes one new text of about the same length) and through a PL/Python
# function calling urllib.parse.urljoin, over one connection, without
# parallel workers; the best of several rounds of each.
set -euo pipefail
rounds=${ABSOLUTE_URL_BENCH_ROUNDS:-5}
psql -X -q -v ON_ERROR_STOP=1 -v rounds="$rounds" <<'SQL'
CREATE EXTENSION absolute_url;
CREATE EXTENSION plpython3u;
CREATE FUNCTION urljoin(reference text, base text) RETURNS text
LANGUAGE plpython3u IMMUTABLE STRICT PARALLEL SAFE AS $$
from urllib.parse import urljoin
return urljoin(base, reference)
$$;
CREATE TABLE links AS
SELECT 'https://docs.example.org/guide/' || (i % 100) || '/index.html' AS page,
       CASE i % 4 WHEN 0 THEN 'img/figure-' || i || '.png' WHEN 1 THEN '/about/team/' || i
           WHEN 2 THEN '//cdn.example.net/js/' || i || '.js' ELSE 'chapter-' || i || '.html' END AS href
FROM generate_series(1, 1000000) AS i;
VACUUM ANALYZE links;
SET max_parallel_workers_per_gather = 0;
SET jit = off;
CREATE FUNCTION best_ms(query text, rounds integer) RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE
    best numeric; started timestamptz; took numeric;
BEGIN
    FOR i IN 1..rounds LOOP
        started := clock_timestamp();
        EXECUTE query;
        took := extract(epoch FROM clock_timestamp() - started) * 1000;
        best := least(best, took);
    END LOOP;
    RETURN round(best, 1);
END $$;
CREATE TEMP TABLE timings AS
SELECT 'absolute_url' AS face, best_ms('SELECT sum(length(absolute_url(href, page))) FROM links', :rounds) AS ms
UNION ALL
SELECT 'concat', best_ms('SELECT sum(length(concat(page, href))) FROM links', :rounds)
UNION ALL
SELECT 'scan alone', best_ms('SELECT sum(length(href)) FROM links', :rounds)
UNION ALL
SELECT 'plpython3u urljoin', best_ms('SELECT sum(length(urljoin(href, page))) FROM links', least(:rounds, 2));
SELECT face, ms, round(ms / (SELECT ms FROM timings WHERE face = 'concat'), 2) AS against_concat
FROM timings ORDER BY ms;
SQL
