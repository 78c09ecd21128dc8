#pragma once
// The card in the reader as a frame source: one ReadFrame or WriteFrame per frame, in the frame
// size of the reader's card mode. It also keeps the answer code of its last frame command, by
// which a caller tells a missing card (0x22) from other failures.
#include "card/FrameSource.h"
#include "reader/Protocol.h"
#include "reader/Reader.h"

namespace ombrel::ops {

class ReaderFrameSource : public FrameSource {
public:
    explicit ReaderFrameSource(Reader& reader) : m_reader(reader) {}

    std::size_t frameSize() const override { return m_reader.frameSize(); }
    [[nodiscard]] bool readFrame(unsigned frame, Bytes out) override;
    [[nodiscard]] bool writeFrame(unsigned frame, ConstBytes data) override;

    // The answer code of the last frame command (offset 3 of the receive buffer), or 0xFF when
    // no answer with the answer marks came back.
    Byte lastAnswerCode() const { return m_lastAnswerCode; }

private:
    void takeAnswerCode();

    Reader& m_reader;
    Byte m_lastAnswerCode = protocol::kNoAnswer;
};

} // namespace ombrel::ops
