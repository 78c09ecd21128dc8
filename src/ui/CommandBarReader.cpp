#include "ui/CommandBarReader.h"
#include "ops/ReaderSearch.h"
#include "reader/Reader.h"
#include "res/StringTable.h"
#include <string>

namespace ombrel::ui {

void ReaderForCommandBar::detectReader() {
    ops::detectReader(m_reader, m_user);
}

bool ReaderForCommandBar::readerNotFound() const {
    return m_reader.readerState() == ReaderState::NotFound;
}

bool ReaderForCommandBar::searchAgain() {
    return ops::searchReaderAgain(m_reader, m_user);
}

void ReaderForCommandBar::showReaderNotFound() {
    m_user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                               std::string(str::text(str::kReaderNotFound)), Buttons::Ok,
                               MessageIcon::Error});
}

bool ReaderForCommandBar::n64Mode() const {
    return m_reader.CardMode() == CardMode::N64;
}

void ReaderForCommandBar::shutDown() {
    m_reader.SetOnOff(0);
    m_reader.link().ClosePort();
}

} // namespace ombrel::ui
