-- SPDX-License-Identifier: MIT
-- The LuaJIT module against LuaSocket's socket.url.absolute in the same
-- process, per reference, on the benchmark's link sets (each file's first line
-- is the base, every other line a reference), beside the floor: the base's
-- directory and the reference joined by `..`. Then a crawler's pages: 4,096
-- pages of distinct bases with 7 or 87 links each, one-shot calls against a
-- Base made for each page, and what making a Base costs against a one-shot
-- call. Each contender runs for about a fifth of a second a round; the
-- fastest round counts.
--
--   ABSOLUTE_URL_LIBRARY=build/libabsolute_url.so.1 luajit lua/bench.lua bench/links [ROUNDS]
local folder, rounds = arg[1], tonumber(arg[2] or "5")
assert(folder, "usage: luajit bench.lua LINKS_FOLDER [ROUNDS]")

-- The module beside this file, before any installed one.
package.path = (arg[0]:match("^(.*)/") or ".") .. "/?.lua;" .. package.path
local url = require("socket.url")
local absolute_url = require("absolute_url")

local function links(name)
    local lines = {}
    for line in io.lines(folder .. "/" .. name) do
        lines[#lines + 1] = line
    end
    local base = table.remove(lines, 1)
    return base, lines
end

-- ns per reference of `call` over `references`: the fastest of `rounds`.
-- Each contender gets its own copy of the loop, compiled from this text, so
-- that LuaJIT's traces of one contender do not serve (and slow) the next.
local timer = [[
local call, references, rounds, per = ...
local count, sum = #references, 0
-- Seconds that `passes` over the references take.
local function run(passes)
    local start = os.clock()
    for _ = 1, passes do
        for i = 1, count do
            sum = sum + call(references[i])
        end
    end
    return os.clock() - start
end
local passes = 1
-- Passes enough for about 0.2 s a round.
while true do
    local spent = run(passes)
    if spent > 0.05 then
        passes = math.max(1, math.floor(passes * 0.2 / spent))
        break
    end
    passes = passes * 4
end
local best = math.huge
for _ = 1, rounds do
    best = math.min(best, run(passes) / (passes * count))
end
assert(sum > 0)
return best * 1e9 / per
]]
-- ns per reference of `call`, which answers one reference and gives a
-- number of the answer (its length).
local function time(call, references)
    return assert(load(timer, "=timer"))(call, references, rounds, 1)
end
-- ns per link of `call` over `pages`, which answers a page's `per` links.
local function time_pages(call, pages, per)
    return assert(load(timer, "=timer"))(call, pages, rounds, per)
end

-- What the base lends a relative path: up to its last '/' before any '?'.
local function directory(base)
    return base:match("^[^?]*/") or ""
end

local sets = {
    { "realistic pairs", "realistic.txt" },
    { "documentation links", "documentation.txt" },
}
print(("LuaJIT %s (%s), %s, absolute_url %s; ns per reference, fastest of %d rounds")
    :format(jit.version:match("[%d.]+[%w-]*"), jit.arch, require("socket")._VERSION,
        absolute_url.library_version(), rounds))
print(("%-24s %12s %16s %10s %16s %16s %9s"):format("links", "socket.url", "base parsed once",
    "floor", "resolve", "Base:resolve", "differing"))
for _, set in ipairs(sets) do
    local base, references = links(set[2])
    local parsed = url.parse(base)
    local prepared = absolute_url.Base(base)
    local lent = directory(base)
    local differing = 0
    for _, reference in ipairs(references) do
        if url.absolute(base, reference) ~= absolute_url.resolve(reference, base) then
            differing = differing + 1
        end
    end
    local socket = time(function(reference) return #url.absolute(base, reference) end, references)
    local once = time(function(reference) return #url.absolute(parsed, reference) end, references)
    local floor = time(function(reference) return #(lent .. reference) end, references)
    local resolve = time(function(reference) return #absolute_url.resolve(reference, base) end,
        references)
    local method = time(function(reference) return #prepared:resolve(reference) end, references)
    print(("%-24s %12.0f %16.0f %10.1f %8.1f (%4.2fx) %8.1f (%4.2fx) %4d of %d"):format(
        ("%s (%d)"):format(set[1], #references), socket, once, floor, resolve, resolve / floor,
        method, method / floor, differing, #references))
end

-- A crawler's pages: PAGES pages, the set's base with a directory of its own
-- a page, each with `count` of the set's references. Each round answers every
-- page once, after a full collection that lets the last round's answers go,
-- so that every answer is a new string, as a crawler's are; the collector is
-- stopped while a round is timed, so that the figures are those of the calls,
-- not of when the collector happens to run. `call` answers one page and gives
-- a number of its answers. ns per link: the fastest of 8 * `rounds` rounds.
local PAGES = 4096
local page_timer = [[
local call, pages, rounds, per = ...
local sum = 0
local function round()
    -- The last round's answers are let go, so that every answer is new.
    collectgarbage("collect")
    collectgarbage("stop")
    local start = os.clock()
    for i = 1, #pages do
        sum = sum + call(pages[i])
    end
    local spent = os.clock() - start
    collectgarbage("restart")
    return spent / (#pages * per)
end
round()
local best = math.huge
for _ = 1, 8 * rounds do
    best = math.min(best, round())
end
assert(sum > 0)
return best * 1e9
]]
local function time_pages(call, set, count)
    local base, references = links(set)
    local lent = directory(base)
    local leaf = base:sub(#lent + 1)
    local page_links = {}
    for i = 1, count do
        page_links[i] = references[(i - 1) % #references + 1]
    end
    local pages = {}
    for page = 1, PAGES do
        pages[page] = { ("%s%d/%s"):format(lent, page, leaf), page_links }
    end
    return assert(load(page_timer, "=page timer"))(call, pages, rounds, count)
end

local resolve, Base = absolute_url.resolve, absolute_url.Base
print(("\n%d pages of distinct bases, ns per link"):format(PAGES))
print(("%-24s %10s %22s"):format("links a page", "resolve", "a Base a page"))
for _, set in ipairs({ { "realistic", "realistic.txt", 7 }, { "documentation", "documentation.txt", 87 } }) do
    local count = set[3]
    local one_shot = time_pages(function(page)
        local base, references, sum = page[1], page[2], 0
        for i = 1, count do
            sum = sum + #resolve(references[i], base)
        end
        return sum
    end, set[2], count)
    local per_page = time_pages(function(page)
        local base, references, sum = Base(page[1]), page[2], 0
        for i = 1, count do
            sum = sum + #base:resolve(references[i])
        end
        return sum
    end, set[2], count)
    print(("%-24s %10.1f %12.1f (%4.2fx)"):format(("%s (%d)"):format(set[1], count), one_shot,
        per_page, one_shot / per_page))
end

-- What making a Base costs, against the one-shot call it saves.
local made = time_pages(function(page) return #Base(page[1]).text end, "realistic.txt", 1)
local call = time_pages(function(page) return #resolve(page[2][1], page[1]) end, "realistic.txt", 1)
print(("\nmaking a Base: %.1f ns, a one-shot call: %.1f ns (%.2f calls)"):format(made, call,
    made / call))
