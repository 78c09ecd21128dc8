// A save dragged off the card onto a file manager's folder: the name offered on the drag's
// source window, the answer to the target's request, and which URIs name a file here.
#include "ui/DirectSaveDrag.h"
#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

namespace ombrel::ui {
namespace {

// The source window's property as a drop target sees and writes it.
struct FolderTarget : DirectSaveProperty {
    std::string offered;
    std::string written;
    bool cleared = false;
    void offer(const std::string& fileName) override { offered = fileName; }
    std::string target() override { return written; }
    void clear() override { cleared = true; }
};

struct Drop {
    QString uri;
    QString path;
};

TEST(DirectSaveDragTest, theNameIsOfferedAndTheDropAnsweredOnceWithThePlaceNamed) {
    const struct Case {
        const char* what;
        std::string written;
        QByteArray answer;
        QString path;
    } cases[] = {
        {"a local file, with a NUL after it", std::string("file:///home/u/STAR%20RACE.mcs") + '\0',
         "S", "/home/u/STAR RACE.mcs"},
        {"another computer's file", "file://elsewhere/home/u/a.mcs", "E", ""},
        {"nothing written", "", "E", ""},
    };
    for (const Case& c : cases) {
        auto folder = std::make_shared<FolderTarget>();
        QObject receiver;
        std::vector<Drop> drops;
        {
            DirectSaveMimeData mime(folder, "STAR RACE.mcs", &receiver,
                                    [&](const QString& uri, const QString& path) {
                                        drops.push_back({uri, path});
                                    });
            EXPECT_TRUE(mime.formats().contains("XdndDirectSave0")) << c.what;
            QCoreApplication::processEvents(); // the drag's loop runs
            EXPECT_EQ(folder->offered, "STAR RACE.mcs") << c.what;
            folder->written = c.written;
            EXPECT_EQ(mime.data("XdndDirectSave0"), c.answer) << c.what;
            // Asked again, the drag answers alike and writes nothing more.
            EXPECT_EQ(mime.data("XdndDirectSave0"), c.answer) << c.what;
            EXPECT_TRUE(drops.empty()) << c.what << ": told before the drag answered";
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(drops.size(), 1u) << c.what;
        EXPECT_EQ(drops[0].path, c.path) << c.what;
        EXPECT_TRUE(folder->cleared) << c.what;
    }
}

TEST(DirectSaveDragTest, onlyAFileOfThisComputerIsAPlaceToWrite) {
    const struct Case {
        const char* uri;
        const char* path;
    } cases[] = {
        {"file:///tmp/a.mcs", "/tmp/a.mcs"},
        {"file://localhost/tmp/a.mcs", "/tmp/a.mcs"},
        {"file://Here/tmp/a%C3%A9.note", "/tmp/a\u00e9.note"},
        {"file://there/tmp/a.mcs", ""},
        {"smb://here/share/a.mcs", ""},
        {"/tmp/a.mcs", ""},
        {"file:///tmp/", ""},
        {"file:a.mcs", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localPathOfTarget(QString::fromUtf8(c.uri), "here"), QString::fromUtf8(c.path))
            << c.uri;
}

} // namespace
} // namespace ombrel::ui
