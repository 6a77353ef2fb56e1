// Desktop crash reports. Install() hooks SIGSEGV, SIGBUS, SIGILL, SIGFPE and
// SIGABRT; on one of them a text file "crash-<pid>-<seconds>.txt" is written
// to the folder with the signal, the application version, the metadata as
// "key: value" lines and a stack trace from backtrace(), then the signal's
// default action runs. The handler only uses buffers prepared beforehand.
#pragma once

#include <map>
#include <string>

#include "platform/CrashReporter.h"

class DesktopCrashReporter : public CrashReporter {
  public:
    DesktopCrashReporter() = default;
    ~DesktopCrashReporter() override;

    void SetMetadata(const std::string& key, const std::string& value) override;
    std::string Metadata(const std::string& key) const override;

    // Installs the signal handlers; reports go to `folder` ("" for the
    // current engine's data folder). Calling it again moves the folder.
    void Install(const std::string& folder = "");
    bool installed() const { return _installed; }

    // Writes a report for `signal` now, as the handler would; returns the
    // path written, or "" on failure. For tests and diagnostics.
    std::string WriteReportNow(int signal);

  private:
    void Publish();  // renders the metadata into the handler's buffer

    std::map<std::string, std::string> _metadata;
    std::string _folder;
    bool _installed = false;
};
