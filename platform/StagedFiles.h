#pragma once

#include "platform/TextSink.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace velkor {

// The files of one save, all or nothing: each is written completely under a temporary name in its
// destination folder and closed before the next one is begun; only when all are written are they
// renamed into place. Until then (an error, or the set destroyed without commit) the temporary files
// are removed and whatever was there before stays as it was.
class StagedFiles {
public:
    StagedFiles();
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // A sink for the bytes of `path`; the file before it is completed (flushed to disk and closed).
    // Throws Error when the temporary file cannot be created or written.
    TextSink& open(const std::filesystem::path& path);

    // Moves every file into place, then removes `obsolete` files (parts of an earlier result that the
    // new one does not replace). Returns the paths in the order they were opened.
    std::vector<std::filesystem::path> commit(const std::vector<std::filesystem::path>& obsolete = {});

private:
    struct Staged;
    std::vector<std::unique_ptr<Staged>> m_files;
};

} // namespace velkor
