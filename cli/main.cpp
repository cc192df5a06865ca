// velkor-convert: NetCAD road reports (and optional cross sections, terrain model and slope plan) to a
// LandXML 1.0 document with its GSI-16 road files, without the desktop program.

#include "platform/Error.h"
#include "platform/FileLock.h"
#include "geometry/GeometryCheck.h"
#include "platform/SignalCleanup.h"
#include "platform/Files.h"
#include "text/Lines.h"
#include "platform/Version.h"
#include "pipeline/Conversion.h"
#include "formats/gsi/InstrumentGsi.h"
#include "pipeline/Save.h"
#include "formats/landxml/StandardDocument.h"
#include "text/Encoding.h"
#include "pipeline/LandXmlConversion.h"
#include "formats/landxml/LandXmlReader.h"

#include <CLI/CLI.hpp>

#ifdef VELKOR_PLOT
#include "views/PictureFile.h"
#include "views/RoadPainter.h"

#include <QGuiApplication>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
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
    std::string layout = "exact";
    std::string gsi = "exact";
    std::size_t gsiMaxRecords = 0;
    std::vector<std::string> alignmentNames; // of a LandXML input, UTF-8
    bool check = false;
    fs::path plot;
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

void printWarnings(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings)
        std::cerr << "velkor-convert: uyarı: " << printable(warning) << "\n";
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
        const SignalsHeld held; // until the folder is registered for removal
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

#ifdef VELKOR_PLOT
// The plan above the profile, as SVG (or PNG for another name), drawn on Qt's offscreen platform.
void writePlot(const ConversionResult& result, const fs::path& path) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's note that it makes its own runtime folder is nothing the user has to act on.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QStringLiteral("XDG_RUNTIME_DIR")))
            qt_message_output(type, context, message);
    });
    int argc = 1;
    char name[] = "velkor-convert";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);
    const RoadPicture picture = roadPicture(result);
    savePicture(path, QSize(1200, 900), [&](QPainter& painter, const QRectF& area) { paintRoad(painter, picture, area); });
}
#endif

int convert(const Arguments& arguments, const WorkFolder& folder, bool keepWorkFiles) {
    const ReportPaths reports = assignReports(arguments.inputs);
    const fs::path output =
        arguments.output.empty() ? defaultOutput(xmlDocumentPath(gecDocumentPath(reports.horizontal))) : arguments.output;
    std::vector<fs::path> inputs = arguments.inputs;
    for (const fs::path* optional : {&arguments.crossSections, &arguments.terrain, &arguments.slopePlan})
        if (!optional->empty())
            inputs.push_back(*optional);
    refuseInputsAsOutputs(inputs, output, folder,
                          arguments.plot.empty() ? std::vector<fs::path>{} : std::vector<fs::path>{arguments.plot});
    const FileLock lock = FileLock::forOutput(output);

    CommandLineHost host(arguments);
    Conversion conversion(folder, host);
    SaveSet files;
    ConversionOptions options;
    options.crossSections = !arguments.crossSections.empty();
    options.terrain = !arguments.terrain.empty();
    options.slopePlan = !arguments.slopePlan.empty();
    options.layout = arguments.layout == "standard" ? DocumentLayout::Standard : DocumentLayout::Exact;
    GsiOptions gsi;
    gsi.form = arguments.gsi == "instrument" ? GsiForm::Instrument : GsiForm::Exact;
    gsi.maxRecords = arguments.gsiMaxRecords;
    const ConversionResult result =
        conversion.convert(conversion.importReports(reports), options, files.document(output));
#ifdef VELKOR_PLOT
    // Drawn before the result is committed: a picture that cannot be written leaves an earlier result whole.
    if (!arguments.plot.empty())
        writePlot(result, arguments.plot);
#endif
    const auto obsolete = stageResultFiles(result, output, files, gsi);
    const auto written = files.commit(obsolete);
    host.clearProgress();
    printWarnings(result.warnings);
    if (!keepWorkFiles)
        folder.removeGsiFiles();
    for (const fs::path& path : written)
        std::cout << path.string() << '\n';
    if (!arguments.plot.empty())
        std::cout << arguments.plot.string() << '\n';
    if (arguments.check)
        for (const GeometryFinding& finding : checkGeometry(result.alignment))
            std::cout << findingLine(finding) << '\n';
    return EXIT_SUCCESS;
}

// The alignments of the design that the user named, in the order named; all when none was. Only
// these were read.
std::vector<const Alignment*> chosenAlignments(const LandXmlDesign& design, const std::vector<std::string>& names) {
    std::vector<const Alignment*> chosen;
    if (names.empty())
        for (const Alignment& alignment : design.alignments)
            chosen.push_back(&alignment);
    for (const std::string& name : names) {
        const std::string wanted = utf8ToCp1254(name);
        const auto found = std::find_if(design.alignments.begin(), design.alignments.end(),
                                        [&](const Alignment& a) { return a.name == wanted; });
        if (found == design.alignments.end()) {
            std::string present;
            for (const std::string& there : design.names)
                present += (present.empty() ? "" : ", ") + cp1254ToUtf8(there);
            throw Error("Dosyada '" + name + "' adlı eksen yok; olanlar: " + present);
        }
        chosen.push_back(&*found);
    }
    return chosen;
}

