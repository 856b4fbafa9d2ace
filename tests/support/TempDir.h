// A fresh temporary folder per test, removed with everything in it afterwards.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Makes a uniquely named folder under the system's temporary directory on construction and deletes
// the tree on destruction. File and Write resolve names against Path, while Read takes a full
// path.
class TempDir {
public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "morva-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs tmpl's writable buffer.
    if (!::mkdtemp(tmpl.data())) std::abort();
    Path = tmpl;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& Name) const { return (Path / Name).string(); }
  std::string Write(const std::string& Name, const std::string& Bytes) const {
    std::string p = File(Name);
    std::ofstream(p, std::ios::binary) << Bytes;
    return p;
  }
  static std::string Read(const std::string& P) {
    std::ifstream in(P, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path Path;
};
