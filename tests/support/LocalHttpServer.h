// A cpp-httplib server for tests on 127.0.0.1 with an ephemeral port, run on
// its own thread from construction until destruction. Handlers are added on
// server() before the first request:
//
//   LocalHttpServer http;
//   http.server().Get("/a", [](const httplib::Request&, httplib::Response& res) { ... });
//   http.server().set_mount_point("/", folder);
//   http.url("/a")
//
// LocalHttpServer::Https() serves https with a fresh self-signed certificate,
// which a client checking certificates must refuse.
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/TempFolder.h"

class LocalHttpServer {
  public:
    LocalHttpServer() : _server(std::make_unique<httplib::Server>()) { Start(); }
    ~LocalHttpServer() {
        _server->stop();
        if (_thread.joinable()) _thread.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    static std::unique_ptr<LocalHttpServer> Https() {
        return std::unique_ptr<LocalHttpServer>(new LocalHttpServer(true));
    }

    httplib::Server& server() { return *_server; }
    int port() const { return _port; }
    std::string url(const std::string& path) const {
        return std::string(_https ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
    }

  private:
    explicit LocalHttpServer(bool) : _https(true) {
        WriteSelfSigned(_dir.file("cert.pem"), _dir.file("key.pem"));
        _server =
            std::make_unique<httplib::SSLServer>(_dir.file("cert.pem").c_str(), _dir.file("key.pem").c_str());
        Start();
    }

    void Start() {
        // One request per connection: stopping then never waits for a client's idle connection.
        _server->set_keep_alive_max_count(1);
        _port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        for (int i = 0; i < 500 && !_server->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    static void WriteSelfSigned(const std::string& certPath, const std::string& keyPath) {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        if (FILE* f = std::fopen(certPath.c_str(), "wb")) {
            PEM_write_X509(f, cert);
            std::fclose(f);
        }
        if (FILE* f = std::fopen(keyPath.c_str(), "wb")) {
            PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
            std::fclose(f);
        }
        X509_free(cert);
        EVP_PKEY_free(key);
    }

    bool _https = false;
    TempFolder _dir;
    std::unique_ptr<httplib::Server> _server;
    int _port = 0;
    std::thread _thread;
};
