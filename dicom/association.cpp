/*
 * Sets up a DcmSCU from the peer and calling data, with one timeout for connecting, ACSE and
 * DIMSE. Callers offer contexts and then call open, which maps DCMTK conditions to outcomes. The
 * destructor releases an association marked open that is still connected.
 */
#include "dicom/association.h"

#include <dcmtk/dcmnet/diutil.h>
#include <dcmtk/oflog/oflog.h>

#include <mutex>

namespace hc::dicom {

namespace {

// DCMTK logs to standard error by default; our callers report the outcome themselves.
void quietLogging()
{
    static std::once_flag once;
    // call_once limits the global log setting to one configuration when associations are built on
    // several threads.
    std::call_once(once, [] { OFLog::configure(OFLogger::OFF_LOG_LEVEL); });
}

} // namespace

Association::Association(const Peer& peer, const Calling& calling)
{
    quietLogging();
    m_scu.setAETitle(calling.aeTitle.c_str());
    m_scu.setPeerAETitle(peer.aeTitle.c_str());
    m_scu.setPeerHostName(peer.host.c_str());
    m_scu.setPeerPort(peer.port);
    // A timeout of 0 or less falls back to 10 seconds.
    const int seconds = calling.timeoutSeconds > 0 ? calling.timeoutSeconds : 10;
    m_scu.setConnectionTimeout(seconds);
    m_scu.setACSETimeout(static_cast<Uint32>(seconds));
    m_scu.setDIMSETimeout(static_cast<Uint32>(seconds));
    // Blocking reads would wait for ever on a peer that stops answering.
    m_scu.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
    m_scu.setVerbosePCMode(OFFalse);
}

Association::~Association()
{
    if (m_open && m_scu.isConnected())
        m_scu.releaseAssociation();
}

void Association::offer(const char* sopClass, const std::vector<std::string>& transferSyntaxes)
{
    OFList<OFString> syntaxes;
    for (const std::string& ts : transferSyntaxes)
        syntaxes.push_back(ts.c_str());
    m_scu.addPresentationContext(sopClass, syntaxes);
}

Result Association::open()
{
    OFCondition cond = m_scu.initNetwork();
    if (cond.bad())
        return { Outcome::Unreachable, cond.text() };
    cond = m_scu.negotiateAssociation();
    if (cond == NET_EC_NoAcceptablePresentationContexts) {
        // The peer accepted the association but none of the offered contexts; marking it open lets
        // the destructor release it while connected.
        m_open = true;
        return { Outcome::NotSupported, {} };
    }
    // A rejection by the peer is Refused and carries no text, unlike network failures, which carry
    // the condition's text.
    if (cond == DUL_ASSOCIATIONREJECTED)
        return { Outcome::Refused, {} };
    if (cond.bad())
        return { Outcome::Unreachable, cond.text() };
    m_open = true;
    return {};
}

T_ASC_PresentationContextID Association::contextFor(const char* sopClass, const char* transferSyntax)
{
    return m_scu.findPresentationContextID(sopClass, transferSyntax);
}

Result Association::broken(const OFCondition& condition)
{
    return { Outcome::Broken, condition.text() };
}

} // namespace hc::dicom
