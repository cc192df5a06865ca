/*
 * Holds the main window's menus, document view, road pictures and status bar, and runs a state
 * machine of Idle, Converting, Converted and Saving. The commands a state allows are enabled in
 * setState. Conversion, saving and field outputs are handed to the conversion controller, whose
 * completion callbacks (conversionEnded, saveEnded, fieldOutputEnded) set the next state and
 * update the view, search and pictures. A completed save closes the window. The work folder's GSI
 * files are cleared on first activation, after a cancelled first conversion and after a save.
 */
#include "app/MainWindow.h"

#include "app/ApplicationMessages.h"
#include "app/ConversionController.h"
#include "app/DocumentView.h"
#include "app/GradientBackground.h"
#include "app/MessageSink.h"
#include "app/OutputForms.h"
#include "app/Paths.h"
#include "app/ReportDialog.h"
#include "app/RoadViews.h"
#include "app/SearchController.h"
#include "pipeline/DocumentParts.h"
#include "pipeline/DocumentPlaces.h"
#include "pipeline/Pipeline.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Version.h"
#include "text/Encoding.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace velkor {

namespace {

// Besides its Turkish caption, each action gets an object name, so it can be found by name
// whatever the caption says.
QAction* menuItem(QMenu* menu, const QIcon& icon, const char* name, const char* caption) {
    QAction* item = menu->addAction(icon, QString::fromUtf8(caption));
    item->setObjectName(QString::fromUtf8(name));
    return item;
}

// The size is given in pixels, not points. The style hint picks a substitute family when the named
// one is not installed.
QFont pixelFont(const char* family, int pixels, QFont::StyleHint hint) {
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixels);
    font.setStyleHint(hint);
    return font;
}

} // namespace

MainWindow::MainWindow(const Registry& registry, FileChooser& files, MessageSink& messages, WorkFolder folder,
                       QWidget* parent)
    : QMainWindow(parent), m_registry(registry), m_files(files), m_messages(messages), m_folder(std::move(folder)) {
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

    // The controllers are made only after createView and createStatusBar, because they take the
    // view and the first status panel by reference.
    m_reportDialog = new ReportDialog(m_registry, m_files, m_messages, this);
    m_conversion = new ConversionController(m_registry, this, *m_view);
    m_search = new SearchController(this, *m_view, *m_statusPanels[0], m_messages);

    // The area below the menu bar (view or background, and the status bar) is 718 x 486.
    resize(718, 486 + menuBar()->sizeHint().height());
    // setState must come after createMenus, since it enables and disables the actions made there.
    setState(State::Idle);
}

// Completion callbacks capture this, so running work is cancelled and awaited before the window
// goes away.
MainWindow::~MainWindow() {
    m_conversion->cancel();
    m_conversion->wait();
}

bool MainWindow::busy() const { return m_conversion->busy(); }

void MainWindow::waitUntilIdle() { m_conversion->wait(); }

const std::string& MainWindow::document() const { return m_conversion->document(); }

const SearchState& MainWindow::searchState() const { return m_search->state(); }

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
    m_stakeoutList = menuItem(file, QIcon(), "stakeoutList", "&Aplikasyon listesi…");
    m_report = menuItem(file, QIcon(), "report", "&Rapor…");
    file->addSeparator();
    m_find = menuItem(file, find, "search", "Ara");
    file->addSeparator();
    m_about = menuItem(file, about, "about", "Hakkında");
    file->addSeparator();
    m_exit = menuItem(file, exit, "exit", "Çık");
    m_forms = new OutputForms(m_registry, menuBar());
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
    const auto bind = [this](QAction* item, std::function<void()> command) {
        connect(item, &QAction::triggered, this, [this, command] { runGuarded(m_messages, this, command); });
    };
    connect(m_open, &QAction::triggered, this, [this] { openFiles(); });
    connect(m_popupOpen, &QAction::triggered, this, [this] { openFiles(); });
    bind(m_save, [this] { this->save(); });
    bind(m_popupSave, [this] { this->save(); });
    bind(m_stakeoutList, [this] { writeFieldOutput(FieldOutput::StakeoutList); });
    bind(m_report, [this] { writeFieldOutput(FieldOutput::Report); });
    bind(m_find, [this] { m_search->search(); });
    bind(m_popupSearch, [this] { m_search->search(); });
    bind(m_about, [this] { this->about(); });
    connect(m_exit, &QAction::triggered, this, &QWidget::close);
    connect(m_findNext, &QAction::triggered, this, [this] { m_search->searchAgain(false); });
    connect(m_findPrevious, &QAction::triggered, this, [this] { m_search->searchAgain(true); });
    connect(copy, &QAction::triggered, this, [this] { m_view->copy(); });
    connect(selectAll, &QAction::triggered, this, [this] { m_view->selectAll(); });
}

