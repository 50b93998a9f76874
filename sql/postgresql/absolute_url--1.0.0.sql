-- SPDX-License-Identifier: MIT
-- absolute_url(reference, base [, fallback]): the reference made usable on
-- its own by the part of the base it leaves out. Text and bytea alike; the
-- answer depends on its arguments alone, so that it serves in indexes,
-- generated columns and parallel plans.
\echo Use "CREATE EXTENSION absolute_url" to load this file. \quit

CREATE FUNCTION absolute_url(reference text, base text)
RETURNS text
AS 'MODULE_PATHNAME', 'absolute_url_text'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION absolute_url(reference text, base text, fallback boolean)
RETURNS text
AS 'MODULE_PATHNAME', 'absolute_url_text'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION absolute_url(reference bytea, base bytea)
RETURNS bytea
AS 'MODULE_PATHNAME', 'absolute_url_bytea'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION absolute_url(reference bytea, base bytea, fallback boolean)
RETURNS bytea
AS 'MODULE_PATHNAME', 'absolute_url_bytea'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

COMMENT ON FUNCTION absolute_url(text, text) IS
    'the reference resolved against the base by splicing text; an error where the base cannot lend';
COMMENT ON FUNCTION absolute_url(text, text, boolean) IS
    'the reference resolved against the base by splicing text; with fallback, the reference where the base cannot lend';
COMMENT ON FUNCTION absolute_url(bytea, bytea) IS
    'the reference resolved against the base by splicing bytes; an error where the base cannot lend';
COMMENT ON FUNCTION absolute_url(bytea, bytea, boolean) IS
    'the reference resolved against the base by splicing bytes; with fallback, the reference where the base cannot lend';
