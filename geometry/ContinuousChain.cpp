#include "geometry/ContinuousChain.h"

#include "geometry/AlignmentGeometry.h"
#include "geometry/Geometry.h"
#include "geometry/GeometryCheck.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace velkor {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// Report points and stations are written to the millimetre.
constexpr double kMillimetre = 0.001;
// A point or station rounded to the millimetre lies up to half of one away from the road.
constexpr double kPointWeight = 1 / (kMillimetre / 2 * kMillimetre / 2);
constexpr double kStationWeight = kPointWeight;
// A line's or a curve's length is what the stations and points make it; its design length only holds
// it where they do not.
constexpr double kLengthWeight = 1;
// The start is free; this only keeps the fit solvable where too few points hold it.
constexpr double kStartWeight = 1e-6;
// The corrections are far below a metre and a degree, so a few steps converge.
constexpr int kLargestSteps = 6;
// A design with more mistakes than this is fitted with the rest of them.
constexpr int kLargestRejections = 10;
// Step of a length for the derivative of an element's end.
constexpr double kLengthStep = 1e-6;

template <std::size_t Rows, std::size_t Columns> struct Matrix {
    std::array<double, Rows * Columns> values{};
    double& operator()(std::size_t r, std::size_t c) { return values[r * Columns + c]; }
    double operator()(std::size_t r, std::size_t c) const { return values[r * Columns + c]; }
};

template <std::size_t Rows, std::size_t Inner, std::size_t Columns>
Matrix<Rows, Columns> operator*(const Matrix<Rows, Inner>& a, const Matrix<Inner, Columns>& b) {
    Matrix<Rows, Columns> product;
    for (std::size_t r = 0; r < Rows; ++r)
        for (std::size_t c = 0; c < Columns; ++c)
            for (std::size_t k = 0; k < Inner; ++k)
                product(r, c) += a(r, k) * b(k, c);
    return product;
}

template <std::size_t Rows, std::size_t Columns>
Matrix<Rows, Columns> operator+(Matrix<Rows, Columns> a, const Matrix<Rows, Columns>& b) {
    for (std::size_t i = 0; i < a.values.size(); ++i)
        a.values[i] += b.values[i];
    return a;
}

template <std::size_t Rows, std::size_t Columns>
Matrix<Rows, Columns> operator-(Matrix<Rows, Columns> a, const Matrix<Rows, Columns>& b) {
    for (std::size_t i = 0; i < a.values.size(); ++i)
        a.values[i] -= b.values[i];
    return a;
}

template <std::size_t Rows, std::size_t Columns> Matrix<Columns, Rows> transposed(const Matrix<Rows, Columns>& a) {
    Matrix<Columns, Rows> t;
    for (std::size_t r = 0; r < Rows; ++r)
        for (std::size_t c = 0; c < Columns; ++c)
            t(c, r) = a(r, c);
    return t;
}

// x with a x = b, by elimination with partial pivoting.
template <std::size_t N, std::size_t Columns> Matrix<N, Columns> solved(Matrix<N, N> a, Matrix<N, Columns> b) {
    for (std::size_t c = 0; c < N; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < N; ++r)
            if (std::fabs(a(r, c)) > std::fabs(a(pivot, c)))
                pivot = r;
        for (std::size_t k = 0; k < N; ++k)
            std::swap(a(c, k), a(pivot, k));
        for (std::size_t k = 0; k < Columns; ++k)
            std::swap(b(c, k), b(pivot, k));
        for (std::size_t r = 0; r < N; ++r) {
            if (r == c)
                continue;
            const double f = a(r, c) / a(c, c);
            for (std::size_t k = 0; k < N; ++k)
                a(r, k) -= f * a(c, k);
            for (std::size_t k = 0; k < Columns; ++k)
                b(r, k) -= f * b(c, k);
        }
    }
    for (std::size_t r = 0; r < N; ++r)
        for (std::size_t k = 0; k < Columns; ++k)
            b(r, k) /= a(r, r);
    return b;
}

// A correction at a joint: easting, northing, direction (radians, clockwise) and station.
using JointChange = Matrix<4, 1>;
// What moves at one element: its length and the angle at the joint after it (radians).
using ElementChange = Matrix<2, 1>;

GridPoint along(const GridPoint& from, double directionDegrees, double distance) {
    const double r = directionDegrees * kRadiansPerDegree;
    return {from.y + distance * std::sin(r), from.x + distance * std::cos(r)};
}

