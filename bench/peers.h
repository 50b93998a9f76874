// SPDX-License-Identifier: MIT
// The URL libraries that users would pick instead of absoluteURL, each doing
// its own standards-based resolution; built in when found.
#ifndef ABSOLUTE_URL_BENCH_PEERS_H
#define ABSOLUTE_URL_BENCH_PEERS_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace peers {

// One contender bound to one base (which it may parse once, up front).
class Resolver {
  public:
    virtual ~Resolver() = default;
    // The whole job of one call, result released.
    virtual void resolve(const char *url) = 0;
    // The answer as text, for comparison; "(error)" when it fails.
    virtual std::string answer(const char *url) = 0;
};

struct Peer {
    const char *name;
    std::function<std::unique_ptr<Resolver>(const std::string &base)> bind;
};

// The peers this build has.
std::vector<Peer> available();

} // namespace peers

#endif // ABSOLUTE_URL_BENCH_PEERS_H
