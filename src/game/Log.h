// The diagnostic log: one line appended per call.
#pragma once
#include <string>

// Appends the line Text + " " + Suffix to FileName; an unreadable file is started anew, a failed write raises.
void AppendLogLine(const std::string& FileName, const std::string& Text, const std::string& Suffix);
