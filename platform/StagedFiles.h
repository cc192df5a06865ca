#pragma once

#include "platform/TextSink.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velkor {

// A file that could not be removed, and why (for the user).
struct FileProblem {
    std::filesystem::path file;
    std::string reason;
};

// What a commit did: the files put in place, in the order they were opened, and the obsolete files
// that could not be removed once they stood.
struct CommittedFiles {
    std::vector<std::filesystem::path> written;
    std::vector<FileProblem> notRemoved;
};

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
    // new one does not replace). Before the first rename, checks that every rename and removal can be
    // done (folder permissions, a sticky folder's other owners, a folder under a file's name, a file
    // held open on Windows) and throws Error naming the file when one cannot: nothing is changed. A
    // rename that fails all the same puts back what was already renamed and throws Error; when even
    // that fails, IncompleteSaveError with every file's state. Stop signals wait until it is done.
    CommittedFiles commit(const std::vector<std::filesystem::path>& obsolete = {});

    // Removes the temporary files (".NAME.XXXXXX") that a run killed outright left beside any of
    // `files`. Only for a caller that holds the lock on their folders: no other run writes them then.
    static void removeLeftovers(const std::vector<std::filesystem::path>& files);

private:
    struct Staged;
    // Puts back what the commit had renamed when renaming file `failed` failed with `error`; throws.
    [[noreturn]] void undo(std::size_t failed, int error);
    std::vector<std::unique_ptr<Staged>> m_files;
};

} // namespace velkor
