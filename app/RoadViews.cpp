/*
 * Builds the three tabs of one road alignment and keeps them in step. RoadViews holds the shared
 * vector of pictures and hands one element, still owned by that vector, to the plan and profile
 * views, which drop their selection and refit on each new picture. A click in either view selects
 * a part and is passed up as partPicked with the current alignment index. Picking a row in the
 * findings list selects the matching element or profile point first, then does the same. The
 * alignment combo box switches the shown alignment at once, while the profile combo box only asks
 * for another design profile through profileChosen.
 */
#include "app/RoadViews.h"

#include "app/Paths.h"
#include "text/Encoding.h"
#include "views/RoadPainter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include <vector>

namespace velkor {

namespace {
constexpr double kClickReach = 8; // pixels from the axis or a point that a click may land
// Empty fallback that ProfileView::profile returns when there is no picture or the alignment has
// no profile, so extent, painting and hit tests always get a valid reference.
const Profile kNoProfile;
} // namespace

PlanView::PlanView(FileChooser& files, MessageSink& messages, QWidget* parent)
    : PictureView(files, messages, parent) {}

// The old selection is dropped because its index belongs to the previous alignment's elements;
// fit() then frames the new extent.
void PlanView::setPicture(std::shared_ptr<const RoadPicture> picture) {
    m_picture = std::move(picture);
    m_selected.reset();
    fit();
}

// Only stores and repaints, with no signal, so a selection made from the findings list does not
// come back as a click.
void PlanView::select(std::optional<std::size_t> element) {
    m_selected = element;
    update();
}

QRectF PlanView::extent() const { return m_picture ? planExtent(*m_picture) : QRectF(); }

QRectF PlanView::wholeExtent() const { return m_picture ? wholePlanExtent(*m_picture) : QRectF(); }

QString PlanView::title() const { return m_picture ? QString::fromStdString(pictureTitle(*m_picture)) : QString(); }

QString PlanView::proposedFile() const { return m_picture ? fromPath(proposedPictureFile(*m_picture, "plan")) : QString(); }

// Nothing is drawn while there is no result (before and during a conversion).
void PlanView::paintPicture(QPainter& painter, const PictureTransform& transform, const QRectF& area) const {
    if (m_picture)
        paintPlan(painter, *m_picture, transform, area, m_selected);
}

// The hit test runs in view pixels through the current transform; a click farther than kClickReach
// from every element leaves the selection as it was.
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

QString ProfileView::title() const { return m_picture ? QString::fromStdString(pictureTitle(*m_picture)) : QString(); }

QString ProfileView::proposedFile() const {
    return m_picture ? fromPath(proposedPictureFile(*m_picture, "profil")) : QString();
}

// No null check is needed: profile() falls back to the empty profile, so painting with no picture
// draws nothing from it.
void ProfileView::paintPicture(QPainter& painter, const PictureTransform& transform, const QRectF& area) const {
    paintProfile(painter, profile(), transform, area, m_selected);
}

// Works with no picture for the same reason, since the empty profile has no point to hit.
void ProfileView::clicked(const QPointF& at) {
    if (const auto point = profilePointAt(profile(), transform(), at, kClickReach)) {
        select(point);
        emit pointClicked(*point);
    }
}

namespace {

// A labelled combo box of the chooser beside the tabs.
QWidget* chooserField(const QString& label, QComboBox* box, QWidget* parent) {
    auto* field = new QWidget(parent);
    auto* layout = new QHBoxLayout(field);
    layout->setContentsMargins(4, 0, 4, 0);
    auto* text = new QLabel(label, field);
    text->setBuddy(box);
    layout->addWidget(text);
    box->setParent(field);
    layout->addWidget(box);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setAccessibleName(text->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    return field;
}

} // namespace

// The two combo boxes start without a parent; chooserField gives them the chooser's fields as
// parents.
RoadViews::RoadViews(FileChooser& files, MessageSink& messages, QWidget* parent)
    : QTabWidget(parent), m_plan(new PlanView(files, messages, this)), m_profile(new ProfileView(files, messages, this)),
      m_findings(new QListWidget(this)), m_chooser(new QWidget(this)), m_alignments(new QComboBox),
      m_profiles(new QComboBox) {
    addTab(m_plan, QStringLiteral("Plan"));
    addTab(m_profile, QStringLiteral("Profil"));
    addTab(m_findings, QStringLiteral("Kontrol"));
    auto* chooserLayout = new QHBoxLayout(m_chooser);
    chooserLayout->setContentsMargins(0, 2, 0, 2);
    m_alignmentChooser = chooserField(QStringLiteral("&Eksen:"), m_alignments, m_chooser);
    m_profileChooser = chooserField(QStringLiteral("Boy &kesit:"), m_profiles, m_chooser);
    chooserLayout->addWidget(m_alignmentChooser);
    chooserLayout->addWidget(m_profileChooser);
    chooserLayout->addStretch();
    // Hidden until showAlignment finds an alignment or a profile to choose between.
    m_chooser->hide();
    // Tab goes from the choosers to the tabs and into the picture.
    const std::vector<QWidget*> order{m_alignments, m_profiles, tabBar(), m_plan, m_profile, m_findings};
    // Each widget is chained to the next, giving the order choosers, tab bar, then the three
    // views.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // activated fires only on a user's pick, not on setCurrentIndex, so showAlignment syncing the
    // box does not call itself again.
    connect(m_alignments, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            showAlignment(static_cast<std::size_t>(index));
    });
    // Picking the profile already in use asks for nothing. A different one is only requested; the
    // views change when new pictures arrive.
    connect(m_profiles, &QComboBox::activated, this, [this](int index) {
        if (m_picture && index >= 0 && static_cast<std::size_t>(index) != m_picture->alignment.profileChoice)
            emit profileChosen(m_alignment, m_profiles->itemText(index));
    });
    connect(m_plan, &PlanView::elementClicked, this,
            [this](std::size_t element) { emit partPicked(m_alignment, FindingPart::Element, element); });
    connect(m_profile, &ProfileView::pointClicked, this,
            [this](std::size_t point) { emit partPicked(m_alignment, FindingPart::ProfilePoint, point); });
    // Rows past the findings are ignored: the "no findings" row (row 0 with 0 findings) and the -1
    // sent when the list is cleared.
    connect(m_findings, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_picture || row < 0 || static_cast<std::size_t>(row) >= m_picture->findings.size())
            return;
        const GeometryFinding& finding = m_picture->findings[static_cast<std::size_t>(row)];
        // Every part other than Element is taken to be a profile point.
        if (finding.part == FindingPart::Element)
            m_plan->select(finding.index);
        else
            m_profile->select(finding.index);
        emit partPicked(m_alignment, finding.part, finding.index);
    });
}

