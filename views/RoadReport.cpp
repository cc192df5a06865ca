/*
 * Builds the road report as PDF bytes in memory. ReportPages lays text lines, headings, pictures
 * and tables down A4 pages, keeping a vertical position and starting a new page whenever the next
 * item would cross the bottom margin. roadReportPdf runs layReport twice on the same writer: first
 * with a null painter, which only moves the position and counts pages, then with a real painter so
 * that every footer can show "page n / count". layReport hands each alignment to layAlignment,
 * which adds the plan, the profile, the element, intersection and stakeout tables, and the
 * geometry findings. The row builders turn model values into text with three decimals.
 */
#include "views/RoadReport.h"

#include "formats/stakeout/StakeoutPoints.h"
#include "geometry/GeometryCheck.h"
#include "geometry/ProfileGeometry.h"
#include "platform/Error.h"
#include "platform/Version.h"
#include "text/Encoding.h"
#include "text/Numbers.h"
#include "text/TextFields.h"
#include "views/RoadPainter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace velkor {

namespace {

// Page coordinates are device dots at this resolution, so mm(25.4) is 600 and the 210 mm page
// width is about 4961 dots.
constexpr int kResolution = 600;       // dots per inch of the page's coordinates
constexpr double kPageWidth = 210;     // A4, millimetres
constexpr double kPageHeight = 297;
constexpr double kSideMargin = 15;
constexpr double kTopMargin = 20;      // the header stands above it
constexpr double kBottomMargin = 20;   // the footer stands below it
constexpr double kPictureUnits = 1000; // the pictures are drawn this many units wide, as on the screen
const char* const kFontFamily = "DejaVu Sans";

// For example, mm(15) = 15 * 600 / 25.4 ≈ 354.3 dots.
double mm(double millimetres) { return millimetres * kResolution / 25.4; }

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Rounding a small negative value such as -0.0004 gives "-0.000", which is shown as "0.000" so no
// lone minus sign is printed.
QString fixed3(double value) {
    const std::string written = formatFixed(value, 3);
    return text(written == "-0.000" ? "0.000" : written);
}

QFont reportFont(double points, bool bold = false) {
    QFont font(QString::fromUtf8(kFontFamily));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A column of a table: its heading, its width in millimetres and whether its values are numbers
// (set to the right).
struct Column {
    const char* heading;
    double width;
    bool number;
};

// Lays the report out page by page. Run once without painting to count the pages, then again
// painting them, each with its number out of the count.
class ReportPages {
public:
    // Starts the first page at once, so m_page is 1 and m_y sits at the top margin before anything
    // is laid. The counting pass passes 0 for pageCount because the count is only printed in
    // footers, and it draws none.
    ReportPages(QPdfWriter& writer, QPainter* painter, const ReportHeading& heading, int pageCount)
        : m_writer(writer), m_painter(painter), m_heading(heading), m_pageCount(pageCount) {
        startPage();
    }

    int pages() const { return m_page; }

    void title(const QString& words) { line(words, reportFont(14, true), mm(3)); }

    // A section's heading, kept on the page of what follows it.
    void heading(const QString& words) {
        const QFont font = reportFont(11, true);
        // Reserves the heading's own line, the 4 mm gap and three table-row heights, so a heading
        // never stands alone at the foot of a page.
        const double needed = lineHeight(font) + mm(4) + 3 * lineHeight(reportFont(7.5));
        if (m_y + needed > bottom())
            newPage();
        // The gap is added after any page break, so a heading at the top of a page is also set 4
        // mm down.
        m_y += mm(4);
        line(words, font, mm(1.5));
    }

    void paragraph(const QString& words) { line(words, reportFont(8.5), mm(1)); }

    // A picture `height` millimetres high across the page.
    void picture(double height, const std::function<void(QPainter&, const QRectF&)>& paint) {
        // A picture that does not fit below the current position moves whole to the next page.
        if (m_y + mm(height) > bottom())
            newPage();
        const QRectF area(mm(kSideMargin), m_y, mm(kPageWidth - 2 * kSideMargin), mm(height));
        if (m_painter) {
            m_painter->save();
            m_painter->translate(area.topLeft());
            // Maps kPictureUnits across the printable width. The width is 180 mm, about 4252 dots,
            // so the scale is about 4.252; a 115 mm picture is then about 639 units high.
            const double scale = area.width() / kPictureUnits;
            m_painter->scale(scale, scale);
            m_painter->setClipRect(QRectF(0, 0, kPictureUnits, area.height() / scale));
            QFont font = reportFont(8);
            // The size is given in picture units, so labels come out 12 units of the 1000-unit
            // width whatever the page scale.
            font.setPixelSize(12);
            m_painter->setFont(font);
            paint(*m_painter, QRectF(0, 0, kPictureUnits, area.height() / scale));
            // Restores before the frame so the frame is drawn in page dots and is not cut by the
            // picture's clip.
            m_painter->restore();
            m_painter->setPen(QPen(Qt::black, mm(0.2)));
            m_painter->drawRect(area);
        }
        // The position advances in the counting pass too, so both passes break pages at the same
        // places.
        m_y += area.height() + mm(2);
    }

    // A table; its heading row is repeated on every page it runs onto.
    void table(const std::vector<Column>& columns, const std::vector<std::vector<QString>>& rows) {
        const QFont font = reportFont(7.5);
        const QFont bold = reportFont(7.5, true);
        const double height = lineHeight(font) + mm(0.8);
        // A table starts only where its heading row and at least one data row fit.
        if (m_y + 2 * height > bottom())
            newPage();
        tableRow(columns, headings(columns), bold, height, true);
        for (const auto& row : rows) {
            // A row that would cross the bottom goes to a new page, led by a repeated heading row.
            if (m_y + height > bottom()) {
                newPage();
                tableRow(columns, headings(columns), bold, height, true);
            }
            tableRow(columns, row, font, height, false);
        }
        m_y += mm(2);
    }

private:
    double bottom() const { return mm(kPageHeight - kBottomMargin); }

    // Metrics are taken against the writer device, so heights come in page dots and are the same
    // in the counting and painting passes.
    double lineHeight(const QFont& font) const { return QFontMetricsF(font, &m_writer).lineSpacing(); }

    static std::vector<QString> headings(const std::vector<Column>& columns) {
        std::vector<QString> words;
        for (const Column& column : columns)
            words.push_back(QString::fromUtf8(column.heading));
        return words;
    }

    // Text longer than the line is cut with an ellipsis instead of wrapping, so each line takes
    // exactly one line height in both passes.
    void line(const QString& words, const QFont& font, double after) {
        const double height = lineHeight(font);
        if (m_y + height > bottom())
            newPage();
        if (m_painter) {
            m_painter->setFont(font);
            m_painter->setPen(Qt::black);
            const QRectF box(mm(kSideMargin), m_y, mm(kPageWidth - 2 * kSideMargin), height);
            m_painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                                QFontMetricsF(font, &m_writer).elidedText(words, Qt::ElideRight, box.width()));
        }
        m_y += height + after;
    }

    void tableRow(const std::vector<Column>& columns, const std::vector<QString>& cells, const QFont& font,
                  double height, bool headingRow) {
        if (m_painter) {
            m_painter->setFont(font);
            double x = mm(kSideMargin);
            if (headingRow)
                m_painter->fillRect(QRectF(x, m_y, mm(kPageWidth - 2 * kSideMargin), height), QColor(0xe8, 0xe8, 0xe8));
            m_painter->setPen(Qt::black);
            const QFontMetricsF metrics(font, &m_writer);
            // Only as many cells as there are both columns and cells are drawn; the closing row of
            // the element table passes empty strings for its last two cells.
            for (std::size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
                // Leaves 1 mm of padding on each side of a cell.
                const QRectF box(x + mm(1), m_y, mm(columns[i].width) - mm(2), height);
                const Qt::Alignment side = columns[i].number ? Qt::AlignRight : Qt::AlignLeft;
                m_painter->drawText(box, side | Qt::AlignVCenter, metrics.elidedText(cells[i], Qt::ElideRight, box.width()));
                x += mm(columns[i].width);
            }
            m_painter->setPen(QPen(QColor(0xc0, 0xc0, 0xc0), mm(0.1)));
            m_painter->drawLine(QPointF(mm(kSideMargin), m_y + height),
                                QPointF(mm(kPageWidth - kSideMargin), m_y + height));
        }
        m_y += height;
    }

    void newPage() {
        // The writer is only asked for a page in the painting pass; it already holds the first
        // page when painting begins, which is why the constructor calls startPage without newPage.
        if (m_painter)
            m_writer.newPage();
        startPage();
    }

    // The header (the document's name and the date) and the footer (the page's number) of a new page.
    void startPage() {
        ++m_page;
        m_y = mm(kTopMargin);
        if (!m_painter)
            return;
        const QFont font = reportFont(8);
        m_painter->setFont(font);
        m_painter->setPen(Qt::black);
        const double height = lineHeight(font);
        // The header sits 8 mm above the top margin, 12 mm from the sheet's top edge; the footer
        // sits 6 mm below the bottom margin.
        const QRectF header(mm(kSideMargin), mm(kTopMargin - 8), mm(kPageWidth - 2 * kSideMargin), height);
        m_painter->drawText(header, Qt::AlignLeft | Qt::AlignVCenter, text(m_heading.documentName));
        m_painter->drawText(header, Qt::AlignRight | Qt::AlignVCenter, text(m_heading.date));
        m_painter->setPen(QPen(Qt::black, mm(0.2)));
        m_painter->drawLine(header.bottomLeft() + QPointF(0, mm(1)), header.bottomRight() + QPointF(0, mm(1)));
        const QRectF footer(mm(kSideMargin), mm(kPageHeight - kBottomMargin + 6), header.width(), height);
        m_painter->drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VELKOR ") + QString::fromUtf8(kVersion));
        m_painter->drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                            QStringLiteral("Sayfa %1 / %2").arg(m_page).arg(m_pageCount));
    }

