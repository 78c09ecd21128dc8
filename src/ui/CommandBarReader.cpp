#include "ui/CommandBarReader.h"
#include "ops/ReaderBusy.h"
#include "ops/ReaderSearch.h"
#include "ops/ReaderWork.h"
#include "res/StringTable.h"
#include <memory>
#include <string>

namespace ombrel::ui {

void ReaderForCommandBar::detectReader(std::function<void()> then) {
    // Whether the reader was found is in the reader's state, which the command bar reads after.
    if (!m_work.start(
            [](ops::OperationContext& c) {
                [[maybe_unused]] const bool found = ops::detectReader(c.reader, c.user);
            },
            std::move(then)))
        ops::tellReaderBusy(m_user);
}

void ReaderForCommandBar::findReader(std::function<void(bool found)> then) {
    if (m_work.facts().readerState() != ReaderState::NotFound) {
        if (then)
            then(true);
        return;
    }
    auto found = std::make_shared<bool>(false);
    const bool started = m_work.start(
        [found](ops::OperationContext& c) {
            *found = ops::searchReaderAgain(c.reader, c.user);
            if (!*found)
                c.user.showMessage(
                    ops::readerNotFoundMessage(ops::describeSearch(c.reader.link(), false)));
        },
        [found, then = std::move(then)] {
            if (then)
                then(*found);
        });
    if (!started)
        ops::tellReaderBusy(m_user);
}

bool ReaderForCommandBar::n64Mode() const {
    return m_work.facts().CardMode() == CardMode::N64;
}

void ReaderForCommandBar::shutDown() {
    // Refused while a command still runs: the program is ending, and the worker's own end switches
    // the reader off and closes the port.
    (void)m_work.start([](ops::OperationContext& c) {
        if (!c.reader.link().isOpen())
            return;
        c.reader.SetOnOff(false);
        c.reader.link().ClosePort();
    });
}

} // namespace ombrel::ui
