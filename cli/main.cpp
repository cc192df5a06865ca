// velkor-convert: NetCAD road reports (and optional cross sections, terrain model and slope plan) to a
// LandXML 1.0 document with its GSI-16 road files, without the desktop program.

#include "common/Error.h"
#include "common/FileLock.h"
#include "common/SignalCleanup.h"
#include "common/TextFile.h"
#include "common/Version.h"
#include "output/Conversion.h"
#include "output/Save.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace velkor;

namespace {

struct Arguments {
    std::vector<fs::path> inputs;
    fs::path output;
    fs::path temp;
    fs::path crossSections;
    fs::path terrain;
    fs::path slopePlan;
};

// Text from input files may hold control bytes; they are shown escaped, never sent to the terminal.
std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            static const char* const kHex = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// The optional inputs answer the conversion's questions; progress is shown on a terminal only.
class CommandLineHost : public ConversionHost {
public:
    explicit CommandLineHost(const Arguments& arguments) : m_arguments(arguments) {}
    ~CommandLineHost() override { clearProgress(); }

    std::optional<fs::path> crossSectionFile() override { return m_arguments.crossSections; }
    std::optional<fs::path> terrainDrawing() override { return m_arguments.terrain; }
    std::optional<fs::path> slopePlanDrawing() override { return m_arguments.slopePlan; }

    void progress(ConversionStep step, int percent) override {
        if (!m_terminal)
            return;
        const char* what = step == ConversionStep::ReadingTerrain    ? "Okunuyor"
                           : step == ConversionStep::MatchingTerrain ? "Eşleştiriliyor"
                                                                     : "Yazılıyor";
        const std::string text = std::string(what) + " %" + std::to_string(percent);
        if (text == m_shown)
            return;
        m_shown = text;
        std::cerr << '\r' << text << "\x1b[K" << std::flush;
    }

