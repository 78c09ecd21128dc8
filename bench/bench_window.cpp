// The window on the virtual reader: the time from process start until the demo card is listed,
// the CPU the window takes while it sits idle with the 250 ms status poll running, and its
// resident memory. Runs on whatever Qt platform the environment gives (offscreen without one).
//   bench_window [IDLE_SECONDS]
#include "app/gui/Program.h"
#include "ui/CardPanel.h"
#include "ui/MainWindow.h"
#include "ui/PanelTree.h"
#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Seconds since this process started, from its start time in /proc (clock ticks after boot).
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22 (starttime) counts from after the command name's closing parenthesis.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22; ++i)
        fields >> field;
    unsigned long long startTicks = 0;
    fields >> startTicks;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 -
           double(startTicks) / double(sysconf(_SC_CLK_TCK));
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 20;

    ombrel::MemorySettings settings;
    ombrel::app::ProgramOptions options;
    options.virtualReader = true;
    ombrel::app::Program program(options, settings, QDir::tempPath() + "/ombrel-bench");
    // Message boxes would wait for a click: a benchmark answers them negatively.
    program.user().setPresenter([](const ombrel::Message& m) {
        std::fprintf(stderr, "message: %s\n", m.text.c_str());
        return ombrel::negativeAnswer(m.buttons);
    });
    std::string error;
    if (!program.start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    ombrel::ui::PanelTree* tree = program.window().cardPanel()->tree();
    if (!QTest::qWaitFor(
            [&] { return tree->topLevelItem(0) && tree->topLevelItem(0)->childCount() > 0; },
            30000)) {
        std::fprintf(stderr, "the demo card was not listed\n");
        return 1;
    }
    const double listed = secondsSinceProcessStart();
    std::printf("process start to demo card listed: %.3f s (aim at most 1.5 s)\n", listed);

    // Idle: only the poll runs.
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // The event loop alone, as the program runs it (QTest::qWait would wake every few ms).
    QEventLoop idle;
    QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    const double share = (cpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);
    std::printf("CPU while idle with the poll running (window and in-process virtual reader): "
                "%.2f %% of one core over %d s (aim at most 1 %%)\n",
                share * 100.0, idleSeconds);
    std::printf("resident memory: %.1f MB (aim at most 80 MB)\n", residentKilobytes() / 1024.0);
    return 0;
}
