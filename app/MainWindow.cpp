#include "app/MainWindow.h"

#include "app/ApplicationMessages.h"
#include "app/DocumentView.h"
#include "app/DrawingDialog.h"
#include "app/GradientBackground.h"
#include "app/MessageSink.h"
#include "app/OutputForms.h"
#include "pipeline/LandXmlConversion.h"
#include "formats/landxml/LandXmlReader.h"
#include "app/Paths.h"
#include "app/ReportDialog.h"
#include "app/RoadViews.h"
#include "app/SearchDialog.h"
#include "app/SearchHistory.h"
#include "text/Encoding.h"
#include "platform/Error.h"
#include "platform/Version.h"
#include "formats/landxml/DocumentPlaces.h"
#include "pipeline/Save.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>

namespace velkor {

namespace {

QAction* menuItem(QMenu* menu, const QIcon& icon, const char* name, const char* caption) {
    QAction* item = menu->addAction(icon, QString::fromUtf8(caption));
    item->setObjectName(QString::fromUtf8(name));
    return item;
}

QFont pixelFont(const char* family, int pixels, QFont::StyleHint hint) {
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixels);
    font.setStyleHint(hint);
    return font;
}

// Answers the conversion's questions with the window's dialogs and shows its progress.
class WindowHost : public ConversionHost {
public:
    using Question = std::function<std::optional<std::filesystem::path>()>;

    WindowHost(BackgroundWork& work, Question crossSections, Question terrain, Question slopePlan)
        : m_work(work), m_crossSections(std::move(crossSections)), m_terrain(std::move(terrain)),
          m_slopePlan(std::move(slopePlan)) {}

    std::optional<std::filesystem::path> crossSectionFile() override { return ask(m_crossSections); }
    std::optional<std::filesystem::path> terrainDrawing() override { return ask(m_terrain); }
    std::optional<std::filesystem::path> slopePlanDrawing() override { return ask(m_slopePlan); }

    void progress(ConversionStep step, int percent) override {
        switch (step) {
        case ConversionStep::ReadingTerrain:
            m_work.progress(QStringLiteral("Okunuyor %") + QString::number(percent), percent);
            break;
        case ConversionStep::MatchingTerrain:
            m_work.progress(QString::fromUtf8("Eşleştiriliyor %") + QString::number(percent), percent);
            break;
        case ConversionStep::WritingDocument:
            m_work.progress(QString::fromUtf8("Belge yazılıyor"));
            break;
        }
    }

private:
    std::optional<std::filesystem::path> ask(const Question& question) {
        return m_work.ask<std::optional<std::filesystem::path>>(question);
    }

    BackgroundWork& m_work;
    Question m_crossSections;
    Question m_terrain;
    Question m_slopePlan;
};

// Keeps the document in memory; a cancelled conversion stops at the next piece written.
class CancellableSink : public StringSink {
public:
    explicit CancellableSink(BackgroundWork& work) : m_work(work) {}
    void write(std::string_view text) override {
        if (m_work.cancelled())
            throw CancelledError();
        StringSink::write(text);
    }

private:
    BackgroundWork& m_work;
};

// What a conversion in the background hands to the window.
struct ConversionOutcome {
    std::unique_ptr<ConversionResult> result;
    std::string document;
    ViewPositionMap positions;
    std::optional<DocumentView::Loader> loader;
    std::shared_ptr<const RoadPicture> picture;
};

// The view is filled in pieces, each turned into UTF-8 on the way.
constexpr std::size_t kViewPiece = 4u << 20;

} // namespace

