#pragma once
// Files the game did not make itself: saying what is at a path, and writing so that nothing is
// ever left half written or silently replaced (a temporary file beside the target, renamed onto
// it once whole).
#include <cstdint>
#include <span>
#include <string>

// "a folder", "a FIFO", "a socket", "a device" or "not a regular file", for a st_mode that is not
// a regular file's.
const char* kind_of_file(unsigned mode);

// Renames `from` to `to` unless something is already at `to` (then errno EEXIST). False with
// errno's number in `error_number`.
bool rename_without_replacing(const std::string& from, const std::string& to, int& error_number);

// Writes `bytes` to a fresh temporary file in `path`'s folder and renames it onto `path`: a reader
// finds the old file or the whole new one, and a failed write (a full disk) leaves the old one.
// Only a regular file (or nothing) at `path` is replaced, and only when `may_replace`. False with
// the reason in `reason` and errno's number in `error_number` (EEXIST when `path` is taken).
bool write_file_whole(const std::string& path, std::span<const uint8_t> bytes, bool may_replace, std::string& reason,
                      int& error_number);
