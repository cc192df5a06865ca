#pragma once

#include "app/PictureView.h"
#include "views/RoadPainter.h"
#include "views/RoadPicture.h"

#include <QTabWidget>

#include <cstddef>
#include <memory>
#include <optional>

class QComboBox;
class QListWidget;

namespace velkor {

// The alignment seen from above; a click on an element selects it.
class PlanView : public PictureView {
    Q_OBJECT
public:
    PlanView(FileChooser& files, MessageSink& messages, QWidget* parent = nullptr);
    void setPicture(std::shared_ptr<const RoadPicture> picture);
    void select(std::optional<std::size_t> element);
    QString title() const override;
    QString proposedFile() const override;

signals:
    void elementClicked(std::size_t element);

protected:
    QRectF extent() const override;
    QRectF wholeExtent() const override;
    void paintPicture(QPainter& painter, const PictureTransform& transform, const QRectF& area) const override;
    void clicked(const QPointF& at) override;

private:
    std::shared_ptr<const RoadPicture> m_picture;
    std::optional<std::size_t> m_selected;
};

// The design profile, elevations exaggerated; a click near a point selects it.
class ProfileView : public PictureView {
    Q_OBJECT
public:
    ProfileView(FileChooser& files, MessageSink& messages, QWidget* parent = nullptr);
    void setPicture(std::shared_ptr<const RoadPicture> picture);
    void select(std::optional<std::size_t> point);
    QString title() const override;
    QString proposedFile() const override;

signals:
    void pointClicked(std::size_t point);

protected:
    QRectF extent() const override;
    double exaggeration() const override { return kProfileExaggeration; }
    void paintPicture(QPainter& painter, const PictureTransform& transform, const QRectF& area) const override;
    void clicked(const QPointF& at) override;

private:
    const Profile& profile() const;
    std::shared_ptr<const RoadPicture> m_picture;
    std::optional<std::size_t> m_selected;
};

// The plan, the profile and the geometry check's findings as tabs ("Plan", "Profil", "Kontrol") of one
// alignment. Its chooser, a row the window sets above the tabs, picks the alignment when the road has
// several and, where the design gives the alignment several design profiles, the one used. Whatever
// the user picks in them is asked for in the document.
class RoadViews : public QTabWidget {
    Q_OBJECT
public:
    RoadViews(FileChooser& files, MessageSink& messages, QWidget* parent = nullptr);
    // Shows the first of `pictures` (one per alignment); nothing: empty views.
    void setPictures(std::shared_ptr<const std::vector<RoadPicture>> pictures);
    // Shows the alignment's picture.
    void showAlignment(std::size_t alignment);

    PlanView* plan() const { return m_plan; }
    ProfileView* profile() const { return m_profile; }
    QListWidget* findings() const { return m_findings; }
    // The row of choosers, shown only when there is a choice.
    QWidget* chooser() const { return m_chooser; }
    QComboBox* alignments() const { return m_alignments; }
    QComboBox* profiles() const { return m_profiles; }
    const RoadPicture* picture() const { return m_picture.get(); }
    std::size_t alignment() const { return m_alignment; }

signals:
    void partPicked(std::size_t alignment, FindingPart part, std::size_t index);
    // The user chose another of the alignment's design profiles (its name, UTF-8).
    void profileChosen(std::size_t alignment, const QString& profile);

private:
    PlanView* m_plan;
    ProfileView* m_profile;
    QListWidget* m_findings;
    QWidget* m_chooser;
    QWidget* m_alignmentChooser;
    QComboBox* m_alignments;
    QWidget* m_profileChooser;
    QComboBox* m_profiles;
    std::shared_ptr<const std::vector<RoadPicture>> m_pictures;
    std::shared_ptr<const RoadPicture> m_picture;
    std::size_t m_alignment = 0;
};

} // namespace velkor
