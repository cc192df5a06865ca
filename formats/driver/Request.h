#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velkor {

class InputDriver;

// One file a run reads, with the driver that reads it.
struct RequestInput {
    const InputDriver* driver = nullptr;
    std::filesystem::path file;
};

// Everything a conversion reads, known before it starts.
struct Request {
    std::vector<RequestInput> inputs;
    std::vector<std::string> alignmentNames; // of a LandXML design, UTF-8, in the order wanted; empty: all
    // Of a LandXML design whose alignments have several design profiles: alignment name to the profile
    // to use (UTF-8); an alignment not named takes its first.
    std::map<std::string, std::string> designProfiles;
    std::filesystem::path workFolder;        // where the work files go (tmp.cks ...); empty: none are made
};

} // namespace velkor