void MainWindow::createView() {
    // Page order is background first, then the converted splitter. convert and backToIdle switch
    // between them by widget, not by index.
    m_pages = new QStackedWidget(this);
    m_background = new GradientBackground(m_pages);
    // The document on the left, the plan, profile and findings beside it.
    m_converted = new QSplitter(Qt::Horizontal, m_pages);
    m_view = new DocumentView(m_converted);
    // The pictures' choosers above their tabs.
    auto* pictures = new QWidget(m_converted);
    m_roadViews = new RoadViews(m_files, m_messages, pictures);
    auto* picturesLayout = new QVBoxLayout(pictures);
    picturesLayout->setContentsMargins(0, 0, 0, 0);
    picturesLayout->setSpacing(0);
    picturesLayout->addWidget(m_roadViews->chooser());
    picturesLayout->addWidget(m_roadViews);
    m_converted->addWidget(m_view);
    m_converted->addWidget(pictures);
    // Equal stretch factors give the document and the pictures the same share of extra width.
    m_converted->setStretchFactor(0, 1);
    m_converted->setStretchFactor(1, 1);
    m_pages->addWidget(m_background);
    m_pages->addWidget(m_converted);
    connect(m_roadViews, &RoadViews::partPicked, this, &MainWindow::showPart);
    connect(m_roadViews, &RoadViews::profileChosen, this, &MainWindow::useProfile);
    setCentralWidget(m_pages);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this] { m_popup->exec(QCursor::pos()); });
}

void MainWindow::createStatusBar() {
    // The panels are fixed at 250, 300 and 50 pixels. Panel 0 takes search and written-file
    // messages, panel 1 the program name, and panel 2 the version.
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
    m_stakeoutList->setEnabled(converted);
    m_report->setEnabled(converted);
    m_find->setEnabled(converted);
    // Search in the popup stays enabled when idle, unlike the menu's Ara. In Converting and Saving
    // every command listed here is disabled, so no second conversion or save can start while the
    // controller works.
    m_popupSearch->setEnabled(idle || converted);
    m_findNext->setEnabled(converted);
    m_findPrevious->setEnabled(converted);
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        firstActivation();
    return QMainWindow::event(event);
}

void MainWindow::placeOnScreen() {
    const QSettings settings(QStringLiteral("VELKOR"), QStringLiteral("velkor"));
    // The geometry is read from the same settings key that closeEvent writes. A maximized window
    // is left as restored.
    const bool restored = restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    const QScreen* screen = this->screen();
    if (!screen || isMaximized())
        return;
    const QRect room = screen->availableGeometry();
    // The frame around the window takes room too; before it is shown, a title bar's worth is assumed.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(16, 40);
    // The window is shrunk to fit the available area minus the frame. For example, with 1366 x 728
    // available and the assumed 16 x 40 frame, the window is capped at 1350 x 688. It is recentred
    // when nothing was restored or the restored frame lies partly off the available area.
    resize(size().boundedTo(room.size() - frame));
    if (!restored || !room.contains(frameGeometry()))
        move(room.center() - QPoint(width() / 2, height() / 2));
}

void MainWindow::firstActivation() {
    if (m_activated)
        return;
    m_activated = true;
    // The status texts and the cleared view and work folder are set up on the first activation
    // only.
    m_statusPanels[1]->setText(QStringLiteral("VELKOR"));
    m_statusPanels[2]->setText(QStringLiteral("v") + QString::fromUtf8(kVersion));
    m_view->clearDocument();
    m_folder.removeGsiFiles();
}

