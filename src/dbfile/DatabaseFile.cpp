#include "dbfile/DatabaseFile.h"
#include <algorithm>

namespace ombrel {

DatabaseFile::~DatabaseFile() {
    close();
}

bool DatabaseFile::open(const std::filesystem::path& path, Mode mode, std::size_t expectedSize) {
    close();
    m_error = Error::None;
    m_file = std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "r+b");
    if (!m_file) {
        m_error = Error::CannotOpen;
        return false;
    }
    if (std::fseek(m_file, 0, SEEK_END) == 0) {
        long end = std::ftell(m_file);
        m_size = end > 0 ? std::size_t(end) : 0;
    }
    if (mode == Mode::ReadWrite && expectedSize != 0 && m_size != expectedSize) {
        close();
        m_error = Error::WrongSize;
        return false;
    }
    return true;
}

bool DatabaseFile::create(const std::filesystem::path& path) {
    close();
    m_error = Error::None;
    m_file = std::fopen(path.c_str(), "w+b");
    if (!m_file) {
        m_error = Error::CannotOpen;
        return false;
    }
    m_size = 0;
    return true;
}

void DatabaseFile::close() {
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_size = 0;
}

bool DatabaseFile::read(std::size_t offset, Bytes out) {
    std::fill(out.begin(), out.end(), Byte(0));
    if (!m_file)
        return false;
    if (offset >= m_size)
        return true;
    std::size_t available = std::min(out.size(), m_size - offset);
    if (std::fseek(m_file, long(offset), SEEK_SET) != 0 ||
        std::fread(out.data(), 1, available, m_file) != available) {
        std::fill(out.begin(), out.end(), Byte(0));
        m_error = Error::ReadFailed;
        return false;
    }
    return true;
}

bool DatabaseFile::write(std::size_t offset, ConstBytes data) {
    if (!m_file)
        return false;
    if (std::fseek(m_file, long(offset), SEEK_SET) != 0 ||
        std::fwrite(data.data(), 1, data.size(), m_file) != data.size()) {
        m_error = Error::WriteFailed;
        return false;
    }
    m_size = std::max(m_size, offset + data.size());
    return true;
}

bool DatabaseFile::flush() {
    if (!m_file || std::fflush(m_file) != 0) {
        m_error = Error::WriteFailed;
        return false;
    }
    return true;
}

} // namespace ombrel
