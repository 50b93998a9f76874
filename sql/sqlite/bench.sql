-- SPDX-License-Identifier: MIT
-- The SQLite extension's speed: a million links through absolute_url and through
-- ||, which also makes one new text of about the same length, twice each.
-- Run where absolute_url.so lies: sqlite3 :memory: < bench.sql
.load ./absolute_url
CREATE TABLE links AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
SELECT 'https://docs.example.org/guide/' || (i % 100) || '/index.html' AS page,
       CASE i % 4 WHEN 0 THEN 'img/figure-' || i || '.png' WHEN 1 THEN '/about/team/' || i
           WHEN 2 THEN '//cdn.example.net/js/' || i || '.js' ELSE 'chapter-' || i || '.html' END AS href FROM n;
.timer on
SELECT sum(length(absolute_url(href, page))) FROM links;
SELECT sum(length(page || href)) FROM links;
SELECT sum(length(absolute_url(href, page))) FROM links;
SELECT sum(length(page || href)) FROM links;
