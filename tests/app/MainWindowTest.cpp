#include "FakeServices.h"
#include "app/TFNetcad.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/TFormCksGec.h"
#include "app/TTextSearchDialog.h"
#include "common/Encoding.h"
#include "common/TextFile.h"

#include <gmock/gmock.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace velkor {
namespace {

using ::testing::ElementsAre;
using test::FakeFileChooser;
using test::FakeMessageSink;
using ::testing::HasSubstr;
using ::testing::Not;
using test::onModal;
namespace fs = std::filesystem;

QString fixture(const char* name) {
    return QStringLiteral(VELKOR_APP_FIXTURES "/") + QString::fromUtf8(name);
}

class MainWindow : public ::testing::Test {
protected:
    MainWindow() : tempPath(temp.path().toStdString()), form(files, messages, tempPath) {
        form.show();
        form.FormActivate();
    }

    // "Aç" with the given reports dropped into the report dialog; `options` ticks its boxes.
    void convert(const QStringList& reports, std::function<void(TFormCksGec*)> options = {}) {
        onModal<TFormCksGec>([reports, options](TFormCksGec* dialog) {
            for (const QString& report : reports)
                dialog->DosyaKontrol(report);
            if (options)
                options(dialog);
            dialog->sBitBtn1->click();
        });
        form.A1Click();
    }

    // "Ara" with the dialog filled by `fill` before OK.
    void search(std::function<void(TTextSearchDialog*)> fill) {
        onModal<TTextSearchDialog>([fill](TTextSearchDialog* dialog) {
            fill(dialog);
            dialog->btnOK->click();
        });
        form.Search1Click();
    }

    struct ViewSelection {
        long start, end, caret;
        bool operator==(const ViewSelection&) const = default;
    };
    ViewSelection viewSelection() const {
        return {form.ListBox1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                form.ListBox1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND),
                form.ListBox1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)};
    }

    std::vector<bool> enabledItems() const {
        std::vector<bool> enabled;
        for (const QAction* item : {form.A1, form.Kaydet1, form.Search1, form.A2, form.Kaydet2, form.Search2})
            enabled.push_back(item->isEnabled());
        return enabled;
    }

    QTemporaryDir temp;
    QTemporaryDir out;
    fs::path tempPath;
    FakeFileChooser files;
    FakeMessageSink messages;
    TForm1 form;
};

TEST_F(MainWindow, StartsIdleWithItsMenusAndStatusBar) {
    EXPECT_EQ(form.windowTitle(), "NetCAD > XML");
    EXPECT_EQ(form.menuBar()->actions().at(0)->text(), "Dosya");
    std::vector<std::string> captions;
    for (const QAction* item : form.menuBar()->actions().at(0)->menu()->actions())
        captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    EXPECT_THAT(captions, ElementsAre("Aç", "-", "Kaydet", "-", "Ara", "-", "Hakkında", "-", "Çık"));
    captions.clear();
    for (const QAction* item : form.PopupMenu1->actions())
        captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    EXPECT_THAT(captions, ElementsAre("Aç", "-", "Kaydet", "-", "Ara"));
    //                                      A1    Kaydet1 Search1 A2    Kaydet2 Search2
    EXPECT_THAT(enabledItems(), ElementsAre(true, false, false, true, false, true));
    EXPECT_FALSE(form.ListBox1->isVisible());
    EXPECT_TRUE(form.ListBox1->isReadOnly());
    EXPECT_EQ(form.sb1Panels[0]->width(), 250);
    EXPECT_EQ(form.sb1Panels[1]->width(), 300);
    EXPECT_EQ(form.sb1Panels[2]->width(), 50);
    EXPECT_EQ(form.sb1Panels[0]->text(), "");
    EXPECT_EQ(form.sb1Panels[1]->text(), "VELKOR");
    EXPECT_FALSE(form.sb1Panels[2]->text().isEmpty());
    EXPECT_EQ(form.centralWidget()->size() + QSize(0, form.statusBar()->height()), QSize(718, 486));
}

