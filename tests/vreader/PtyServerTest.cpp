/*
 * Runs the virtual reader behind a pseudo-terminal and talks to it as a program would to a serial
 * port. The server has to be started first, as the client then opens the device path it reports.
 * Commands written there come back as answers through the same descriptor, in real time, so the
 * tests wait with generous limits and check the line rate only from below.
 */
#include "vreader/PtyServer.h"
#include "WireCommands.h"
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace ombrel::vreader::test {
namespace {

// Opens the slave like a serial port, in raw mode.
class SlaveLine {
public:
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    explicit SlaveLine(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY)) {
        termios tio{};
        // Raw mode matters because a terminal otherwise holds input back until a line ends, and
        // may echo or translate bytes, which would spoil binary frames.
        if (m_fd >= 0 && ::tcgetattr(m_fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~SlaveLine() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    bool send(const std::vector<Byte>& bytes) {
        return ::write(m_fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }
    // Reads until `count` bytes have come or the time is up.
    std::vector<Byte> receive(std::size_t count, std::chrono::milliseconds budget) {
        std::vector<Byte> got;
        const auto end = std::chrono::steady_clock::now() + budget;
        while (got.size() < count) {
            // The time left is worked out anew on each round, so answers that trickle in cannot
            // stretch the total wait beyond the budget.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd p{m_fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
                break;
            Byte buffer[512];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            // A read takes whatever is there, so the result can exceed the count. Surplus bytes
            // then show up in the callers' comparisons.
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

private:
    int m_fd;
};

TEST(PtyServer, AnswersAStatusCommandThroughTheSlaveDevice) {
    VirtualReader reader;
    EXPECT_TRUE(reader.insert(demoPlayStationCard()));
    PtyServer server(reader);
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    ASSERT_EQ(server.devicePath().rfind("/dev/pts/", 0), 0u);

    SlaveLine line(server.devicePath());
    ASSERT_TRUE(line.isOpen());
    ASSERT_TRUE(line.send(statusCommand()));
    EXPECT_EQ(line.receive(4, std::chrono::seconds(5)), (std::vector<Byte>{'I', 'A', 'I', 0x23}));

    // A frame read split over two writes is still one command.
    const std::vector<Byte> read = readCommand(1);
    // The first write ends inside the header, so the server has to keep the partial command until
    // the second one arrives.
    ASSERT_TRUE(line.send({read.begin(), read.begin() + 2}));
    ASSERT_TRUE(line.send({read.begin() + 2, read.end()}));
    const std::vector<Byte> answer = line.receive(133, std::chrono::seconds(5));
    ASSERT_EQ(answer.size(), 133u);
    EXPECT_EQ(answer[3], 'A');
    server.stop();
}

TEST(PtyServer, KeepsTheLineRateOfTheExchange) {
    VirtualReader reader;
    reader.setBaud(9600);
    PtyServer server(reader);
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    SlaveLine line(server.devicePath());
    ASSERT_TRUE(line.isOpen());

    // Four status exchanges of 8 bytes at 9,600 baud take at least 4 x 8.3 ms.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(line.send(statusCommand()));
        ASSERT_EQ(line.receive(4, std::chrono::seconds(5)).size(), 4u);
    }
    // Only the lower bound of 33,332 us is checked, because scheduling can make the exchanges
    // slower but never faster than the line.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(4 * 8333));
}

} // namespace
} // namespace ombrel::vreader::test
