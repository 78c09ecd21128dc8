#pragma once
// Serves a VirtualReader on a pseudo-terminal: the program opens devicePath() like any serial
// port. The slave end stays open for the server's whole life so that the master never sees a
// hang-up between the program's opens.
#include "vreader/VirtualReader.h"
#include <memory>
#include <string>

namespace ombrel::vreader {

class PtyServer {
public:
    explicit PtyServer(VirtualReader& device);
    ~PtyServer(); // stops the server
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the pty and starts serving on a thread of its own. False with error set on failure.
    [[nodiscard]] bool start(std::string& error);
    void stop();
    // The slave device path, e.g. "/dev/pts/7".
    std::string devicePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace ombrel::vreader
