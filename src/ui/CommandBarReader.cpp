#include "ui/CommandBarReader.h"
#include "app/ReaderWork.h"
#include "ops/ReaderSearch.h"
#include "res/StringTable.h"
#include <memory>
#include <string>

namespace ombrel::ui {

void ReaderForCommandBar::detectReader(std::function<void()> then) {
    m_work.start([](Reader& reader, UserInteraction& user) { ops::detectReader(reader, user); },
                 std::move(then));
}

void ReaderForCommandBar::findReader(std::function<void(bool found)> then) {
    if (m_work.reader().readerState() != ReaderState::NotFound) {
        if (then)
            then(true);
        return;
    }
    auto found = std::make_shared<bool>(false);
    m_work.start(
        [found](Reader& reader, UserInteraction& user) {
            *found = ops::searchReaderAgain(reader, user);
            if (!*found)
                user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                                         std::string(str::text(str::kReaderNotFound)), Buttons::Ok,
                                         MessageIcon::Error});
        },
        [found, then = std::move(then)] {
            if (then)
                then(*found);
        });
}

bool ReaderForCommandBar::n64Mode() const {
    return m_work.reader().CardMode() == CardMode::N64;
}

void ReaderForCommandBar::shutDown() {
    m_work.start([](Reader& reader, UserInteraction&) {
        if (!reader.link().isOpen())
            return;
        reader.SetOnOff(0);
        reader.link().ClosePort();
    });
}

} // namespace ombrel::ui
