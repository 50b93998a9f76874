-- A million generated links, answered in a parallel plan as the native tool
-- answers them.
CREATE TABLE million (id integer, href text, expected text);
\copy million FROM 'generated/million.csv' WITH (FORMAT csv, FORCE_NOT_NULL (href, expected))
-- The base of each link, as generate.py picks it.
CREATE FUNCTION page_of(id integer) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT (ARRAY['http://example.com/dir/page.html', 'https://docs.example.org/a/b/index.html?q=/x',
                  'HTTP://H/', 'rel/dir/', '/abs/only', '', 'ftp://f/é/ü?', 'x:y'])[id % 8 + 1] $$;
ANALYZE million;
SET max_parallel_workers_per_gather = 4;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
SET min_parallel_table_scan_size = 0;
-- Lines of a plan as it ran, less the counts that vary between runs.
CREATE FUNCTION ran(query text) RETURNS SETOF text LANGUAGE plpgsql AS $$
DECLARE
    line text;
BEGIN
    FOR line IN EXECUTE 'EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF, SUMMARY OFF) ' || query LOOP
        IF line ~ 'Gather|Parallel|Workers Launched' THEN
            RETURN NEXT regexp_replace(line, ' \(actual.*\)$', '');
        END IF;
    END LOOP;
END $$;
SELECT * FROM ran('SELECT count(*) FROM million WHERE absolute_url(href, page_of(id), true) IS DISTINCT FROM expected');
SELECT count(*) AS rows, count(*) FILTER (WHERE absolute_url(href, page_of(id), true) IS DISTINCT FROM expected) AS differ,
       count(*) FILTER (WHERE absolute_url(href, page_of(id), true) = href AND href LIKE '/%') > 10000 AS with_unlent
FROM million;
-- Without the fallback the first unlent link stops the query.
SELECT count(absolute_url(href, page_of(id))) FROM million WHERE id % 8 = 3;
RESET max_parallel_workers_per_gather;
