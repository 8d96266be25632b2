// The hourglass for the length of a scope: set when the guard is made, put back however the
// work ends, a thrown IoError included.
#pragma once

#include "prompt/prompter.h"

namespace qb {

class BusyPointer {
 public:
  explicit BusyPointer(Prompter& prompter) : prompter_(prompter) { prompter_.SetBusy(true); }
  ~BusyPointer() { prompter_.SetBusy(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Prompter& prompter_;
};

}  // namespace qb
