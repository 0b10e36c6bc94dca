/*
 * Verifies a peer with one C-ECHO on a fresh association. A failed open returns its own outcome, a
 * failed exchange comes back as Broken, and the destructor releases the association.
 */
#include "dicom/echo.h"

#include "dicom/association.h"

#include <dcmtk/dcmdata/dcuid.h>

namespace hc::dicom {

Result echo(const Peer& peer, const Calling& calling)
{
    Association association(peer, calling);
    association.offer(UID_VerificationSOPClass,
        { UID_LittleEndianExplicitTransferSyntax, UID_LittleEndianImplicitTransferSyntax });
    Result opened = association.open();
    if (!opened.ok())
        return opened;
    const OFCondition cond = association.scu().sendECHORequest(0);
    if (cond.bad())
        return Association::broken(cond);
    return {};
}

} // namespace hc::dicom
