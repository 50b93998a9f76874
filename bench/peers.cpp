// SPDX-License-Identifier: MIT
#include "peers.h"

#include <cstdlib>
#include <utility>

#include <benchmark/benchmark.h>

#ifdef HAVE_URIPARSER
#include <uriparser/Uri.h>
#endif
#ifdef HAVE_CURL
#include <curl/curl.h>
#endif
#ifdef HAVE_BOOST_URL
#include <boost/url.hpp>
#endif

namespace peers {
namespace {

// Puts each URL library found at build time behind the Resolver interface, so the benchmark can
// drive them alike. available() returns named factories, and calling one with a base constructs
// the resolver. In each class resolve() and answer() go through the same private run(), so the
// timed work and the compared answer come from one path. Preparsed variants parse the base in the
// constructor and reuse it; the others parse it again on each run().
const std::string kError = "(error)";

#ifdef HAVE_URIPARSER

// uriparser: parse, add the base, and write the result into a new string.
class Uriparser : public Resolver {
  public:
    // The parsed URI holds pointers into the text it was parsed from, so base_ is parsed, not the
    // moved-from parameter, and must stay unchanged as long as parsedBase_ is used.
    Uriparser(std::string base, bool preparsed) : base_(std::move(base)), preparsed_(preparsed) {
        if (preparsed_)
            parsedOk_ = uriParseSingleUriA(&parsedBase_, base_.c_str(), nullptr) == URI_SUCCESS;
    }
    ~Uriparser() override {
        if (preparsed_)
            uriFreeUriMembersA(&parsedBase_);
    }
    // A copy would share parsedBase_'s pointers into the first object's base_, and both
    // destructors would free the same members.
    Uriparser(const Uriparser &) = delete;
    Uriparser &operator=(const Uriparser &) = delete;

    void resolve(const char *url) override {
        char *text = run(url);
        benchmark::DoNotOptimize(text);
        std::free(text);
    }
    std::string answer(const char *url) override {
        char *text = run(url);
        std::string result = text != nullptr ? std::string(text) : kError;
        std::free(text);
        return result;
    }

  private:
    // Returns a malloc'd string that the caller frees, or null if any step fails, which answer()
    // turns into kError.
    char *run(const char *url) {
        UriUriA base;
        UriUriA *usedBase = &parsedBase_;
        if (!preparsed_) {
            if (uriParseSingleUriA(&base, base_.c_str(), nullptr) != URI_SUCCESS)
                return nullptr;
            usedBase = &base;
        } else if (!parsedOk_) {
            return nullptr;
        }
        char *text = nullptr;
        UriUriA reference;
        if (uriParseSingleUriA(&reference, url, nullptr) == URI_SUCCESS) {
            // The resolved URI can refer to text of the reference and the base, so it is written
            // out before those two are released.
            UriUriA resolved;
            if (uriAddBaseUriA(&resolved, &reference, usedBase) == URI_SUCCESS) {
                int chars = 0;
                if (uriToStringCharsRequiredA(&resolved, &chars) == URI_SUCCESS) {
                    text = static_cast<char *>(std::malloc(static_cast<std::size_t>(chars) + 1));
                    if (text != nullptr &&
                        uriToStringA(text, &resolved, chars + 1, nullptr) != URI_SUCCESS) {
                        std::free(text);
                        text = nullptr;
                    }
                }
            }
            uriFreeUriMembersA(&resolved);
        }
        uriFreeUriMembersA(&reference);
        if (!preparsed_)
            uriFreeUriMembersA(&base);
        return text;
    }

    std::string base_;
    bool preparsed_;
    bool parsedOk_ = false;
    UriUriA parsedBase_{};
};

#endif

#ifdef HAVE_CURL

// curl's URL API: set the base, then the reference, and read the URL back.
class Curl : public Resolver {
  public:
    explicit Curl(std::string base) : base_(std::move(base)) {}
    void resolve(const char *url) override {
        char *text = run(url);
        benchmark::DoNotOptimize(text);
        curl_free(text);
    }
    std::string answer(const char *url) override {
        char *text = run(url);
        std::string result = text != nullptr ? std::string(text) : kError;
        curl_free(text);
        return result;
    }