// Where the tangents at two places meet; the middle of the chord when they are parallel.
GridPoint tangentsMeet(const AxisPose& a, const AxisPose& b) {
    const double ra = a.direction * kRadiansPerDegree, rb = b.direction * kRadiansPerDegree;
    const double ay = std::sin(ra), ax = std::cos(ra), by = std::sin(rb), bx = std::cos(rb);
    const double cross = ay * bx - ax * by;
    const double dy = b.point.y - a.point.y, dx = b.point.x - a.point.x;
    if (std::fabs(cross) < 1e-12)
        return {(a.point.y + b.point.y) / 2, (a.point.x + b.point.x) / 2};
    const double t = (dy * bx - dx * by) / cross;
    return {a.point.y + t * ay, a.point.x + t * ax};
}

// Element `e` started at `start` and `station` with `length`, with the values that follow from these.
HorizontalElement placed(const HorizontalElement& e, const AxisPose& start, double station, double length) {
    HorizontalElement p = e;
    p.start.y.value = start.point.y;
    p.start.x.value = start.point.x;
    p.start.station.value = station;
    p.startDirection = start.direction;
    p.length = length;
    const AxisPose end = endPose(p);
    p.end.y.value = end.point.y;
    p.end.x.value = end.point.x;
    p.end.station.value = station + length;
    p.endDirection = end.direction;
    p.chord = distanceBetween(start.point, end.point);
    switch (p.kind) {
    case ElementKind::Line:
        break;
    case ElementKind::Curve: {
        const double delta = length / p.radius; // radians
        p.delta = delta / kRadiansPerDegree;
        p.chord = 2 * p.radius * std::sin(delta / 2);
        p.tangent = p.radius * std::tan(delta / 2);
        p.centre = along(start.point, start.direction + (p.clockwise ? 90 : -90), p.radius);
        p.pi = along(start.point, start.direction, p.tangent);
        break;
    }
    case ElementKind::Spiral:
        p.theta = std::fabs(end.direction - start.direction);
        p.pi = tangentsMeet(start, end);
        break;
    }
    return p;
}

// What the fit moves in a run of elements without a break.
struct ChainValues {
    AxisPose start;
    double station = 0;
    std::vector<double> length;
    std::vector<double> turn; // degrees turned at each element's start: the angle at an angle point, else 0
};

std::vector<HorizontalElement> chained(const std::vector<HorizontalElement>& elements, const ChainValues& values) {
    std::vector<HorizontalElement> chain;
    AxisPose pose = values.start;
    double station = values.station;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        pose.direction += values.turn[i];
        chain.push_back(placed(elements[i], pose, station, values.length[i]));
        pose = {chain.back().end.point(), chain.back().endDirection};
        station = chain.back().end.station.value;
    }
    return chain;
}

// A joint of a chain: each element's start, then the last one's end.
AxisPoint jointOf(const std::vector<HorizontalElement>& chain, std::size_t j) {
    return j < chain.size() ? chain[j].start : chain.back().end;
}

// A run of elements and what holds its chain: the design's point and station at each joint and
// whether they hold it, the design's values and how far each angle may move (0: it does not).
struct ChainData {
    std::vector<HorizontalElement> elements;
    std::vector<AxisPoint> joints;
    std::vector<bool> held;
    std::vector<bool> told;         // the element before does not reach the point by its own values, as the check says
    std::vector<double> turnSpread; // of the angle at each element's start, radians
    ChainValues design;
};

double squared(double v) { return v * v; }

// A spiral keeps the length it is designed with, as curves keep their radii.
bool lengthMoves(const HorizontalElement& e) { return e.kind != ElementKind::Spiral; }

double cost(const ChainData& data, const ChainValues& values) {
    const std::vector<HorizontalElement> chain = chained(data.elements, values);
    double sum = 0;
    for (std::size_t j = 0; j < data.joints.size(); ++j) {
        if (!data.held[j])
            continue;
        const AxisPoint joint = jointOf(chain, j);
        sum += kPointWeight * squared(distanceBetween(joint.point(), data.joints[j].point()));
        sum += kStationWeight * squared(joint.station.value - data.joints[j].station.value);
    }
    for (std::size_t i = 0; i < data.elements.size(); ++i) {
        sum += kLengthWeight * squared(values.length[i] - data.design.length[i]);
        if (data.turnSpread[i] > 0)
            sum += squared((values.turn[i] - data.design.turn[i]) * kRadiansPerDegree / data.turnSpread[i]);
    }
    return sum;
}