MainWindow::MainWindow(FileChooser& files, MessageSink& messages, WorkFolder folder, QWidget* parent)
    : QMainWindow(parent), m_files(files), m_messages(messages), m_folder(std::move(folder)), m_work(this) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    setFont(pixelFont("MS Sans Serif", 11, QFont::SansSerif));
    setAcceptDrops(true);
    createMenus();
    createView();
    createStatusBar();

    // Until a conversion prepares it, the save dialog proposes these.
    m_saveRequest.title = QStringLiteral("XML Dosya");
    m_saveRequest.filter = QStringLiteral("xml (*.xml)");
    m_saveRequest.fileName = QStringLiteral("velkor.xml");
    m_saveRequest.defaultSuffix = QStringLiteral("xml");

    m_reportDialog = new ReportDialog(m_files, m_messages, this);
    m_terrainDialog = new TerrainDialog(m_files, this);
    m_slopePlanDialog = new SlopePlanDialog(m_files, this);
    connect(&m_work, &BackgroundWork::progressChanged, this, &MainWindow::showProgress);

    // The area below the menu bar (view or background, and the status bar) is 718 x 486.
    resize(718, 486 + menuBar()->sizeHint().height());
    setState(State::Idle);
}

MainWindow::~MainWindow() {
    m_work.cancel();
    m_work.wait();
}

void MainWindow::createMenus() {
    QStyle* s = style();
    const QIcon open = s->standardIcon(QStyle::SP_DialogOpenButton);
    const QIcon save = s->standardIcon(QStyle::SP_DialogSaveButton);
    const QIcon find =
        QIcon::fromTheme(QStringLiteral("edit-find"), s->standardIcon(QStyle::SP_FileDialogContentsView));
    const QIcon about = s->standardIcon(QStyle::SP_MessageBoxInformation);
    const QIcon exit = s->standardIcon(QStyle::SP_DialogCloseButton);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Dosya"));
    file->setObjectName(QStringLiteral("fileMenu"));
    file->setFont(pixelFont("Segoe UI", 12, QFont::SansSerif));
    m_open = menuItem(file, open, "open", "Aç");
    file->addSeparator();
    m_save = menuItem(file, save, "save", "Kaydet");
    file->addSeparator();
    m_find = menuItem(file, find, "search", "Ara");
    file->addSeparator();
    m_about = menuItem(file, about, "about", "Hakkında");
    file->addSeparator();
    m_exit = menuItem(file, exit, "exit", "Çık");
    m_forms = new OutputForms(menuBar());
    m_open->setShortcut(QKeySequence::Open);
    m_save->setShortcut(QKeySequence::Save);
    m_find->setShortcut(QKeySequence::Find);
    m_about->setShortcut(QKeySequence(Qt::Key_F1));
    m_exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    // F3 and Shift+F3 repeat the last search without the dialog.
    m_findNext = new QAction(QStringLiteral("Sonrakini bul"), this);
    m_findNext->setObjectName(QStringLiteral("findNext"));
    m_findNext->setShortcut(QKeySequence(Qt::Key_F3));
    m_findPrevious = new QAction(QStringLiteral("Öncekini bul"), this);
    m_findPrevious->setObjectName(QStringLiteral("findPrevious"));
    m_findPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    addAction(m_findNext);
    addAction(m_findPrevious);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("viewMenu"));
    m_popup->setFont(file->font());
    m_popupOpen = menuItem(m_popup, open, "popupOpen", "Aç");
    m_popup->addSeparator();
    m_popupSave = menuItem(m_popup, save, "popupSave", "Kaydet");
    m_popup->addSeparator();
    m_popupSearch = menuItem(m_popup, find, "popupSearch", "Ara");
    m_popup->addSeparator();
    QAction* copy = menuItem(m_popup, QIcon::fromTheme(QStringLiteral("edit-copy")), "copy", "Kopyala");
    QAction* selectAll = menuItem(m_popup, QIcon::fromTheme(QStringLiteral("edit-select-all")), "selectAll", "Tümünü seç");

    // Every command runs under the general error handler: an error is shown and the program goes on.
    const auto bind = [this](QAction* item, void (MainWindow::*command)()) {
        connect(item, &QAction::triggered, this,
                [this, command] { runGuarded(m_messages, this, [&] { (this->*command)(); }); });
    };
    connect(m_open, &QAction::triggered, this, [this] { openReports(); });
    connect(m_popupOpen, &QAction::triggered, this, [this] { openReports(); });
    bind(m_save, &MainWindow::save);
    bind(m_popupSave, &MainWindow::save);
    bind(m_find, &MainWindow::search);
    bind(m_popupSearch, &MainWindow::search);
    bind(m_about, &MainWindow::about);
    connect(m_exit, &QAction::triggered, this, &QWidget::close);
    connect(m_findNext, &QAction::triggered, this, [this] { searchAgain(false); });
    connect(m_findPrevious, &QAction::triggered, this, [this] { searchAgain(true); });
    connect(copy, &QAction::triggered, this, [this] { m_view->copy(); });
    connect(selectAll, &QAction::triggered, this, [this] { m_view->selectAll(); });
}