TEST_F(MainWindow, FirstActivationRemovesTheGsiFilesOfAnEarlierRun) {
    QTemporaryDir otherTemp;
    const fs::path folder = otherTemp.path().toStdString();
    for (const char* name : {"aln.gsi", "crs.gsi", "prf.gsi", "tmp.gec", "other.gsi"})
        writeFile(folder / name, "x\r\n");
    TForm1 fresh(files, messages, folder);
    fresh.show();
    fresh.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fresh));
    EXPECT_FALSE(fs::exists(folder / "aln.gsi"));
    EXPECT_FALSE(fs::exists(folder / "crs.gsi"));
    EXPECT_FALSE(fs::exists(folder / "prf.gsi"));
    EXPECT_TRUE(fs::exists(folder / "tmp.gec"));
    EXPECT_TRUE(fs::exists(folder / "other.gsi"));
    EXPECT_EQ(fresh.sb1Panels[1]->text(), "VELKOR");

    writeFile(folder / "aln.gsi", "x\r\n");
    fresh.FormActivate(); // only the first activation clears
    EXPECT_TRUE(fs::exists(folder / "aln.gsi"));
}

TEST_F(MainWindow, CancellingTheReportDialogLeavesTheIdleState) {
    onModal<TFormCksGec>([](TFormCksGec* dialog) { dialog->sBitBtn2->click(); });
    form.A1Click();
    EXPECT_THAT(enabledItems(), ElementsAre(true, false, false, true, false, true));
    EXPECT_FALSE(form.ListBox1->isVisible());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MainWindow, AConversionShowsTheDocumentAndSwitchesTheMenus) {
    convert({fixture("straight_h.cks"), fixture("straight_v.cks")});
    ASSERT_TRUE(messages.messages.empty()) << messages.messages[0].text;
    EXPECT_THAT(enabledItems(), ElementsAre(false, true, true, false, true, true));
    EXPECT_TRUE(form.ListBox1->isVisible());
    EXPECT_EQ(form.ListBox1->size(), form.centralWidget()->size());
    EXPECT_THAT(form.document(), ::testing::StartsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
    EXPECT_THAT(form.document(), HasSubstr("<Profile"));
    EXPECT_EQ(form.ListBox1->text().toStdString(), cp1254ToUtf8(form.document()));
    EXPECT_TRUE(fs::exists(tempPath / "aln.gsi"));
    EXPECT_FALSE(fs::exists(tempPath / "tmp.xml"));
}

TEST_F(MainWindow, TheSaveDialogProposesTheReportNameWithXmlAndKeepsFolderNames) {
    const fs::path folder = fs::path(out.path().toStdString()) / "Yol.gec";
    fs::create_directories(folder);
    fs::copy_file(fixture("straight_h.cks").toStdString(), folder / "Proje.CKS");
    convert({QString::fromStdString((folder / "Proje.CKS").string())});
    ASSERT_TRUE(messages.messages.empty()) << messages.messages[0].text;
    files.saveAnswers = {QString()};
    form.Kaydet1->trigger();
    ASSERT_EQ(files.saveRequests.size(), 1u);
    EXPECT_EQ(files.saveRequests[0].fileName, QString::fromStdString((folder / "Proje.xml").string()));
}

TEST_F(MainWindow, SaveWritesBesideTheChosenFileAndEndsTheProgram) {
    convert({fixture("straight_h.cks"), fixture("straight_v.cks")});
    const fs::path folder = out.path().toStdString();
    files.saveAnswers = {QString::fromStdString((folder / "proje.xml").string())};
    form.Kaydet2->trigger();

    ASSERT_TRUE(messages.messages.empty()) << messages.messages[0].text;
    ASSERT_EQ(files.saveRequests.size(), 1u);
    EXPECT_EQ(files.saveRequests[0].title, "XML");
    EXPECT_EQ(files.saveRequests[0].filter, "XML (*.xml)");
    EXPECT_EQ(files.saveRequests[0].defaultSuffix, "xml");
    EXPECT_EQ(files.saveRequests[0].fileName, fixture("straight_h.xml"));
    EXPECT_TRUE(fs::exists(folder / "proje.xml"));
    EXPECT_TRUE(fs::exists(folder / "proje.gec"));
    EXPECT_TRUE(fs::exists(folder / "aln_1proje.gsi"));
    EXPECT_TRUE(fs::exists(folder / "prf_1proje.gsi"));
    for (const char* name : {"aln.gsi", "prf.gsi", "crs.gsi"})
        EXPECT_FALSE(fs::exists(tempPath / name)) << name;
    EXPECT_TRUE(fs::exists(tempPath / "tmp.gec"));
    EXPECT_FALSE(form.isVisible()) << "a completed save closes the main window";
}

TEST_F(MainWindow, CancellingSaveWritesNothing) {
    convert({fixture("straight_h.cks")});
    form.Kaydet1->trigger();
    EXPECT_EQ(files.saveRequests.size(), 1u);
    EXPECT_TRUE(fs::exists(tempPath / "aln.gsi"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MainWindow, ASaveThatFailsShowsTheErrorAndKeepsTheWindow) {
    convert({fixture("straight_h.cks")});
    const fs::path folder = out.path().toStdString();
    files.saveAnswers = {QString::fromStdString((folder / "missing" / "proje.xml").string())};
    form.Kaydet1->trigger();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.messages[0].caption, "NetCAD > XML");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Kaydet1->isEnabled());
}

TEST_F(MainWindow, AboutAndExit) {
    form.Hakknda1->trigger();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages.messages[0].caption, "VELKOR");
    EXPECT_EQ(messages.messages[0].text, "VELKOR\nNetCAD Güzergah XML dönüşüm programı.");
    form.k1->trigger();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainWindow, OptionalStepsRunInOrderThroughTheirWindows) {
    files.openAnswers = {fixture("two_sections.kse"), QStringLiteral(VELKOR_EXAMPLES "/terrain.ncz"),
                         QStringLiteral(VELKOR_EXAMPLES "/slope-plan.ncz")};
    QString terrainCaption;
    onModal<TForm2>([&](TForm2* window) {
        terrainCaption = window->windowTitle();
        window->ReadBtn->click();
    });
    onModal<TFNetcad>([](TFNetcad* window) { window->ReadBtn->click(); });
    convert({fixture("straight_h.cks"), fixture("straight_v.cks")}, [](TFormCksGec* dialog) {
        dialog->cb1->setChecked(true);
        dialog->cb2->setChecked(true);
        dialog->cb3->setChecked(true);
    });
    ASSERT_TRUE(messages.messages.empty()) << messages.messages[0].text;
    ASSERT_EQ(files.openRequests.size(), 3u);
    EXPECT_EQ(files.openRequests[0].title, "Enkesit");
    EXPECT_EQ(files.openRequests[0].filter, "Enkesit (*.kse *.ksp)");
    EXPECT_TRUE(files.openRequests[0].fileName.isEmpty());
    EXPECT_EQ(files.openRequests[1].filter, "ncz (*.ncz)");
    EXPECT_EQ(files.openRequests[2].filter, "ncz (*.ncz)");
    EXPECT_EQ(terrainCaption, "NetCAD Model Oku");
    EXPECT_THAT(form.Form2->windowTitle().toStdString(), ::testing::StartsWith("Eşleştiriliyor %"))
        << "the matching's caption stays until the window is shown again";
    EXPECT_EQ(form.FNetcad->windowTitle().toStdString(), "Şevli Plan");
    EXPECT_FALSE(form.Form2->model().LBE.empty());
    EXPECT_FALSE(form.FNetcad->plan().LB.empty());

    const std::string& document = form.document();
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
    for (const char* name : {"tmp1.xml", "tmpc.xml", "tmps.xml", "tmp.xml"})
        EXPECT_FALSE(fs::exists(tempPath / name)) << name;
    EXPECT_TRUE(fs::exists(tempPath / "crs.gsi"));
}

