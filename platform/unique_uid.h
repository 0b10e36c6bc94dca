#pragma once

#include <string>

namespace hc::platform {

// A DICOM UID under the root "2.25." that needs no registration: the decimal
// form of a random (version 4) UUID, as ISO/IEC 9834-8 lays down. At most 44
// characters.
std::string uuidDerivedUid();

} // namespace hc::platform