    QPdfWriter& m_writer;
    QPainter* m_painter;
    const ReportHeading& m_heading;
    int m_pageCount;
    int m_page = 0;
    double m_y = 0;
};

// A spiral shows its stored clothoid A when that is positive. Otherwise A = sqrt(L / |k2 - k1|) is
// derived, with an infinite radius counting as zero curvature: for L = 60 running from a straight
// to R = 200, |k2 - k1| = 0.005 and A = sqrt(12000) ≈ 109.545. "sağ" marks clockwise, "sol"
// anticlockwise.
QString radiusOrParameter(const HorizontalElement& e) {
    switch (e.kind) {
    case ElementKind::Line:
        return {};
    case ElementKind::Curve:
        return QStringLiteral("R=") + fixed3(e.radius) + (e.clockwise ? QStringLiteral(" sağ") : QStringLiteral(" sol"));
    case ElementKind::Spiral: {
        const double k1 = std::isinf(e.radiusStart) ? 0 : 1 / e.radiusStart;
        const double k2 = std::isinf(e.radiusEnd) ? 0 : 1 / e.radiusEnd;
        const double a = e.clothoidA.value > 0 ? e.clothoidA.value : std::sqrt(e.length / std::fabs(k2 - k1));
        return QStringLiteral("A=") + fixed3(a) + (e.clockwise ? QStringLiteral(" sağ") : QStringLiteral(" sol"));
    }
    }
    return {};
}

