#include "app/password.h"

#include "platform/gbk_text.h"

#include <sodium.h>

#include <charconv>

namespace hc::app {

namespace {

// A number of the digest's parameter list, digits only.
bool readParameter(std::string_view& text, std::string_view name, unsigned long long& value)
{
    if (!text.starts_with(name))
        return false;
    text.remove_prefix(name.size());
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc())
        return false;
    text.remove_prefix(static_cast<std::size_t>(next - text.data()));
    return true;
}

// Whether verifying the digest costs no more than a digest this program makes.
// The cost is written in the digest itself, so a settings file edited by hand
// could otherwise make every login hash for hours or exhaust the memory.
bool costAcceptable(std::string_view digest)
{
    constexpr std::string_view kPrefix = "$argon2id$v=19$";
    if (!digest.starts_with(kPrefix))
        return false;
    digest.remove_prefix(kPrefix.size());
    unsigned long long memoryKiB = 0, passes = 0, lanes = 0;
    if (!readParameter(digest, "m=", memoryKiB) || !readParameter(digest, ",t=", passes)
        || !readParameter(digest, ",p=", lanes) || !digest.starts_with('$'))
        return false;
    return memoryKiB <= crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 && passes <= crypto_pwhash_OPSLIMIT_INTERACTIVE
        && lanes == 1;
}

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::string makePasswordDigest(std::string_view password, PasswordCost cost)
{
    if (password.empty() || !sodiumReady())
        return {};
    const bool minimal = cost == PasswordCost::Minimal;
    const unsigned long long ops = minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const std::size_t mem = minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    char digest[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(digest, password.data(), password.size(), ops, mem) != 0)
        return {};
    return std::string(digest);
}

bool passwordMatches(std::string_view digest, std::string_view entered)
{
    if (digest.empty())
        return entered.empty();
    if (!sodiumReady() || digest.size() >= crypto_pwhash_STRBYTES || !costAcceptable(digest))
        return false;
    const std::string terminated(digest);
    return crypto_pwhash_str_verify(terminated.c_str(), entered.data(), entered.size()) == 0;
}

std::string normalisedPasswordEntry(std::string_view typed)
{
    return platform::removeAllSpaces(platform::toHalfWidth(typed));
}

} // namespace hc::app