    void clearProgress() {
        if (!m_shown.empty())
            std::cerr << "\r\x1b[K" << std::flush;
        m_shown.clear();
    }

private:
    const Arguments& m_arguments;
    const bool m_terminal = isatty(STDERR_FILENO) != 0;
    std::string m_shown;
};

// The document's default name: the report's name with ".cks" replaced by ".xml" in its own folder; a
// name that still lacks ".xml" gets it appended.
fs::path defaultOutput(const fs::path& proposed) {
    const std::string name = proposed.filename().string();
    if (replaceAll(name, ".xml", "", true) != name)
        return proposed;
    return proposed.parent_path() / (name + ".xml");
}

// A new owner-only folder below the system's temporary folder, removed when the run ends.
class PrivateFolder {
public:
    PrivateFolder() {
        std::error_code error;
        const fs::path system = fs::temp_directory_path(error);
        std::string pattern = ((error ? fs::path("/tmp") : system) / "velkor-XXXXXX").string();
        if (!createUniqueFolder(pattern))
            throw Error("Geçici klasör oluşturulamadı: " + pattern + " (" + std::strerror(errno) + ")");
        m_path = pattern;
        m_removeOnSignal.emplace(m_path, RemoveOnSignal::Kind::WorkFolder);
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
    std::optional<RemoveOnSignal> m_removeOnSignal;
};

int convert(const Arguments& arguments, const WorkFolder& folder, bool keepWorkFiles) {
    const ReportPaths reports = assignReports(arguments.inputs);
    const fs::path output =
        arguments.output.empty() ? defaultOutput(xmlDocumentPath(gecDocumentPath(reports.horizontal))) : arguments.output;
    std::vector<fs::path> inputs = arguments.inputs;
    for (const fs::path* optional : {&arguments.crossSections, &arguments.terrain, &arguments.slopePlan})
        if (!optional->empty())
            inputs.push_back(*optional);
    refuseInputsAsOutputs(inputs, output, folder);
    const FileLock lock = FileLock::forOutput(output);

    CommandLineHost host(arguments);
    Conversion conversion(folder, host);
    SaveSet files;
    ConversionOptions options;
    options.crossSections = !arguments.crossSections.empty();
    options.terrain = !arguments.terrain.empty();
    options.slopePlan = !arguments.slopePlan.empty();
    const ConversionResult result =
        conversion.convert(conversion.importReports(reports), options, files.document(output));
    const auto obsolete = stageResultFiles(result, output, files);
    const auto written = files.commit(obsolete);
    host.clearProgress();
    for (const std::string& warning : result.warnings)
        std::cerr << "velkor-convert: uyarı: " << printable(warning) << "\n";
    if (!keepWorkFiles)
        folder.removeGsiFiles();
    for (const fs::path& path : written)
        std::cout << path.string() << '\n';
    return EXIT_SUCCESS;
}

// The help starts with the usage line, then says what the program does.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_description(const CLI::App*) const override { return {}; }
    std::string make_usage(const CLI::App* app, std::string) const override {
        return "Usage: velkor-convert HORIZONTAL.cks [VERTICAL.cks] [-o OUT.xml] [options]\n\n" +
               app->get_description() + "\n";
    }
};

void printError(const std::exception& error) {
    const auto* placed = dynamic_cast<const Error*>(&error);
    const std::string place = placed ? placeText(*placed) : std::string();
    std::cerr << (place.empty() ? std::string("velkor-convert") : printable(place)) << ": " << printable(error.what())
              << "\n";
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    CLI::App app("Converts NetCAD road-design reports into a LandXML 1.0 document, the cleaned work file\n"
                 "(.gec) and the GSI-16 road files (aln_N*.gsi, prf_N*.gsi) beside it.",
                 "velkor-convert");
    app.formatter(std::make_shared<HelpFormatter>());
    app.get_formatter()->column_width(26);
    app.add_option("REPORT", arguments.inputs,
                   "the horizontal report (element table) and, optionally, the vertical report, in either order")
        ->required()
        ->expected(1, 2)
        ->type_name("FILE");
    app.add_option("-o,--output", arguments.output,
                   "the LandXML document to write (default: the horizontal report's name with .xml)")
        ->type_name("FILE");
    app.add_option("--cross-sections", arguments.crossSections, "add the cross sections of a NetCAD .kse/.ksp file")
        ->type_name("FILE");
    app.add_option("--terrain", arguments.terrain, "add the terrain model of a NetCAD .ncz drawing as a TIN surface")
        ->type_name("FILE");
    app.add_option("--slope-plan", arguments.slopePlan, "add the slope-plan alignments of a NetCAD .ncz drawing")
        ->type_name("FILE");
    app.add_option("--temp", arguments.temp,
                   "use DIR for the work files and leave them there, GSI files before splitting included\n"
                   "(default: a new private temporary folder, removed afterwards)")
        ->type_name("DIR");
    app.set_version_flag("--version", std::string("velkor-convert ") + kVersion, "show the version and exit");
    app.set_help_flag("-h,--help", "show this help and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& success) {
        return app.exit(success);
    } catch (const CLI::ParseError& error) {
        std::cerr << "velkor-convert: " << error.what() << "\nRun velkor-convert --help to see the options.\n";
        return 2;
    }
    for (const char* name : {"--output", "--temp", "--cross-sections", "--terrain", "--slope-plan"})
        if (app.count(name) > 0 && app.get_option(name)->as<std::string>().empty()) {
            std::cerr << "velkor-convert: option " << name << " needs a file name\n";
            return 2;
        }
    installSignalCleanup();
    try {
        if (!arguments.temp.empty()) {
            fs::create_directories(arguments.temp);
            const FileLock lock = FileLock::forFolder(arguments.temp);
            return convert(arguments, WorkFolder(arguments.temp), true);
        }
        const PrivateFolder temp;
        return convert(arguments, WorkFolder(temp.path()), false);
    } catch (const std::exception& error) {
        printError(error);
        return EXIT_FAILURE;
    }
}
