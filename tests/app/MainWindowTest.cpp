/*
 * Drives the main window end to end through its menus, dialogs, views and events, using fake file
 * dialogs and message boxes. The MainWindowTest fixture clears stored settings, builds a
 * MainWindow on a temporary work folder, shows it and calls firstActivation; a second temporary
 * folder holds the designs and saved results. A modal dialog is filled by an onModal callback
 * queued before the action that opens it, and waitUntilIdle lets a conversion or save end before
 * anything is checked. The fake chooser's answer queues are the test's inputs; the fake sink's
 * messages, questions and beeps are what it observes.
 */
#include "FakeServices.h"
#include "TestFiles.h"
#include "tools/NczWriter.h"
#include "app/DocumentView.h"
#include "app/MainWindow.h"
#include "app/OutputForms.h"
#include "app/ReportDialog.h"
#include "app/RoadViews.h"
#include "geometry/AlignmentGeometry.h"
#include "app/SearchDialog.h"
#include "app/TextSearch.h"
#include "text/Encoding.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace velkor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using test::FakeFileChooser;
using test::FakeMessageSink;
using test::onModal;
namespace fs = std::filesystem;

// Full path of an application fixture file, built on the folder given by the VELKOR_APP_FIXTURES
// macro.
QString fixture(const char* name) { return QStringLiteral(VELKOR_APP_FIXTURES "/") + QString::fromUtf8(name); }

// The examples folder, with its trailing slash, so a file name can be appended to it directly.
const QString kExample = QStringLiteral(VELKOR_EXAMPLES "/");

// findChild searches all descendants by object name. A missing child is recorded as a test failure
// that names it, and the null pointer is still returned, so the caller's next use of it ends that
// test.
template <typename T> T* child(QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class MainWindowTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, not in the order listed here.
    // m_settingsCleared, m_work and the fakes come before m_window, so the settings are cleared
    // and the work folder exists before the window is built.
    MainWindowTest()
        : m_settingsCleared(clearSettings()),
          m_window(coreRegistry(), m_files, m_messages, WorkFolder(m_work.path().toStdString())) {
        m_window.show();
        // firstActivation is called directly, which gives every test the state after the first
        // activation without waiting for the window to become active.
        m_window.firstActivation();
    }

    QAction* action(const char* name) { return child<QAction>(&m_window, name); }

    // A LandXML design written into the output folder under `name`; its path.
    QString writeDesign(const char* name, const std::string& xml) {
        // The design is written into the output folder, not the work folder, so the work folder's
        // cleaning and working files cannot touch it.
        const fs::path path = fs::path(m_out.path().toStdString()) / name;
        test::writeBytes(path, xml);
        return QString::fromStdString(path.string());
    }
    DocumentView* view() { return child<DocumentView>(&m_window, "documentView"); }

    // "Aç" with the given reports put into the report dialog; `options` ticks its boxes. Waits until
    // the conversion has ended.
    void convert(const QStringList& reports, std::function<void(ReportDialog*)> options = {}) {
        // The callback is queued before openFiles because the report dialog runs its own event
        // loop. The callback fills the dialog from inside that loop, and clicking OK ends it.
        onModal<ReportDialog>([reports, options](ReportDialog* dialog) {
            for (const QString& report : reports)
                dialog->acceptFile(report);
            if (options)
                options(dialog);
            child<QPushButton>(dialog, "ok")->click();
        });
        m_window.openFiles();
        // Without this wait, the checks below would run while the conversion is still in progress.
        m_window.waitUntilIdle();
    }

    // Ticks the boxes in order; each asks for its file.
    static void tick(ReportDialog* dialog, std::initializer_list<const char*> boxes) {
        // Each ticked box makes the window ask for one file. Their order is the order in which the
        // fake chooser's open answers are used up.
        for (const char* box : boxes)
            child<QCheckBox>(dialog, box)->setChecked(true);
    }

    // No optional part, and no file of an earlier showing kept for one.
    static void clearParts(ReportDialog* dialog) {
        // Each optional part has a box and a file field whose name adds "File" to the box's name,
        // for example crossSectionsFile. Both are cleared, so a loop of cases does not carry a
        // file over from one case to the next.
        for (const char* box : {"crossSections", "terrain", "slopePlan"}) {
            child<QCheckBox>(dialog, box)->setChecked(false);
            child<QLineEdit>(dialog, (std::string(box) + "File").c_str())->clear();
        }
    }

    // "Ara" with the dialog filled by `fill` before OK.
    void search(std::function<void(SearchDialog*)> fill) {
        // Same pattern as convert: the callback is queued first, then the search action opens the
        // modal dialog that the callback fills and confirms.
        onModal<SearchDialog>([fill](SearchDialog* dialog) {
            fill(dialog);
            child<QPushButton>(dialog, "ok")->click();
        });
        action("search")->trigger();
    }

    static void searchFor(SearchDialog* dialog, const QString& text) {
        // The text goes into the combo box's edit field, as typing would put it there, and so also
        // reaches the dialog's history.
        child<QComboBox>(dialog, "searchText")->setEditText(text);
    }

    struct ViewSelection {
        // Scintilla byte positions of the selection's start and end, and of the caret. The caret
        // shows the search's direction: a forward find leaves it at the end of the match, a
        // backward find at the start.
        long start, end, caret;
        bool operator==(const ViewSelection&) const = default;
    };
    ViewSelection viewSelection() {
        return {view()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                view()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND),
                view()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)};
    }

    std::vector<bool> enabledItems() {
        // The flag order matches the name list: open, save, search, popupOpen, popupSave,
        // popupSearch. The tests compare against it with ElementsAre.
        std::vector<bool> enabled;
        for (const char* name : {"open", "save", "search", "popupOpen", "popupSave", "popupSearch"})
            enabled.push_back(action(name)->isEnabled());
        return enabled;
    }

    // A failed or cancelled conversion must leave the window exactly as at start: not busy, only
    // open and the pop-up search enabled, no view, an empty document and the bare title.
    void expectIdleAfterAFailure() {
        EXPECT_FALSE(m_window.busy());
        //                                      open  save   search popupOpen popupSave popupSearch
        EXPECT_THAT(enabledItems(), ElementsAre(true, false, false, true, false, true));
        EXPECT_FALSE(view()->isVisible());
        EXPECT_TRUE(m_window.document().empty());
        EXPECT_EQ(m_window.windowTitle(), "NetCAD > XML");
    }

    // A file in the window's work folder, where a conversion leaves its working files.
    fs::path workFile(const char* name) const { return fs::path(m_work.path().toStdString()) / name; }

    // The message a completed save shows: the files written. Fails the test for any other message.
    void expectSavedMessage(std::initializer_list<const char*> files) {
        // ASSERT, so the test stops before reading messages[0] from an empty list. The streamed
        // text shows any other message when the icon check fails.
        ASSERT_EQ(m_messages.messages.size(), 1u);
        EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Information) << m_messages.messages[0].text;
        EXPECT_THAT(m_messages.messages[0].text, HasSubstr("Kaydedildi"));
        // Each written file is listed on its own line, indented by four spaces, so a name is
        // matched only as a whole line's start.
        for (const char* file : files)
            EXPECT_THAT(m_messages.messages[0].text, HasSubstr(std::string("\n    ") + file));
    }

    // Every test starts from the program's defaults, whatever an earlier one chose.
    static bool clearSettings() {
        // Clears the store under this organisation and application name before the window is
        // constructed, which reads it.
        QSettings(QStringLiteral("VELKOR"), QStringLiteral("velkor")).clear();
        return true;
    }

    // Exists only to run clearSettings before the window. Its value is not read.
    bool m_settingsCleared;
    QTemporaryDir m_work;
    QTemporaryDir m_out;
    FakeFileChooser m_files;
    FakeMessageSink m_messages;
    // Declared last, so it is built after the folders and fakes it is given and destroyed before
    // them.
    MainWindow m_window;
};

