#include "reader/Protocol.h"
#include "reader/Reader.h"
#include "res/StringTable.h"

namespace ombrel {

void Reader::DetectReader() {
    if (m_detectionStarted)
        return;
    m_detectionStarted = true;
    m_state = ReaderState::NotSearched;
    if (!searchReaderAgain())
        reportReaderLost();
}

void Reader::reportReaderLost() {
    m_state = ReaderState::NotFound;
    m_user.reportStatus(status::kReaderNotFound);
    m_user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                               std::string(str::text(str::kReaderNotFound)), Buttons::Ok,
                               MessageIcon::Error});
}

bool Reader::searchReaderAgain() {
    if (!m_link.FindReader(protocol::kBaudIndex38400) || !InitReader())
        return false;
    SetOnOff(1);
    m_state = ReaderState::Found;
    return true;
}

} // namespace ombrel
