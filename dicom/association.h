#pragma once

// One association with a peer through DCMTK's DcmSCU: the presentation
// contexts offered, negotiation, and the release when it goes out of scope.
// Used on one thread at a time; separate associations may run on separate threads.

#include "dicom/peer.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/scu.h>

#include <string>
#include <vector>

namespace hc::dicom {

class Association {
public:
    Association(const Peer& peer, const Calling& calling);
    ~Association();
    Association(const Association&) = delete;
    Association& operator=(const Association&) = delete;

    // Before open(): one context per call.
    void offer(const char* sopClass, const std::vector<std::string>& transferSyntaxes);
    Result open();

    DcmSCU& scu() { return m_scu; }
    // The accepted context for this SOP class and transfer syntax; 0 when none.
    T_ASC_PresentationContextID contextFor(const char* sopClass, const char* transferSyntax);

    // The Result of a failed DIMSE exchange.
    static Result broken(const OFCondition& condition);

private:
    DcmSCU m_scu;
    bool m_open = false;
};

} // namespace hc::dicom
