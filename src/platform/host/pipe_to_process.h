// A child process fed on its standard input, as the printer is: the command line is the
// user's own (run by /bin/sh -c), and whatever is printed reaches it only through the pipe,
// never through a command line. Its own output goes to /dev/null so that it cannot disturb
// the screen.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace qb {

class PipeToProcess {
 public:
  // Starts `command`; throws IoError when it cannot be started.
  explicit PipeToProcess(const std::string& command);
  // Without Finish: the input closed and the child waited for.
  ~PipeToProcess();
  PipeToProcess(const PipeToProcess&) = delete;
  PipeToProcess& operator=(const PipeToProcess&) = delete;

  // Throws IoError (EPIPE once the child has stopped reading).
  void Write(const void* data, size_t size);
  // Closes the input and waits; throws IoError unless the command exits with status 0.
  void Finish();

 private:
  int Wait();

  std::string command_;
  int fd_ = -1;
  pid_t pid_ = -1;
};

}  // namespace qb
