-- SPDX-License-Identifier: MIT
-- The LuaJIT module against LuaSocket's socket.url.absolute in the same
-- process, per reference, on the benchmark's link sets (each file's first line
-- is the base, every other line a reference). Each contender runs for about
-- a fifth of a second a round; the fastest round counts.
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
local call, references, rounds = ...
local count, sum = #references, 0
-- Seconds that `passes` over the references take.
local function run(passes)
    local start = os.clock()
    for _ = 1, passes do
        for i = 1, count do
            sum = sum + #call(references[i])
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
return best * 1e9
]]
local function time(call, references)
    return assert(load(timer, "=timer"))(call, references, rounds)
end

local sets = {
    { "realistic pairs", "realistic.txt" },
    { "documentation links", "documentation.txt" },
}
print(("LuaJIT %s (%s), %s, absolute_url %s; ns per reference, fastest of %d rounds")
    :format(jit.version:match("[%d.]+[%w-]*"), jit.arch, require("socket")._VERSION,
        absolute_url.library_version(), rounds))
print(("%-24s %12s %16s %16s %16s %9s"):format("links", "socket.url", "base parsed once",
    "resolve", "Base:resolve", "differing"))
for _, set in ipairs(sets) do
    local base, references = links(set[2])
    local parsed = url.parse(base)
    local prepared = absolute_url.Base(base)
    local differing = 0
    for _, reference in ipairs(references) do
        if url.absolute(base, reference) ~= absolute_url.resolve(reference, base) then
            differing = differing + 1
        end
    end
    local socket = time(function(reference) return url.absolute(base, reference) end, references)
    local once = time(function(reference) return url.absolute(parsed, reference) end, references)
    local resolve = time(function(reference) return absolute_url.resolve(reference, base) end,
        references)
    local method = time(function(reference) return prepared:resolve(reference) end, references)
    print(("%-24s %12.0f %16.0f %8.1f (%4.1fx) %8.1f (%4.1fx) %4d of %d"):format(
        ("%s (%d)"):format(set[1], #references), socket, once, resolve, socket / resolve, method,
        once / method, differing, #references))
end
