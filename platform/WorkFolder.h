#pragma once

#include "platform/TextSink.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// The folder of the work files, and their fixed names. Work files are created fresh: an existing
// name is removed first and creation never follows a symbolic link, so nothing planted there is
// written through.
class WorkFolder {
public:
    explicit WorkFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    // The user's own folder for the work files: on Linux a private folder below the system temporary
    // folder, created owner-only. Throws Error, naming the folder and the reason, when it cannot be
    // created or belongs to another user or others can write to it.
    static WorkFolder forUser();

    const std::filesystem::path& path() const { return m_folder; }

    std::filesystem::path reportCopy() const { return m_folder / "tmp.cks"; }      // the report being read
    std::filesystem::path workFile() const { return m_folder / "tmp.gec"; }        // alignment work file
    std::filesystem::path crossSectionCopy() const { return m_folder / "tmp.kse"; } // cross sections
    std::filesystem::path alignmentGsi() const { return m_folder / "aln.gsi"; }    // horizontal GSI
    std::filesystem::path profileGsi() const { return m_folder / "prf.gsi"; }      // vertical GSI
    std::filesystem::path templateGsi() const { return m_folder / "crs.gsi"; }     // cross-section GSI

    // Every work file, in the order above.
    std::vector<std::filesystem::path> files() const;

    // Removes the GSI files an earlier run left for saving; other files stay.
    void removeGsiFiles() const;

    // Writes a work file afresh, whole or piece by piece. Throws Error("Dosya oluşturulamadı ...") when
    // it cannot be written.
    void write(const std::filesystem::path& file, std::string_view bytes) const;
    void write(const std::filesystem::path& file, const std::function<void(TextSink&)>& produce) const;

private:
    std::filesystem::path m_folder;
};

// Creates a new folder from `pattern`, whose last six characters "XXXXXX" become a free name in
// place; owner-only on Linux (mkdtemp). False, with errno, when it cannot be created.
bool createUniqueFolder(std::string& pattern);

// Removes, with what they hold, the folders `prefix` + six letters in `parent` that runs killed
// outright left: the user's own, unlocked (no run holds them), and older than ten seconds (a run
// locks its folder a moment after making it). Never throws.
void removeAbandonedFolders(const std::filesystem::path& parent, const std::string& prefix);

} // namespace velkor
