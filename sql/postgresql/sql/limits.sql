-- Long values: the message stays short, the function answers a cancel, and
-- the answer's limit is a value's, its header counted.
\set VERBOSITY default
CREATE FUNCTION unlent_message(reference anyelement, base anyelement) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    message text; detail text;
BEGIN
    PERFORM absolute_url(reference, base);
    RETURN 'resolved';
EXCEPTION WHEN invalid_parameter_value THEN
    GET STACKED DIAGNOSTICS message = MESSAGE_TEXT, detail = PG_EXCEPTION_DETAIL;
    RETURN message || coalesce(E'\n' || nullif(detail, ''), '');
END $$;
-- Ten megabytes, as text and as bytes that are not UTF-8: the head and the
-- length, in less than a kilobyte of one line (and no detail).
SELECT octet_length(m) <= 1024 AS bounded, m AS message
FROM unlent_message('/' || repeat('a', 10485759), 'rel/x') AS m;
SELECT octet_length(m) <= 1024 AS bounded, left(m, 70) AS message_starts, right(m, 30) AS ends
FROM unlent_message(('\x2f' || repeat('ff', 10485759))::bytea, '\x'::bytea) AS m;
SELECT absolute_url('\x2f2feda080'::bytea, '\x'::bytea);
-- Six hundred megabytes, past half of what a value holds: still the
-- function's own error, named as briefly.
SELECT left(m, 70) AS message_starts, right(m, 22) AS ends
FROM unlent_message(convert_to('//' || repeat('a', 629145598), 'UTF8'), '\x'::bytea) AS m;
-- Three hundred megabytes, failing again and again: the statement timeout,
-- due well after the value is made, cancels it at once, not after tens of
-- seconds.
CREATE FUNCTION unlent_forever(size integer) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    reference bytea := convert_to('/' || repeat('a', size - 1), 'UTF8');
BEGIN
    LOOP
        BEGIN
            PERFORM absolute_url(reference, '\x'::bytea);
        EXCEPTION WHEN invalid_parameter_value THEN
            NULL;
        END;
    END LOOP;
END $$;
SELECT set_config('absolute_url.started', clock_timestamp()::text, false) IS NOT NULL AS started;
SET statement_timeout = '3s';
\set VERBOSITY terse
SELECT unlent_forever(300000000);
\set VERBOSITY default
RESET statement_timeout;
SELECT clock_timestamp() - current_setting('absolute_url.started')::timestamptz < interval '4 s'
    AS cancelled_within_a_second;
-- An answer one byte longer than a value can hold with its header: the
-- function's own error, before anything is built.
SELECT absolute_url(repeat('x', 536870910), repeat('d', 536870909) || '/f') AS one_byte_too_long;
