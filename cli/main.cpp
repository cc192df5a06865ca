// velkor-convert: NetCAD road reports (and optional cross sections, terrain model and slope plan) to a
// LandXML 1.0 document with its GSI-16 road files, without the desktop program.

#include "common/Error.h"
#include "common/TextFile.h"
#include "drawing/SlopePlanReader.h"
#include "drawing/TerrainReader.h"
#include "output/CrossSections.h"
#include "output/G2X.h"
#include "output/Save.h"
#include "output/SlopePlanOutput.h"
#include "output/SurfaceOutput.h"
#include "reports/ReportImport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace velkor;

namespace {

const char* const kUsage =
    "Usage: velkor-convert HORIZONTAL.cks [VERTICAL.cks] [-o OUT.xml] [options]\n"
    "Converts NetCAD road-design reports into a LandXML 1.0 document, the cleaned work file (.gec)\n"
    "and the GSI-16 road files (aln_N*.gsi, prf_N*.gsi) beside it.\n"
    "\n"
    "  -o, --output FILE          the LandXML document to write (default: the horizontal report's\n"
    "                             name with .xml)\n"
    "      --cross-sections FILE  add the cross sections of a NetCAD .kse/.ksp file\n"
    "      --terrain FILE         add the terrain model of a NetCAD .ncz drawing as a TIN surface\n"
    "      --slope-plan FILE      add the slope-plan alignments of a NetCAD .ncz drawing\n"
    "      --temp DIR             use DIR for the work files and leave them there, GSI files before\n"
    "                             splitting included (default: a new private temporary folder,\n"
    "                             removed afterwards)\n"
    "  -h, --help                 show this help\n"
    "      --version              show the version\n";

struct Arguments {
    std::vector<fs::path> reports;
    fs::path output;
    fs::path temp;
    fs::path crossSections;
    fs::path terrain;
    fs::path slopePlan;
    bool help = false;
    bool version = false;
};

struct UsageError {
    std::string message;
};

// Command-line arguments are paths as the system gives them; they are never recoded.
Arguments parseArguments(int argc, char** argv) {
    Arguments arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            arguments.reports.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            arguments.help = true;
            continue;
        }
        if (argument == "--version") {
            arguments.version = true;
            continue;
        }
        std::string name = argument;
        std::optional<std::string> value;
        if (const auto equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        fs::path* target = nullptr;
        if (name == "-o" || name == "--output")
            target = &arguments.output;
        else if (name == "--temp")
            target = &arguments.temp;
        else if (name == "--cross-sections")
            target = &arguments.crossSections;
        else if (name == "--terrain")
            target = &arguments.terrain;
        else if (name == "--slope-plan")
            target = &arguments.slopePlan;
        else
            throw UsageError{"unknown option " + argument};
        if (!value) {
            if (i + 1 >= argc)
                throw UsageError{"option " + name + " needs a file name"};
            value = argv[++i];
        }
        if (value->empty())
            throw UsageError{"option " + name + " needs a file name"};
        *target = *value;
    }
    return arguments;
}

// The horizontal and vertical report, told apart by their content as the report dialog does.
struct Reports {
    fs::path horizontal;
    fs::path vertical;
};

Reports classifyReports(const std::vector<fs::path>& paths) {
    Reports reports;
    for (const fs::path& path : paths) {
        const ReportKind kind = classifyReport(path);
        fs::path& slot = kind == ReportKind::Horizontal ? reports.horizontal : reports.vertical;
        if (kind == ReportKind::Neither || !slot.empty())
            throw Error(kOnlyReportsAccepted);
        slot = path;
    }
    if (reports.horizontal.empty())
        throw Error("Eleman tablosu (yatay güzergah raporu) verilmedi.");
    return reports;
}

// The document's default name: the work-file name with ".gec" (any case) replaced by ".xml", in the
// report's own folder; a name that still lacks ".xml" gets it appended so the report is never replaced.
fs::path defaultOutput(const fs::path& documentPath) {
    const std::string name = documentPath.filename().string();
    std::string renamed = replaceAll(name, ".gec", ".xml", true);
    if (replaceAll(renamed, ".xml", "", true) == renamed)
        renamed += ".xml";
    return documentPath.parent_path() / renamed;
}

