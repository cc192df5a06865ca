#pragma once

#include "app/FieldOutputDialog.h"
#include "app/FileChooser.h"
#include "geometry/GeometryCheck.h"
#include "pipeline/Registry.h"
#include "platform/WorkFolder.h"

#include <QMainWindow>
#include <QStringList>

#include <exception>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;

namespace velkor {

class ConversionController;
class DocumentView;
class GradientBackground;
class MessageSink;
class OutputForms;
class ReportDialog;
class RoadViews;
class SearchController;
struct SearchState;

// The main window: "Aç" takes everything a conversion reads in the report dialog and converts in the
// background, the view shows the LandXML document beside its plan, profile and findings, "Kaydet"
// saves it with the GSI files and ends the program, "Ara" searches the view.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(const Registry& registry, FileChooser& files, MessageSink& messages, WorkFolder folder,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Where the window stood when it was last closed (size, place, maximised), or centred; always within
    // the screen's room.
    void placeOnScreen();

    // First activation: status texts, an empty view, and no GSI files left from an earlier run.
    // Runs once; later calls do nothing.
    void firstActivation();

    // "Aç": the report dialog, starting with `files` when given (a single LandXML design opens at once),
    // then the conversion.
    void openFiles(const QStringList& files = {});

    // What a second start of the program handed over: the window comes to the front and, before a
    // conversion, opens the report dialog with the files.
    void takeHandedOver(const QStringList& files);

    // True while a conversion or a save runs in the background.
    bool busy() const;
    // Waits for the background work to end (tests, closing).
    void waitUntilIdle();

    // The document as converted (Windows-1254); the view shows it as UTF-8.
    const std::string& document() const;
    const SearchState& searchState() const;
    DocumentView* documentView() const { return m_view; }
    RoadViews* roadViews() const { return m_roadViews; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class State { Idle, Converting, Converted, Saving };

    void createMenus();
    void createView();
    void createStatusBar();
    void setState(State state);

    // Converts the request afresh: what was shown goes first.
    void convert(const Request& request);
    // Runs the conversion; `shown`: the alignment shown once the result is there.
    void startConversion(const Request& request, std::size_t shown);
    // Converts the design again with another design profile for the alignment.
    void useProfile(std::size_t alignment, const QString& profile);
    void conversionEnded(std::exception_ptr error);
    void backToIdle();
    void save();
    // The options of a save into `document`: the GSI form chosen now, the layout shown.
    OutputOptions saveOptions(const std::filesystem::path& document) const;
    void saveEnded(std::exception_ptr error);
    // "Aplikasyon listesi" and "Rapor": the output's file and interval asked, then written in the background.
    void writeFieldOutput(FieldOutput output);
    void fieldOutputEnded(std::exception_ptr error);
    // Selects the document's text of a part picked in the plan, the profile or the findings.
    void showPart(std::size_t alignment, FindingPart part, std::size_t index);
    void about();

    const Registry& m_registry;
    FileChooser& m_files;
    MessageSink& m_messages;
    WorkFolder m_folder;
    State m_state = State::Idle;
    bool m_activated = false;

    QAction* m_open;
    QAction* m_save;
    QAction* m_stakeoutList;
    QAction* m_report;
    QAction* m_find;
    QAction* m_about;
    QAction* m_exit;
    QAction* m_popupOpen;
    QAction* m_popupSave;
    QAction* m_popupSearch;
    QAction* m_findNext;
    QAction* m_findPrevious;
    QMenu* m_popup;
    OutputForms* m_forms;
    QStackedWidget* m_pages;
    GradientBackground* m_background;
    QSplitter* m_converted;
    DocumentView* m_view;
    RoadViews* m_roadViews;
    QLabel* m_statusPanels[3];
    ReportDialog* m_reportDialog;
    ConversionController* m_conversion;
    SearchController* m_search;
    FileRequest m_saveRequest;
    std::size_t m_shownAlignment = 0;
};

} // namespace velkor
