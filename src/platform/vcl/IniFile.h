// INI files read and written key by key, as the Windows profile routines do it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/vcl/Exception.h"

namespace vcl {

// A write to an INI file failed; the message is "Unable to write to <file>".
class EIniFileException : public Exception {
public:
  using Exception::Exception;
};

/* Every call reads the file afresh and every write replaces it at once (atomically), so two
 * objects on one path always agree and a failed write leaves the keys written before it.
 * The rules of the profile routines:
 * - "[Name]" lines start sections (text between '[' and the last ']'); "key=value" lines
 *   belong to the section above them; other lines (comments, blanks) are kept as they are.
 * - Section and key names are compared without regard to ASCII letter case and without the
 *   blanks around them; the first section of a name and the first key of a name in it count.
 * - A value is returned as written, less the blanks around it and one pair of enclosing
 *   quotes ('...' or "..."); a present but empty value is "", a missing key (or a line
 *   without '=') gives the default.
 * Between BeginUpdate and UpdateFile the writes collect in memory and reach the file in one
 * replace, so a save of many keys costs one write and lands whole or not at all.
 * - A missing or unreadable file reads as empty; writing creates it. A new key goes after
 *   the last key line of its section, a new section at the end of the file; a key's line is
 *   rewritten as "Key=Value" with the name as it was in the file. Lines end in CR LF. */
class TIniFile {
public:
  explicit TIniFile(std::string FileName) : Path(std::move(FileName)) {}
  const std::string& FileName() const { return Path; }

  std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const;
  // The value by the integer rule of the text formats (decimal within 32 bits, or hex after
  // "$", "x", "X", "0x", "0X"); anything else gives Default.
  int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) const;
  // ReadInteger(Default ? 1 : 0) != 0.
  bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;
  bool SectionExists(const std::string& Section) const;
  bool ValueExists(const std::string& Section, const std::string& Ident) const;

  // Raise EIniFileException("Unable to write to <file>") when the file cannot be replaced;
  // leading blanks of the value are dropped, as the original does. Writing the value a key
  // already has leaves the file untouched.
  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
  void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value);
  // Writes "1" or "0".
  void WriteBool(const std::string& Section, const std::string& Ident, bool Value);

  // Holds the following writes in memory (the file is read once, here).
  void BeginUpdate();
  // Writes what was held since BeginUpdate in one replace; nothing when no value changed.
  // Raises EIniFileException like the writes.
  void UpdateFile();

private:
  // The file's bytes, or the held ones between BeginUpdate and UpdateFile.
  std::string Text() const;
  std::string Path;
  bool Buffered = false, Dirty = false, Unreadable = false;
  std::string Buffer;
};

} // namespace vcl