// A road design in LandXML: its instrument GSI files beside OUT and, with --layout standard, the
// LandXML 1.2 document OUT (default: the input's name with ".velkor.xml").
int convertLandXml(const Arguments& arguments, const WorkFolder& folder) {
    const fs::path& input = arguments.inputs.front();
    const fs::path output = arguments.output.empty() ? landXmlDocumentPath(input) : arguments.output;
    refuseInputsAsOutputs({input}, output, folder);
    const FileLock lock = FileLock::forOutput(output);
    const auto named = [&](const std::string& name) {
        return arguments.alignmentNames.empty() ||
               std::any_of(arguments.alignmentNames.begin(), arguments.alignmentNames.end(),
                           [&](const std::string& wanted) { return utf8ToCp1254(wanted) == name; });
    };
    const LandXmlDesign design = inFile(input, [&] { return readLandXml(readInputFile(input), named); });
    const std::vector<const Alignment*> alignments = chosenAlignments(design, arguments.alignmentNames);
    SaveSet files;
    if (arguments.layout == "standard")
        writeStandardDesignDocument(alignments, documentStamp(), files.document(output));
    for (const GsiFile& file : instrumentGsiFiles(alignments, nullptr, arguments.gsiMaxRecords))
        files.add(output.parent_path() / file.name, joinLines(file.records));
    const auto written = files.commit();
    printWarnings(design.warnings);
    for (const fs::path& path : written)
        std::cout << path.string() << '\n';
    if (arguments.check)
        for (const Alignment* alignment : alignments)
            for (const GeometryFinding& finding : checkGeometry(*alignment))
                std::cout << findingLine(finding) << '\n';
    return EXIT_SUCCESS;
}

// True when the run's one input is a LandXML document rather than a NetCAD report.
bool isLandXmlInput(const Arguments& arguments) {
    return arguments.inputs.size() == 1 && isLandXmlFile(arguments.inputs.front());
}

// The help starts with the usage line, then says what the program does.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_description(const CLI::App*) const override { return {}; }
    std::string make_usage(const CLI::App* app, std::string) const override {
        return "Usage: velkor-convert HORIZONTAL.cks [VERTICAL.cks] [-o OUT.xml] [options]\n"
               "       velkor-convert DESIGN.xml [-o OUT.xml] [--alignment NAME]... [--layout standard]\n\n" +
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
                 "(.gec) and the GSI-16 road files (aln_N*.gsi, prf_N*.gsi) beside it. Given a LandXML file\n"
                 "instead (recognised by its content), writes instrument GSI files (ALN00001.GSI ...) of its\n"
                 "alignments and, with --layout standard, a LandXML 1.2 document of them.",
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
    app.add_option("--layout", arguments.layout,
                   "exact: the LandXML 1.0 layout NetCAD users' tools read (default);\n"
                   "standard: LandXML 1.2 as its schema has it, for other programs")
        ->check(CLI::IsMember({"exact", "standard"}))
        ->type_name("FORM");
    app.add_option("--gsi", arguments.gsi,
                   "exact: the GSI parts aln_N*.gsi, prf_N*.gsi (default);\n"
                   "instrument: ALN00001.GSI, PRF00001.GSI, CRS00001.GSI for survey instruments")
        ->check(CLI::IsMember({"exact", "instrument"}))
        ->type_name("FORM");
    app.add_option("--gsi-max-records", arguments.gsiMaxRecords,
                   "split instrument files into complete files of at most N records (default: no limit)")
        ->check(CLI::Range(std::size_t{3}, std::size_t{1000000}))
        ->type_name("N");
    app.add_option("--alignment", arguments.alignmentNames,
                   "LandXML input: convert the alignment of this name (repeatable; default: all)")
        ->type_name("NAME");
    app.add_option("--temp", arguments.temp,
                   "use DIR for the work files and leave them there, GSI files before splitting included\n"
                   "(default: a new private temporary folder, removed afterwards)")
        ->type_name("DIR");
    app.add_flag("--check", arguments.check,
                 "check the alignment's geometry and print each finding after the written files, one per line\n"
                 "beginning with \"kontrol: \" (findings do not change the exit code)");
#ifdef VELKOR_PLOT
    app.add_option("--plot", arguments.plot,
                   "draw the plan above the profile into FILE: SVG for a name ending in .svg, PNG otherwise")
        ->type_name("FILE");
#endif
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
    for (const char* name : {"--output", "--temp", "--cross-sections", "--terrain", "--slope-plan", "--plot"})
        if (app.get_option_no_throw(name) && app.count(name) > 0 && app.get_option(name)->as<std::string>().empty()) {
            std::cerr << "velkor-convert: option " << name << " needs a file name\n";
            return 2;
        }
    installSignalCleanup();
    try {
        if (isLandXmlInput(arguments)) {
            if (app.count("--gsi") > 0 && arguments.gsi != "instrument") {
                std::cerr << "velkor-convert: a LandXML input gives instrument GSI files only (--gsi instrument)\n";
                return 2;
            }
            const PrivateFolder temp;
            return convertLandXml(arguments, WorkFolder(temp.path()));
        }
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