// Checks the starting window: title, the file menu and the view's pop-up menu with their
// separators as "-", the enabled items, the hidden read-only view, the status panels and the
// client size.
TEST_F(MainWindowTest, StartsIdleWithItsMenusAndStatusBar) {
    EXPECT_EQ(m_window.windowTitle(), "NetCAD > XML");
    EXPECT_EQ(m_window.menuBar()->actions().at(0)->text(), "&Dosya");
    std::vector<std::string> captions;
    for (const QAction* item : m_window.menuBar()->actions().at(0)->menu()->actions())
        captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    EXPECT_THAT(captions, ElementsAre("Aç", "-", "Kaydet", "-", "&Aplikasyon listesi…", "&Rapor…", "-", "Ara", "-",
                                      "Hakkında", "-", "Çık"));
    EXPECT_FALSE(action("stakeoutList")->isEnabled()) << "only once a conversion is shown";
    EXPECT_FALSE(action("report")->isEnabled());
    captions.clear();
    for (const QAction* item : child<QMenu>(&m_window, "viewMenu")->actions())
        captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    EXPECT_THAT(captions, ElementsAre("Aç", "-", "Kaydet", "-", "Ara", "-", "Kopyala", "Tümünü seç"));
    EXPECT_THAT(enabledItems(), ElementsAre(true, false, false, true, false, true));
    EXPECT_FALSE(view()->isVisible());
    EXPECT_TRUE(view()->isReadOnly());
    // Expected pixel widths of statusPanel1, statusPanel2 and statusPanel3, in that order.
    const int widths[3] = {250, 300, 50};
    for (int i = 0; i < 3; ++i) {
        const auto* panel = child<QLabel>(&m_window, ("statusPanel" + std::to_string(i + 1)).c_str());
        EXPECT_EQ(panel->width(), widths[i]);
    }
    EXPECT_EQ(child<QLabel>(&m_window, "statusPanel1")->text(), "");
    EXPECT_EQ(child<QLabel>(&m_window, "statusPanel2")->text(), "VELKOR");
    EXPECT_EQ(child<QLabel>(&m_window, "statusPanel3")->text(), "v1.0");
    // The central widget plus the status bar's height must come to a client area of 718 by 486.
    EXPECT_EQ(m_window.centralWidget()->size() + QSize(0, m_window.statusBar()->height()), QSize(718, 486));
}

// A second window on a work folder of its own, so the fixture window's first activation has not
// already cleaned it.
TEST_F(MainWindowTest, FirstActivationRemovesTheGsiFilesOfAnEarlierRun) {
    QTemporaryDir otherWork;
    const fs::path folder = otherWork.path().toStdString();
    for (const char* name : {"aln.gsi", "crs.gsi", "prf.gsi", "tmp.gec", "other.gsi"})
        test::writeBytes(folder / name, "x\r\n");
    MainWindow fresh(coreRegistry(), m_files, m_messages, WorkFolder(folder));
    fresh.show();
    fresh.activateWindow();
    // A real activation, unlike the fixture's direct call. qWaitForWindowActive waits until the
    // window system reports the window active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fresh));
    EXPECT_FALSE(fs::exists(folder / "aln.gsi"));
    EXPECT_FALSE(fs::exists(folder / "crs.gsi"));
    EXPECT_FALSE(fs::exists(folder / "prf.gsi"));
    EXPECT_TRUE(fs::exists(folder / "tmp.gec"));
    EXPECT_TRUE(fs::exists(folder / "other.gsi"));

    test::writeBytes(folder / "aln.gsi", "x\r\n");
    fresh.firstActivation(); // only the first activation clears
    EXPECT_TRUE(fs::exists(folder / "aln.gsi"));
}

