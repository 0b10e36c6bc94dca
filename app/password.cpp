#include "app/password.h"

#include "platform/gbk_text.h"

#include <sodium.h>

namespace hc::app {

namespace {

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
    if (!sodiumReady() || digest.size() >= crypto_pwhash_STRBYTES)
        return false;
    const std::string terminated(digest);
    return crypto_pwhash_str_verify(terminated.c_str(), entered.data(), entered.size()) == 0;
}

std::string normalisedPasswordEntry(std::string_view typed)
{
    return platform::removeAllSpaces(platform::toHalfWidth(typed));
}

} // namespace hc::app
