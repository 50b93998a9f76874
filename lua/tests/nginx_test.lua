-- SPDX-License-Identifier: MIT
-- The module inside nginx's Lua module: queries to the server of
-- lua/tests/nginx.conf (started and stopped by lua/check.sh), whose answers
-- must be the native tool's.
--
--   luajit lua/tests/nginx_test.lua ROOT TOOL CASES SCRATCH PORT
local root, tool, cases_file, scratch, port = arg[1], arg[2], arg[3], arg[4], arg[5]
assert(port, "usage: luajit nginx_test.lua ROOT TOOL CASES SCRATCH PORT")
package.path = root .. "/lua/tests/?.lua;" .. package.path

local http = require("socket.http")
local ltn12 = require("ltn12")
local S = require("support")
local test, check, equal = S.test, S.check, S.equal

local server = "http://127.0.0.1:" .. port

local function request(method, path, body)
    local chunks = {}
    local _, code, headers = http.request({
        url = server .. path,
        method = method,
        headers = body and { ["content-length"] = #body } or nil,
        source = body and ltn12.source.string(body) or nil,
        sink = ltn12.sink.table(chunks),
        redirect = false,
    })
    check(type(code) == "number", method, path, "failed:", tostring(code))
    return code, headers, table.concat(chunks)
end

-- The server's outcome for one pair through both forms, which must agree:
-- the answer, or nil and the kind, whose message must name the reference.
local function served(reference, base)
    local outcomes = {}
    for _, path in ipairs({ "/resolve", "/resolve?form=base" }) do
        local code, _, body = request("POST", path, reference .. "\0" .. base)
        if code == 200 then
            outcomes[#outcomes + 1] = { body }
        else
            equal(code, 422, path .. "'s status")
            local kind, message = body:match("^([%w_]+)\n(.*)$")
            check(message and message:find("reference \"", 1, true), "no message in", body)
            outcomes[#outcomes + 1] = { nil, kind }
        end
    end
    equal(outcomes[2][1], outcomes[1][1], "a Base's answer")
    equal(outcomes[2][2], outcomes[1][2], "a Base's kind")
    return outcomes[1][1], outcomes[1][2]
end

test("the fuzz corpus through nginx, against the native tool", function()
    S.against_corpus(root, tool, scratch, served)
end)

test("the case table through nginx", function()
    local kinds = { NoScheme = "no_scheme", NoHost = "no_host" }
    local cases = S.cases(cases_file)
    for i, case in ipairs(cases) do
        -- A base ends at its first NUL in a request's body.
        if not case[2]:find("\0", 1, true) and not case[1]:find("\0", 1, true) then
            local answer, kind = served(case[1], case[2])
            if case[4] == "Ok" then
                equal(answer, case[3], "case " .. i)
            else
                equal(kind, kinds[case[4]], "case " .. i)
            end
        end
    end
end)

local function escape(text)
    return (text:gsub("[^%w%-%._~/]", function(c) return ("%%%02X"):format(c:byte()) end))
end

test("an upstream's Location headers made absolute against the request's URL", function()
    local references = { "img/a.png", "/about", "//cdn.example.net/x.js", "https://other.org/x",
        "../up/file", "page2.html#frag", "?q=2", ":a", "a b\\c", "\255\254" }
    for _, reference in ipairs(references) do
        local path = "/site/docs/guide/index.html?to=" .. escape(reference)
        local code, headers = request("GET", path)
        equal(code, 302, path)
        local want = S.native(tool, scratch, reference, server .. path)
        check(want, reference, "fails with the tool")
        equal(headers.location, want, reference)
    end
    -- An absolute Location is its own answer.
    local _, headers = request("GET", "/site/x?to=" .. escape("http://other.org/y"))
    equal(headers.location, "http://other.org/y", "an absolute Location")
end)

S.finish()
