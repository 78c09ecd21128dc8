// ombrel-vreader: serves a virtual card reader on a pseudo-terminal.
//
// The first line of standard output is the device path alone, so that a script can read it;
// control lines on standard input (see ControlConsole.h) are answered with one line each. End of
// input keeps the reader serving, so it can run in the background with input from /dev/null;
// "quit", SIGINT or SIGTERM end it.
#include "vreader/ControlConsole.h"
#include "vreader/PtyServer.h"
#include "vreader/ToolOptions.h"
#include "vreader/VirtualReader.h"
#include <csignal>
#include <cstdio>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

using namespace ombrel;
using namespace ombrel::vreader;

namespace {

// Reads whole lines from standard input without blocking the signal watch.
class LineReader {
public:
    // False at end of input; complete lines are handed to `take`.
    template <typename Take> bool readAvailable(Take take) {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_pending.append(buffer, std::size_t(n));
        for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
            take(m_pending.substr(0, end));
            m_pending.erase(0, end + 1);
        }
        return true;
    }

private:
    std::string m_pending;
};

} // namespace

int main(int argc, char** argv) {
    const std::optional<ToolOptions> options =
        parseToolOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::cerr << kToolUsage;
        return 2;
    }
    if (options->help) {
        std::cout << kToolUsage;
        return 0;
    }

    VirtualReader reader(options->kind, options->firmware);
    reader.setBaud(options->baud);
    if (!options->images.empty()) {
        std::string error;
        if (!reader.insertFiles(options->images, error)) {
            std::cerr << "ombrel-vreader: " << error << "\n";
            return 1;
        }
    } else if (!options->empty && !reader.insert(options->kind == ReaderKind::N64
                                                     ? demoN64Pak()
                                                     : demoMultiPageCard(options->pages))) {
        std::cerr << "ombrel-vreader: the demo card was not taken\n";
        return 1;
    }

    // The signals are taken through a descriptor; the serving thread inherits the blocked mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::perror("ombrel-vreader: signalfd");
        return 1;
    }

    PtyServer server(reader);
    std::string error;
    if (!server.start(error)) {
        std::cerr << "ombrel-vreader: " << error << "\n";
        return 1;
    }
    std::cout << server.devicePath() << "\npty: " << server.devicePath() << std::endl;

    LineReader lines;
    bool inputOpen = true;
    bool quit = false;
    while (!quit) {
        pollfd fds[2] = {{signalFd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (::poll(fds, inputOpen ? 2 : 1, -1) < 0)
            continue;
        if (fds[0].revents & POLLIN)
            break;
        if (inputOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            inputOpen = lines.readAvailable([&](const std::string& line) {
                const ControlReply reply = runControlLine(reader, line, options->pages);
                if (!reply.text.empty())
                    std::cout << reply.text << std::endl;
                quit = quit || reply.quit;
            });
        }
    }
    server.stop();
    ::close(signalFd);
    return 0;
}
