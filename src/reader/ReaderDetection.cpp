/*
 * Runs the search as a chain of port scan, handshake and switching on, where the first failing
 * step decides the outcome.
 */
#include "reader/Protocol.h"
#include "reader/Reader.h"

namespace ombrel {

SearchOutcome Reader::DetectReader() {
    if (m_detectionStarted)
        return SearchOutcome::AlreadyStarted;
    // Set before the search, so a failed first search also turns later calls into AlreadyStarted.
    m_detectionStarted = true;
    m_state = ReaderState::NotSearched;
    const SearchOutcome outcome = searchReaderAgain();
    if (outcome != SearchOutcome::Found)
        m_state = ReaderState::NotFound;
    return outcome;
}

SearchOutcome Reader::searchReaderAgain() {
    if (!m_link.FindReader(protocol::kBaudIndex38400))
        return SearchOutcome::NoReader;
    if (!InitReader())
        return SearchOutcome::HandshakeFailed;
    SetOnOff(true);
    m_state = ReaderState::Found;
    return SearchOutcome::Found;
}

} // namespace ombrel