// One Gauss-Newton step from `values`. Linearised, the chain is a sequence of corrections at its
// joints: element j carries the correction at its start to its end (a turn swings its end about its
// start) and adds what its own changes do. The least-squares corrections follow by dynamic
// programming: backwards, the cost of the rest of the chain as a quadratic in the correction at each
// joint (c^T A c - 2 b^T c); forwards, from the best start (its station stays), each element's best
// changes.
std::optional<ChainValues> improved(const ChainData& data, const ChainValues& values) {
    const std::vector<HorizontalElement> chain = chained(data.elements, values);
    const std::size_t n = chain.size();
    struct Step {
        Matrix<4, 4> carry;   // F: the correction at the element's start to the one at its end
        Matrix<4, 2> change;  // G: what its length and the next joint's angle do there
        Matrix<2, 4> gain;    // K = M^-1 G^T A F, with M = W + G^T A G
        ElementChange offset; // k = M^-1 (G^T b - W m), m: how far the values have moved already
    };
    std::vector<Step> steps(n);
    Matrix<4, 4> a;
    JointChange b;
    const auto hold = [&](std::size_t j) {
        if (!data.held[j])
            return;
        const AxisPoint joint = jointOf(chain, j);
        const AxisPoint& wanted = data.joints[j];
        a(0, 0) += kPointWeight;
        a(1, 1) += kPointWeight;
        a(3, 3) += kStationWeight;
        b(0, 0) += kPointWeight * (wanted.y.value - joint.y.value);
        b(1, 0) += kPointWeight * (wanted.x.value - joint.x.value);
        b(3, 0) += kStationWeight * (wanted.station.value - joint.station.value);
    };
    hold(n);
    for (std::size_t j = n; j-- > 0;) {
        Step& step = steps[j];
        const AxisPose local{{0, 0}, chain[j].startDirection};
        const HorizontalElement shape = placed(data.elements[j], local, 0, values.length[j]);
        step.carry(0, 0) = step.carry(1, 1) = step.carry(2, 2) = step.carry(3, 3) = 1;
        step.carry(0, 2) = shape.end.x.value; // turning by a clockwise swings the end by a (x, -y)
        step.carry(1, 2) = -shape.end.y.value;
        Matrix<2, 2> weight;
        ElementChange moved;
        weight(0, 0) = weight(1, 1) = 1; // a value that does not move has no column
        if (lengthMoves(data.elements[j])) {
            const HorizontalElement longer = placed(data.elements[j], local, 0, values.length[j] + kLengthStep);
            step.change(0, 0) = (longer.end.y.value - shape.end.y.value) / kLengthStep;
            step.change(1, 0) = (longer.end.x.value - shape.end.x.value) / kLengthStep;
            step.change(2, 0) = (longer.endDirection - shape.endDirection) * kRadiansPerDegree / kLengthStep;
            step.change(3, 0) = 1;
            weight(0, 0) = kLengthWeight;
            moved(0, 0) = values.length[j] - data.design.length[j];
        }
        if (j + 1 < n && data.turnSpread[j + 1] > 0) {
            step.change(2, 1) = 1;
            weight(1, 1) = 1 / squared(data.turnSpread[j + 1]);
            moved(1, 0) = (values.turn[j + 1] - data.design.turn[j + 1]) * kRadiansPerDegree;
        }
        const Matrix<2, 4> changeT = transposed(step.change);
        const Matrix<2, 2> m = weight + changeT * a * step.change;
        step.gain = solved(m, changeT * a * step.carry);
        step.offset = solved(m, changeT * b - weight * moved);
        const Matrix<4, 4> carryT = transposed(step.carry);
        b = carryT * b - carryT * a * step.change * step.offset;
        a = carryT * a * step.carry - carryT * a * step.change * step.gain;
        hold(j);
    }
    // The start keeps its station: its correction is the best one that does not change it.
    Matrix<3, 3> startA;
    Matrix<3, 1> startB;
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < 3; ++c)
            startA(r, c) = a(r, c);
        startA(r, r) += kStartWeight;
        startB(r, 0) = b(r, 0);
    }
    const Matrix<3, 1> start = solved(startA, startB);
    JointChange correction;
    for (std::size_t r = 0; r < 3; ++r)
        correction(r, 0) = start(r, 0);
    ChainValues next = values;
    next.start.point.y += correction(0, 0);
    next.start.point.x += correction(1, 0);
    next.start.direction += correction(2, 0) / kRadiansPerDegree;
    for (std::size_t j = 0; j < n; ++j) {
        const Step& step = steps[j];
        const ElementChange change = step.offset - step.gain * correction;
        next.length[j] += change(0, 0);
        if (j + 1 < n)
            next.turn[j + 1] += change(1, 0) / kRadiansPerDegree;
        correction = step.carry * correction + step.change * change;
    }
    bool finite =
        std::isfinite(next.start.point.y) && std::isfinite(next.start.point.x) && std::isfinite(next.start.direction);
    for (std::size_t j = 0; j < n; ++j)
        finite = finite && std::isfinite(next.length[j]) && std::isfinite(next.turn[j]);
    if (!finite)
        return std::nullopt;
    return next;
}

