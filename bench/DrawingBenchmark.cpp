// Reading a terrain model (walk, points, corner matching) at three sizes, the same matching done by a
// linear search over the coordinate texts for comparison, and the walker's raw record throughput.
// The drawings are written to the system temporary folder once and removed at the end.

#include "tools/GridDrawing.h"
#include "formats/netcad/CoordinateText.h"
#include "formats/netcad/NczStream.h"
#include "formats/netcad/TerrainReader.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

namespace {

const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "velkor_bench";

std::filesystem::path gridDrawing(int side) {
    const auto path = kFolder / ("grid" + std::to_string(side) + ".ncz");
    if (!std::filesystem::exists(path)) {
        std::filesystem::create_directories(kFolder);
        velkor::bench::writeGridDrawing(path, side);
    }
    return path;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Side 100, 316, 1000 give 10k, 100k, 1M points and twice as many triangles. Runs first, so the
// process's peak memory is that of reading the largest model.
void readTerrain(benchmark::State& state) {
    const auto path = gridDrawing(static_cast<int>(state.range(0)));
    std::size_t points = 0, faces = 0;
    for (auto _ : state) {
        velkor::NczStream stream(path);
        const velkor::TerrainModel model = velkor::readTerrainDrawing(stream).model;
        points = model.points.size();
        faces = model.faces.size();
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["triangles"] = static_cast<double>(faces);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(readTerrain)->Arg(1000)->Arg(316)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first equal point text, searched from the start once per corner.
void linearMatch(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto text = [](int i, int j) {
        const auto v = velkor::bench::gridVertex(i, j);
        return velkor::coordinateText(v.y, v.x, static_cast<float>(v.elevation));
    };
    std::vector<std::string> points;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            points.push_back(text(i, j));
    for (auto _ : state) {
        std::size_t sum = 0;
        for (int j = 0; j + 1 < side; ++j)
            for (int i = 0; i + 1 < side; ++i)
                for (const std::string& corner : {text(i, j), text(i + 1, j), text(i + 1, j + 1), text(i, j),
                                                  text(i + 1, j + 1), text(i, j + 1)})
                    for (std::size_t k = 0; k < points.size(); ++k)
                        if (points[k] == corner) {
                            sum += k + 1;
                            break;
                        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(linearMatch)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Every record head and entity part, kind parts read and dropped.
void walkerThroughput(benchmark::State& state) {
    const auto path = gridDrawing(1000);
    for (auto _ : state) {
        velkor::NczStream stream(path);
        velkor::NczHeader header;
        velkor::readHeader(stream, header);
        std::size_t entities = 0;
        velkor::walkEntities(stream, header,
                             [&](velkor::NczStream& s, const velkor::EntityRecord& r,
                                 const velkor::NczHeader&) -> std::optional<std::int64_t> {
                                 ++entities;
                                 const std::int64_t part = r.kind == 1 ? 23 : r.kind == 12 ? 48 : 0;
                                 if (!velkor::readBlock(s, part))
                                     return std::nullopt;
                                 return part;
                             });
        benchmark::DoNotOptimize(entities);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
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
