#pragma once
// A small web server on loopback that answers what a test scripts, and remembers what was asked.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace testsupport {

class TestServer {
public:
    // A body made while it is sent, so that a test can serve more than it would want to hold:
    // `head`, `length` bytes of `byte`, then `tail`, with a Content-Length when `announced`,
    // otherwise chunked.
    struct Stream {
        std::size_t length = 0;
        char byte = ' ';
        bool announced = true;
        std::string head = "";
        std::string tail = "";

        std::size_t Size() const { return head.size() + length + tail.size(); }
    };

    struct Answer {
        int status = 200;
        std::string body;
        std::string redirectTo;                       // for a 302: a path on this server, or a whole address
        std::optional<Stream> stream = std::nullopt;  // in place of `body`
        std::chrono::milliseconds delay{0};           // how long the server thinks before it answers
    };

    // Port 0: an ephemeral port on 127.0.0.1.
    explicit TestServer(int port = 0) : TestServer(std::make_unique<httplib::Server>(), "http", port) {}

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    // HTTPS with the certificate and private key of these PEM files.
    TestServer(const std::string& certificateFile, const std::string& keyFile, int port = 0)
        : TestServer(std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str()), "https", port)
    {
    }
#endif

    ~TestServer()
    {
        server_->stop();
        thread_.join();
    }

    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    void Set(const std::string& path, Answer answer)
    {
        std::lock_guard<std::mutex> guard(lock_);
        answers_[path] = std::move(answer);
    }

    // The paths asked for, in order.
    std::vector<std::string> Requests() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return requests_;
    }

    // What was asked for, in order, as the request line named it (with its query).
    std::vector<std::string> Targets() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return targets_;
    }

    // How many bytes of streamed bodies the connections took, over all requests. A client that
    // stops a transfer makes the server's writes fail soon after, as far as the sockets' buffers allow.
    std::size_t StreamedBytes() const
    {
        return streamed_;
    }

    int Port() const
    {
        return port_;
    }
    std::string Url(const std::string& path) const
    {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    TestServer(std::unique_ptr<httplib::Server> server, std::string scheme, int port)
        : server_(std::move(server)), scheme_(std::move(scheme))
    {
        if (!server_->is_valid())
            throw std::runtime_error("the test server cannot be made (certificate or key unreadable?)");
        server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Answer answer{404, "<html>not found</html>", ""};
            {
                std::lock_guard<std::mutex> guard(lock_);
                requests_.push_back(request.path);
                targets_.push_back(request.target);
                auto found = answers_.find(request.path);
                if (found != answers_.end())
                    answer = found->second;
            }
            std::this_thread::sleep_for(answer.delay);
            response.status = answer.status;
            if (!answer.redirectTo.empty())
                response.set_header("Location", answer.redirectTo.find("://") == std::string::npos
                                                    ? Url(answer.redirectTo)
                                                    : answer.redirectTo);
            if (answer.stream)
                ServeStream(response, *answer.stream);
            else
                response.set_content(answer.body, "application/json");
        });
        port_ =
            port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
        if (port_ <= 0)
            throw std::runtime_error("the test server cannot listen on 127.0.0.1:" + std::to_string(port));
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void ServeStream(httplib::Response& response, const Stream& stream)
    {
        const auto provide = [this, stream](std::size_t offset, httplib::DataSink& sink) {
            static constexpr std::size_t pieceLength = 64 * 1024;
            const std::size_t fillerEnd = stream.head.size() + stream.length;
            const std::string piece = offset < stream.head.size() ? stream.head.substr(offset)
                                      : offset < fillerEnd
                                          ? std::string(std::min(pieceLength, fillerEnd - offset), stream.byte)
                                          : stream.tail.substr(offset - fillerEnd);
            if (!piece.empty() && !sink.write(piece.data(), piece.size()))
                return false;
            streamed_ += piece.size();
            if (offset + piece.size() == stream.Size() && !stream.announced)
                sink.done();
            return true;
        };
        if (stream.announced)
            response.set_content_provider(
                stream.Size(), "application/json",
                [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) { return provide(offset, sink); });
        else
            response.set_chunked_content_provider("application/json", provide);
    }

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex lock_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> requests_;
    std::vector<std::string> targets_;
    std::atomic<std::size_t> streamed_{0};
};

}  // namespace testsupport