// The designed length of an element: a spiral's as its parameter gives it, where it does (a report's
// stations are rounded, its spiral lengths are not), else the length its stations give.
double designedLength(const HorizontalElement& e) {
    if (e.kind == ElementKind::Spiral && std::isfinite(e.parameter.value) && e.parameter.value > 0)
        return e.parameter.value;
    return e.length;
}

// What holds the chain of a run; `kinks` are the run's own (indices within it).
ChainData chainData(const Alignment& run, const std::vector<Kink>& kinks) {
    ChainData data;
    data.elements = run.elements;
    const std::size_t n = run.elements.size();
    const HorizontalElement& first = run.elements.front();
    data.design.start = {first.start.point(), first.startDirection};
    data.design.station = first.start.station.value;
    data.design.turn.assign(n, 0);
    data.turnSpread.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const HorizontalElement& e = run.elements[i];
        data.joints.push_back(e.start);
        data.told.push_back(i > 0 && gapAfter(run, i - 1) > kLengthTolerance);
        data.design.length.push_back(designedLength(e));
    }
    data.joints.push_back(run.end);
    data.told.push_back(gapAfter(run, n - 1) > kLengthTolerance);
    data.held.assign(n + 1, true);
    for (const Kink& kink : kinks) {
        data.design.turn[kink.index] = kink.angle;
        data.turnSpread[kink.index] = kink.allowance / 2 * kRadiansPerDegree;
    }
    return data;
}

bool finiteStarts(const std::vector<HorizontalElement>& elements) {
    for (const HorizontalElement& e : elements)
        if (!std::isfinite(e.start.y.value) || !std::isfinite(e.start.x.value) || !std::isfinite(e.startDirection) ||
            !std::isfinite(e.start.station.value) || !std::isfinite(designedLength(e)))
            return false;
    return true;
}

// Gauss-Newton steps from the design's values while they lower the cost.
ChainValues leastSquares(const ChainData& data) {
    ChainValues values = data.design;
    double best = cost(data, values);
    for (int step = 0; step < kLargestSteps && std::isfinite(best); ++step) {
        const std::optional<ChainValues> next = improved(data, values);
        if (!next)
            break;
        const double nextCost = cost(data, *next);
        if (!(nextCost < best))
            break;
        const bool settled = best - nextCost < 1e-9 * (1 + best);
        values = *next;
        best = nextCost;
        if (settled)
            break;
    }
    return values;
}

// How far the chain misses the design at joint j: in position or in station.
double misfit(const ChainData& data, const std::vector<HorizontalElement>& chain, std::size_t j) {
    const AxisPoint joint = jointOf(chain, j);
    return std::max(distanceBetween(joint.point(), data.joints[j].point()),
                    std::fabs(joint.station.value - data.joints[j].station.value));
}

