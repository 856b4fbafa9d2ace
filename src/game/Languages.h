// Languages: the language code and its registry value, the language radio buttons and the language files.
#pragma once
#include <string>

// ---- The language setting: read at start-up, changed by the language dialog, kept until exit ----

// Code of the current language: three characters as a rule, "enu" at start.
extern std::string LangStr;

// LangStr back to "enu".
void ResetLanguages();

// The registry key of the game's settings and the name of the language value in it.
inline const std::string LanguageKey = "Software\\Kelvarion\\Morvadine";
inline const std::string LanguageValue = "LangStr";

// Reads LangStr from the registry: unchanged without the key, empty without a readable value.
void LoadLanguageSetting();
// Writes the first three characters of LangStr, padded with zero bytes to 24; a failure is ignored.
void SaveLanguageSetting();
// ProgramDir + "lng/" + Name; empty when Name is no plain file name, so nothing outside the folder is read.
std::string LanguageFilePath(const std::string& Name);
// Appends one radio button per language file to the interface and applies the current language
// (or "enu" when its file is missing). Leaves ProgramDir as the current directory.
void BuildLanguageList();
// Applies a language file to the interface: captions, then their layout in the first font.
// An unreadable file raises the text-file reader's error.
void LoadLanguageFile(const std::string& Path);
// The dialog's Ok: applies and stores the checked language, rewrites the score captions, closes the dialog.
void LanguageChangeOk();
// The dialog's Cancel: checks the current language's radio button again, closes the dialog.
void LanguageChangeCancel();