void MainWindow::openFiles(const QStringList& files) {
    // Files are ignored while a conversion or save runs or a document is shown. This covers files
    // from a drop queued earlier and from a hand-over.
    if (m_state != State::Idle)
        return;
    // A road design in LandXML from another system opens without the report dialog.
    if (files.size() == 1) {
        const InputDriver* design = m_registry.input("landxml");
        // Only a single file is checked against the LandXML input. Its request carries just that
        // one input and no other settings, and the report dialog is skipped.
        if (design->identify(toPath(files.front()))) {
            convert(Request{{{design, toPath(files.front())}}, {}, {}, {}});
            return;
        }
    }
    // For any other case, including no files at all, the report dialog is filled with the files
    // and its accepted request is converted.
    m_reportDialog->prefill(files);
    if (m_reportDialog->exec() != QDialog::Accepted)
        return;
    convert(m_reportDialog->request());
}

void MainWindow::takeHandedOver(const QStringList& files) {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // The window is always brought forward. The files are opened only when idle and no modal
    // dialog is up; otherwise they are not opened.
    if (!files.isEmpty() && m_state == State::Idle && !QApplication::activeModalWidget())
        openFiles(files);
}

void MainWindow::convert(const Request& request) {
    // The previous result, view, pictures and search are cleared before starting, and the
    // converted page is shown at once with the first alignment selected.
    m_conversion->clear();
    m_view->clearDocument();
    m_roadViews->setPictures(nullptr);
    m_search->setDocument(nullptr, nullptr);
    m_pages->setCurrentWidget(m_converted);
    m_view->setFocus();
    startConversion(request, 0);
}

void MainWindow::startConversion(const Request& given, std::size_t shown) {
    m_shownAlignment = shown;
    Request request = given;
    // The request's work folder is always replaced by this window's. The output options come from
    // the forms' current settings, a fresh run stamp and the document name proposed for this
    // request.
    request.workFolder = m_folder.path();
    OutputOptions options;
    options.settings = m_forms->settings();
    options.stamp = runStamp();
    options.document = proposedDocument(request);
    // The state is set before the controller starts, so the commands are already disabled if the
    // callback comes back quickly.
    setState(State::Converting);
    m_conversion->convert(std::move(request), std::move(options),
                          [this](std::exception_ptr error) { conversionEnded(error); });
}

void MainWindow::useProfile(std::size_t alignment, const QString& profile) {
    const Road* road = m_conversion->road();
    // Only a shown conversion can be re-run, and only for an alignment index inside the road.
    if (m_state != State::Converted || !road || alignment >= road->alignments.size())
        return;
    Request request = m_conversion->request();
    // The design profile is keyed by the alignment's name converted from cp1254 to UTF-8. A second
    // choice for the same alignment replaces the first.
    request.designProfiles[cp1254ToUtf8(road->alignments[alignment].name)] = profile.toStdString();
    // The result shown stays until the new one is there, and stays when this one fails or is cancelled.
    startConversion(request, alignment);
}

void MainWindow::conversionEnded(std::exception_ptr error) {
    if (error) {
        // A road still held means this run was a profile re-run over a shown result. The old
        // result is then shown again and the state goes back to Converted.
        const bool kept = m_conversion->road() != nullptr; // another design profile was tried
        try {
            std::rethrow_exception(error);
        } catch (const CancelledError&) {
            // A cancelled first conversion clears the work folder's GSI files. A failed one shows
            // the error, and both go back to the background.
            if (!kept)
                m_folder.removeGsiFiles(); // back to where Aç started
        } catch (const std::exception& e) {
            showError(m_messages, this, e);
        }
        if (kept) {
            m_roadViews->showAlignment(m_roadViews->alignment()); // the chooser back on the profile used
            setState(State::Converted);
        } else {
            backToIdle();
        }
        return;
    }
    // On success the pictures are set before choosing the alignment. Search gets the new document
    // and its position map.
    m_roadViews->setPictures(m_conversion->pictures());
    m_roadViews->showAlignment(m_shownAlignment);
    m_search->setDocument(&m_conversion->document(), &m_conversion->positions());
    // The save dialog proposes the report's name with ".xml"; folder names are never changed.
    const std::filesystem::path proposed = m_conversion->options().document;
    m_saveRequest.fileName = fromPath(proposed);
    m_saveRequest.filter = QStringLiteral("XML (*.xml)");
    m_saveRequest.title = QStringLiteral("XML");
    m_saveRequest.defaultSuffix = QStringLiteral("xml");
    setWindowTitle(fromPath(proposed.filename()) + QStringLiteral(" - ") + QString::fromUtf8(kApplicationTitle));
    setState(State::Converted);
    showWarnings(m_messages, this, m_conversion->warnings());
}