// One row per element in order, then a closing "Bitiş" row with the alignment's end station and
// coordinates. Y is given before X throughout.
std::vector<std::vector<QString>> elementRows(const Alignment& alignment) {
    std::vector<std::vector<QString>> rows;
    for (std::size_t i = 0; i < alignment.elements.size(); ++i) {
        const HorizontalElement& e = alignment.elements[i];
        rows.push_back({text(elementKindName(e.kind)), text(elementStartCode(alignment, i)),
                        text(stationText(e.start.station.value)), fixed3(e.start.y.value), fixed3(e.start.x.value),
                        radiusOrParameter(e), fixed3(e.length)});
    }
    rows.push_back({QStringLiteral("Bitiş"), QStringLiteral("PS"), text(stationText(alignment.end.station.value)),
                    fixed3(alignment.end.y.value), fixed3(alignment.end.x.value), {}, {}});
    return rows;
}

// Each intersection point's row shows the grade in percent from the previous point and the grade
// to the next one; the first row has no incoming grade and the last no outgoing. Two points 100 m
// apart rising 2 m give 2.000.
std::vector<std::vector<QString>> profileRows(const Profile& profile) {
    const std::vector<const ProfilePoint*> pvis = intersectionPoints(profile);
    const auto grade = [&](std::size_t to) -> QString {
        const double run = pvis[to]->station.value - pvis[to - 1]->station.value;
        // The negated comparison sends a zero or negative run, and a NaN, to "basamak" instead of
        // dividing.
        if (!(run > 0))
            return QStringLiteral("basamak");
        return fixed3((pvis[to]->elevation.value - pvis[to - 1]->elevation.value) / run * 100);
    };
    std::vector<std::vector<QString>> rows;
    for (std::size_t i = 0; i < pvis.size(); ++i)
        rows.push_back({text(stationText(pvis[i]->station.value)), fixed3(pvis[i]->elevation.value),
                        i > 0 ? grade(i) : QString(), i + 1 < pvis.size() ? grade(i + 1) : QString(),
                        pvis[i]->hasCurve() ? fixed3(pvis[i]->curveLength.value) : QString()});
    return rows;
}

std::vector<std::vector<QString>> stakeoutRows(const std::vector<StakeoutPoint>& points) {
    std::vector<std::vector<QString>> rows;
    rows.reserve(points.size());
    for (const StakeoutPoint& p : points)
        rows.push_back({text(p.name), text(stationText(p.station)), fixed3(p.offset), fixed3(p.position.y),
                        fixed3(p.position.x), p.height ? fixed3(*p.height) : QString()});
    return rows;
}

