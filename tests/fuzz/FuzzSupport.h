#pragma once
// What the fuzz entry points share. Each entry point is built twice: into its own libFuzzer
// executable (RUNEWICK_FUZZ) and into the replay executable, which runs the kept corpora in
// the normal test run (see docs/fuzzing.md).
//
// An input is one reader's whole file. Readers log their complaints; the log's standard error
// output is muted (RUNEWICK_FUZZ_LOG=1 shows it), because a fuzzer feeds millions of broken
// files. A target aborts (__builtin_trap) only when a reader breaks a promise its header
// makes; refusing an input is never a finding.
//
// Readers that take their file from the asset store get it through a private asset root in
// a temporary folder, removed at exit; nothing reads or writes the real assets or user data.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace rwfuzz {

// Mutes the log, points the user's data, state and cache folders at the private folder.
// Idempotent; every entry point calls it first.
void Setup();

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The private asset root, made on first use and set as the asset store's root.
const std::filesystem::path& AssetRoot();

// Writes the bytes as the asset at path (relative, with extension) under the private root and
// empties the asset store's cache, so the next load reads them.
void WriteAsset(std::string_view path, std::string_view bytes);

// Stops the run when a reader broke its promise (the message goes to standard error).
[[noreturn]] void Broken(const char* what);

} // namespace rwfuzz