void MainWindow::createView() {
    m_pages = new QStackedWidget(this);
    m_background = new GradientBackground(m_pages);
    // The document on the left, the plan, profile and findings beside it.
    m_converted = new QSplitter(Qt::Horizontal, m_pages);
    m_view = new DocumentView(m_converted);
    m_roadViews = new RoadViews(m_files, m_messages, m_converted);
    m_converted->addWidget(m_view);
    m_converted->addWidget(m_roadViews);
    m_converted->setStretchFactor(0, 1);
    m_converted->setStretchFactor(1, 1);
    m_pages->addWidget(m_background);
    m_pages->addWidget(m_converted);
    connect(m_roadViews, &RoadViews::partPicked, this, &MainWindow::showPart);
    setCentralWidget(m_pages);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this] { m_popup->exec(QCursor::pos()); });
}

void MainWindow::createStatusBar() {
    const int widths[3] = {250, 300, 50};
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = new QLabel(this);
        m_statusPanels[i]->setObjectName(QStringLiteral("statusPanel%1").arg(i + 1));
        m_statusPanels[i]->setFixedWidth(widths[i]);
        m_statusPanels[i]->setAlignment(Qt::AlignCenter);
        m_statusPanels[i]->setFrameShape(QFrame::Panel);
        m_statusPanels[i]->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(m_statusPanels[i]);
    }
    m_statusPanels[1]->setLayoutDirection(Qt::LeftToRight);
}

// Which commands a state allows: "Aç" before a conversion (and again after one that failed),
// "Kaydet" and "Ara" once the document is there.
void MainWindow::setState(State state) {
    m_state = state;
    const bool idle = state == State::Idle;
    const bool converted = state == State::Converted;
    m_open->setEnabled(idle);
    m_popupOpen->setEnabled(idle);
    m_save->setEnabled(converted);
    m_popupSave->setEnabled(converted);
    m_find->setEnabled(converted);
    m_popupSearch->setEnabled(idle || converted);
    m_findNext->setEnabled(converted);
    m_findPrevious->setEnabled(converted);
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        firstActivation();
    return QMainWindow::event(event);
}

void MainWindow::firstActivation() {
    if (m_activated)
        return;
    m_activated = true;
    m_statusPanels[1]->setText(QStringLiteral("VELKOR"));
    m_statusPanels[2]->setText(QStringLiteral("v") + QString::fromUtf8(kVersion));
    m_view->clearDocument();
    m_folder.removeGsiFiles();
}

void MainWindow::openReports(const QStringList& reports) {
    if (m_state != State::Idle)
        return;
    // A road design in LandXML from another system opens without the report dialog.
    if (reports.size() == 1 && isLandXmlFile(reports.front())) {
        openDesign(reports.front());
        return;
    }
    m_reportDialog->prefill(reports);
    if (m_reportDialog->exec() != QDialog::Accepted)
        return;
    if (!m_reportDialog->design().isEmpty()) {
        openDesign(m_reportDialog->design());
        return;
    }
    ConversionOptions options = m_reportDialog->options();
    options.layout = m_forms->layout();
    convert(m_reportDialog->reports(), options);
}

void MainWindow::convert(const ReportPaths& reports, const ConversionOptions& options) {
    convert([this, reports, options](BackgroundWork& work, TextSink& sink) {
        WindowHost host(
            work, [this] { return chooseCrossSections(); }, [this] { return chooseDrawing(*m_terrainDialog); },
            [this] { return chooseDrawing(*m_slopePlanDialog); });
        Conversion conversion(m_folder, host);
        ImportedReports imported = conversion.importReports(reports);
        return conversion.convert(std::move(imported), options, sink);
    });
}

