-- Another server encoding: the same bytes in, the same bytes out.
CREATE DATABASE absolute_url_latin1 ENCODING 'LATIN1' LOCALE 'C' TEMPLATE template0;
\c absolute_url_latin1
SET client_encoding = 'UTF8';
CREATE EXTENSION absolute_url;
SHOW server_encoding;
-- Every byte from 0x01 to 0xff in a reference and in a base.
CREATE TABLE bytes AS SELECT convert_from(decode(lpad(to_hex(b), 2, '0'), 'hex'), 'LATIN1') AS c
FROM generate_series(1, 255) AS b;
SELECT count(*) AS texts_as_bytes FROM bytes
WHERE convert_to(absolute_url(c || 'ref', 'http://h/' || c || '/x'), 'LATIN1')
    = absolute_url(convert_to(c || 'ref', 'LATIN1'), convert_to('http://h/' || c || '/x', 'LATIN1'));
SELECT absolute_url('ÿ/é', 'http://h/à/x');
-- The message names the bytes the server holds: one that does not read as
-- UTF-8 as \xHH, those that do as the characters they are here.
SELECT absolute_url('//ÿ', 'é');
SELECT absolute_url('/Ã©', 'x');
-- A multibyte encoding: its characters as bytes, and a message in which the
-- UTF-8 reading would cut its characters names the reference by its length.
CREATE DATABASE absolute_url_euc_jp ENCODING 'EUC_JP' LOCALE 'C' TEMPLATE template0;
\c absolute_url_euc_jp
SET client_encoding = 'UTF8';
CREATE EXTENSION absolute_url;
SELECT absolute_url('/あ', 'x');
SELECT absolute_url(convert_from('\x2fb0e3a1a1'::bytea, 'EUC_JP'), 'x');
\c contrib_regression
DROP DATABASE absolute_url_latin1;
DROP DATABASE absolute_url_euc_jp;