TEST_F(MainWindowTest, CancellingTheReportDialogLeavesTheIdleState) {
    // Cancel closes the dialog before any file is read. openFiles returns with nothing shown, no
    // menu changed and no message.
    onModal<ReportDialog>([](ReportDialog* dialog) { child<QPushButton>(dialog, "cancel")->click(); });
    m_window.openFiles();
    EXPECT_THAT(enabledItems(), ElementsAre(true, false, false, true, false, true));
    EXPECT_FALSE(view()->isVisible());
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(MainWindowTest, AConversionShowsTheDocumentAndSwitchesTheMenus) {
    // The horizontal and vertical reports are converted together, so the document gets its Profile
    // element.
    convert({fixture("straight_h.cks"), fixture("straight_v.cks")});
    ASSERT_TRUE(m_messages.messages.empty()) << m_messages.messages[0].text;
    // After a conversion the items swap: open and popupOpen are disabled, save and both save items
    // enabled, and search stays enabled.
    EXPECT_THAT(enabledItems(), ElementsAre(false, true, true, false, true, true));
    EXPECT_TRUE(action("stakeoutList")->isEnabled());
    EXPECT_TRUE(action("report")->isEnabled());
    EXPECT_TRUE(view()->isVisible());
    // The document fills the window's height; the plan, profile and findings are beside it.
    EXPECT_EQ(view()->height(), m_window.centralWidget()->height());
    EXPECT_TRUE(m_window.roadViews()->isVisible());
    EXPECT_EQ(m_window.roadViews()->y(), view()->y());
    // The document starts with the XML declaration, and its lines end in CR LF.
    EXPECT_THAT(m_window.document(), ::testing::StartsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
    EXPECT_THAT(m_window.document(), HasSubstr("<Profile"));
    // The view's UTF-8 text must equal the document passed through cp1254ToUtf8, which shows that
    // the view holds the whole document and nothing else.
    EXPECT_EQ(view()->text().toStdString(), cp1254ToUtf8(m_window.document()));
    EXPECT_EQ(view()->tabWidth(), 4);
    // The title uses the horizontal report's base name with .xml.
    EXPECT_EQ(m_window.windowTitle(), "straight_h.xml - NetCAD > XML");
    // The conversion leaves aln.gsi and tmp.gec in the work folder. Saving later moves results
    // from there.
    EXPECT_TRUE(fs::exists(workFile("aln.gsi")));
    EXPECT_TRUE(fs::exists(workFile("tmp.gec")));
}

TEST_F(MainWindowTest, APickInThePlanProfileOrFindingsSelectsItsXml) {
    // The example road with its end 10 cm further on: the last line gets two findings.
    std::string report = test::fileBytes(fs::path(VELKOR_EXAMPLES) / "road-horizontal.cks");
    // The report's line for the end point, as raw report bytes. Replacing the station text moves
    // the end 10 cm on, which the existing comment says gives the last element two findings.
    const std::string end = "\xb3PS\xb3   1+060.000";
    report.replace(report.find(end), end.size(), "\xb3PS\xb3   1+060.100");
    const QString horizontal = m_out.filePath(QStringLiteral("road.cks"));
    test::writeBytes(horizontal.toStdString(), report);
    convert({horizontal, kExample + "road-vertical.cks"});
    ASSERT_TRUE(m_messages.messages.empty()) << m_messages.messages[0].text;
    RoadViews* views = m_window.roadViews();
    // picture() must exist for the plan, profile and findings to have something to pick from.
    ASSERT_NE(views->picture(), nullptr);
    const Alignment& road = views->picture()->alignment;
    const auto selected = [this] { return view()->selectedText().toStdString(); };

    views->setCurrentWidget(views->plan());
    views->plan()->fit();
    // A point 30 m along element 5, which the selection check shows is a curve, is mapped through
    // the plan's own transform into widget pixels and clicked there.
    const GridPoint onCurve = poseAlong(road.elements[5], 30).point;
    QTest::mouseClick(views->plan(), Qt::LeftButton, {},
                      views->plan()->transform().toPicture(onCurve.y, onCurve.x).toPoint());
    EXPECT_THAT(selected(), ::testing::StartsWith("<Curve "));
    // The selection covers the whole Curve element, from its opening tag to its closing tag, and
    // its start station is 0550.000.
    EXPECT_THAT(selected(), HasSubstr("staStart=\"0550.000 \""));
    EXPECT_THAT(selected(), ::testing::EndsWith("</Curve>"));

    views->setCurrentWidget(views->profile());
    views->profile()->fit();
    // The profile is clicked at station 560 and elevation 815.32, the point of the vertical curve
    // that is then selected as its whole ParaCurve element.
    QTest::mouseClick(views->profile(), Qt::LeftButton, {},
                      views->profile()->transform().toPicture(560, 815.32).toPoint());
    EXPECT_EQ(selected(), "<ParaCurve length=\"140.000\" desc=\"4666.700\">0560.000 815.320</ParaCurve>");

    views->setCurrentWidget(views->findings());
    // Exactly two findings are expected. Choosing row 1 selects the element whose start station is
    // 0660.000.
    ASSERT_EQ(views->findings()->count(), 2);
    views->findings()->setCurrentRow(1);
    EXPECT_THAT(selected(), ::testing::HasSubstr("staStart=\"0660.000 \""));
}

TEST_F(MainWindowTest, TheSaveDialogProposesTheReportNameWithXmlAndKeepsFolderNames) {
    // The folder name carries an extension of its own. The proposal must replace only the file's
    // upper-case .CKS, so the result is Proje.xml inside Yol.gec.
    const fs::path folder = fs::path(m_out.path().toStdString()) / "Yol.gec";
    fs::create_directories(folder);
    fs::copy_file(fixture("straight_h.cks").toStdString(), folder / "Proje.CKS");
    convert({QString::fromStdString((folder / "Proje.CKS").string())});
    ASSERT_TRUE(m_messages.messages.empty()) << m_messages.messages[0].text;
    // One empty answer cancels the save dialog. Only the name the dialog was asked to propose is
    // checked.
    m_files.saveAnswers = {QString()};
    action("save")->trigger();
    ASSERT_EQ(m_files.saveRequests.size(), 1u);
    EXPECT_EQ(m_files.saveRequests[0].fileName, QString::fromStdString((folder / "Proje.xml").string()));
}

TEST_F(MainWindowTest, SaveWritesBesideTheChosenFileAndEndsTheProgram) {
    convert({fixture("straight_h.cks"), fixture("straight_v.cks")});
    const fs::path folder = m_out.path().toStdString();
    // The chosen name decides every file written beside it: proje.gec, and the instrument files
    // aln_1proje.gsi and prf_1proje.gsi, whose names add a prefix and a number to the base name.
    m_files.saveAnswers = {QString::fromStdString((folder / "proje.xml").string())};
    action("popupSave")->trigger();
    m_window.waitUntilIdle();

    expectSavedMessage({"proje.xml", "proje.gec", "aln_1proje.gsi", "prf_1proje.gsi"});
    ASSERT_EQ(m_files.saveRequests.size(), 1u);
    // The dialog is opened with title XML, an XML filter and suffix, and the horizontal report's
    // name with .xml proposed in the report's folder.
    EXPECT_EQ(m_files.saveRequests[0].title, "XML");
    EXPECT_EQ(m_files.saveRequests[0].filter, "XML (*.xml)");
    EXPECT_EQ(m_files.saveRequests[0].defaultSuffix, "xml");
    EXPECT_EQ(m_files.saveRequests[0].fileName, fixture("straight_h.xml"));
    for (const char* name : {"proje.xml", "proje.gec", "aln_1proje.gsi", "prf_1proje.gsi"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    // After a save, the three .gsi files are gone from the work folder and tmp.gec stays.
    for (const char* name : {"aln.gsi", "prf.gsi", "crs.gsi"})
        EXPECT_FALSE(fs::exists(workFile(name))) << name;
    EXPECT_TRUE(fs::exists(workFile("tmp.gec")));
    // A new target and an already saved document raise no question, and a completed save closes
    // the main window.
    EXPECT_TRUE(m_messages.questions.empty()) << "a new file and a saved document need no question";
    EXPECT_FALSE(m_window.isVisible()) << "a completed save closes the main window";
}

TEST_F(MainWindowTest, TheStandardFormsChosenInTheMenuAreUsedAndRemembered) {
    // Both menu choices are made before the conversion, so the document already carries the
    // LandXML-1.2 form and the save uses instrument file names such as ALN00001.GSI.
    action("standardLayout")->trigger();
    action("instrumentGsi")->trigger();
    convert({fixture("straight_h.cks"), fixture("straight_v.cks")});
    EXPECT_NE(m_window.document().find("LandXML-1.2"), std::string::npos);
    const fs::path folder = m_out.path().toStdString();
    m_files.saveAnswers = {QString::fromStdString((folder / "proje.xml").string())};
    action("save")->trigger();
    m_window.waitUntilIdle();
    expectSavedMessage({"proje.xml", "proje.gec", "ALN00001.GSI", "PRF00001.GSI"});
    for (const char* name : {"proje.xml", "proje.gec", "ALN00001.GSI", "PRF00001.GSI"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    // The default names are not written alongside the instrument names.
    EXPECT_FALSE(fs::exists(folder / "aln_1proje.gsi"));

    // The next window starts with the same choice.
    QMenuBar bar;
    // A fresh OutputForms reads the stored settings, so these values prove that the two menu
    // choices were written to QSettings.
    OutputForms remembered(coreRegistry(), &bar);
    EXPECT_EQ(remembered.settings(), (std::map<std::string, std::string>{{"gsi", "instrument"}, {"layout", "standard"}}));
}

TEST_F(MainWindowTest, ALandXmlDesignOpensWithoutTheReportDialogAndSavesInstrumentFiles) {
    const fs::path folder = m_out.path().toStdString();
    // A LandXML file passed to openFiles is converted without the report dialog. Its two
    // alignments, A and B, both reach the document.
    m_window.openFiles({writeDesign("design.xml",
                                      "<?xml version=\"1.0\"?><LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\">"
                                      "<Units><Metric linearUnit=\"meter\"/></Units><Alignments>"
                                      "<Alignment name=\"A\" staStart=\"0\" length=\"100\"><CoordGeom>"
                                      "<Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom></Alignment>"
                                      "<Alignment name=\"B\" staStart=\"0\" length=\"50\"><CoordGeom>"
                                      "<Line><Start>0 0</Start><End>0 50</End></Line></CoordGeom></Alignment>"
                                      "</Alignments></LandXML>")});
    m_window.waitUntilIdle();
    ASSERT_TRUE(m_messages.messages.empty()) << m_messages.messages[0].text;
    EXPECT_NE(m_window.document().find("<Alignment name=\"B\""), std::string::npos);
    m_files.saveAnswers = {QString::fromStdString((folder / "design.velkor.xml").string())};
    action("save")->trigger();
    m_window.waitUntilIdle();
    // Each alignment gets its own instrument file, numbered in order: ALN00001.GSI and
    // ALN00002.GSI. No .gec file is expected for a design.
    expectSavedMessage({"design.velkor.xml", "ALN00001.GSI", "ALN00002.GSI"});
    // For a design, the proposed name is the design's base name with .velkor.xml, in the design's
    // folder, which differs from the input file's own name.
    EXPECT_EQ(m_files.saveRequests[0].fileName, QString::fromStdString((folder / "design.velkor.xml").string()));
    for (const char* name : {"design.velkor.xml", "ALN00001.GSI", "ALN00002.GSI"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
}

// A design with two alignments: the chooser beside the tabs shows either, and a pick in the second
// one's plan selects its XML, not the first one's.
TEST_F(MainWindowTest, TheAlignmentChooserShowsEachAlignmentAndItsXml) {
    m_window.openFiles({writeDesign("two.xml",
                                      "<?xml version=\"1.0\"?><LandXML><Units><Metric linearUnit=\"meter\"/></Units>"
                                      "<Alignments><Alignment name=\"A\" staStart=\"0\" length=\"100\"><CoordGeom>"
                                      "<Line><Start>0 0</Start><End>0 100</End></Line></CoordGeom></Alignment>"
                                      "<Alignment name=\"B\" staStart=\"0\" length=\"80\"><CoordGeom>"
                                      "<Line><Start>0 0</Start><End>50 0</End></Line>"
                                      "<Line><Start>50 0</Start><End>80 0</End></Line></CoordGeom></Alignment>"
                                      "</Alignments></LandXML>")});
    m_window.waitUntilIdle();
    ASSERT_TRUE(m_messages.messages.empty()) << m_messages.messages[0].text;
    RoadViews* views = m_window.roadViews();
    QComboBox* chooser = views->alignments();
    // isVisibleTo is relative to views, so the check does not depend on the window being on
    // screen.
    ASSERT_TRUE(chooser->isVisibleTo(views));
    ASSERT_EQ(chooser->count(), 2);
    EXPECT_EQ(chooser->itemText(1), "B");
    EXPECT_EQ(views->picture()->alignment.name, "A");

    // The Down key moves the chooser from A to B. Index 1 and a plan title that names B show that
    // the views now follow B.
    QTest::keyClick(chooser, Qt::Key_Down);
    EXPECT_EQ(views->alignment(), 1u);
    EXPECT_EQ(views->plan()->title(), QString::fromUtf8("two.velkor — Eksen B"));
    const Alignment& b = views->picture()->alignment;
    ASSERT_EQ(b.name, "B");
    views->setCurrentWidget(views->plan());
    views->plan()->fit();
    // Element 1 of B is the line from 50 to 80. The point 15 m along it is clicked, and the
    // selection must be that line's XML, ending at 80, not a line of A.
    const GridPoint onSecond = poseAlong(b.elements[1], 15).point;
    QTest::mouseClick(views->plan(), Qt::LeftButton, {},
                      views->plan()->transform().toPicture(onSecond.y, onSecond.x).toPoint());
    const std::string selected = view()->selectedText().toStdString();
    EXPECT_THAT(selected, ::testing::StartsWith("<Line "));
    EXPECT_THAT(selected, HasSubstr("<End>80.000000 0.000000</End>"));
}

// The second alignment has two design profiles: the chooser offers them once it is shown; picking the
// other converts the design again with it and stays on that alignment.
TEST_F(MainWindowTest, TheProfileChooserConvertsAgainWithThePickedProfile) {
    m_window.openFiles({writeDesign("profiles.xml",
                                      "<?xml version=\"1.0\"?><LandXML><Units><Metric linearUnit=\"meter\"/></Units>"
                                      "<Alignments><Alignment name=\"A\" staStart=\"0\" length=\"100\"><CoordGeom>"
                                      "<Line><Start>0 0</Start><End>0 100</End></Line></CoordGeom></Alignment>"
                                      "<Alignment name=\"B\" staStart=\"0\" length=\"80\"><CoordGeom>"
                                      "<Line><Start>0 0</Start><End>80 0</End></Line></CoordGeom><Profile>"
                                      "<ProfAlign name=\"zemin\"><PVI>0 10</PVI><PVI>80 11</PVI></ProfAlign>"
                                      "<ProfAlign name=\"proje\"><PVI>0 20</PVI><PVI>80 22</PVI></ProfAlign>"
                                      "</Profile></Alignment></Alignments></LandXML>")});
    m_window.waitUntilIdle();
    ASSERT_EQ(m_messages.messages.size(), 1u);
    // Reading finds two design profiles on B and reports in one box that it took the first, zemin.
    EXPECT_THAT(m_messages.messages[0].text, HasSubstr("Eksen B: 2 tasarım boy kesiti var (zemin, proje); zemin alındı."));
    RoadViews* views = m_window.roadViews();
    QComboBox* profiles = views->profiles();
    // The profile chooser is hidden while alignment A is shown.
    EXPECT_FALSE(profiles->isVisibleTo(views));

    // Switching to B shows the chooser with both profiles and the first one current.
    QTest::keyClick(views->alignments(), Qt::Key_Down);
    ASSERT_TRUE(profiles->isVisibleTo(views));
    ASSERT_EQ(profiles->count(), 2);
    EXPECT_EQ(profiles->currentText(), "zemin");

    // Picking the other profile converts the design again. An elevation of 20 at the first point,
    // the first PVI of proje, shows that the new profile was taken, while B stays shown.
    QTest::keyClick(profiles, Qt::Key_Down);
    m_window.waitUntilIdle();
    EXPECT_EQ(views->alignment(), 1u);
    EXPECT_EQ(profiles->currentText(), "proje");
    ASSERT_TRUE(views->picture()->alignment.profile);
    EXPECT_DOUBLE_EQ(views->picture()->alignment.profile->points.at(0).elevation.value, 20);
    ASSERT_EQ(m_messages.messages.size(), 2u);
    EXPECT_THAT(m_messages.messages[1].text, HasSubstr("proje alındı."));

    // A profile switch that fails (the design is gone meanwhile) says so and leaves the road shown.
    const std::string shown = m_window.document();
    // Removing the design file makes the next reconversion fail to read it.
    fs::remove(fs::path(m_out.path().toStdString()) / "profiles.xml");
    QTest::keyClick(profiles, Qt::Key_Up);
    m_window.waitUntilIdle();
    ASSERT_EQ(m_messages.messages.size(), 3u);
    // The failure gives an error box, but the document, the alignment shown, the chooser's current
    // profile and the save item all stay as they were.
    EXPECT_EQ(m_messages.messages[2].icon, MessageIcon::Error);
    EXPECT_EQ(m_window.document(), shown);
    EXPECT_EQ(views->alignment(), 1u);
    EXPECT_EQ(profiles->currentText(), "proje");
    EXPECT_TRUE(action("save")->isEnabled());
}

// Everything a design's reading warns of comes in one box, with no progress window left beside it.
TEST_F(MainWindowTest, ALandXmlDesignsWarningsComeInOneBox) {
    // The second line starts at 9.5, where the first ended at 9, and a station equation is
    // present. Both warnings must come together in a single warning box.
    m_window.openFiles({writeDesign(
        "warned.xml", "<?xml version=\"1.0\"?><LandXML><Alignments><Alignment name=\"K\" staStart=\"0\" length=\"9\">"
                      "<CoordGeom><Line><Start>0 0</Start><End>9 0</End></Line>"
                      "<Line><Start>9.5 0</Start><End>20 0</End></Line></CoordGeom>"
                      "<StaEquation staInternal=\"5\" staAhead=\"100\"/></Alignment></Alignments></LandXML>")});
    m_window.waitUntilIdle();
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_THAT(m_messages.messages[0].text, HasSubstr("kopukluk"));
    EXPECT_THAT(m_messages.messages[0].text, HasSubstr("istasyon denklemi"));
    // The warning box must not leave a progress dialog visible.
    for (const QProgressDialog* progress : m_window.findChildren<QProgressDialog*>())
        EXPECT_FALSE(progress->isVisible());
}

TEST_F(MainWindowTest, ALandXmlDesignPickedInTheReportDialogOpensAtOnce) {
    // A design given as the report in the report dialog is converted straight away, with no
    // further question.
    convert({writeDesign("d.xml", "<?xml version=\"1.0\"?><LandXML><Alignments><Alignment name=\"Tek\" staStart=\"0\" "
                                  "length=\"9\"><CoordGeom><Line><Start>0 0</Start><End>9 0</End></Line></CoordGeom>"
                                  "</Alignment></Alignments></LandXML>")});
    ASSERT_TRUE(m_messages.messages.empty()) << m_messages.messages[0].text;
    EXPECT_NE(m_window.document().find("<Alignment name=\"Tek\""), std::string::npos);
}

// Before anything is replaced the question names what the save replaces and which parts of the earlier
// save it removes; "no" asks for another place, "yes" saves.
TEST_F(MainWindowTest, SavingOverAnEarlierResultSaysWhatItReplacesAndRemoves) {
    convert({fixture("straight_h.cks")});
    const fs::path folder = m_out.path().toStdString();
    // These files stand for an earlier save. proje.xml and aln_1proje.gsi are among the files this
    // save writes; aln_3proje.gsi is not, and the question lists it for removal.
    for (const char* name : {"proje.xml", "aln_1proje.gsi", "aln_3proje.gsi"})
        test::writeBytes(folder / name, "earlier");
    const QString chosen = QString::fromStdString((folder / "proje.xml").string());
    m_files.saveAnswers = {chosen}; // then the dialog is cancelled
    // The first question is answered no, and the chooser's answer queue then runs dry, so the
    // second save dialog counts as cancelled.
    m_messages.answers = {false};
    action("save")->trigger();
    m_window.waitUntilIdle();
    ASSERT_EQ(m_messages.questions.size(), 1u);
    EXPECT_THAT(m_messages.questions[0], HasSubstr("Bu dosyaların yerine yazılacak:\n    proje.xml\n"));
    EXPECT_THAT(m_messages.questions[0], HasSubstr("\n    aln_1proje.gsi"));
    EXPECT_THAT(m_messages.questions[0], HasSubstr("Önceki kaydın artık parçaları silinecek:\n    aln_3proje.gsi"));
    // Answering no reopens the save dialog with the same name, and nothing on disk is touched:
    // proje.xml keeps its old bytes and aln_3proje.gsi stays.
    ASSERT_EQ(m_files.saveRequests.size(), 2u) << "answered no: asked for another place";
    EXPECT_EQ(m_files.saveRequests[1].fileName, chosen);
    EXPECT_EQ(test::fileBytes(folder / "proje.xml"), "earlier") << "nothing written";
    EXPECT_TRUE(fs::exists(folder / "aln_3proje.gsi"));
    EXPECT_TRUE(m_window.isVisible());

    // The question answers queue is empty now, so the fake sink answers yes this time.
    m_files.saveAnswers = {chosen};
    action("save")->trigger(); // yes this time
    m_window.waitUntilIdle();
    EXPECT_NE(test::fileBytes(folder / "proje.xml"), "earlier");
    EXPECT_NE(test::fileBytes(folder / "aln_1proje.gsi"), "earlier");
    // The earlier files are overwritten, and the leftover part of the earlier save is removed.
    EXPECT_FALSE(fs::exists(folder / "aln_3proje.gsi"));
}

// A folder where another road's instrument files stand, listed as that road's: the save says whose they
// are and asks for another place, leaving them alone.
TEST_F(MainWindowTest, SavingIntoAnotherRoadsFilesIsRefusedBeforeAnythingIsWritten) {
    const QString design = writeDesign("d.xml", "<?xml version=\"1.0\"?><LandXML><Alignments><Alignment name=\"Tek\" "
                                                "staStart=\"0\" length=\"9\"><CoordGeom><Line><Start>0 0</Start>"
                                                "<End>9 0</End></Line></CoordGeom></Alignment></Alignments></LandXML>");
    m_window.openFiles({design});
    m_window.waitUntilIdle();
    ASSERT_TRUE(m_messages.messages.empty()) << m_messages.messages[0].text;
    const fs::path folder = fs::path(m_out.path().toStdString()) / "other";
    fs::create_directories(folder);
    test::writeBytes(folder / "ALN00001.GSI", "the other road");
    // A parts list named after other.xml claims ALN00001.GSI. That is how the folder shows the
    // file belongs to another road's save.
    test::writeBytes(folder / ".other.xml.parts", "ALN00001.GSI\r\n");
    m_files.saveAnswers = {QString::fromStdString((folder / "mine.xml").string())}; // then cancelled
    action("save")->trigger();
    m_window.waitUntilIdle();
    ASSERT_EQ(m_messages.messages.size(), 1u);
    // The refusal names the file and its owner in a message, not a question. The chooser is asked
    // again, and neither the other road's file nor mine.xml is written.
    EXPECT_THAT(m_messages.messages[0].text, HasSubstr("ALN00001.GSI (other.xml)"));
    EXPECT_EQ(m_files.saveRequests.size(), 2u) << "asked for another place";
    EXPECT_TRUE(m_messages.questions.empty());
    EXPECT_EQ(test::fileBytes(folder / "ALN00001.GSI"), "the other road");
    EXPECT_FALSE(fs::exists(folder / "mine.xml"));
}

TEST_F(MainWindowTest, SavingOverAReportIsRefused) {
    const fs::path folder = m_out.path().toStdString();
    fs::copy_file(fixture("straight_h.cks").toStdString(), folder / "h.cks");
    // The report is copied into the output folder first, so the save can target it without
    // touching the fixture.
    convert({QString::fromStdString((folder / "h.cks").string())});
    // The chosen target is the input report itself.
    m_files.saveAnswers = {QString::fromStdString((folder / "h.cks").string())};
    action("save")->trigger();
    m_window.waitUntilIdle();
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_THAT(m_messages.messages[0].text, HasSubstr("Girdi dosyasının üzerine yazılacaktı"));
    // The refusal leaves the report byte for byte as it was, and the save item stays enabled for
    // another try.
    EXPECT_EQ(test::fileBytes(folder / "h.cks"), test::fileBytes(fixture("straight_h.cks").toStdString()));
    EXPECT_TRUE(action("save")->isEnabled());
}

TEST_F(MainWindowTest, ASaveThatFailsShowsTheErrorAndKeepsTheWindow) {
    convert({fixture("straight_h.cks")});
    const fs::path folder = m_out.path().toStdString();
    // The subfolder "missing" does not exist, so writing fails after the target was accepted.
    m_files.saveAnswers = {QString::fromStdString((folder / "missing" / "proje.xml").string())};
    action("save")->trigger();
    m_window.waitUntilIdle();
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Error);
    // The error appears under the window's caption; the window stays open and saving can be tried
    // again.
    EXPECT_EQ(m_messages.messages[0].caption, "NetCAD > XML");
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_TRUE(action("save")->isEnabled());
}

TEST_F(MainWindowTest, ClosingWithAnUnsavedDocumentAsksFirst) {
    convert({fixture("straight_h.cks")});
    // An unsaved document makes exit ask first. The first answer is no, which keeps the window
    // open.
    m_messages.answers = {false};
    action("exit")->trigger();
    ASSERT_EQ(m_messages.questions.size(), 1u);
    EXPECT_THAT(m_messages.questions[0], HasSubstr("kaydedilmedi"));
    EXPECT_TRUE(m_window.isVisible());
    // With the answer queue now empty, the fake answers yes and the window closes.
    m_window.close(); // answered yes
    EXPECT_FALSE(m_window.isVisible());
}

TEST_F(MainWindowTest, AboutAndExit) {
    action("about")->trigger();
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(m_messages.messages[0].caption, "VELKOR");
    EXPECT_THAT(m_messages.messages[0].text, ::testing::StartsWith("VELKOR\nNetCAD Güzergah XML dönüşüm programı.\n\n"
                                                                    "Sürüm 1.0\n"));
    // The about text refers to README.md.
    EXPECT_THAT(m_messages.messages[0].text, HasSubstr("README.md"));
    m_messages.messages.clear();
    // With nothing converted there is nothing unsaved, so exit closes at once without a question.
    action("exit")->trigger();
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(m_messages.questions.empty());
}

TEST_F(MainWindowTest, OptionalPartsAreAskedForInOrderAndJoinTheDocument) {
    // The answers are used in the order the boxes ask: cross sections, terrain, slope plan.
    m_files.openAnswers = {fixture("two_sections.kse"), kExample + "terrain.ncz", kExample + "slope-plan.ncz"};
    convert({fixture("straight_h.cks"), fixture("straight_v.cks")},
            [](ReportDialog* dialog) { tick(dialog, {"crossSections", "terrain", "slopePlan"}); });
    ASSERT_TRUE(m_messages.messages.empty()) << m_messages.messages[0].text;
    ASSERT_EQ(m_files.openRequests.size(), 3u);
    EXPECT_EQ(m_files.openRequests[0].title.toStdString(), "Enkesit dosyası");
    EXPECT_EQ(m_files.openRequests[0].filter, "Enkesit (*.kse *.ksp)");
    EXPECT_EQ(m_files.openRequests[1].title.toStdString(), "Arazi modeli çizimi (.ncz)");
    EXPECT_EQ(m_files.openRequests[1].filter, "ncz (*.ncz)");
    // The terrain dialog opens in the fixtures folder, the folder of the cross-section file chosen
    // just before.
    EXPECT_EQ(m_files.openRequests[1].folder, QStringLiteral(VELKOR_APP_FIXTURES)) << "the folder last used";
    EXPECT_EQ(m_files.openRequests[2].title.toStdString(), "Şevli plan çizimi (.ncz)");

    // Layout check by position: CrossSects comes before Surfaces, both come before the first
    // alignment's closing tag, and an alignment named Ax follows that alignment.
    const std::string& document = m_window.document();
    const auto crossSections = document.find("\t\t\t<CrossSects>");
    const auto surfaces = document.find("\t\t\t<Surfaces>");
    const auto firstEnd = document.find("\t\t</Alignment>");
    const auto axis = document.find("<Alignment name=\"Ax\"");
    ASSERT_NE(crossSections, std::string::npos);
    ASSERT_NE(surfaces, std::string::npos);
    ASSERT_NE(axis, std::string::npos);
    EXPECT_LT(crossSections, surfaces);
    EXPECT_LT(surfaces, firstEnd);
    EXPECT_LT(firstEnd, axis);
    // The cross sections also leave crs.gsi and tmp.kse in the work folder.
    EXPECT_TRUE(fs::exists(workFile("crs.gsi")));
    EXPECT_TRUE(fs::exists(workFile("tmp.kse")));
}

TEST_F(MainWindowTest, CancelledChoicesLeaveTheirPartsOut) {
    // No open answers are queued, so each of the three file dialogs counts as cancelled.
    convert({fixture("straight_h.cks")},
            [](ReportDialog* dialog) { tick(dialog, {"crossSections", "terrain", "slopePlan"}); });
    ASSERT_TRUE(m_messages.messages.empty()) << m_messages.messages[0].text;
    EXPECT_EQ(m_files.openRequests.size(), 3u) << "each box asked for its file";
    EXPECT_THAT(m_window.document(), Not(HasSubstr("<CrossSects>")));
    EXPECT_THAT(m_window.document(), Not(HasSubstr("<Surfaces>")));
    // The document ends right after the alignments, with neither optional part, and can still be
    // saved.
    EXPECT_THAT(m_window.document(), ::testing::EndsWith("</Alignment>\r\n\t</Alignments>\r\n</LandXML>\r\n"));
    EXPECT_TRUE(action("save")->isEnabled());
}

// An error in any input is shown with its place, and the window is back where it was before "Aç".
TEST_F(MainWindowTest, AnErrorInAnyInputLeavesAcEnabled) {
    const fs::path folder = m_out.path().toStdString();
    // An empty file and a file of repeated bytes that is no drawing are written as bad terrain
    // inputs.
    test::writeBytes(folder / "empty.ncz", "");
    test::writeBytes(folder / "random.ncz", std::string(4000, '\x7F'));
    struct Case {
        const char* name;
        QStringList reports;
        std::initializer_list<const char*> boxes;
        QStringList answers;
        const char* message;
    };
    // Each case gives the reports, the boxes to tick, the chooser's answers in box order, and a
    // substring of the expected error message.
    const Case kCases[] = {
        {"bad number in the horizontal report", {fixture("bad_station_h.cks")}, {}, {},
         "'00x0.000' is not a valid floating point value."},
        {"bad cross-section file", {fixture("straight_h.cks")}, {"crossSections"}, {fixture("bad_first_field.kse")},
         "'x' is not a valid integer value."},
        {"empty terrain drawing", {fixture("straight_h.cks")}, {"terrain"},
         {QString::fromStdString((folder / "empty.ncz").string())}, "Bu dosya bir NetCAD çizimi değil: dosya boş."},
        {"random bytes as terrain", {fixture("straight_h.cks")}, {"terrain"},
         {QString::fromStdString((folder / "random.ncz").string())}, "Bu dosya bir NetCAD çizimi değil"},
        {"terrain drawing as the slope plan", {fixture("straight_h.cks")}, {"slopePlan"},
         {kExample + "terrain.ncz"}, "Çizimde şevli plan ekseni yok"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_messages.messages.clear();
        // The answer queue is refilled for each case, so an answer left over from one case cannot
        // feed the next.
        m_files.openAnswers.assign(c.answers.begin(), c.answers.end());
        const auto boxes = c.boxes;
        convert(c.reports, [boxes](ReportDialog* dialog) {
            // The parts are cleared first because the dialog keeps an earlier showing's choices,
            // as the helper's comment says.
            clearParts(dialog);
            tick(dialog, boxes);
        });
        ASSERT_EQ(m_messages.messages.size(), 1u);
        EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Error);
        EXPECT_THAT(m_messages.messages[0].text, HasSubstr(c.message));
        EXPECT_THAT(m_messages.messages[0].text, HasSubstr("\nDosya: ")) << "the error names its file";
        // Every failure, whichever input it comes from, must bring the window back to the state it
        // had before opening.
        expectIdleAfterAFailure();
        // Close leftover dialogs the case did not need.
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    }
    // And the user can try again.
    m_messages.messages.clear();
    // A clean conversion after all the failures proves that nothing from them blocks a new one.
    convert({fixture("straight_h.cks")}, [](ReportDialog* dialog) { clearParts(dialog); });
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_TRUE(action("save")->isEnabled());
}

TEST_F(MainWindowTest, ErrorBoxesNameTheFileAndLine) {
    convert({fixture("bad_station_h.cks")});
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "'00x0.000' is not a valid floating point value.\nDosya: " +
                                             fixture("bad_station_h.cks").toStdString() + ", satır 5");
}

TEST_F(MainWindowTest, UnmatchedTriangleCornersAreToldAfterTheConversion) {
    // The second triangle has a corner where no point is.
    test::NczWriter drawing;
    // Four points at the corners of a 10 m square. The first triangle uses three of them; the
    // second's last corner at 99, 99, 99 matches no point.
    drawing.point({0, 0, 0}).point({10, 0, 0}).point({0, 10, 0}).point({10, 10, 0});
    drawing.triangle({0, 0, 0}, {10, 0, 0}, {0, 10, 0}).triangle({10, 0, 0}, {10, 10, 0}, {99, 99, 99});
    const fs::path half = fs::path(m_out.path().toStdString()) / "half.ncz";
    test::writeBytes(half, drawing.bytes());
    m_files.openAnswers = {QString::fromStdString(half.string())};
    convert({fixture("straight_h.cks")}, [](ReportDialog* dialog) { tick(dialog, {"terrain"}); });
    // The unmatched corner gives one warning, counted as one triangle, and the conversion still
    // ends with a document that can be saved.
    ASSERT_EQ(m_messages.messages.size(), 1u) << "one warning";
    EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_THAT(m_messages.messages[0].text, HasSubstr("1 üçgenin bir köşesi"));
    EXPECT_THAT(m_window.document(), Not(HasSubstr(" 0<")));
    EXPECT_TRUE(action("save")->isEnabled());
}

// İptal right after Tamam: the conversion cannot end before the window's event loop has served it
// (the view's document is made there), so it stops at its next step.
TEST_F(MainWindowTest, CancellingAConversionLeavesNoFilesAndTheOldState) {
    m_files.openAnswers = {kExample + "terrain.ncz"};
    // The terrain box is ticked so the conversion has more than one step, which leaves the cancel
    // click room to land between steps.
    onModal<ReportDialog>([](ReportDialog* dialog) {
        dialog->acceptFile(fixture("straight_h.cks"));
        tick(dialog, {"terrain"});
        child<QPushButton>(dialog, "ok")->click();
    });
    m_window.openFiles();
    // openFiles has returned once the dialog closed. The progress dialog's button is clicked
    // before the event loop has let the conversion finish.
    child<QProgressDialog>(&m_window, "progress")->findChild<QPushButton*>()->click(); // İptal
    m_window.waitUntilIdle();
    EXPECT_TRUE(m_messages.messages.empty());
    // The cancel gives no message, restores the starting state and removes the three .gsi files
    // from the work folder.
    expectIdleAfterAFailure();
    for (const char* name : {"aln.gsi", "prf.gsi", "crs.gsi"})
        EXPECT_FALSE(fs::exists(workFile(name))) << name;
}

TEST_F(MainWindowTest, FilesHandedOverBySecondStartOpenTheReportDialogWithThem) {
    QString horizontalField;
    onModal<ReportDialog>([&](ReportDialog* dialog) {
        horizontalField = child<QLineEdit>(dialog, "horizontalReport")->text();
        child<QPushButton>(dialog, "cancel")->click();
    });
    // A hand-over while idle opens the report dialog with the file already in the horizontal
    // report field.
    m_window.takeHandedOver({fixture("straight_h.cks")});
    EXPECT_EQ(horizontalField, fixture("straight_h.cks"));
    // During a conversion's result only the window comes forward.
    convert({fixture("straight_h.cks")});
    m_window.takeHandedOver({fixture("straight_v.cks")});
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(MainWindowTest, DroppedReportsOpenTheReportDialogWithThem) {
    QString horizontalField;
    onModal<ReportDialog>([&](ReportDialog* dialog) {
        horizontalField = child<QLineEdit>(dialog, "horizontalReport")->text();
        child<QPushButton>(dialog, "cancel")->click();
    });
    QMimeData data;
    // The vertical report is listed first, yet the horizontal field ends up with straight_h.cks,
    // so the list's order does not decide which field a file goes to.
    data.setUrls({QUrl::fromLocalFile(fixture("straight_v.cks")), QUrl::fromLocalFile(fixture("straight_h.cks"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&m_window, &enter);
    // The drag must be accepted at enter, or the drop event that follows would be ignored.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&m_window, &dropped);
    // qWaitFor runs the event loop until the dialog has been shown and read, for up to five
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return horizontalField == fixture("straight_h.cks"); }, 5000));
}

TEST_F(MainWindowTest, TheFirstSearchDialogStartsClearedAndFindsTheFirstMatch) {
    convert({fixture("straight_h.cks"), fixture("straight_v.cks")});
    bool cleared = false;
    search([&](SearchDialog* dialog) {
        // On its first showing every option is off, forward is checked, and the text and history
        // are empty.
        cleared = !dialog->searchBackwards() && child<QRadioButton>(dialog, "forward")->isChecked() &&
                  !dialog->searchCaseSensitive() && !dialog->searchFromCursor() &&
                  !dialog->searchInSelectionOnly() && !dialog->searchWholeWords() &&
                  !dialog->searchRegularExpression() && dialog->searchText().empty() &&
                  dialog->searchTextHistory().empty();
        EXPECT_EQ(dialog->windowTitle(), "Search Text");
        EXPECT_EQ(dialog->size(), QSize(332, 180));
        searchFor(dialog, "Alignment");
    });
    EXPECT_TRUE(cleared);
    const long first = static_cast<long>(m_window.document().find("Alignment"));
    // A forward find selects the nine letters of Alignment at its first byte offset in the
    // document and leaves the caret at the match's end.
    EXPECT_EQ(viewSelection(), (ViewSelection{first, first + 9, first + 9}));

    // Without fromCaret, the search runs over the whole text again and finds the same first match.
    search([](SearchDialog*) {}); // the whole text again: the same first match
    EXPECT_EQ(viewSelection(), (ViewSelection{first, first + 9, first + 9}));

    // With fromCaret checked, the search starts at the caret, the end of the first match, so it
    // finds the next occurrence.
    search([](SearchDialog* dialog) { child<QCheckBox>(dialog, "fromCaret")->setChecked(true); });
    const long second = static_cast<long>(m_window.document().find("Alignment", first + 1));
    EXPECT_EQ(viewSelection(), (ViewSelection{second, second + 9, second + 9}));
    EXPECT_EQ(m_messages.beeps, 0);
}

TEST_F(MainWindowTest, F3AndShiftF3RepeatTheLastSearch) {
    convert({fixture("straight_h.cks"), fixture("straight_v.cks")});
    search([](SearchDialog* dialog) { searchFor(dialog, "Alignment"); });
    const long first = static_cast<long>(m_window.document().find("Alignment"));
    const long second = static_cast<long>(m_window.document().find("Alignment", first + 1));
    // findNext repeats the last search forward. findPrevious goes back and leaves the caret at the
    // match's start. A second findPrevious finds nothing before the first match, so it beeps and
    // names the text in statusPanel1.
    action("findNext")->trigger();
    EXPECT_EQ(viewSelection(), (ViewSelection{second, second + 9, second + 9}));
    action("findPrevious")->trigger();
    EXPECT_EQ(viewSelection(), (ViewSelection{first, first + 9, first}));
    action("findPrevious")->trigger();
    EXPECT_EQ(m_messages.beeps, 1);
    EXPECT_EQ(child<QLabel>(&m_window, "statusPanel1")->text().toStdString(), "Bulunamadı: Alignment");
}

TEST_F(MainWindowTest, NoMatchBeepsAndCollapsesTheSelection) {
    convert({fixture("straight_h.cks")});
    search([](SearchDialog* dialog) { searchFor(dialog, "LandXML"); });
    const ViewSelection match = viewSelection();
    // An actual selection is needed first, so the collapse below can be seen.
    ASSERT_NE(match.start, match.end);
    search([](SearchDialog* dialog) { searchFor(dialog, "Nowhere"); });
    EXPECT_EQ(m_messages.beeps, 1);
    // A failed search beeps once and collapses the selection to the end of the previous match; no
    // message box appears.
    EXPECT_EQ(viewSelection(), (ViewSelection{match.end, match.end, match.end}));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(MainWindowTest, SearchSelectsTheRightTextAfterTurkishLetters) {
    m_files.openAnswers = {fixture("turkish_names.kse")};
    convert({fixture("straight_h.cks")}, [](ReportDialog* dialog) { tick(dialog, {"crossSections"}); });
    // The document holds the point name in its own single-byte form, which is the precondition for
    // the two searches below.
    ASSERT_THAT(m_window.document(), HasSubstr("\xDE"
                                             "EV1"))
        << "the point name reaches the document";
    // The search is not case-sensitive by default, so a lower-case search with a Turkish letter
    // selects the upper-case name as shown in the view.
    search([](SearchDialog* dialog) { searchFor(dialog, "şev1"); });
    EXPECT_EQ(view()->selectedText().toStdString(), "ŞEV1");
    search([](SearchDialog* dialog) {
        searchFor(dialog, "SA1");
        child<QCheckBox>(dialog, "fromCaret")->setChecked(true);
    });
    EXPECT_EQ(view()->selectedText(), "SA1");
    const long end = view()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Scintilla positions are byte offsets in the view's UTF-8 text. The three bytes before the
    // caret being SA1 shows the caret lands right after the match, even after multibyte letters
    // earlier in the text.
    EXPECT_EQ(view()->text().toUtf8().mid(end - 3, 3), "SA1") << "the caret ends the match in the view";
    EXPECT_EQ(m_messages.beeps, 0);
}

TEST_F(MainWindowTest, TheViewOffersItsPopUpMenu) {
    convert({fixture("straight_h.cks")});
    QWidget* popup = nullptr;
    // The pop-up menu runs its own event loop, so a timer records the active pop-up and closes it
    // 50 ms later.
    QTimer::singleShot(50, [&] {
        popup = QApplication::activePopupWidget();
        if (popup)
            popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            view()->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(view()->viewport(), &event);
    // The pop-up must be the window's viewMenu, with search and save enabled and open disabled
    // after a conversion.
    EXPECT_EQ(popup, child<QMenu>(&m_window, "viewMenu"));
    EXPECT_TRUE(action("popupSearch")->isEnabled());
    EXPECT_TRUE(action("popupSave")->isEnabled());
    EXPECT_FALSE(action("popupOpen")->isEnabled());
    // Select all selects the view's whole text, which equals the converted document.
    action("selectAll")->trigger();
    EXPECT_EQ(view()->selectedText().toStdString(), cp1254ToUtf8(m_window.document()));
}

TEST_F(MainWindowTest, SearchSettingsAndHistoryLastForTheProgram) {
    convert({fixture("straight_h.cks")});
    search([](SearchDialog* dialog) {
        searchFor(dialog, "Alignment");
        child<QCheckBox>(dialog, "regularExpression")->setChecked(true);
        child<QCheckBox>(dialog, "wholeWords")->setChecked(true);
        child<QRadioButton>(dialog, "backward")->setChecked(true);
    });
    search([](SearchDialog* dialog) {
        // Whole words, backwards and the text carry over to the next showing; the
        // regular-expression box does not.
        EXPECT_FALSE(dialog->searchRegularExpression()) << "the box is not shown again";
        EXPECT_TRUE(dialog->searchWholeWords());
        EXPECT_TRUE(dialog->searchBackwards());
        EXPECT_EQ(dialog->searchText(), "Alignment");
        searchFor(dialog, "alignment");
    });
    // The history keeps the last text searched for.
    EXPECT_EQ(m_window.searchState().history, "alignment");

    // Eleven more searches are made. The dialog offers only the ten newest, newest first, so text1
    // and everything older drop out.
    for (int i = 1; i <= 11; ++i)
        search([i](SearchDialog* dialog) { searchFor(dialog, QString("text%1").arg(i)); });
    std::vector<std::string> offered;
    onModal<SearchDialog>([&](SearchDialog* dialog) {
        offered = dialog->searchTextHistory();
        child<QPushButton>(dialog, "cancel")->click();
    });
    action("search")->trigger();
    EXPECT_THAT(offered, ElementsAre("text11", "text10", "text9", "text8", "text7", "text6", "text5", "text4",
                                     "text3", "text2"));
}

TEST_F(MainWindowTest, CancellingTheSearchDialogChangesNothing) {
    convert({fixture("straight_h.cks")});
    const ViewSelection before = viewSelection();
    onModal<SearchDialog>([](SearchDialog* dialog) {
        searchFor(dialog, "Alignment");
        child<QCheckBox>(dialog, "caseSensitive")->setChecked(true);
        child<QPushButton>(dialog, "cancel")->click();
    });
    action("search")->trigger();
    // A cancelled dialog leaves the selection, the search text, the case option and the history
    // untouched.
    EXPECT_EQ(viewSelection(), before);
    EXPECT_TRUE(m_window.searchState().searchText.empty());
    EXPECT_FALSE(m_window.searchState().caseSensitive);
    EXPECT_TRUE(m_window.searchState().history.empty());
}

} // namespace
} // namespace velkor