void MainWindow::openDesign(const QString& file) {
    const std::filesystem::path design = toPath(file);
    convert([design](BackgroundWork&, TextSink& sink) { return convertLandXmlFile(design, sink); });
}

void MainWindow::convert(std::function<ConversionResult(BackgroundWork&, TextSink&)> produce) {
    setState(State::Converting);
    m_document.clear();
    m_result.reset();
    m_view->clearDocument();
    m_roadViews->setPicture(nullptr);
    m_pages->setCurrentWidget(m_converted);
    m_view->setFocus();
    showProgress(QString::fromUtf8("Dönüştürülüyor"), -1);

    auto outcome = std::make_shared<ConversionOutcome>();
    m_work.start(
        [produce, outcome, this](BackgroundWork& work) {
            CancellableSink sink(work);
            outcome->result = std::make_unique<ConversionResult>(produce(work, sink));
            outcome->picture = std::make_shared<const RoadPicture>(roadPicture(*outcome->result));
            outcome->result->terrain.reset(); // in the document now; its memory is better spent on the view
            outcome->document = std::move(sink.text());

            // The view's document is filled here, away from the GUI thread.
            const std::string& document = outcome->document;
            outcome->loader.emplace(work.ask<DocumentView::Loader>([&] {
                return m_view->createLoader(document.size() + document.size() / 16);
            }));
            for (std::size_t at = 0; at < document.size(); at += kViewPiece) {
                work.progress(QString::fromUtf8("Gösteriliyor %") +
                                  QString::number(at * 100 / document.size()),
                              static_cast<int>(at * 100 / document.size()));
                outcome->loader->add(toViewText(document.substr(at, kViewPiece)));
            }
            outcome->positions = ViewPositionMap(document);
        },
        [this, outcome](std::exception_ptr error) {
            hideProgress();
            if (!error) {
                m_document = std::move(outcome->document);
                m_positions = std::move(outcome->positions);
                m_result = std::move(outcome->result);
                m_view->show(std::move(*outcome->loader));
                m_roadViews->setPicture(outcome->picture);
                conversionEnded(nullptr);
            } else {
                conversionEnded(error);
            }
        });
}

void MainWindow::conversionEnded(std::exception_ptr error) {
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const CancelledError&) {
            m_folder.removeGsiFiles(); // back to where Aç started
        } catch (const std::exception& e) {
            showError(m_messages, this, e);
        }
        backToIdle();
        return;
    }
    // The save dialog proposes the report's name with ".xml"; folder names are never changed.
    m_saveRequest.fileName = fromPath(m_result->proposedDocument);
    m_saveRequest.filter = QStringLiteral("XML (*.xml)");
    m_saveRequest.title = QStringLiteral("XML");
    m_saveRequest.defaultSuffix = QStringLiteral("xml");
    setWindowTitle(fromPath(m_result->proposedDocument.filename()) + QStringLiteral(" - ") +
                   QString::fromUtf8(kApplicationTitle));
    setState(State::Converted);
    // All warnings in one box, one paragraph each.
    QStringList warnings;
    for (const std::string& warning : m_result->warnings)
        warnings << QString::fromUtf8(warning);
    if (!warnings.isEmpty())
        m_messages.showMessage(this, MessageIcon::Warning, QString::fromUtf8(kApplicationTitle),
                               warnings.join(QStringLiteral("\n\n")));
}

void MainWindow::backToIdle() {
    m_document.clear();
    m_positions = {};
    m_result.reset();
    m_view->clearDocument();
    m_roadViews->setPicture(nullptr);
    m_pages->setCurrentWidget(m_background);
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setState(State::Idle);
}

