#include "app/RoadViews.h"

#include "views/RoadPainter.h"

#include <QListWidget>
#include <QPainter>

namespace velkor {

namespace {
constexpr double kClickReach = 8; // pixels from the axis or a point that a click may land
const Profile kNoProfile;
} // namespace

PlanView::PlanView(FileChooser& files, MessageSink& messages, QWidget* parent)
    : PictureView(files, messages, parent) {}

void PlanView::setPicture(std::shared_ptr<const RoadPicture> picture) {
    m_picture = std::move(picture);
    m_selected.reset();
    fit();
}

void PlanView::select(std::optional<std::size_t> element) {
    m_selected = element;
    update();
}

QRectF PlanView::extent() const { return m_picture ? planExtent(*m_picture) : QRectF(); }

// Nothing is drawn while there is no result (before and during a conversion).
void PlanView::paintPicture(QPainter& painter, const PictureTransform& transform, const QRectF& area) const {
    if (m_picture)
        paintPlan(painter, *m_picture, transform, area, m_selected);
}

void PlanView::clicked(const QPointF& at) {
    if (!m_picture)
        return;
    if (const auto element = elementAt(m_picture->alignment, transform(), at, kClickReach)) {
        select(element);
        emit elementClicked(*element);
    }
}

ProfileView::ProfileView(FileChooser& files, MessageSink& messages, QWidget* parent)
    : PictureView(files, messages, parent) {}

const Profile& ProfileView::profile() const {
    return m_picture && m_picture->alignment.profile ? *m_picture->alignment.profile : kNoProfile;
}

void ProfileView::setPicture(std::shared_ptr<const RoadPicture> picture) {
    m_picture = std::move(picture);
    m_selected.reset();
    fit();
}

void ProfileView::select(std::optional<std::size_t> point) {
    m_selected = point;
    update();
}

QRectF ProfileView::extent() const { return profileExtent(profile()); }

void ProfileView::paintPicture(QPainter& painter, const PictureTransform& transform, const QRectF& area) const {
    paintProfile(painter, profile(), transform, area, m_selected);
}

void ProfileView::clicked(const QPointF& at) {
    if (const auto point = profilePointAt(profile(), transform(), at, kClickReach)) {
        select(point);
        emit pointClicked(*point);
    }
}

RoadViews::RoadViews(FileChooser& files, MessageSink& messages, QWidget* parent)
    : QTabWidget(parent), m_plan(new PlanView(files, messages, this)), m_profile(new ProfileView(files, messages, this)),
      m_findings(new QListWidget(this)) {
    addTab(m_plan, QStringLiteral("Plan"));
    addTab(m_profile, QStringLiteral("Profil"));
    addTab(m_findings, QStringLiteral("Kontrol"));
    connect(m_plan, &PlanView::elementClicked, this,
            [this](std::size_t element) { emit partPicked(FindingPart::Element, element); });
    connect(m_profile, &ProfileView::pointClicked, this,
            [this](std::size_t point) { emit partPicked(FindingPart::ProfilePoint, point); });
    connect(m_findings, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_picture || row < 0 || static_cast<std::size_t>(row) >= m_picture->findings.size())
            return;
        const GeometryFinding& finding = m_picture->findings[static_cast<std::size_t>(row)];
        if (finding.part == FindingPart::Element)
            m_plan->select(finding.index);
        else
            m_profile->select(finding.index);
        emit partPicked(finding.part, finding.index);
    });
}

void RoadViews::setPicture(std::shared_ptr<const RoadPicture> picture) {
    m_picture = std::move(picture);
    m_plan->setPicture(m_picture);
    m_profile->setPicture(m_picture);
    m_findings->clear();
    if (!m_picture)
        return;
    for (const GeometryFinding& finding : m_picture->findings)
        m_findings->addItem(QString::fromStdString(findingText(finding)));
    if (m_picture->findings.empty() && !m_picture->alignment.elements.empty())
        m_findings->addItem(QString::fromUtf8("Geometri kontrolünde bulgu yok."));
    setTabText(indexOf(m_findings), QStringLiteral("Kontrol (%1)").arg(m_picture->findings.size()));
}

} // namespace velkor
