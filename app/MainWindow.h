#pragma once

#include "app/BackgroundWork.h"
#include "app/FileChooser.h"
#include "app/TextSearch.h"
#include "app/ViewText.h"
#include "geometry/GeometryCheck.h"
#include "platform/WorkFolder.h"
#include "pipeline/Conversion.h"

#include <QMainWindow>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QProgressDialog;
class QSplitter;
class QStackedWidget;

namespace velkor {

class DocumentView;
class GradientBackground;
class MessageSink;
class OutputForms;
class ReportDialog;
class RoadViews;
class SlopePlanDialog;
class TerrainDialog;

// The main window: "Aç" takes the reports and runs the conversion in the background, the view shows
// the LandXML document, "Kaydet" saves it with the GSI files and ends the program, "Ara" searches
// the view.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(FileChooser& files, MessageSink& messages, WorkFolder folder, QWidget* parent = nullptr);
    ~MainWindow() override;

    // First activation: status texts, an empty view, and no GSI files left from an earlier run.
    // Runs once; later calls do nothing.
    void firstActivation();

    // "Aç": the report dialog, starting with `reports` when given, then the conversion.
    void openReports(const QStringList& reports = {});

    // True while a conversion or a save runs in the background.
    bool busy() const { return m_work.running(); }
    // Waits for the background work to end (tests, closing).
    void waitUntilIdle() { m_work.wait(); }

    // The document as converted (Windows-1254); the view shows it as UTF-8.
    const std::string& document() const { return m_document; }
    const SearchState& searchState() const { return m_search; }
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

    void convert(const ReportPaths& reports, const ConversionOptions& options);
    // Opens a LandXML design: its standard document, its views; saving writes instrument files.
    void openDesign(const QString& file);
    // Runs `produce` in the worker, then shows its document and pictures.
    void convert(std::function<ConversionResult(BackgroundWork&, TextSink&)> produce);
    void conversionEnded(std::exception_ptr error);
    void backToIdle();
    void save();
    void search();
    void searchAgain(bool backward);
    void searchView(bool backward);
    // Selects the document's text of a part picked in the plan, the profile or the findings.
    void showPart(FindingPart part, std::size_t index);
    void about();
    void showProgress(const QString& text, int percent);
    void hideProgress();

    // Answers of the conversion, on the GUI thread.
    std::optional<std::filesystem::path> chooseCrossSections();
    std::optional<std::filesystem::path> chooseDrawing(class DrawingDialog& dialog);

    FileChooser& m_files;
    MessageSink& m_messages;
    WorkFolder m_folder;
    State m_state = State::Idle;
    bool m_activated = false;

    QAction* m_open;
    QAction* m_save;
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
    QProgressDialog* m_progress = nullptr;
    ReportDialog* m_reportDialog;
    TerrainDialog* m_terrainDialog;
    SlopePlanDialog* m_slopePlanDialog;

    BackgroundWork m_work;
    std::string m_document;      // Windows-1254
    ViewPositionMap m_positions; // of m_document
    std::unique_ptr<ConversionResult> m_result;
    FileRequest m_saveRequest;
    QString m_crossSectionFolder;
    SearchState m_search;
};

} // namespace velkor