TEST_F(MainWindow, ACancelledCrossSectionChoiceGivesADocumentWithoutThem) {
    writeFile(tempPath / "tmp1.xml",
              "\t\t\t<CrossSects>\r\n\t\t\t</CrossSects>\r\n"); // left by a run that stopped
    convert({fixture("straight_h.cks")}, [](TFormCksGec* dialog) { dialog->cb1->setChecked(true); });
    ASSERT_TRUE(messages.messages.empty()) << messages.messages[0].text;
    EXPECT_EQ(files.openRequests.size(), 1u);
    EXPECT_THAT(form.document(), Not(HasSubstr("<CrossSects>")));
    EXPECT_FALSE(fs::exists(tempPath / "crs.gsi"));
    EXPECT_TRUE(form.Kaydet1->isEnabled());
}

TEST_F(MainWindow, ReadingWithoutChoosingADrawingStillWritesWhatTheWindowsHold) {
    onModal<TForm2>([](TForm2* window) { window->ReadBtn->click(); });
    onModal<TFNetcad>([](TFNetcad* window) { window->ReadBtn->click(); });
    convert({fixture("straight_h.cks")}, [](TFormCksGec* dialog) {
        dialog->cb2->setChecked(true);
        dialog->cb3->setChecked(true);
    });
    ASSERT_TRUE(messages.messages.empty()) << messages.messages[0].text;
    EXPECT_EQ(files.openRequests.size(), 2u);
    EXPECT_TRUE(form.Form2->model().LBN.empty());
    EXPECT_THAT(form.document(), HasSubstr("<Surfaces>")) << "an empty model still gives its surface";
    EXPECT_THAT(form.document(), Not(HasSubstr("name=\"Ax\"")));
}