std::optional<std::filesystem::path> MainWindow::chooseCrossSections() {
    FileRequest request;
    request.title = QString::fromUtf8("Enkesit dosyası");
    request.filter = QStringLiteral("Enkesit (*.kse *.ksp)");
    request.folder = m_crossSectionFolder;
    const QString chosen = m_files.openFile(this, request);
    if (chosen.isEmpty())
        return std::nullopt;
    m_crossSectionFolder = QFileInfo(chosen).absolutePath();
    return toPath(chosen);
}

std::optional<std::filesystem::path> MainWindow::chooseDrawing(DrawingDialog& dialog) {
    // Both drawing windows open their file dialog in the folder last used by either.
    const QString folder = dialog.folder().isEmpty() ? m_crossSectionFolder : dialog.folder();
    dialog.setFolder(folder);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (!dialog.folder().isEmpty())
        m_crossSectionFolder = dialog.folder();
    return dialog.chosenDrawing();
}

void MainWindow::showProgress(const QString& text, int percent) {
    if (!m_progress) {
        m_progress = new QProgressDialog(this);
        m_progress->setObjectName(QStringLiteral("progress"));
        m_progress->setWindowTitle(QString::fromUtf8(kApplicationTitle));
        m_progress->setCancelButtonText(QString::fromUtf8("İptal"));
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(300);
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
        connect(m_progress, &QProgressDialog::canceled, this, [this] {
            m_work.cancel();
            m_progress->setLabelText(QString::fromUtf8("İptal ediliyor"));
        });
    }
    if (m_work.cancelled())
        return;
    m_progress->setLabelText(text);
    m_progress->setRange(0, percent < 0 ? 0 : 100);
    m_progress->setValue(percent < 0 ? 0 : percent);
    statusBar()->setToolTip(text);
}

void MainWindow::hideProgress() {
    if (m_progress) {
        // Deleted later, so hidden now: a message box's own event loop would keep it on screen, and
        // its timer stopped, or it would show itself there.
        m_progress->reset();
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
}

void MainWindow::save() {
    const QString chosen = m_files.saveFile(this, m_saveRequest);
    if (chosen.isEmpty())
        return;
    const std::filesystem::path path = toPath(chosen);
    if (QFileInfo::exists(chosen) &&
        !m_messages.ask(this, QString::fromUtf8(kApplicationTitle),
                        chosen + QString::fromUtf8(" zaten var. Yerine yazılsın mı?")))
        return;
    refuseInputsAsOutputs(m_result->inputs, path, m_folder);
    setState(State::Saving);
    showProgress(QStringLiteral("Kaydediliyor"), -1);
    GsiOptions gsi = m_forms->gsi();
    if (m_result->landXmlInput)
        gsi.form = GsiForm::Instrument; // a design from another system has no NetCAD parts
    m_work.start([this, path, gsi](BackgroundWork&) { saveResults(m_document, *m_result, path, m_folder, false, gsi); },
                 [this](std::exception_ptr error) {
                     hideProgress();
                     if (error) {
                         setState(State::Converted);
                         try {
                             std::rethrow_exception(error);
                         } catch (const std::exception& e) {
                             showError(m_messages, this, e);
                         }
                         return;
                     }
                     // A completed save ends the program.
                     m_document.clear();
                     m_result.reset();
                     setState(State::Idle);
                     close();
                 });
}

void MainWindow::search() {
    SearchDialog dialog(this);
    dialog.setSearchBackwards(m_search.backward);
    dialog.setSearchCaseSensitive(m_search.caseSensitive);
    dialog.setSearchFromCursor(m_search.fromCaret);
    dialog.setSearchInSelectionOnly(m_search.selectedOnly);
    dialog.setSearchText(m_search.searchText);
    dialog.setSearchTextHistory(splitHistory(m_search.history));
    dialog.setSearchWholeWords(m_search.wholeWords);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_search.backward = dialog.searchBackwards();
    m_search.caseSensitive = dialog.searchCaseSensitive();
    m_search.fromCaret = dialog.searchFromCursor();
    m_search.selectedOnly = dialog.searchInSelectionOnly();
    m_search.wholeWords = dialog.searchWholeWords();
    m_search.regularExpression = dialog.searchRegularExpression();
    m_search.searchText = dialog.searchText();
    m_search.history = joinHistory(dialog.searchTextHistory());
    if (!m_search.searchText.empty())
        searchView(m_search.backward);
}

// F3 and Shift+F3: the last search text again, from the caret on (or back), without the dialog.
void MainWindow::searchAgain(bool backward) {
    if (m_search.searchText.empty()) {
        runGuarded(m_messages, this, [this] { search(); });
        return;
    }
    // The search goes on from the far side of the current match.
    const long selectionStart = m_view->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long selectionEnd = m_view->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    m_view->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                          static_cast<unsigned long>(backward ? selectionStart : selectionEnd));
    SearchState again = m_search;
    again.fromCaret = true;
    again.selectedOnly = false;
    const SearchState remembered = std::exchange(m_search, again);
    searchView(backward);
    m_search = remembered;
}

