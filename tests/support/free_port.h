// A TCP port free on a loopback address now, for a virtual printer that must
// listen on the same port at several addresses.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace stampa::test {

inline int FreeLoopbackPort(const std::string& address = "127.0.0.1") {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    ::inet_pton(AF_INET, address.c_str(), &in.sin_addr);
    socklen_t size = sizeof in;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &size) == 0)
        port = ntohs(in.sin_port);
    ::close(fd);
    return port;
}

}  // namespace stampa::test
