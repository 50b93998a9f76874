-- The project's case table, loaded as a table, through every form: bytea,
-- text (where the case is text), the fallback; each unlent row's error.
\set VERBOSITY default
CREATE TABLE cases (reference bytea, base bytea, expected bytea, outcome text, is_text boolean,
    message text);
\copy cases FROM 'generated/cases.csv' WITH (FORMAT csv)
SELECT count(*) > 90 AS loaded, count(*) FILTER (WHERE outcome <> 'Ok') > 20 AS with_unlent,
       count(*) FILTER (WHERE is_text) > 60 AS with_text
FROM cases;

-- The outcome of one call: its answer, or its error's SQLSTATE and message.
CREATE FUNCTION outcome(reference anyelement, base anyelement, fallback boolean DEFAULT NULL)
RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    state text; message text;
BEGIN
    IF fallback IS NULL THEN
        RETURN absolute_url(reference, base)::text;
    END IF;
    RETURN absolute_url(reference, base, fallback)::text;
EXCEPTION WHEN OTHERS THEN
    GET STACKED DIAGNOSTICS state = RETURNED_SQLSTATE, message = MESSAGE_TEXT;
    RETURN state || ': ' || message;
END $$;

-- What outcome() should give for a row of the table.
CREATE FUNCTION wanted(c cases) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE c.outcome WHEN 'Ok' THEN c.expected::text ELSE '22023: ' || c.message END $$;

-- Rows answered otherwise than the table says: none.
SELECT reference, base, outcome(reference, base) AS got, wanted(c) FROM cases c
WHERE outcome(reference, base) IS DISTINCT FROM wanted(c)
   OR outcome(reference, base, false) IS DISTINCT FROM wanted(c)
   OR absolute_url(reference, base, true)
        IS DISTINCT FROM CASE outcome WHEN 'Ok' THEN expected ELSE reference END;

-- The same rows as text: the answers are the same bytes, the messages the
-- same text.
SELECT reference, base, outcome(convert_from(reference, 'UTF8'), convert_from(base, 'UTF8')) AS got
FROM cases c WHERE is_text AND
    outcome(convert_from(reference, 'UTF8'), convert_from(base, 'UTF8')) IS DISTINCT FROM
    CASE outcome WHEN 'Ok' THEN convert_from(expected, 'UTF8') ELSE wanted(c) END;
SELECT count(*) AS unlent_text_rows_seen FROM cases
WHERE is_text AND outcome <> 'Ok'
  AND absolute_url(convert_from(reference, 'UTF8'), convert_from(base, 'UTF8'), fallback => true)
      = convert_from(reference, 'UTF8');

-- The fuzz corpus answered as the native tool answers it.
CREATE TABLE corpus (name text, reference bytea, base bytea, answer bytea, outcome text,
    message text);
\copy corpus FROM 'generated/corpus.csv' WITH (FORMAT csv)
SELECT count(*) > 100 AS corpus_loaded FROM corpus;
SELECT name, outcome(reference, base) AS got, answer, outcome FROM corpus c
WHERE absolute_url(reference, base, true) IS DISTINCT FROM answer
   OR outcome(reference, base) IS DISTINCT FROM
      CASE outcome WHEN 'Ok' THEN answer::text ELSE wanted(ROW(reference, base, answer, outcome, false, message)) END;