  private:
    char *run(const char *url) {
        // Schemes curl does not speak are resolved all the same.
        constexpr unsigned flags = CURLU_NON_SUPPORT_SCHEME;
        // Setting a relative URL on a handle that already holds one resolves it against that one.
        // The base must therefore go in first, and each run needs a new handle, or the last answer
        // would serve as the base.
        CURLU *handle = curl_url();
        char *text = nullptr;
        if (handle != nullptr &&
            curl_url_set(handle, CURLUPART_URL, base_.c_str(), flags) == CURLUE_OK &&
            curl_url_set(handle, CURLUPART_URL, url, flags) == CURLUE_OK)
            curl_url_get(handle, CURLUPART_URL, &text, 0);
        // The text from curl_url_get is a separate allocation that outlives the handle; callers
        // release it with curl_free.
        curl_url_cleanup(handle);
        return text;
    }

    std::string base_;
};

#endif

#ifdef HAVE_BOOST_URL

// Boost.URL: parse the reference and resolve it against the base into a url.
class BoostUrl : public Resolver {
  public:
    BoostUrl(std::string base, bool preparsed) : base_(std::move(base)), preparsed_(preparsed) {
        if (preparsed_) {
            // The view refers to base_'s characters without owning them. After a failed parse
            // parsedBase_ stays empty.
            auto parsed = boost::urls::parse_uri(base_);
            if (parsed)
                parsedBase_ = *parsed;
        }
    }
    void resolve(const char *url) override {
        boost::urls::url resolved;
        benchmark::DoNotOptimize(run(url, resolved));
        benchmark::DoNotOptimize(resolved.buffer().data());
    }
    std::string answer(const char *url) override {
        boost::urls::url resolved;
        return run(url, resolved) ? std::string(resolved.buffer()) : kError;
    }

  private:
    bool run(const char *url, boost::urls::url &resolved) {
        boost::urls::url_view base = parsedBase_;
        if (!preparsed_) {
            auto parsed = boost::urls::parse_uri(base_);
            if (!parsed)
                return false;
            base = *parsed;
        }
        // An empty view here means the constructor's parse failed, as a successful parse_uri has
        // at least a scheme.
        if (base.empty())
            return false;
        // Unlike parse_uri, this also accepts references without a scheme, such as "../g".
        auto reference = boost::urls::parse_uri_reference(url);
        if (!reference)
            return false;
        return static_cast<bool>(boost::urls::resolve(base, *reference, resolved));
    }

    std::string base_;
    bool preparsed_;
    boost::urls::url_view parsedBase_;
};

#endif

// A peer made by constructing `R` from the base and `arguments`.
template <typename R, typename... Arguments> Peer peer(const char *name, Arguments... arguments) {
    // Captures the arguments by value, so the factory still works after peer() returns and can be
    // called once for each input set.
    return {name, [=](const std::string &base) -> std::unique_ptr<Resolver> {
                return std::make_unique<R>(base, arguments...);
            }};
}

} // namespace

std::vector<Peer> available() {
    std::vector<Peer> list;
#ifdef HAVE_URIPARSER
    list.push_back(peer<Uriparser>("uriparser_preparsed", true));
    list.push_back(peer<Uriparser>("uriparser_per_call", false));
#endif
#ifdef HAVE_CURL
    list.push_back(peer<Curl>("curl_url"));
#endif
#ifdef HAVE_BOOST_URL
    list.push_back(peer<BoostUrl>("boost_url_preparsed", true));
    list.push_back(peer<BoostUrl>("boost_url_per_call", false));
#endif
    return list;
}

} // namespace peers
