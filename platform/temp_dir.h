#pragma once
// Fresh temporary folders under the system's temporary directory ($TMPDIR, else /tmp).
#include <string>

// Makes "<temporary directory>/<prefix>XXXXXX" with a unique suffix; empty when it cannot.
std::string make_temporary_dir(const std::string& prefix);