// Undoes everything convert set up and re-enables Aç.
void MainWindow::backToIdle() {
    m_conversion->clear();
    m_search->setDocument(nullptr, nullptr);
    m_view->clearDocument();
    m_roadViews->setPictures(nullptr);
    m_pages->setCurrentWidget(m_background);
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setState(State::Idle);
}

namespace {

// The file names of `files`, one an indented line each.
QString fileLines(const std::vector<std::filesystem::path>& files) {
    // For example, /a/b/r1.gsi and /a/b/r2.gsi give "\n    r1.gsi\n    r2.gsi": a leading line
    // break before each name, none after.
    QString lines;
    for (const std::filesystem::path& file : files)
        lines += QStringLiteral("\n    ") + fromPath(file.filename());
    return lines;
}

// What a save would do to files that are there already: the ones it replaces, the parts of an earlier
// save it removes and another road's files of the same series it would leave among its own; "" when
// there are none.
QString replacementQuestion(const PlannedOutputs& planned) {
    // Only planned files that exist now count as replaced; stale and mixed files come from the
    // plan itself.
    std::vector<std::filesystem::path> replaced;
    for (const std::filesystem::path& file : planned.files)
        if (std::filesystem::exists(file))
            replaced.push_back(file);
    if (replaced.empty() && planned.stale.empty() && planned.mixed.empty())
        return {};
    // The folder named is the first planned file's parent.
    QString text = QString::fromUtf8("%1 klasörüne kaydedilecek.").arg(fromPath(planned.files.front().parent_path()));
    if (!replaced.empty())
        text += QString::fromUtf8("\n\nBu dosyaların yerine yazılacak:") + fileLines(replaced);
    if (!planned.stale.empty())
        text += QString::fromUtf8("\n\nÖnceki kaydın artık parçaları silinecek:") + fileLines(planned.stale);
    if (!planned.mixed.empty())
        text += QString::fromUtf8("\n\nBu kayda ait olmayan, aynı biçimde numaralı bu dosyalar yanlarında kalacak; "
                                  "iki yolun dosyaları karışır:") +
                fileLines(planned.mixed);
    return text + QString::fromUtf8("\n\nDevam edilsin mi? (Hayır: başka bir yer seçin)");
}

// The files of the save that other documents in the folder list as theirs, with their owners.
QString othersFiles(const PlannedOutputs& planned, const std::filesystem::path& document) {
    // Planned files are matched by their UTF-8 file name against the names other documents in the
    // folder claim; each match is listed with its owner.
    const std::map<std::string, std::string> others = otherDocumentsParts(document);
    QString lines;
    for (const std::filesystem::path& file : planned.files)
        if (const auto owner = others.find(utf8Of(file.filename())); owner != others.end())
            lines += QStringLiteral("\n    ") + fromPath(file.filename()) + QStringLiteral(" (") +
                     QString::fromStdString(owner->second) + QStringLiteral(")");
    return lines;
}

} // namespace

OutputOptions MainWindow::saveOptions(const std::filesystem::path& document) const {
    // The rest of the conversion's options, such as the stamp, are kept; only the document name
    // and settings change.
    OutputOptions options = m_conversion->options();
    options.document = document;
    // The GSI form is the one chosen now; the document's layout is the one shown.
    options.settings = m_forms->settings();
    // The layout stays the one the shown document was converted with, even if the forms now say
    // otherwise.
    options.settings["layout"] = m_conversion->options().setting("layout");
    // A design from another system has no NetCAD forms: its 1.2 document and instrument files.
    if (m_conversion->road()->source == RoadSource::LandXmlDesign) {
        options.settings["layout"] = "standard";
        options.settings["gsi"] = "instrument";
    }
    return options;
}