TEST_F(MainWindow, AnErrorInTheConversionIsShownAndLeavesSaveAndSearchDisabled) {
    files.openAnswers = {fixture("bad_first_field.kse")};
    convert({fixture("straight_h.cks")}, [](TFormCksGec* dialog) { dialog->cb1->setChecked(true); });
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.messages[0].caption, "NetCAD > XML");
    EXPECT_THAT(messages.messages[0].text, HasSubstr("'x'"));
    EXPECT_THAT(enabledItems(), ElementsAre(false, false, false, false, false, false));
    EXPECT_TRUE(form.ListBox1->isVisible());
    EXPECT_TRUE(form.ListBox1->text().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is taken back";
}

TEST_F(MainWindow, ADrawingReadAgainWithoutAFileKeepsTheListsOfTheLastRead) {
    files.openAnswers = {QStringLiteral(VELKOR_EXAMPLES "/terrain.ncz")};
    form.Form2->show();
    form.Form2->ReadBtn->click();
    const TerrainModel first = form.Form2->model();
    ASSERT_FALSE(first.LBN.empty());
    form.Form2->show();
    form.Form2->ReadBtn->click(); // the file choice is cancelled this time
    EXPECT_EQ(form.Form2->model().LBN, first.LBN);
    EXPECT_EQ(form.Form2->model().LBE, first.LBE);
    EXPECT_EQ(form.Form2->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MainWindow, CancelledDrawingWindowsAddNoParts) {
    onModal<TForm2>([](TForm2* window) { window->BitBtn1->click(); });
    onModal<TFNetcad>([](TFNetcad* window) { window->BitBtn1->click(); });
    convert({fixture("straight_h.cks")}, [](TFormCksGec* dialog) {
        dialog->cb2->setChecked(true);
        dialog->cb3->setChecked(true);
    });
    ASSERT_TRUE(messages.messages.empty()) << messages.messages[0].text;
    EXPECT_TRUE(files.openRequests.empty());
    EXPECT_THAT(form.document(), Not(HasSubstr("<Surfaces>")));
    EXPECT_THAT(form.document(), Not(HasSubstr("name=\"Ax\"")));
    EXPECT_THAT(form.document(), ::testing::EndsWith("</Alignment>\r\n\t</Alignments>\r\n</LandXML>\r\n"));
}

TEST_F(MainWindow, TheFirstSearchDialogStartsClearedAndFindsTheFirstMatch) {
    convert({fixture("straight_h.cks"), fixture("straight_v.cks")});
    bool cleared = false;
    search([&](TTextSearchDialog* dialog) {
        cleared = !dialog->searchBackwards() && dialog->rbForward->isChecked() &&
                  !dialog->searchCaseSensitive() && !dialog->searchFromCursor() &&
                  !dialog->searchInSelectionOnly() && !dialog->searchWholeWords() &&
                  !dialog->searchRegularExpression() && dialog->searchText().empty() &&
                  dialog->searchTextHistory().empty();
        EXPECT_EQ(dialog->windowTitle(), "Search Text");
        EXPECT_EQ(dialog->size(), QSize(332, 180));
        dialog->cbSearchText->setEditText("Alignment");
    });
    EXPECT_TRUE(cleared);
    const long first = static_cast<long>(form.document().find("Alignment"));
    EXPECT_EQ(viewSelection(), (ViewSelection{first, first + 9, first + 9}));

    search([](TTextSearchDialog*) {}); // the whole text again: the same first match
    EXPECT_EQ(viewSelection(), (ViewSelection{first, first + 9, first + 9}));

    search([](TTextSearchDialog* dialog) { dialog->cbSearchFromCursor->setChecked(true); });
    const long second = static_cast<long>(form.document().find("Alignment", first + 1));
    EXPECT_EQ(viewSelection(), (ViewSelection{second, second + 9, second + 9}));
    EXPECT_EQ(messages.beeps, 0);
}

TEST_F(MainWindow, NoMatchBeepsAndCollapsesTheSelection) {
    convert({fixture("straight_h.cks")});
    search([](TTextSearchDialog* dialog) { dialog->cbSearchText->setEditText("LandXML"); });
    const ViewSelection match = viewSelection();
    ASSERT_NE(match.start, match.end);
    search([](TTextSearchDialog* dialog) { dialog->cbSearchText->setEditText("Nowhere"); });
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(viewSelection(), (ViewSelection{match.end, match.end, match.end}));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MainWindow, SearchSelectsTheRightTextAfterTurkishLetters) {
    files.openAnswers = {fixture("turkish_names.kse")};
    convert({fixture("straight_h.cks")}, [](TFormCksGec* dialog) { dialog->cb1->setChecked(true); });
    ASSERT_THAT(form.document(), HasSubstr("\xDE"
                                           "EV1"))
        << "the point name reaches the document";
    search([](TTextSearchDialog* dialog) { dialog->cbSearchText->setEditText("şev1"); });
    EXPECT_EQ(form.ListBox1->selectedText().toStdString(), "ŞEV1");
    search([](TTextSearchDialog* dialog) {
        dialog->cbSearchText->setEditText("SA1");
        dialog->cbSearchFromCursor->setChecked(true);
    });
    EXPECT_EQ(form.ListBox1->selectedText(), "SA1");
    const long end = form.ListBox1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    EXPECT_EQ(form.ListBox1->text().toUtf8().mid(end - 3, 3), "SA1")
        << "the caret ends the match in the view";
    EXPECT_EQ(messages.beeps, 0);
}

TEST_F(MainWindow, TheViewOffersItsPopUpMenu) {
    convert({fixture("straight_h.cks")});
    QWidget* popup = nullptr;
    QTimer::singleShot(50, [&] {
        popup = QApplication::activePopupWidget();
        if (popup)
            popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            form.ListBox1->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(form.ListBox1->viewport(), &event);
    EXPECT_EQ(popup, form.PopupMenu1);
    EXPECT_TRUE(form.Search2->isEnabled());
    EXPECT_TRUE(form.Kaydet2->isEnabled());
    EXPECT_FALSE(form.A2->isEnabled());
}

TEST_F(MainWindow, SearchSettingsAndHistoryLastForTheProgram) {
    convert({fixture("straight_h.cks")});
    search([](TTextSearchDialog* dialog) {
        dialog->cbSearchText->setEditText("Alignment");
        dialog->cbRegularExpression->setChecked(true);
        dialog->cbSearchWholeWords->setChecked(true);
        dialog->rbBackward->setChecked(true);
    });
    search([](TTextSearchDialog* dialog) {
        EXPECT_FALSE(dialog->searchRegularExpression()) << "the box is not shown again";
        EXPECT_TRUE(dialog->searchWholeWords());
        EXPECT_TRUE(dialog->searchBackwards());
        EXPECT_EQ(dialog->searchText(), "Alignment");
        dialog->cbSearchText->setEditText("alignment");
    });
    EXPECT_EQ(form.searchState().history, "alignment");

    for (int i = 1; i <= 11; ++i)
        search(
            [i](TTextSearchDialog* dialog) { dialog->cbSearchText->setEditText(QString("text%1").arg(i)); });
    std::vector<std::string> offered;
    onModal<TTextSearchDialog>([&](TTextSearchDialog* dialog) {
        offered = dialog->searchTextHistory();
        dialog->btnCancel->click();
    });
    form.Search1Click();
    EXPECT_THAT(offered, ElementsAre("text11", "text10", "text9", "text8", "text7", "text6", "text5", "text4",
                                     "text3", "text2"));
}

TEST_F(MainWindow, CancellingTheSearchDialogChangesNothing) {
    convert({fixture("straight_h.cks")});
    const ViewSelection before = viewSelection();
    onModal<TTextSearchDialog>([](TTextSearchDialog* dialog) {
        dialog->cbSearchText->setEditText("Alignment");
        dialog->cbSearchCaseSensitive->setChecked(true);
        dialog->btnCancel->click();
    });
    form.Search1Click();
    EXPECT_EQ(viewSelection(), before);
    EXPECT_TRUE(form.searchState().searchText.empty());
    EXPECT_FALSE(form.searchState().caseSensitive);
    EXPECT_TRUE(form.searchState().history.empty());
}

} // namespace
} // namespace velkor
