// The card check on the virtual reader: a sound card, a half-capacity clone, a frame that never
// reads, a damaged directory; and a restore that would reach beyond a clone's real capacity.
#include "app/cli/Cli.h"
#include "convert/ConvertFixture.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "history/CardSession.h"
#include "vreader/VirtualClock.h"
#include "vreader/VirtualReader.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

struct CardRun {
    int status = -1;
    std::string out, err;
    vreader::Counters counters;
    std::vector<Byte> card;
};

CardRun runOn(const std::filesystem::path& image, std::vector<std::string> args,
              const vreader::Faults& faults = {}) {
    TempDir data;
    std::vector<std::string> options = {"--yes"};
    if (args.front() == "--json") {
        options.push_back("--json");
        args.erase(args.begin());
    }
    CardSession card(image, data.path(), options);
    card.device().setFaults(faults);
    CardRun run;
    const std::string command = args.front();
    args.erase(args.begin());
    run.status = card.run(command, args);
    run.counters = card.device().counters();
    run.card = card.device().image();
    run.out = card.out.str();
    run.err = card.err.str();
    return run;
}

// A card of 64 KB behind 128 KB of addresses: what it holds, seen at both halves.
conv::Image cloneCard() {
    conv::Image card = conv::psCard();
    conv::addPsSave(card, {1, 2}, 3);
    std::copy_n(card.begin(), card.size() / 2, card.begin() + std::ptrdiff_t(card.size() / 2));
    return card;
}

TEST(CardCheck, findsWhatIsWrongByKindAndWhere) {
    TempDir dir;
    conv::Image sound = conv::psCard();
    conv::addPsSave(sound, {1, 2}, 3);
    conv::addPsSave(sound, {9}, 4); // a save in the upper half: the halves differ
    writeFile(dir.file("sound.mcr"), sound);
    writeFile(dir.file("clone.mcr"), cloneCard());
    conv::Image damaged = sound;
    damaged[128 * 1 + 127] ^= 0xFF; // directory frame 1's checksum
    writeFile(dir.file("damaged.mcr"), damaged);

    vreader::Faults wrap;
    wrap.wrapFrames = 512;
    vreader::Faults badFrame;
    badFrame.badChecksumFrames = {700};
    struct Case {
        const char* name;
        const char* image;
        vreader::Faults faults;
        std::vector<std::pair<std::string, int>> found; // kind, where
    } cases[] = {
        {"sound", "sound.mcr", {}, {}},
        {"clone", "clone.mcr", wrap, {{"half-capacity", 512}}},
        {"unreadable", "sound.mcr", badFrame, {{"unreadable", 700}}},
        {"directory", "damaged.mcr", {}, {{"directory", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CardRun run = runOn(dir.file(c.image), {"--json", "card-check"}, c.faults);
        EXPECT_EQ(run.status, c.found.empty() ? 0 : 1) << run.err;
        const QJsonArray findings =
            QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()["findings"].toArray();
        std::vector<std::pair<std::string, int>> got;
        for (const QJsonValue& f : findings)
            got.emplace_back(f["kind"].toString().toStdString(), f["where"].toInt());
        EXPECT_EQ(got, c.found) << run.out;
        EXPECT_EQ(run.counters.frameWrites, 0);
    }
}

// Without --json the findings follow their count, one a line under the name of their kind.
TEST(CardCheck, thePlainReportNamesEachFindingsKind) {
    TempDir dir;
    writeFile(dir.file("sound.mcr"), conv::psCard());
    writeFile(dir.file("clone.mcr"), cloneCard());
    vreader::Faults wrap;
    wrap.wrapFrames = 512;
    vreader::Faults badFrame;
    badFrame.badChecksumFrames = {700};
    const std::string found = "The card check found 1 thing(s) wrong:\n";
    const struct {
        const char* image;
        vreader::Faults faults;
        std::string out;
    } cases[] = {
        {"sound.mcr", {}, "The card check found nothing wrong.\n"},
        {"sound.mcr", badFrame, found + "  unreadable: frame 700 does not read\n"},
        {"clone.mcr", wrap,
         found + "  half-capacity: " + std::string(str::text(str::kCheckHalfCapacity)) + "\n"},
    };
    for (const auto& c : cases) {
        const CardRun run = runOn(dir.file(c.image), {"card-check"}, c.faults);
        EXPECT_EQ(run.status, c.out == cases[0].out ? 0 : 1) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
    conv::Image damaged = conv::psCard();
    damaged[128 * 1 + 127] ^= 0xFF; // directory frame 1's checksum
    writeFile(dir.file("damaged.mcr"), damaged);
    const CardRun run = runOn(dir.file("damaged.mcr"), {"card-check"});
    EXPECT_EQ(run.out.rfind(found + "  directory: block 1: directory checksum ", 0), 0u) << run.out;
}

TEST(CardCheck, aRestoreBeyondACloneCardsCapacityWritesNothing) {
    TempDir dir;
    writeFile(dir.file("clone.mcr"), cloneCard());
    conv::Image wanted = conv::psCard();
    conv::addPsSave(wanted, {9}, 7); // block 9: frames 576..639, which land on 64..127
    writeFile(dir.file("wanted.GME"), conv::gmeFile(wanted));
    vreader::Faults wrap;
    wrap.wrapFrames = 512;
    const CardRun run = runOn(dir.file("clone.mcr"), {"restore", dir.file("wanted.GME").string()}, wrap);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(str::text(str::kHalfCapacityRefused)), std::string::npos) << run.err;
    EXPECT_EQ(run.counters.frameWrites, 0);
    EXPECT_EQ(run.card, cloneCard());

    // A file whose saves stay in the lower half restores as before.
    conv::Image low = conv::psCard();
    conv::addPsSave(low, {3}, 7);
    writeFile(dir.file("low.GME"), conv::gmeFile(low));
    EXPECT_EQ(runOn(dir.file("clone.mcr"), {"restore", dir.file("low.GME").string()}, wrap).status,
              0);
}


// A single save pasted where a clone has no memory (block 9) is refused before a frame is
// written; pasted into its real half it goes on.
TEST(CardCheck, aPasteBeyondACloneCardsCapacityWritesNothing) {
    TempDir dir;
    conv::Image clone = conv::psCard();
    conv::addPsSave(clone, {1, 2, 3, 4, 5, 6, 7}, 3); // blocks 1..7 in use: the paste takes 8+
    std::copy_n(clone.begin(), clone.size() / 2, clone.begin() + std::ptrdiff_t(clone.size() / 2));
    writeFile(dir.file("clone.mcr"), clone);
    conv::Image other = conv::psCard();
    conv::addPsSave(other, {1}, 9);
    writeFile(dir.file("OTHER.GME"), conv::gmeFile(other));
    vreader::Faults wrap;
    wrap.wrapFrames = 512;
    const CardRun run =
        runOn(dir.file("clone.mcr"), {"save-copy", dir.file("OTHER.GME").string(), "1", "card"},
              wrap);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(str::text(str::kHalfCapacityRefused)), std::string::npos) << run.err;
    EXPECT_EQ(run.counters.frameWrites, 0);
    EXPECT_EQ(run.card, clone);
}

} // namespace
} // namespace ombrel::test
