#include "app/ConversionController.h"

#include "app/ApplicationMessages.h"
#include "platform/Error.h"

#include <QProgressDialog>

namespace velkor {

// Progress of the run, shown in the progress window; İptal stops it at its next step.
class ConversionController::WindowFeedback : public Feedback {
public:
    explicit WindowFeedback(BackgroundWork& work) : m_work(work) {}

protected:
    void showProgress(RunStep step, int percent) override {
        switch (step) {
        case RunStep::ReadingTerrain:
            m_work.progress(QStringLiteral("Okunuyor %") + QString::number(percent), percent);
            break;
        case RunStep::MatchingTerrain:
            m_work.progress(QString::fromUtf8("Eşleştiriliyor %") + QString::number(percent), percent);
            break;
        case RunStep::WritingDocument:
            m_work.progress(QString::fromUtf8("Belge yazılıyor"));
            break;
        case RunStep::Saving:
            m_work.progress(QStringLiteral("Kaydediliyor"));
            break;
        }
    }

private:
    BackgroundWork& m_work;
};

namespace {

// The view is filled in pieces, each turned into UTF-8 on the way.
constexpr std::size_t kViewPiece = 4u << 20;

// What a conversion in the background hands to the window.
struct ConversionOutcome {
    Request request;
    OutputOptions options;
    std::unique_ptr<const Road> road;
    std::string document;
    ViewPositionMap positions;
    std::optional<DocumentView::Loader> loader;
    std::shared_ptr<const std::vector<RoadPicture>> pictures;
};

} // namespace

ConversionController::ConversionController(const Registry& registry, QWidget* window, DocumentView& view)
    : QObject(window), m_registry(registry), m_window(window), m_view(view), m_work(this),
      m_feedback(std::make_unique<WindowFeedback>(m_work)) {
    connect(&m_work, &BackgroundWork::progressChanged, this, &ConversionController::showProgress);
}

ConversionController::~ConversionController() {
    cancel();
    m_work.wait();
}

void ConversionController::cancel() {
    m_feedback->cancel();
    m_work.cancel();
}

void ConversionController::clear() {
    m_road.reset();
    m_document.clear();
    m_positions = {};
    m_pictures.reset();
    m_warnings.clear();
}

void ConversionController::convert(Request request, OutputOptions options, Done done) {
    if (busy())
        return;
    m_feedback = std::make_unique<WindowFeedback>(m_work);
    showProgress(QString::fromUtf8("Dönüştürülüyor"), -1);
    auto outcome = std::make_shared<ConversionOutcome>();
    outcome->request = std::move(request);
    outcome->options = std::move(options);
    m_work.start(
        [this, outcome](BackgroundWork& work) {
            auto road = std::make_unique<Road>(read(m_registry, outcome->request, *m_feedback));
            outcome->document = documentText(*road, outcome->options, *m_feedback);
            outcome->pictures =
                std::make_shared<const std::vector<RoadPicture>>(roadPictures(*road, outcome->options.document));
            outcome->road = std::move(road);

            // The view's document is made and filled here, away from the GUI thread: allocating a document
            // of a hundred megabytes alone takes a good part of a second. Making it touches nothing of the
            // view's own; it is shown on the GUI thread.
            const std::string& document = outcome->document;
            outcome->loader.emplace(m_view.createLoader(document.size() + document.size() / 16));
            for (std::size_t at = 0; at < document.size(); at += kViewPiece) {
                const int percent = static_cast<int>(at * 100 / document.size());
                work.progress(QString::fromUtf8("Gösteriliyor %") + QString::number(percent), percent);
                outcome->loader->add(toViewText(document.substr(at, kViewPiece)));
            }
            outcome->positions = ViewPositionMap(document);
        },
        [this, outcome, done](std::exception_ptr error) {
            hideProgress();
            // İptal pressed after the last step, before the result is shown, still drops it.
            if (!error && m_feedback->cancelled())
                error = std::make_exception_ptr(CancelledError());
            if (!error) {
                m_request = std::move(outcome->request);
                m_options = std::move(outcome->options);
                m_road = std::move(outcome->road);
                m_document = std::move(outcome->document);
                m_positions = std::move(outcome->positions);
                m_pictures = outcome->pictures;
                m_warnings = m_feedback->warnings();
                m_view.show(std::move(*outcome->loader));
            }
            done(error);
        });
}

void ConversionController::save(OutputOptions options, Done done) {
    startWriting([this, options] { m_saved = write(m_registry, *m_road, options, *m_feedback); }, std::move(done));
}

void ConversionController::writeOutput(std::string driverId, OutputOptions options, Done done) {
    startWriting(
        [this, driverId, options] {
            m_saved = velkor::writeOutput(m_registry, driverId, *m_road, options, *m_feedback);
        },
        std::move(done));
}

std::vector<std::string> ConversionController::runWarnings() const { return m_feedback->warnings(); }

void ConversionController::startWriting(std::function<void()> writing, Done done) {
    if (busy() || !m_road)
        return;
    m_feedback = std::make_unique<WindowFeedback>(m_work);
    showProgress(QStringLiteral("Kaydediliyor"), -1);
    m_work.start([writing](BackgroundWork&) { writing(); },
                 [this, done](std::exception_ptr error) {
                     hideProgress();
                     done(error);
                 });
}

void ConversionController::showProgress(const QString& text, int percent) {
    if (!m_progress) {
        m_progress = new QProgressDialog(m_window);
        m_progress->setObjectName(QStringLiteral("progress"));
        m_progress->setWindowTitle(QString::fromUtf8(kApplicationTitle));
        m_progress->setCancelButtonText(QString::fromUtf8("İptal"));
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(300);
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
        connect(m_progress, &QProgressDialog::canceled, this, [this] {
            cancel();
            m_progress->setLabelText(QString::fromUtf8("İptal ediliyor"));
        });
    }
    if (m_feedback->cancelled())
        return;
    m_progress->setLabelText(text);
    m_progress->setRange(0, percent < 0 ? 0 : 100);
    m_progress->setValue(percent < 0 ? 0 : percent);
}

void ConversionController::hideProgress() {
    if (m_progress) {
        // Deleted later, so hidden now: a message box's own event loop would keep it on screen, and
        // its timer stopped, or it would show itself there.
        m_progress->reset();
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
}

} // namespace velkor
