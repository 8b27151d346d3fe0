// progman: the program-group service SETUP talks to. It listens on PROGMAN in the user's
// runtime directory and ends when no conversation has been open for a while.

#include "platform/PathNames.h"
#include "setup/progman/ProgmanService.h"
#include "setup/ProgmanProtocol.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdio>

#include <unistd.h>

namespace {
constexpr std::chrono::seconds IdleLimit(10);
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Holds no directory of the installer's (its medium can be unmounted at once).
    if (::chdir("/") != 0) {
        std::perror("progman: /");
    }
    const std::optional<std::filesystem::path> socket = ProgmanSocketPath();
    if (!socket) {
        std::fprintf(stderr, "progman: no runtime directory of the user's own\n");
        return 1;
    }
    ProgmanService service(ProgramMenus(UserDataHome(), UserConfigHome()), IdleLimit);
    if (!service.Listen(QString::fromStdString(socket->string()))) {
        std::fprintf(stderr, "progman: cannot listen on %s\n", socket->c_str());
        return 1;
    }
    QObject::connect(&service, &ProgmanService::Idle, &app, &QCoreApplication::quit);
    return app.exec();
}
