#pragma once
#include <QString>
#include <QStringList>

namespace services {

// Starts the verified installer on its own, outside this process, so that it
// can replace the program's files once the program has ended.
class InstallerLauncher {
 public:
  virtual ~InstallerLauncher() = default;
  // True when the installer process started.
  virtual bool start(const QString& program, const QStringList& arguments, const QString& working_dir) = 0;
};

// The real one: makes the file executable for its owner, then starts it
// directly with the argument list; no shell reads the arguments.
class ProcessInstallerLauncher : public InstallerLauncher {
 public:
  bool start(const QString& program, const QStringList& arguments, const QString& working_dir) override;
};

}  // namespace services