// A new owner-only folder below the system's temporary folder, removed when the run ends.
class PrivateFolder {
public:
    PrivateFolder() {
        std::string pattern = (fs::temp_directory_path() / "velkor-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw Error("Geçici klasör oluşturulamadı: " + pattern);
        m_path = pattern;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Files of an earlier run in a reused work folder must not slip into this one.
void removeEarlierWorkFiles(const fs::path& temp) {
    for (const char* name : {"tmp.gec", "tmp.xml", "tmp1.xml", "tmpc.xml", "tmps.xml", "aln.gsi", "prf.gsi", "crs.gsi"})
        removeQuietly(temp / name);
}

// The file being worked on ("input: PATH" or "output: PATH"), named with an error.
std::string g_context;

// Reading and matching a large terrain model takes a while: its progress is shown on a terminal only.
TerrainModel readTerrainWithProgress(const fs::path& path) {
    if (!isatty(STDERR_FILENO))
        return readTerrainModel(path);
    std::string shown;
    const auto show = [&shown](const char* what, int percent) {
        const std::string text = std::string(what) + " %" + std::to_string(percent);
        if (text == shown)
            return;
        shown = text;
        std::cerr << '\r' << text << std::flush;
    };
    TerrainModel model = readTerrainModel(
        path, [&](int percent) { show("Eşleştiriliyor", percent); },
        [&](std::uint64_t done, std::uint64_t total) {
            show("Okunuyor", total == 0 ? 100 : static_cast<int>(done * 100 / total));
        });
    std::cerr << "\r\x1b[K" << std::flush;
    return model;
}

int convert(const Arguments& arguments, const fs::path& temp) {
    g_context = "input:";
    for (const fs::path& report : arguments.reports)
        g_context += (g_context.back() == ':' ? " " : ", ") + report.string();
    const Reports reports = classifyReports(arguments.reports);
    removeEarlierWorkFiles(temp);
    const fs::path documentPath = convertReports(reports.horizontal, reports.vertical, temp);
    const fs::path output = arguments.output.empty() ? defaultOutput(documentPath) : arguments.output;

    // The optional inputs act as the ticked options with their file chosen, in the conversion's order.
    ConversionOptions options;
    if (!arguments.crossSections.empty()) {
        g_context = "input: " + arguments.crossSections.string();
        writeCrossSections(arguments.crossSections, temp);
        options.crossSections = true;
    }
    if (!arguments.terrain.empty()) {
        g_context = "input: " + arguments.terrain.string();
        writeSurface(readTerrainWithProgress(arguments.terrain), temp);
        options.surface = true;
    }
    if (!arguments.slopePlan.empty()) {
        g_context = "input: " + arguments.slopePlan.string();
        writeSlopePlan(readSlopePlan(arguments.slopePlan), temp);
        options.slopePlan = true;
    }

    g_context = "input: " + reports.horizontal.string() +
                (reports.vertical.empty() ? "" : ", " + reports.vertical.string());
    const std::string document = G2X(temp, options);
    g_context = "output: " + output.string();
    const bool keepWorkFiles = !arguments.temp.empty();
    for (const fs::path& path : saveResults(document, output, temp, keepWorkFiles))
        std::cout << path.string() << '\n';
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    try {
        arguments = parseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << "velkor-convert: " << error.message << "\n" << kUsage;
        return 2;
    }
    if (arguments.help) {
        std::cout << kUsage;
        return EXIT_SUCCESS;
    }
    if (arguments.version) {
        std::cout << "velkor-convert 1.0\n";
        return EXIT_SUCCESS;
    }
    if (arguments.reports.empty() || arguments.reports.size() > 2) {
        std::cerr << "velkor-convert: give the horizontal report and, optionally, the vertical report\n" << kUsage;
        return 2;
    }
    try {
        if (!arguments.temp.empty()) {
            fs::create_directories(arguments.temp);
            return convert(arguments, arguments.temp);
        }
        const PrivateFolder temp;
        return convert(arguments, temp.path());
    } catch (const std::exception& error) {
        std::cerr << "velkor-convert: " << error.what() << "\n";
        if (!g_context.empty())
            std::cerr << "  " << g_context << "\n";
        return EXIT_FAILURE;
    }
}