// One alignment's part of the report.
void layAlignment(ReportPages& pages, const Road& road, const RoadPicture& picture, std::size_t index,
                  const ReportHeading& heading) {
    const Alignment& alignment = picture.alignment;
    // An alignment heading is given when the road has several alignments or comes from a LandXML
    // design; the name is converted from CP1254 to UTF-8.
    if (road.alignments.size() > 1 || road.source == RoadSource::LandXmlDesign)
        pages.heading(QStringLiteral("Eksen: ") + text(cp1254ToUtf8(alignment.name)));

    pages.heading(QStringLiteral("Plan"));
    pages.picture(115, [&](QPainter& painter, const QRectF& area) {
        paintPlan(painter, picture, PictureTransform::fitting(planExtent(picture), area), area);
    });
    // The profile is drawn only when it has at least two intersection points to draw between.
    if (alignment.profile && intersectionPoints(*alignment.profile).size() >= 2) {
        pages.heading(QStringLiteral("Boy kesit"));
        pages.picture(60, [&](QPainter& painter, const QRectF& area) {
            const Profile& profile = *alignment.profile;
            paintProfile(painter, profile, PictureTransform::fitting(profileExtent(profile), area, kProfileExaggeration),
                         area);
        });
    }

    pages.heading(QStringLiteral("Yatay elemanlar"));
    pages.table({{"Tür", 20, false}, {"Nokta", 14, false}, {"Başlangıç", 24, true}, {"Y", 30, true},
                 {"X", 30, true}, {"R / A (m)", 40, true}, {"Uzunluk (m)", 22, true}},
                elementRows(alignment));

    pages.heading(QStringLiteral("Düşey kırık noktaları"));
    // The heading is laid even without a profile, and a sentence then says there is no vertical
    // definition.
    if (alignment.profile)
        pages.table({{"İstasyon", 36, true}, {"Kot (m)", 30, true}, {"Giriş eğimi (%)", 38, true},
                     {"Çıkış eğimi (%)", 38, true}, {"Kurp boyu (m)", 38, true}},
                    profileRows(*alignment.profile));
    else
        pages.paragraph(QStringLiteral("Düşey tanım yok."));

    // Cross sections reach only the first alignment's stakeout list; every other alignment's list
    // is built without them.
    const CrossSections* sections = index == 0 && road.crossSections ? &*road.crossSections : nullptr;
    const StakeoutList list = alignmentStakeoutPoints(alignment, sections, heading.interval);
    pages.heading(QStringLiteral("Aplikasyon listesi (aralık ") + text(formatGeneral(heading.interval)) +
                  QStringLiteral(" m)"));
    pages.table({{"Nokta", 44, false}, {"İstasyon", 26, true}, {"Ofset", 20, true}, {"Y", 34, true},
                 {"X", 34, true}, {"Z", 22, true}},
                stakeoutRows(list.points));

    pages.heading(QStringLiteral("Geometri denetimi"));
    if (picture.findings.empty())
        pages.paragraph(QStringLiteral("Bulgu yok: elemanlar ve boy kesit toleranslar içinde birbirini tutuyor."));
    for (const GeometryFinding& finding : picture.findings)
        pages.paragraph(text(findingText(finding)));
}

void layReport(ReportPages& pages, const Road& road, const ReportHeading& heading) {
    pages.title(QStringLiteral("Güzergah raporu"));
    if (road.alignments.empty())
        pages.paragraph(QStringLiteral("Yatay eleman yok."));
    // The pictures get an empty document path because the report saves none. They are indexed like
    // road.alignments, one per alignment; with no alignments the loop does not run.
    const std::vector<RoadPicture> pictures = roadPictures(road, {});
    for (std::size_t i = 0; i < road.alignments.size(); ++i)
        layAlignment(pages, road, pictures[i], i, heading);
}

} // namespace

std::string roadReportPdf(const Road& road, const ReportHeading& heading) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    // Zero page margins put page coordinates at the sheet's corner, so ReportPages' own margin
    // constants place everything.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(text(heading.documentName));
    writer.setCreator(QStringLiteral("VELKOR ") + QString::fromUtf8(kVersion));
    int pageCount = 0;
    {
        // The counting pass lays the report without a painter, so nothing is drawn and no page is
        // added to the writer; only its page total is kept.
        ReportPages counting(writer, nullptr, heading, 0);
        layReport(counting, road, heading);
        pageCount = counting.pages();
    }
    QPainter painter;
    // Beginning the painter on the writer opens the PDF's first page, which the painting
    // ReportPages then fills.
    if (!painter.begin(&writer))
        throw Error("Rapor çizilemedi (PDF başlatılamadı).");
    ReportPages pages(writer, &painter, heading, pageCount);
    layReport(pages, road, heading);
    if (!painter.end())
        throw Error("Rapor çizilemedi (PDF bitirilemedi).");
    // The buffer holds a complete PDF only after painter.end has finished the document.
    return buffer.data().toStdString();
}

} // namespace velkor
