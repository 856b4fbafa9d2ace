// The diagnostic log.
#include "game/Log.h"

#include "platform/vcl/AtomicFile.h"
#include "platform/vcl/StringList.h"

// Reads the whole file, adds one line and writes everything back, so a call takes longer as the
// log grows.
void AppendLogLine(const std::string& FileName, const std::string& Text, const std::string& Suffix) {
  std::string Bytes;
  std::vector<std::string> Lines;
  if (vcl::ReadWholeFile(FileName, Bytes)) Lines = vcl::SplitLines(Bytes);
  Lines.push_back(Text + " " + Suffix);
  vcl::WriteFileAtomic(FileName, vcl::JoinLines(Lines));
}