// The alignment list is filled only when there are at least two pictures; each item shows the name
// converted from Windows-1254 and, if any, its finding count, e.g. "Eksen 1 (3 bulgu)". A null or
// empty vector ends with showAlignment(0) finding no picture, so the views go empty.
void RoadViews::setPictures(std::shared_ptr<const std::vector<RoadPicture>> pictures) {
    m_pictures = std::move(pictures);
    m_alignments->clear();
    const bool several = m_pictures && m_pictures->size() > 1;
    if (several)
        for (const RoadPicture& picture : *m_pictures)
            m_alignments->addItem(QString::fromStdString(cp1254ToUtf8(picture.alignment.name)) +
                                  (picture.findings.empty() ? QString()
                                                            : QString::fromUtf8(" (%1 bulgu)").arg(picture.findings.size())));
    m_alignmentChooser->setVisible(several);
    showAlignment(0);
}

void RoadViews::showAlignment(std::size_t alignment) {
    m_alignment = alignment;
    // The aliasing constructor shares ownership of the whole vector, so the element stays valid in
    // the views even after setPictures replaces m_pictures.
    m_picture = m_pictures && alignment < m_pictures->size()
                    ? std::shared_ptr<const RoadPicture>(m_pictures, &(*m_pictures)[alignment])
                    : nullptr;
    // The box has items only when several alignments exist; otherwise there is nothing to sync.
    if (m_alignments->count() > 0 && m_alignments->currentIndex() != static_cast<int>(alignment))
        m_alignments->setCurrentIndex(static_cast<int>(alignment));
    m_profiles->clear();
    if (m_picture)
        for (const std::string& name : m_picture->alignment.profileNames)
            m_profiles->addItem(QString::fromStdString(name));
    // profileChoice is used as an index into profileNames.
    if (m_picture && m_profiles->count() > 0)
        m_profiles->setCurrentIndex(static_cast<int>(m_picture->alignment.profileChoice));
    m_profileChooser->setVisible(m_profiles->count() > 1);
    // isVisibleTo is used because the chooser itself may be hidden, and isVisible would then
    // report false for its children.
    m_chooser->setVisible(m_alignmentChooser->isVisibleTo(m_chooser) || m_profiles->count() > 1);
    m_plan->setPicture(m_picture);
    m_profile->setPicture(m_picture);
    // The list and tab text are reset before the early return so no stale findings or count
    // remain.
    m_findings->clear();
    setTabText(indexOf(m_findings), QStringLiteral("Kontrol"));
    if (!m_picture)
        return;
    for (const GeometryFinding& finding : m_picture->findings)
        m_findings->addItem(QString::fromStdString(findingText(finding)));
    // The placeholder is added only when the alignment has elements; an empty alignment gets an
    // empty list.
    if (m_picture->findings.empty() && !m_picture->alignment.elements.empty())
        m_findings->addItem(QString::fromUtf8("Geometri kontrolünde bulgu yok."));
    setTabText(indexOf(m_findings), QStringLiteral("Kontrol (%1)").arg(m_picture->findings.size()));
}

} // namespace velkor