// Positions of the view (UTF-8 bytes) are mapped to the document's Windows-1254 bytes and back.
void MainWindow::searchView(bool backward) {
    auto position = [this](unsigned message) {
        return m_positions.cp1254Position(m_document, static_cast<std::size_t>(m_view->SendScintilla(message)));
    };
    const TextSelection current{position(QsciScintillaBase::SCI_GETSELECTIONSTART),
                                position(QsciScintillaBase::SCI_GETSELECTIONEND),
                                position(QsciScintillaBase::SCI_GETCURRENTPOS)};
    SearchState state = m_search;
    state.backward = backward;
    const SearchResult result = findText(m_document, utf8ToCp1254(state.searchText), searchOptions(state), current);
    if (result.found) {
        m_statusPanels[0]->clear();
    } else {
        m_messages.beep();
        m_statusPanels[0]->setText(QString::fromUtf8("Bulunamadı: ") + QString::fromStdString(state.searchText));
    }
    const TextSelection& s = result.selection;
    const std::size_t anchor = s.caret == s.start ? s.end : s.start;
    m_view->SendScintilla(QsciScintillaBase::SCI_SETSEL,
                          static_cast<unsigned long>(m_positions.utf8Position(m_document, anchor)),
                          static_cast<long>(m_positions.utf8Position(m_document, s.caret)));
}

void MainWindow::showPart(FindingPart part, std::size_t index) {
    if (!m_result)
        return;
    const std::optional<DocumentRange> range =
        part == FindingPart::Element ? elementRange(m_document, index)
        : m_result->alignment.profile ? profilePointRange(m_document, *m_result->alignment.profile, index)
                                      : std::nullopt;
    if (!range)
        return;
    // The caret at the start, and the part shown from near the top of the view.
    const std::size_t begin = m_positions.utf8Position(m_document, range->begin);
    m_view->SendScintilla(QsciScintillaBase::SCI_SETSEL,
                          static_cast<unsigned long>(m_positions.utf8Position(m_document, range->end)),
                          static_cast<long>(begin));
    const long line = m_view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(begin));
    m_view->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0L, line - 2)));
}

void MainWindow::about() {
    m_messages.showMessage(this, MessageIcon::Information, QStringLiteral("VELKOR"),
                           QString::fromUtf8("VELKOR\nNetCAD Güzergah XML dönüşüm programı."));
}

// A converted document that was not saved is not lost without a question; work in the background is
// stopped first.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_state == State::Converted &&
        !m_messages.ask(this, QString::fromUtf8(kApplicationTitle),
                        QString::fromUtf8("Dönüştürülen belge kaydedilmedi. Kaydetmeden çıkılsın mı?"))) {
        event->ignore();
        return;
    }
    if (m_work.running()) {
        m_work.cancel();
        m_work.wait();
    }
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (m_state == State::Idle && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Reports dropped on the window open the report dialog with them.
void MainWindow::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty() || m_state != State::Idle)
        return;
    event->acceptProposedAction();
    QMetaObject::invokeMethod(this, [this, files] { openReports(files); }, Qt::QueuedConnection);
}

} // namespace velkor
