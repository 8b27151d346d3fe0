#include "core/ui/ApplicationStart.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// The platform asked for with -platform (or --platform) or QT_QPA_PLATFORM; empty: Qt's own
// choice, which needs a display.
std::string ChosenPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") {
            return argv[i + 1];
        }
    }
    return qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
}

// True when every platform of the choice (a list separated by ";", each perhaps with options
// after ":") shows its windows on a display: X (xcb) or Wayland.
bool NeedsDisplay(const std::string& platforms) {
    if (platforms.empty()) {
        return true;
    }
    std::size_t at = 0;
    while (at <= platforms.size()) {
        std::size_t end = platforms.find(';', at);
        end = end == std::string::npos ? platforms.size() : end;
        const std::string entry = platforms.substr(at, end - at);
        const std::string name = entry.substr(0, entry.find(':'));
        if (name != "xcb" && name.rfind("wayland", 0) != 0) {
            return false;
        }
        at = end + 1;
    }
    return true;
}

// What the platform said while the application object was being made (Qt's messages, and what
// the display's libraries wrote on standard error), kept back so that a failure is told in one
// message.
struct StartWatch {
    std::string program;
    QtMessageHandler previous = nullptr;
    struct Message {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    std::vector<Message> held; // Qt's threads may say something too
    std::mutex heldLock;
    FILE* written = nullptr; // standard error meanwhile
    int standardError = -1;  // the real one

    // Standard error goes to a temporary file (a pipe could fill up and block) until Release.
    void Capture() {
        written = std::tmpfile();
        standardError = dup(STDERR_FILENO);
        if (written == nullptr || standardError < 0 || dup2(fileno(written), STDERR_FILENO) < 0) {
            Release();
        }
    }

    // Standard error back where it was; what was written to it meanwhile.
    std::string Release() {
        std::string text;
        std::fflush(stderr);
        if (standardError >= 0) {
            dup2(standardError, STDERR_FILENO);
            close(standardError);
            standardError = -1;
        }
        if (written != nullptr) {
            std::rewind(written);
            char block[4096];
            std::size_t n;
            while ((n = std::fread(block, 1, sizeof block, written)) > 0) {
                text.append(block, n);
            }
            std::fclose(written);
            written = nullptr;
        }
        return text;
    }
};

// The first line of text that holds more than blanks, without its end; empty when none does.
std::string FirstLine(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(at, end - at);
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            return line;
        }
        at = end + 1;
    }
    return {};
}

StartWatch* watch = nullptr;

// The one message of a platform that failed: which display, and the display's own reason
// when its libraries wrote one.
std::string FailureText(const StartWatch& start, const QString& fatal, const std::string& written) {
    const std::string program = start.program;
    const std::string said = FirstLine(written);
    QByteArray category;
    QString reason = fatal.section('\n', 0, 0);
    for (const StartWatch::Message& message : start.held) {
        if (message.category.startsWith("qt.qpa")) {
            category = message.category;
            reason = message.text;
            break;
        }
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    if (category == "qt.qpa.xcb" && display.isEmpty()) {
        return program + ": cannot connect to an X display: DISPLAY is not set.\n";
    }
    if (category == "qt.qpa.xcb") {
        return program + ": cannot connect to the X display \"" + display.toStdString() +
               "\" (DISPLAY): " +
               (said.empty() ? "no X server runs there, or it refused the connection" : said) +
               "\n";
    }
    if (category == "qt.qpa.wayland") {
        return program + ": cannot connect to the Wayland display \"" +
               qEnvironmentVariable("WAYLAND_DISPLAY").toStdString() + "\" (WAYLAND_DISPLAY): " +
               (said.empty() ? "no compositor runs there, or it refused the connection" : said) +
               "\n";
    }
    return program + ": the window platform could not be started: " +
           (said.empty() ? reason.toStdString() : said) + "\n";
}

void WatchStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const std::string written = watch->Release();
        const std::string message = FailureText(*watch, text, written);
        std::fputs(message.c_str(), stderr);
        std::fflush(stderr);
        _exit(1);
    }
    const std::lock_guard<std::mutex> held(watch->heldLock);
    watch->held.push_back({type, QByteArray(context.category), text});
}

} // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv, std::string_view program) {
    if (NeedsDisplay(ChosenPlatform(argc, argv)) && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "%.*s: needs a desktop session to show its windows, and neither DISPLAY "
                     "nor WAYLAND_DISPLAY is set.\n"
                     "Start it from the desktop, or without one under a virtual X server:\n"
                     "  xvfb-run -a %s\n",
                     static_cast<int>(program.size()), program.data(), argv[0]);
        return nullptr;
    }
    StartWatch start;
    start.program = program;
    watch = &start;
    start.previous = qInstallMessageHandler(WatchStart);
    start.Capture();
    auto app = std::make_unique<QApplication>(argc, argv);
    const std::string written = start.Release();
    qInstallMessageHandler(start.previous);
    watch = nullptr;
    std::fputs(written.c_str(), stderr);
    // The platform came up: what it said meanwhile goes where it would have gone.
    for (const StartWatch::Message& message : start.held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    return app;
}
