#pragma once

#include "app/BackgroundWork.h"
#include "app/DocumentView.h"
#include "app/ViewText.h"
#include "formats/driver/Feedback.h"
#include "formats/driver/OutputDriver.h"
#include "formats/driver/Request.h"
#include "pipeline/Pipeline.h"
#include "pipeline/Registry.h"
#include "views/RoadPicture.h"

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QProgressDialog;
class QWidget;

namespace velkor {

// Runs the window's long work in the background: a conversion (the request read into a road, its
// document written for the view and its pictures drawn) and the save of its result. A progress
// window shows the step and offers İptal; a cancelled save leaves every file as it was.
class ConversionController : public QObject {
    Q_OBJECT
public:
    ConversionController(const Registry& registry, QWidget* window, DocumentView& view);
    ~ConversionController() override;

    using Done = std::function<void(std::exception_ptr)>;

    // Converts the request with the document's options (its layout); `done` runs on the GUI thread with
    // what went wrong (nothing: the result is there). A result before stays until this one replaces it:
    // a conversion that fails or is cancelled leaves it (clear() forgets it first).
    void convert(Request request, OutputOptions options, Done done);
    // Saves the result under the options (the document's path, the GSI form ...); `done` as above.
    void save(OutputOptions options, Done done);
    // Writes the files of one output driver (the stakeout list, the report) for the result; `done` as above.
    void writeOutput(std::string driverId, OutputOptions options, Done done);

    bool busy() const { return m_work.running(); }
    // Waits for the background work to end (tests, closing).
    void wait() { m_work.wait(); }
    // Stops the work at its next step.
    void cancel();
    // Forgets the result.
    void clear();

    // The result of the last conversion; null before one ended well.
    const Road* road() const { return m_road.get(); }
    const Request& request() const { return m_request; }
    const OutputOptions& options() const { return m_options; }
    const std::string& document() const { return m_document; } // Windows-1254
    const ViewPositionMap& positions() const { return m_positions; }
    // The pictures of the road's alignments.
    std::shared_ptr<const std::vector<RoadPicture>> pictures() const { return m_pictures; }
    std::vector<std::string> warnings() const { return m_warnings; }
    // What the last save or output wrote, and the warnings of the last run.
    const OutputSet& saved() const { return m_saved; }
    std::vector<std::string> runWarnings() const;

private:
    class WindowFeedback;

    void showProgress(const QString& text, int percent);
    void hideProgress();
    // Runs `writing` in the background with a fresh feedback and the progress window.
    void startWriting(std::function<void()> writing, Done done);

    const Registry& m_registry;
    QWidget* m_window;
    DocumentView& m_view;
    BackgroundWork m_work;
    std::unique_ptr<WindowFeedback> m_feedback;
    QProgressDialog* m_progress = nullptr;

    Request m_request;
    OutputOptions m_options;
    std::unique_ptr<const Road> m_road;
    std::string m_document;
    ViewPositionMap m_positions;
    std::shared_ptr<const std::vector<RoadPicture>> m_pictures;
    std::vector<std::string> m_warnings;
    OutputSet m_saved;
};

} // namespace velkor
