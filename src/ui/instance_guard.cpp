/*
 * Keeps one running program per user and settings file over a Qt local socket. The constructor
 * names the socket from a hash of the settings path, the runtime folder and the user id. A launch
 * first calls hand_over, which sends its arguments to any listener. Only when nobody takes them
 * does main call listen and become the listener for later launches.
 */
#include "ui/instance_guard.h"

#include <QByteArray>
#include <QLocalSocket>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "app/single_instance.h"

namespace tamsel {

namespace {

constexpr int CONNECT_MS = 1000;
constexpr int WRITE_MS = 3000;

// When XDG_RUNTIME_DIR is unset, the socket name is built with no runtime folder.
std::optional<std::string> runtime_dir() {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

InstanceGuard::InstanceGuard(const std::filesystem::path& config_path)
    : name_(QString::fromStdString(
          linux_instance_socket(settings_path_hash(config_path), runtime_dir(), static_cast<unsigned long>(getuid())))) {}

bool InstanceGuard::hand_over(const std::vector<std::string>& args) const {
    QLocalSocket socket;
    socket.connectToServer(name_);
    // No connection within a second means nobody listens, so this launch carries on as the first.
    if (!socket.waitForConnected(CONNECT_MS)) return false;
    socket.write(QByteArray::fromStdString(handover_message(args)));
    socket.waitForBytesWritten(WRITE_MS);
    socket.disconnectFromServer();
    // The listener reads the message on disconnect, so the close is waited for before returning.
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(WRITE_MS);
    return true;
}

void InstanceGuard::listen(std::function<void(const std::vector<std::string>&)> on_launch) {
    QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name_);
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this, on_launch] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            // Both handlers of one socket share this buffer, which collects every chunk until the
            // disconnect.
            auto message = std::make_shared<QByteArray>();
            QObject::connect(socket, &QLocalSocket::readyRead, socket,
                             [socket, message] { message->append(socket->readAll()); });
            // The sender's disconnect ends its message: bytes still buffered are read, then the
            // whole text is parsed.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, message, on_launch] {
                message->append(socket->readAll());
                socket->deleteLater();
                on_launch(read_handover(message->toStdString()));
            });
        }
    });
}

}  // namespace tamsel
