// Byte rotation of stored lines (saved game, high scores).
#pragma once
#include <string>

void ScrambleLine(const std::string& S, std::string& Out);
void UnscrambleLine(const std::string& S, std::string& Out);
