// The two forms of a job parameter value and the comparison that keys and values use.
#pragma once

#include <string>

// V: upper-cased (ASCII a to z only), then cut after its last character that is not a blank,
// tab, carriage return or line feed; a value made only of those is kept whole.
std::string UpperCutForm(const char* value);
// R: cut the same way, case kept.
std::string CutForm(const char* value);
// Equal after both texts were put into form V.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
// The controller's comparison of modes and names: both upper-cased, nothing cut.
bool EqualsUpperCased(const std::string& a, const std::string& b);
std::string UpperCased(std::string text);