// Before anything is replaced the user hears which files the save replaces and which parts of an
// earlier save it removes, and may choose another place; another document's files are never taken.
void MainWindow::save() {
    // The loop returns to the file dialog when planning fails (runGuarded shows the error and
    // planned stays empty), when other documents' files would be taken, or when the user declines
    // the replacement question. Only a cancelled dialog or a started save leaves it.
    for (;;) {
        const QString chosen = m_files.saveFile(this, m_saveRequest);
        if (chosen.isEmpty())
            return;
        // The chosen name is kept, so the next dialog, in this loop or a later save, proposes it.
        m_saveRequest.fileName = chosen;
        OutputOptions options = saveOptions(toPath(chosen));
        std::optional<PlannedOutputs> planned;
        runGuarded(m_messages, this, [&] { planned = plannedOutputs(m_registry, *m_conversion->road(), options); });
        if (!planned)
            continue;
        if (const QString taken = othersFiles(*planned, options.document); !taken.isEmpty()) {
            m_messages.showMessage(this, MessageIcon::Warning, QString::fromUtf8(kApplicationTitle),
                                   QString::fromUtf8("Bu klasörde başka bir belgenin dosyaları var; kayıt "
                                                     "onların yerine yazılamaz:") +
                                       taken + QString::fromUtf8("\n\nBaşka bir klasör ya da ad seçin."));
            continue;
        }
        const QString question = replacementQuestion(*planned);
        if (!question.isEmpty() && !m_messages.ask(this, QString::fromUtf8(kApplicationTitle), question))
            continue;
        setState(State::Saving);
        m_conversion->save(std::move(options), [this](std::exception_ptr error) { saveEnded(error); });
        return;
    }
}

void MainWindow::saveEnded(std::exception_ptr error) {
    if (error) {
        // After a failed or cancelled save the document stays shown and can be saved again. A
        // cancel shows nothing.
        setState(State::Converted);
        try {
            std::rethrow_exception(error);
        } catch (const CancelledError&) {
            // The files before the save are as they were.
        } catch (const std::exception& e) {
            showError(m_messages, this, e);
        }
        return;
    }
    // A completed save says what it wrote, then ends the program.
    const OutputSet& saved = m_conversion->saved();
    // The folder named is the first written file's parent.
    QString text = QString::fromUtf8("Kaydedildi, %1 klasörüne:").arg(fromPath(saved.written.front().parent_path())) +
                   fileLines(saved.written);
    if (!saved.removed.empty())
        text += QString::fromUtf8("\n\nÖnceki kaydın artık parçaları silindi:") + fileLines(saved.removed);
    // Stale files of an earlier save that could not be removed stand beside the new ones: said too.
    if (!saved.notRemoved.empty()) {
        text += QString::fromUtf8("\n\nÖnceki kaydın şu dosyaları silinemedi; yeni dosyaların yanında duruyorlar:");
        for (const FileProblem& problem : saved.notRemoved)
            text += QStringLiteral("\n    ") + fromPath(problem.file.filename()) + QStringLiteral(" (") +
                    QString::fromUtf8(problem.reason) + QStringLiteral(")");
    }
    // A warning icon is used only when some stale files could not be removed.
    m_messages.showMessage(this, saved.notRemoved.empty() ? MessageIcon::Information : MessageIcon::Warning,
                           QString::fromUtf8(kApplicationTitle), text);
    m_folder.removeGsiFiles();
    m_conversion->clear();
    m_search->setDocument(nullptr, nullptr);
    // The state is set to Idle before close, so closeEvent does not ask about an unsaved document.
    setState(State::Idle);
    close();
}

