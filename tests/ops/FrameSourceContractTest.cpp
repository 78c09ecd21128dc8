// What every frame source promises, run through the same table for each of them: the card in
// memory (writable and read-only), the image inside a .GME file, and the card in the virtual
// reader as the plain reader source, the listing's watch over it and the transfers' checked
// card. A frame reads as the image holds it, a write is read back, and a read that fails leaves
// zeros in the buffer, never the bytes of a frame read before.
#include "WholeCardFixture.h"
#include "card/FrameSource.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "convert/ConvertFixture.h"
#include "dbfile/GmeFrameSource.h"
#include "ops/CardReadWatch.h"
#include "ops/CheckedCard.h"
#include "ops/ReaderFrameSource.h"
#include "reader/Protocol.h"
#include <functional>
#include <memory>

namespace ombrel::test {
namespace {

// One source under test, with the bytes behind it and a way to make its next read fail.
struct Subject {
    std::string name;
    FrameSource& source;
    std::function<std::vector<Byte>()> image;
    std::function<void()> failNextRead;
    unsigned failingFrame = 0;
    bool writable = true;
};

class FrameSourceContractTest : public WholeCardTest {
protected:
    void check(const Subject& s) {
        SCOPED_TRACE(s.name);
        const std::size_t size = s.source.frameSize();
        std::vector<Byte> frame(size, 0xEE);
        ASSERT_TRUE(s.source.readFrame(3, frame));
        std::vector<Byte> image = s.image();
        EXPECT_TRUE(
            std::equal(frame.begin(), frame.end(), image.begin() + std::ptrdiff_t(3 * size)));

        std::vector<Byte> written(size, 0x5A);
        written.front() = 0x11;
        EXPECT_EQ(s.source.writeFrame(6, written), s.writable);
        image = s.image();
        const std::vector<Byte> six(image.begin() + std::ptrdiff_t(6 * size),
                                    image.begin() + std::ptrdiff_t(7 * size));
        if (s.writable) {
            EXPECT_EQ(six, written);
            ASSERT_TRUE(s.source.readFrame(6, frame));
            EXPECT_EQ(frame, written);
        } else {
            EXPECT_NE(six, written);
        }

        // A short buffer takes nothing; a failed read leaves zeros where frame 6 was.
        std::vector<Byte> shortBuffer(size - 1, 0xEE);
        EXPECT_FALSE(s.source.readFrame(3, shortBuffer));
        EXPECT_FALSE(s.source.writeFrame(7, shortBuffer));
        s.failNextRead();
        EXPECT_FALSE(s.source.readFrame(s.failingFrame, frame));
        EXPECT_EQ(frame, std::vector<Byte>(size, 0));
    }

    Subject inMemory(std::string name, FrameSource& source, std::vector<Byte>& bytes,
                     std::size_t offset, std::size_t frames, bool writable) {
        return {std::move(name),
                source,
                [&bytes, offset] {
                    return std::vector<Byte>(bytes.begin() + std::ptrdiff_t(offset), bytes.end());
                },
                [] {},
                unsigned(frames),
                writable};
    }
    Subject onReader(std::string name, FrameSource& source) {
        return {std::move(name),
                source,
                [this] { return device().image(); },
                [this] { device().remove(); },
                3,
                true};
    }
};

TEST_F(FrameSourceContractTest, EverySourceKeepsTheContract) {
    std::vector<Byte> card = conv::psCard();
    conv::addPsSave(card, {1}, 3);
    MemoryFrameSource memory(card, ps::kFrameSize);
    check(inMemory("memory", memory, card, 0, ps::kFrameCount, true));

    std::vector<Byte> pak = conv::pak();
    MemoryFrameSource pakMemory(pak, n64::kPageSize);
    check(inMemory("pak in memory", pakMemory, pak, 0, n64::kPageCount, true));

    std::vector<Byte> fixed = conv::psCard();
    MemoryFrameSource readOnly = MemoryFrameSource::readOnly(fixed, ps::kFrameSize);
    check(inMemory("read-only", readOnly, fixed, 0, ps::kFrameCount, false));

    std::vector<Byte> gme = conv::gmeFile(card);
    MemoryFrameSource image = db::gme::imageFrames(gme);
    check(inMemory(".GME image", image, gme, conv::kGmeImage, ps::kFrameCount, true));

    for (auto kind : {vreader::ReaderKind::PlayStation, vreader::ReaderKind::N64}) {
        const std::string mode = kind == vreader::ReaderKind::N64 ? " (N64)" : "";
        start(kind);
        ops::ReaderFrameSource plain(*reader);
        check(onReader("reader" + mode, plain));

        start(kind);
        ops::ReaderFrameSource watched(*reader);
        ops::CardReadWatch watch(watched);
        check(onReader("listing's watch" + mode, watch));

        start(kind);
        hooked.setDefaultAnswer(Answer::Cancel); // the no-card question once the card is out
        auto c = context();
        ops::CheckedCard checked(c);
        ASSERT_TRUE(checked.start());
        check(onReader("checked card" + mode, checked));
    }
}

} // namespace
} // namespace ombrel::test
