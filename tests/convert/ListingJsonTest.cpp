#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

QJsonObject documentOf(const ToolRun& run) {
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
    return document.object();
}

TEST(ListingJson, NewDatabaseFileListsFifteenFreeBlocks) {
    TempDir dir;
    const std::string file = dir.file("x.GME").string();
    ASSERT_EQ(runTool({"file-new", file}).status, 0);

    const ToolRun run = runTool({"--json", "file-list", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject document = documentOf(run);
    EXPECT_EQ(document["mode"].toString(), "PlayStation");
    EXPECT_TRUE(document["root"].toString().endsWith("x.GME"));
    const QJsonArray entries = document["entries"].toArray();
    ASSERT_EQ(entries.size(), 15);
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries[i].toObject();
        EXPECT_EQ(entry["position"].toInt(), i + 1);
        EXPECT_EQ(entry["kind"].toString(), "free");
        EXPECT_EQ(entry["blocks"].toInt(), 0);
    }
    EXPECT_TRUE(document["unreadable"].toArray().isEmpty());
}

TEST(ListingJson, DemoCardSavesCarryTheirBlocksAndTitles) {
    const ToolRun run = runTool({"--virtual", "--json", "list"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject document = documentOf(run);
    EXPECT_EQ(document["root"].toString(), "Memory Card");
    int saves = 0;
    for (const QJsonValue& value : document["entries"].toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry["kind"].toString() != "save")
            continue;
        ++saves;
        EXPECT_GE(entry["blocks"].toInt(), 1);
        EXPECT_FALSE(entry["text"].toString().isEmpty());
    }
    EXPECT_GT(saves, 0) << run.out;
    // Without --json the listing keeps its text form.
    EXPECT_EQ(runTool({"--virtual", "list"}).out.rfind("Memory Card", 0), 0u);
}

} // namespace
} // namespace ombrel::test
