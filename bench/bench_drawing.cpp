// Terrain step on a model of 1,000,000 points and 1,996,002 triangles (read, match, write tmpc.xml),
// matching at three sizes against the linear search, and the walker's raw record throughput.
// The drawing is written to the system temporary folder once and removed at the end.

#include "drawing/NczStream.h"
#include "drawing/CoordinateText.h"
#include "drawing/MappedFile.h"
#include "drawing/TerrainReader.h"
#include "output/SurfaceOutput.h"

#include "drawing/NczWriter.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using velkor::testing::NczWriter;
using velkor::testing::Vertex;

const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "velkor_bench";

// Grid of side x side points 2.5 m apart with rough elevations; two triangles per cell sharing
// their corners exactly with the points.
Vertex gridVertex(int i, int j) {
    const double z = 800.0 + 0.037 * i - 0.021 * j + 0.001 * ((i * 7919 + j * 104729) % 1000);
    return {412000.0 + 2.5 * i, 4512000.0 + 2.5 * j, z};
}

std::filesystem::path gridDrawing(int side) {
    const auto path = kFolder / ("grid" + std::to_string(side) + ".ncz");
    if (std::filesystem::exists(path))
        return path;
    std::filesystem::create_directories(kFolder);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    NczWriter writer;
    writer.layer(0, "ZEMIN");
    out << writer.bytes();
    writer.clearEntities();
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i)
            writer.point(gridVertex(i, j));
        out << writer.entityBytes();
        writer.clearEntities();
    }
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            writer.triangle(gridVertex(i, j), gridVertex(i + 1, j), gridVertex(i + 1, j + 1));
            writer.triangle(gridVertex(i, j), gridVertex(i + 1, j + 1), gridVertex(i, j + 1));
        }
        out << writer.entityBytes();
        writer.clearEntities();
    }
    return path;
}

// The LBN and LBU lists of a grid model, as the reading half makes them.
velkor::TerrainModel gridModel(int side) {
    velkor::TerrainModel model;
    const auto text = [](int i, int j) {
        const Vertex v = gridVertex(i, j);
        return velkor::coordinateText(v.first, v.second, static_cast<float>(v.elevation));
    };
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            model.LBN.push_back(text(i, j));
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            model.LBU.push_back(text(i, j) + text(i + 1, j) + text(i + 1, j + 1));
            model.LBU.push_back(text(i, j) + text(i + 1, j + 1) + text(i, j + 1));
        }
    return model;
}

const velkor::TerrainModel& cachedModel(int side) {
    static std::map<int, velkor::TerrainModel> models;
    auto found = models.find(side);
    if (found == models.end())
        found = models.emplace(side, gridModel(side)).first;
    return found->second;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Runs first, so that the process's peak memory is that of this step.
void terrainStep(benchmark::State& state) {
    const auto path = gridDrawing(1000);
    for (auto _ : state) {
        const velkor::TerrainModel model = velkor::readTerrainModel(path);
        velkor::writeSurface(model, kFolder);
        state.counters["points"] = static_cast<double>(model.LBN.size());
        state.counters["triangles"] = static_cast<double>(model.LBE.size());
    }
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(terrainStep)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void readOnly(benchmark::State& state) {
    const auto path = gridDrawing(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(velkor::readTerrainDrawing(velkor::MappedFile(path).bytes()));
}
BENCHMARK(readOnly)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Matching only; side 100, 316, 1000 give 10k, 100k, 1M points and twice as many triangles.
void match(benchmark::State& state) {
    const velkor::TerrainModel& source = cachedModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        velkor::TerrainModel model = source;
        state.ResumeTiming();
        velkor::matchTriangleCorners(model);
        benchmark::DoNotOptimize(model.LBE.data());
    }
    state.counters["points"] = static_cast<double>(source.LBN.size());
    state.counters["triangles"] = static_cast<double>(source.LBU.size());
}
BENCHMARK(match)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search of the first equal point line from the start, once per corner.
void linearMatch(benchmark::State& state) {
    const velkor::TerrainModel& model = cachedModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t sum = 0;
        for (const auto& line : model.LBU)
            for (std::size_t corner = 0; corner < 3; ++corner) {
                const std::string_view text = std::string_view(line).substr(corner * 34, 34);
                for (std::size_t i = 0; i < model.LBN.size(); ++i)
                    if (model.LBN[i] == text) {
                        sum += i + 1;
                        break;
                    }
            }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(linearMatch)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Every record head and entity part, kind parts read and dropped.
void walkerThroughput(benchmark::State& state) {
    const velkor::MappedFile file(gridDrawing(1000));
    for (auto _ : state) {
        velkor::NczStream stream(file.bytes());
        velkor::NczHeader header;
        velkor::readHeader(stream, header);
        std::size_t entities = 0;
        velkor::walkEntities(stream, header, [&](velkor::NczStream& s, const velkor::EntityRecord& r,
                                                 const velkor::NczHeader&) -> std::optional<std::int64_t> {
            ++entities;
            const std::int64_t part = r.kind == 1 ? 23 : r.kind == 12 ? 48 : 0;
            if (!velkor::readBlock(s, part))
                return std::nullopt;
            return part;
        });
        benchmark::DoNotOptimize(entities);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes().size()));
}
BENCHMARK(walkerThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(kFolder);
    return 0;
}
