#pragma once

#include <string>
#include <string_view>

// The login password is kept only as a salted one-way digest (argon2id, in the
// self-describing text form "$argon2id$v=19$m=...,t=...,p=...$salt$hash"), never
// in the clear. An empty digest means that no password is set.
namespace hc::app {

// The work the hash costs. Interactive is the standard cost for a login;
// Minimal exists for tests, where hundreds of digests would otherwise take long.
enum class PasswordCost { Interactive, Minimal };

// The digest of a password, with a fresh random salt each time. The empty
// password gives the empty digest ("no password"). Returns empty as well if the
// hash cannot be computed (out of memory), which leaves no password set rather
// than an unusable one.
std::string makePasswordDigest(std::string_view password, PasswordCost cost = PasswordCost::Interactive);

// What the settings call to make a digest: makePasswordDigest, or in a test one
// that fails as an exhausted machine would (returning empty for a password).
using PasswordDigestMaker = std::string (*)(std::string_view password, PasswordCost cost);

// Whether `entered` is the password the digest was made from. With no password
// set (empty digest) only the empty text matches; a value that is not a
// digest matches nothing, and neither does a digest whose cost (memory, passes,
// lanes) exceeds what makePasswordDigest() writes: it is refused unverified.
bool passwordMatches(std::string_view digest, std::string_view entered);

// A typed password as it is compared and stored: full-width characters made
// half-width, all spaces removed.
std::string normalisedPasswordEntry(std::string_view typed);

} // namespace hc::app
