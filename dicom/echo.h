#pragma once

#include "dicom/peer.h"

namespace hc::dicom {

// C-ECHO (Verification): whether the peer answers us. Blocks up to the timeout.
Result echo(const Peer& peer, const Calling& calling);

} // namespace hc::dicom
