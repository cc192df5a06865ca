#pragma once

#include "formats/driver/Feedback.h"
#include "formats/driver/Request.h"
#include "model/Road.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// A file format VELKOR reads: how a file of it is recognised and what it adds to the road.
class InputDriver {
public:
    virtual ~InputDriver() = default;

    // A short name that does not change ("netcad-horizontal").
    virtual std::string_view id() const = 0;
    // What the file is called in the window (UTF-8): "Eleman tablosu".
    virtual std::string title() const = 0;
    // File name patterns for the file dialogs: "*.cks".
    virtual std::vector<std::string> patterns() const = 0;
    // The command-line option that names a file of this kind ("cross-sections"), with its help; none:
    // the file is given as an argument and told by its content.
    virtual std::string_view option() const { return {}; }
    virtual std::string optionHelp() const { return {}; }

    // The message for a second file of this kind in one request.
    virtual std::string secondFileMessage() const { return "İki dosya verildi (" + title() + "); biri yeter."; }

    // True when the file's content is this format; never throws.
    virtual bool identify(const std::filesystem::path& file) const = 0;

    // Adds what the file holds to the road. Throws Error with the file and its place.
    virtual void read(const std::filesystem::path& file, const Request& request, Road& road,
                      Feedback& feedback) const = 0;
};

} // namespace velkor