// The fitted values of a run. A joint whose point or station the chain misses by more than two
// values rounded to the millimetre can is a mistake of the design's: it is let go, the worst first,
// and the fit made again without it.
ChainValues fitted(ChainData& data) {
    if (!finiteStarts(data.elements))
        return data.design;
    ChainValues values = leastSquares(data);
    for (int round = 0; round < kLargestRejections; ++round) {
        const std::vector<HorizontalElement> chain = chained(data.elements, values);
        std::size_t worst = 0;
        double worstMisfit = 0;
        for (std::size_t j = 0; j < data.joints.size(); ++j) {
            const double off = misfit(data, chain, j);
            if (data.held[j] && off > worstMisfit) {
                worst = j;
                worstMisfit = off;
            }
        }
        if (!(worstMisfit > kLengthTolerance))
            break;
        data.held[worst] = false;
        values = leastSquares(data);
    }
    // Lengths, the start and its station to the micrometre, as documents write them: a written length
    // then gives the stations and a curve's central angle exactly, and a start the fit moved by a
    // rounding error is written as the design's (0.000000, not -0.000000). Beyond 10^9 m (no road) a
    // double has no micrometres to round to.
    const auto toMicrometre = [](double& value) {
        if (std::fabs(value) < 1e9)
            value = std::round(value * 1e6) / 1e6 + 0.0;
    };
    for (double& length : values.length)
        toMicrometre(length);
    toMicrometre(values.start.point.y);
    toMicrometre(values.start.point.x);
    toMicrometre(values.station);
    return values;
}

// The station the design shows at its own (continuous) `station`, after its equations.
double shownStation(const std::vector<StationEquation>& equations, double station) {
    double shown = station;
    for (const StationEquation& equation : equations)
        if (equation.internal <= station)
            shown = station - equation.internal + equation.ahead;
    return shown;
}

// The design's equations, and one at each element start where the chain's station is off the design's
// by more than the millimetre a report gives stations to; in order of the chain's stations.
std::vector<StationEquation> chainEquations(const Alignment& design, const std::vector<HorizontalElement>& chain) {
    std::vector<StationEquation> equations;
    double offset = 0; // what the chain shows minus its own station
    auto own = design.stationEquations.begin();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const double station = chain[i].start.station.value;
        for (; own != design.stationEquations.end() && own->internal <= station; ++own) {
            equations.push_back(*own);
            offset = own->ahead - own->internal;
        }
        const double wanted = shownStation(design.stationEquations, design.elements[i].start.station.value);
        if (std::fabs(station + offset - wanted) > kMillimetre) {
            equations.push_back({station, station + offset, wanted});
            offset = wanted - station;
        }
    }
    equations.insert(equations.end(), own, design.stationEquations.end());
    return equations;
}

} // namespace

std::vector<Kink> kinksOf(const Alignment& alignment) {
    std::vector<Kink> kinks;
    std::size_t offset = 0;
    for (const Alignment& run : splitAtBreaks(alignment)) {
        const auto& elements = run.elements;
        double lineLength = elements.empty() ? 0 : elements.front().length; // the last line before the joint
        for (std::size_t i = 1; i < elements.size(); ++i) {
            if (elements[i - 1].kind == ElementKind::Line)
                lineLength = elements[i - 1].length;
            const double turn = turnBetween(elements[i - 1].endDirection, elements[i].startDirection);
            const double rounding = kMillimetre * (1 / elements[i].length + 1 / lineLength) / kRadiansPerDegree;
            if (elements[i].length > 0 && lineLength > 0 && std::fabs(turn) > 2 * rounding)
                kinks.push_back({offset + i, turn, 2 * rounding});
        }
        offset += elements.size();
    }
    return kinks;
}

ContinuousChain continuousChain(const Alignment& alignment) {
    ContinuousChain result;
    if (alignment.elements.empty())
        return result;
    const std::vector<Kink> kinks = kinksOf(alignment);
    std::size_t offset = 0;
    for (const Alignment& run : splitAtBreaks(alignment)) {
        const std::size_t n = run.elements.size();
        std::vector<Kink> own;
        for (const Kink& kink : kinks)
            if (kink.index >= offset && kink.index < offset + n)
                own.push_back({kink.index - offset, kink.angle, kink.allowance});
        ChainData data = chainData(run, own);
        const ChainValues values = fitted(data);
        const std::vector<HorizontalElement> chain = chained(data.elements, values);
        for (std::size_t j = 0; j <= n; ++j) {
            const double drift = distanceBetween(jointOf(chain, j).point(), data.joints[j].point());
            if (!data.told[j] && drift > result.largestDrift) {
                result.largestDrift = drift;
                result.driftElement = offset + std::min(j, n - 1);
                result.driftAtEnd = j == n;
            }
        }
        for (const Kink& kink : own)
            result.kinks.push_back({offset + kink.index, values.turn[kink.index], kink.allowance});
        result.elements.insert(result.elements.end(), chain.begin(), chain.end());
        offset += n;
    }
    result.stationEquations = chainEquations(alignment, result.elements);
    return result;
}

} // namespace velkor
