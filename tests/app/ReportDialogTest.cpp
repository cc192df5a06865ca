/*
 * Exercises ReportDialog only through its widgets, found by object name, with FakeFileChooser
 * answering file choices and FakeMessageSink recording messages. Each test gets a new fixture
 * whose dialog is built with the core registry and the two fakes, then shown. Tests drive it by
 * simulated drag and drop, clicks, typed text and prefill. They then check field texts, whether
 * Tamam is enabled, the recorded messages, and the request the dialog builds. requested() turns
 * that request into a map from driver id to path, so the expected inputs compare as one value.
 */
#include "FakeServices.h"
#include "app/ReportDialog.h"
#include "pipeline/Registry.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

#include <map>
#include <string>

namespace velkor {
namespace {

using test::FakeFileChooser;
using test::FakeMessageSink;

// Joins the compile-time fixtures folder with a file name; "straight_h.cks" becomes that folder, a
// slash, then "straight_h.cks".
QString fixture(const char* name) {
    return QStringLiteral(VELKOR_APP_FIXTURES "/") + QString::fromUtf8(name);
}

const QString kHorizontal = fixture("straight_h.cks");
const QString kVertical = fixture("straight_v.cks");

class ReportDialogTest : public ::testing::Test {
protected:
    // The dialog is shown at once, so visibility checks start from a visible dialog; tests that
    // prefill hide it first.
    ReportDialogTest() : m_dialog(coreRegistry(), m_files, m_messages) { m_dialog.show(); }