void MainWindow::writeFieldOutput(FieldOutput output) {
    FieldOutputDialog dialog(output, m_files, m_conversion->options().document, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The file dialog never asks before replacing, so the question is asked here. A no ends the
    // command with nothing written.
    if (QFileInfo::exists(dialog.file()) &&
        !m_messages.ask(this, QString::fromUtf8(kApplicationTitle),
                        dialog.file() + QString::fromUtf8(" zaten var. Yerine yazılsın mı?")))
        return;
    OutputOptions options = m_conversion->options();
    // The dialog's settings overwrite same-named settings of the conversion's options; all others
    // stay.
    for (const auto& [name, value] : dialog.settings())
        options.settings[name] = value;
    setState(State::Saving);
    m_conversion->writeOutput(dialog.driverId(), std::move(options),
                              [this](std::exception_ptr error) { fieldOutputEnded(error); });
}

void MainWindow::fieldOutputEnded(std::exception_ptr error) {
    // A failure is a failed save's: back to the document, the error shown.
    if (error) {
        saveEnded(error);
        return;
    }
    setState(State::Converted);
    // The panel is overwritten on each pass, so the last written file's name is the one left
    // showing.
    for (const auto& written : m_conversion->saved().written)
        m_statusPanels[0]->setText(QString::fromUtf8("Yazıldı: ") + fromPath(written.filename()));
    showWarnings(m_messages, this, m_conversion->runWarnings());
}

void MainWindow::showPart(std::size_t alignmentIndex, FindingPart part, std::size_t index) {
    const Road* road = m_conversion->road();
    if (!road || alignmentIndex >= road->alignments.size())
        return;
    const std::string& document = m_conversion->document();
    const Alignment& alignment = road->alignments[alignmentIndex];
    // Elements always have a range. Profile points have one only when the alignment has a profile;
    // with none, nothing is selected.
    const std::optional<DocumentRange> range =
        part == FindingPart::Element ? elementRange(document, alignmentIndex, index)
        : alignment.profile          ? profilePointRange(document, alignmentIndex, *alignment.profile, index)
                                     : std::nullopt;
    if (!range)
        return;
    // The caret at the start, and the part shown from near the top of the view.
    const ViewPositionMap& positions = m_conversion->positions();
    // Range offsets are converted through the position map into the view's UTF-8 positions.
    const std::size_t begin = positions.utf8Position(document, range->begin);
    // The anchor is the end and the caret the begin, so the caret sits at the start of the
    // selection.
    m_view->SendScintilla(QsciScintillaBase::SCI_SETSEL,
                          static_cast<unsigned long>(positions.utf8Position(document, range->end)),
                          static_cast<long>(begin));
    const long line = m_view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(begin));
    m_view->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0L, line - 2)));
}

namespace {

// Where the user's guide (the README) is: beside the program on Windows, in the documentation folder of
// an installation on Linux.
QString guidePath() {
    const QDir program(QCoreApplication::applicationDirPath());
    // The folder beside the program is tried first, then the relative documentation folder. The
    // fixed path is returned even if no file is there.
    for (const QString& candidate : {QStringLiteral("README.md"), QStringLiteral("../share/doc/velkor/README.md")})
        if (program.exists(candidate))
            return QDir::cleanPath(program.filePath(candidate));
    return QStringLiteral("/usr/share/doc/velkor/README.md");
}

} // namespace

// The two lines of the program's own note, then its version, rights and where the guide is.
void MainWindow::about() {
    m_messages.showMessage(
        this, MessageIcon::Information, QStringLiteral("VELKOR"),
        QString::fromUtf8("VELKOR\nNetCAD Güzergah XML dönüşüm programı.\n\nSürüm %1\n© VELKOR. Tüm hakları saklıdır.\n"
                          "Kullanım kılavuzu: %2")
            .arg(QString::fromUtf8(kVersion), guidePath()));
}

// A converted document that was not saved is not lost without a question; work in the background is
// stopped first.
void MainWindow::closeEvent(QCloseEvent* event) {
    // Only a shown document asks. While converting or saving the window closes without a question,
    // after cancelling and waiting for the work.
    if (m_state == State::Converted &&
        !m_messages.ask(this, QString::fromUtf8(kApplicationTitle),
                        QString::fromUtf8("Dönüştürülen belge kaydedilmedi. Kaydetmeden çıkılsın mı?"))) {
        event->ignore();
        return;
    }
    if (m_conversion->busy()) {
        m_conversion->cancel();
        m_conversion->wait();
    }
    // The geometry is saved only when the close goes ahead, under the key placeOnScreen reads.
    QSettings(QStringLiteral("VELKOR"), QStringLiteral("velkor")).setValue(QStringLiteral("window/geometry"), saveGeometry());
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Unaccepted drags show no drop cursor, so nothing can be dropped outside Idle.
    if (m_state == State::Idle && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Files dropped on the window open the report dialog with them.
void MainWindow::dropEvent(QDropEvent* event) {
    QStringList files;
    // Non-local URLs are skipped. A drop with no local file, or one arriving outside Idle, is
    // ignored.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty() || m_state != State::Idle)
        return;
    event->acceptProposedAction();
    // The open is queued, so the modal report dialog runs after the drop event has returned rather
    // than inside it.
    QMetaObject::invokeMethod(this, [this, files] { openFiles(files); }, Qt::QueuedConnection);
}

} // namespace velkor
