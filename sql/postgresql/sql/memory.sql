-- A million calls in one query, the error path a thousand times: the
-- backend's memory contexts and its resident size stay where they were.
CREATE FUNCTION backend_memory() RETURNS TABLE (contexts bigint, resident_kib bigint)
LANGUAGE sql AS $$
    SELECT (SELECT sum(total_bytes) FROM pg_backend_memory_contexts),
           (regexp_match(pg_read_file('/proc/self/status'), 'VmRSS:\s+(\d+)'))[1]::bigint $$;
CREATE FUNCTION million_calls() RETURNS bigint LANGUAGE sql AS $$
    SELECT sum(length(absolute_url(lpad(i::text, 300, 'x'), 'http://h/d/f'))
             + length(absolute_url(('\x' || lpad(to_hex(i), 8, '0'))::bytea, '\x2f'::bytea))
             + length(absolute_url('//' || i, 'xx', true)))
    FROM generate_series(1, 1000000) AS i $$;
CREATE FUNCTION thousand_errors() RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
    caught bigint := 0;
BEGIN
    FOR i IN 1..1000 LOOP
        BEGIN
            PERFORM absolute_url('//' || repeat('y', 1000) || i, 'xx');
        EXCEPTION WHEN invalid_parameter_value THEN
            caught := caught + 1;
        END;
    END LOOP;
    RETURN caught;
END $$;
-- A sample after each round; the first rounds warm the caches (the
-- samples' own table among them), so the rounds after them are compared.
CREATE TEMP TABLE samples (round integer, contexts bigint, resident_kib bigint);
SELECT million_calls() AS total_length, thousand_errors() AS errors;
INSERT INTO samples SELECT 0, * FROM backend_memory();
SELECT million_calls() AS total_length, thousand_errors() AS errors;
INSERT INTO samples SELECT 1, * FROM backend_memory();
SELECT million_calls() AS total_length, thousand_errors() AS errors;
INSERT INTO samples SELECT 2, * FROM backend_memory();
SELECT million_calls() AS total_length, thousand_errors() AS errors;
INSERT INTO samples SELECT 3, * FROM backend_memory();
SELECT b.round, b.contexts - a.contexts < 64 * 1024 AS contexts_bounded,
       b.resident_kib - a.resident_kib < 4 * 1024 AS resident_bounded
FROM samples a JOIN samples b ON b.round = a.round + 1 WHERE a.round > 0 ORDER BY b.round;