    // Uses EXPECT_NE rather than ASSERT_NE because gtest's ASSERT macros only work in functions
    // returning void; a missing widget is still reported with its name.
    template <typename T> T* child(const char* name) {
        T* widget = m_dialog.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* horizontalField() { return child<QLineEdit>("horizontalReport"); }
    QLineEdit* verticalField() { return child<QLineEdit>("verticalReport"); }
    QPushButton* ok() { return child<QPushButton>("ok"); }

    // The request's files by the id of their drivers.
    std::map<std::string, std::string> requested() const {
        std::map<std::string, std::string> files;
        // Each input is keyed by its driver's id, so a second input with the same id would
        // overwrite the first. std::map sorts its keys, so expected maps match whatever order the
        // dialog lists its inputs in.
        for (const RequestInput& input : m_dialog.request().inputs)
            files[std::string(input.driver->id())] = input.file.string();
        return files;
    }

    // Drags the files over the dialog and drops them; returns whether the drag was accepted.
    bool drop(const QStringList& paths) {
        // The mime data lives on the stack for both events, which are delivered synchronously by
        // sendEvent.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_dialog, &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_dialog, &dropped);
        // Only the drag-enter acceptance is reported; what the drop itself did is checked through
        // the fields and messages.
        return enter.isAccepted();
    }

    FakeFileChooser m_files;
    FakeMessageSink m_messages;
    // Declared after the two fakes, so both exist before the dialog receives references to them
    // and are destroyed only after it.
    ReportDialog m_dialog;
};

TEST_F(ReportDialogTest, ShowsItsCaptionsAndStartsWithTamamDisabled) {
    EXPECT_EQ(m_dialog.windowTitle(), "VELKOR");
    EXPECT_EQ(child<QCheckBox>("slopePlan")->text().toStdString(), "Şevli plan");
    EXPECT_EQ(child<QCheckBox>("crossSections")->text(), "Enkesit");
    EXPECT_EQ(child<QCheckBox>("terrain")->text(), "Model");
    EXPECT_EQ(ok()->text(), "Tamam");
    EXPECT_EQ(child<QPushButton>("cancel")->text().toStdString(), "İptal");
    EXPECT_EQ(horizontalField()->toolTip().toStdString(), "NetCAD Güzergah Raporları (Eleman Tablosu)");
    EXPECT_EQ(verticalField()->toolTip().toStdString(), "NetCAD Düşey Tanım editörü (Rapor Çıktısı)");
    // Tamam starts disabled because no horizontal report is set yet.
    EXPECT_FALSE(ok()->isEnabled());
}

TEST_F(ReportDialogTest, DroppedReportsLandInTheFieldsThatFitThem) {
    EXPECT_TRUE(drop({kVertical}));
    EXPECT_EQ(verticalField()->text(), kVertical);
    // A vertical report alone leaves Tamam disabled, while a horizontal one alone enables it (see
    // APathCanBeTyped).
    EXPECT_FALSE(ok()->isEnabled()) << "a vertical report alone does not enable Tamam";
    // The second drop fills the horizontal field and keeps the vertical one from the first drop.
    EXPECT_TRUE(drop({kHorizontal}));
    EXPECT_EQ(horizontalField()->text(), kHorizontal);
    EXPECT_EQ(verticalField()->text(), kVertical);
    EXPECT_EQ(requested(), (std::map<std::string, std::string>{{"netcad-horizontal", kHorizontal.toStdString()},
                                                                {"netcad-vertical", kVertical.toStdString()}}));
    EXPECT_TRUE(ok()->isEnabled());
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(ReportDialogTest, OnlyTheFirstOfSeveralDroppedFilesIsTaken) {
    // Only the vertical report, listed first, is placed; the horizontal report and the
    // unrecognised file after it are ignored without any message.
    drop({kVertical, kHorizontal, fixture("neither.cks")});
    EXPECT_EQ(verticalField()->text(), kVertical);
    EXPECT_TRUE(horizontalField()->text().isEmpty());
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(ReportDialogTest, AFileThatIsNeitherReportIsRefusedAndChangesNothing) {
    drop({kHorizontal});
    // The refused file comes after a valid horizontal report, which stays in place and keeps Tamam
    // enabled.
    drop({fixture("neither.cks")});
    ASSERT_EQ(m_messages.messages.size(), 1u);
    // A refusal carries no icon, unlike the Error icon shown for an unreadable file below.
    EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(m_messages.messages[0].caption, "NetCAD > XML");
    EXPECT_EQ(m_messages.messages[0].text, "Sadece Eleman Tablosu ve Düşey tanım kabul edilir.");
    EXPECT_EQ(horizontalField()->text(), kHorizontal);
    EXPECT_TRUE(verticalField()->text().isEmpty());
    EXPECT_TRUE(ok()->isEnabled());
}

TEST_F(ReportDialogTest, AFileTooShortToRecogniseShowsTheErrorAndTheDialogGoesOn) {
    drop({fixture("two_lines.cks")});
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(m_messages.messages[0].caption, "NetCAD > XML");
    EXPECT_TRUE(horizontalField()->text().isEmpty());
    // The error does not close the dialog, so the user can try another file.
    EXPECT_TRUE(m_dialog.isVisible());
}

TEST_F(ReportDialogTest, EitherButtonDeliversEitherReport) {
    // The chooser hands out its queued answers in order, so the first click receives the
    // horizontal report and the second the vertical one. Each lands in the field that fits its
    // content, not in the field of the button pressed.
    m_files.openAnswers = {kHorizontal, kVertical};
    child<QToolButton>("pickVertical")->click();   // the vertical button picks the horizontal report
    child<QToolButton>("pickHorizontal")->click(); // and the horizontal button the vertical one
    EXPECT_EQ(horizontalField()->text(), kHorizontal);
    EXPECT_EQ(verticalField()->text(), kVertical);
    ASSERT_EQ(m_files.openRequests.size(), 2u);
    // The request titles show which button asked first: the vertical button's title is "DÜŞEY
    // CKS".
    EXPECT_EQ(m_files.openRequests[0].title.toStdString(), "DÜŞEY CKS");
    EXPECT_EQ(m_files.openRequests[1].title.toStdString(), "YATAY CKS");
    EXPECT_EQ(m_files.openRequests[0].filter, "CKS (*.cks);;LandXML (*.xml)");
    EXPECT_TRUE(m_files.openRequests[0].fileName.isEmpty());
    // The second request opens in the fixtures folder because the first click had just accepted a
    // horizontal report from there.
    EXPECT_EQ(m_files.openRequests[1].folder, QStringLiteral(VELKOR_APP_FIXTURES))
        << "the m_dialog starts in the folder of the last accepted horizontal report";
}

TEST_F(ReportDialogTest, CancellingTheFileChoiceChangesNothing) {
    // No answer is queued, so the chooser returns nothing and the click counts as a cancelled
    // choice.
    child<QToolButton>("pickHorizontal")->click();
    EXPECT_TRUE(horizontalField()->text().isEmpty());
    EXPECT_TRUE(m_messages.messages.empty());
}

// After İptal or an error the user corrects what was wrong: a showing keeps every choice.
TEST_F(ReportDialogTest, ShowingAgainKeepsEveryChoice) {
    drop({kHorizontal});
    drop({kVertical});
    // Queued before the box is ticked, because ticking a part asks for its file at once.
    m_files.openAnswers = {fixture("two_sections.kse")};
    child<QCheckBox>("crossSections")->setChecked(true);
    // İptal only hides the dialog; show() then finds all three files and the tick still in place.
    child<QPushButton>("cancel")->click();
    m_dialog.show();
    EXPECT_EQ(requested(), (std::map<std::string, std::string>{
                               {"netcad-cross-sections", fixture("two_sections.kse").toStdString()},
                               {"netcad-horizontal", kHorizontal.toStdString()},
                               {"netcad-vertical", kVertical.toStdString()}}));
    EXPECT_TRUE(ok()->isEnabled());
    EXPECT_TRUE(ok()->isDefault()) << "Enter still means Tamam";
}

// Ticking a part asks for its file at once; without one the box stays empty. Its own button changes it.
TEST_F(ReportDialogTest, APartIsTickedWithItsFile) {
    QCheckBox* terrain = child<QCheckBox>("terrain");
    // No answer is queued, so the choice is cancelled and the box unticks itself after making
    // exactly one request.
    terrain->setChecked(true); // the choice is cancelled
    EXPECT_FALSE(terrain->isChecked());
    ASSERT_EQ(m_files.openRequests.size(), 1u);
    EXPECT_EQ(m_files.openRequests[0].title.toStdString(), "Arazi modeli çizimi (.ncz)");
    m_files.openAnswers = {QStringLiteral(VELKOR_EXAMPLES "/terrain.ncz")};
    terrain->setChecked(true);
    EXPECT_TRUE(terrain->isChecked());
    EXPECT_EQ(child<QLineEdit>("terrainFile")->text(), QStringLiteral(VELKOR_EXAMPLES "/terrain.ncz"));
    m_files.openAnswers = {QStringLiteral(VELKOR_EXAMPLES "/slope-plan.ncz")};
    child<QToolButton>("pickTerrain")->click();
    EXPECT_EQ(child<QLineEdit>("terrainFile")->text(), QStringLiteral(VELKOR_EXAMPLES "/slope-plan.ncz"));
    // Unticking drops the terrain file from the request; with both report fields empty, no inputs
    // remain.
    terrain->setChecked(false);
    EXPECT_TRUE(requested().empty()) << "an unticked part is not read";
}

// Files given together are placed by their content: reports, the cross sections, and each drawing by
// what it holds (a slope plan has an axis layer).
TEST_F(ReportDialogTest, FilesGivenTogetherArePlacedByTheirContent) {
    // Hidden first, since the prefilled files are checked only after the next show().
    m_dialog.hide();
    m_dialog.prefill({QStringLiteral(VELKOR_EXAMPLES "/slope-plan.ncz"), kVertical, fixture("two_sections.kse"),
                      QStringLiteral(VELKOR_EXAMPLES "/terrain.ncz"), kHorizontal});
    m_dialog.show();
    EXPECT_EQ(requested(), (std::map<std::string, std::string>{
                               {"netcad-cross-sections", fixture("two_sections.kse").toStdString()},
                               {"netcad-horizontal", kHorizontal.toStdString()},
                               {"netcad-slope-plan", VELKOR_EXAMPLES "/slope-plan.ncz"},
                               {"netcad-terrain", VELKOR_EXAMPLES "/terrain.ncz"},
                               {"netcad-vertical", kVertical.toStdString()}}));
    for (const char* box : {"crossSections", "terrain", "slopePlan"})
        EXPECT_TRUE(child<QCheckBox>(box)->isChecked()) << box;
    // Parts filled by prefill are ticked without asking the chooser for anything.
    EXPECT_TRUE(m_files.openRequests.empty());
}

TEST_F(ReportDialogTest, APathCanBeTyped) {
    // Typing a path is enough: it enables Tamam and enters the request without any drop or pick.
    horizontalField()->setText(kHorizontal);
    EXPECT_TRUE(ok()->isEnabled());
    EXPECT_EQ(requested(), (std::map<std::string, std::string>{{"netcad-horizontal", kHorizontal.toStdString()}}));
}

TEST_F(ReportDialogTest, TamamClosesConfirmedWithTheReportsAndOptions) {
    drop({kHorizontal});
    drop({kVertical});
    ok()->click();
    // Tamam accepts and hides the dialog, and its request can still be read afterwards.
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(requested().at("netcad-horizontal"), kHorizontal.toStdString());
}

TEST_F(ReportDialogTest, ShowingWithFilesGivenFillsTheFields) {
    m_dialog.hide();
    m_dialog.prefill({kVertical, kHorizontal});
    m_dialog.show();
    EXPECT_EQ(horizontalField()->text(), kHorizontal);
    EXPECT_EQ(verticalField()->text(), kVertical);
    EXPECT_TRUE(ok()->isEnabled());
    // Files given replace what was there.
    m_dialog.hide();
    // Unlike reshowing after İptal, a new prefill replaces everything, so the horizontal field
    // from the previous prefill is cleared.
    m_dialog.prefill({kVertical});
    m_dialog.show();
    EXPECT_TRUE(horizontalField()->text().isEmpty());
    EXPECT_EQ(verticalField()->text(), kVertical);
}

} // namespace
} // namespace velkor
